// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transaction_log.h"

#include <algorithm>
#include <cctype>

#include "app/transaction_columns.h"
#include "protocols/diagnostic_codes.h"
#include "protocols/isotp_endpoint.h"
#include "text/case_blind.h"

namespace tovrin {
namespace {

// An answer finds its request among the latest lines only: it comes within seconds.
constexpr size_t ANSWER_LOOKBACK = 512;

// Each byte is passed to tolower as unsigned char, because a negative char value is undefined for
// tolower. The conversion goes byte by byte.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An empty needle holds in any text. The needle is expected already lowered, as m_filter is.
bool Holds(const std::string& text, const std::string& lowerNeedle) {
    return lowerNeedle.empty() || ContainsIgnoringCase(text, lowerNeedle);
}

// Reads the answer's bytes as a service answer. A "response pending" answer lets a later answer
// replace it on the same line.
bool IsPendingAnswer(const DecodedMessage& answer) {
    const std::optional<ServiceAnswer> read = ReadServiceAnswer(answer.data);
    return read && read->Pending();
}

// A request and its answer are paired by the answer's requestMicros being equal to the request's
// micros. The request must be whole, of the same protocol, and not itself an answer (no
// requestMicros). Callers check that answer.requestMicros is set before this dereference.
bool IsRequestOf(const Transaction& line, const DecodedMessage& answer) {
    const DecodedMessage& request = line.message;
    if (request.protocol != answer.protocol || !request.Whole() || request.requestMicros) return false;
    if (request.micros != *answer.requestMicros) return false;
    // A final answer settles the line; only "response pending" gives way to another.
    if (line.answer && !IsPendingAnswer(*line.answer)) return false;
    // A request without a destination accepts an answer from any source; otherwise the answer must
    // come from that destination.
    return !request.destination || *request.destination == answer.source;
}

}  // namespace

// Watch builds the first decoder; without it, Drain would dereference an empty m_decoder.
TransactionLog::TransactionLog(const TransactionWatch& watch, size_t capacity) : m_capacity(capacity) { Watch(watch); }

// WatchedPairs can throw before anything is replaced, so bad pairs leave the old decoder and
// m_watch in place. The new decoder hands each decoded message to Add. Lines therefore appear only
// during Feed or Expire inside Drain.
void TransactionLog::Watch(const TransactionWatch& watch) {
    const std::vector<IsoTpPair> pairs = WatchedPairs(watch);
    m_decoder.emplace(watch.choice, pairs, [this](DecodedMessage&& message) { Add(std::move(message)); });
    m_watch = watch;
}

// Frames are decoded here, on the caller's thread and in arrival order. Take only queues them.
TransactionLog::Change TransactionLog::Drain(int64_t nowMicros) {
    Change change;
    const size_t shownBefore = m_shown.size();
    // The quiet clock restarts at each batch, so the next quiet drain measures from the present
    // call.
    if (!m_waiting.empty()) {
        for (const FrameEvent& event : m_waiting) m_decoder->Feed(event);
        m_lastFrameMicros = m_waiting.back().epochMicros;
        m_waiting.clear();
        m_quietSince = nowMicros;
    } else if (m_quietSince) {
        // The bus is quiet: its time goes on as the clock's does.
        m_decoder->Expire(m_lastFrameMicros + (nowMicros - *m_quietSince));
    }
    // Only new lines grow m_shown; an answer attached to an existing line does not.
    change.added = m_shown.size() - shownBefore;
    Trim(change);
    // Rows added in this drain are new to the view with their answers already.
    const size_t oldRows = m_shown.size() - change.added;
    for (const uint64_t number : m_answered)
        if (const std::optional<size_t> row = ShownRowOf(number); row && *row < oldRows)
            change.answered.push_back(*row);
    m_answered.clear();
    // One line can take several answers in one drain (pending, then final). Sorting and unique
    // report its row once.
    std::ranges::sort(change.answered);
    change.answered.erase(std::unique(change.answered.begin(), change.answered.end()), change.answered.end());
    return change;
}

// An answer that finds its request becomes part of that line, not a line of its own. The filter is
// not re-checked for a line that gains an answer.
void TransactionLog::Add(DecodedMessage&& message) {
    if (message.requestMicros && AttachAnswer(message)) return;
    m_lines.push_back({std::move(message), std::nullopt});
    const uint64_t number = m_firstNumber + m_lines.size() - 1;
    if (Matches(m_lines.back())) m_shown.push_back(number);
}

// Searches from the newest line backwards, so the most recent matching request takes the answer.
// Older lines than the last 512 are never searched.
bool TransactionLog::AttachAnswer(DecodedMessage& message) {
    const size_t look = std::min(m_lines.size(), ANSWER_LOOKBACK);
    for (size_t back = 1; back <= look; ++back) {
        Transaction& line = m_lines[m_lines.size() - back];
        if (!IsRequestOf(line, message)) continue;
        line.answer = std::move(message);
        m_answered.push_back(m_firstNumber + m_lines.size() - back);
        return true;
    }
    return false;
}

// Lines past the capacity go from the front, with their rows.
void TransactionLog::Trim(Change& change) {
    // m_shown holds ascending line numbers, so the front line is shown exactly when
    // m_shown.front() equals m_firstNumber.
    while (m_lines.size() > m_capacity) {
        if (!m_shown.empty() && m_shown.front() == m_firstNumber) {
            m_shown.pop_front();
            // The lines added in this drain are the last `added` entries of m_shown. If three rows
            // were shown, all added now, popping one leaves 2 < 3, and `added` drops to 2. If five
            // rows were shown and two added, 4 ≥ 2, so the popped row counts as removed.
            if (change.added > m_shown.size()) {
                --change.added;  // added and gone in the same drain: never seen
            } else {
                ++change.removed;
            }
        }
        m_lines.pop_front();
        ++m_firstNumber;
    }
}

// The binary search is valid because m_shown is ascending. The result is nullopt for a line that
// is filtered out or already trimmed.
std::optional<size_t> TransactionLog::ShownRowOf(uint64_t number) const {
    const auto found = std::ranges::lower_bound(m_shown, number);
    if (found == m_shown.end() || *found != number) return std::nullopt;
    return static_cast<size_t>(found - m_shown.begin());
}

// The filter is lowered once, here, for Holds. Shown rows are rebuilt from every kept line, and
// line numbers stay unchanged.
void TransactionLog::SetFilter(const std::string& filter) {
    m_filter = Lower(filter);
    m_shown.clear();
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (Matches(m_lines[i])) m_shown.push_back(m_firstNumber + i);
}

// Five column texts are searched. The time of day is not among them.
bool TransactionLog::Matches(const Transaction& line) const {
    if (m_filter.empty()) return true;
    for (const std::string& text : {TransactionProtocol(line), TransactionRoute(line), TransactionService(line),
                                    TransactionSummary(line), TransactionBytes(line)})
        if (Holds(text, m_filter)) return true;
    return false;
}

void TransactionLog::Clear() {
    // Advancing m_firstNumber keeps line numbers from repeating. m_waiting and the decoder are
    // left alone, so queued frames and partial transfers still become lines at the next Drain.
    m_firstNumber += m_lines.size();
    m_lines.clear();
    m_shown.clear();
    m_answered.clear();
}

}  // namespace tovrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/multiplexing.h"

#include <string_view>
#include <unordered_map>

namespace tovrin {
namespace {

// The selector value for a signal that nothing selects.
constexpr int kNone = -1;

bool IsMultiplexed(const MuxDeclaration& declaration) {
    // A signal is multiplexed when it has an mN value or an SG_MUL_VAL_ line naming its
    // multiplexor.
    return declaration.selectValue.has_value() || !declaration.selectorName.empty();
}

class Linker {
public:
    // m_selector starts with no selector for every signal and is indexed by position as read.
    Linker(MessageDef& message, std::span<const MuxDeclaration> declarations, DbcProblemList& problems)
        : m_message(message),
          m_declarations(declarations),
          m_problems(problems),
          m_selector(message.signalDefs.size(), kNone) {}

    void Run() {
        // Reorder follows the selector chains that FindSelectors fills in, so this order is
        // required.
        FindSelectors();
        Reorder();
    }

private:
    void Report(size_t index, std::string text) {
        SignalDef& signal = m_message.signalDefs[index];
        m_problems.Add(signal.line, SignalSubject(signal.symbol, m_message.symbol), std::move(text));
        // Dropping the layout is what keeps the signal from being decoded: IsSelected returns
        // false for a signal with no layout.
        signal.layout.reset();
    }

    void FindSelectors() {
        std::unordered_map<std::string_view, int> byName;
        std::vector<int> topLevel;
        for (size_t i = 0; i < m_message.signalDefs.size(); ++i) {
            // The string_view keys point at the signals' own symbols, which stay put because the
            // vector is not resized here. Of two signals with one name, the first wins.
            byName.emplace(m_message.signalDefs[i].symbol, static_cast<int>(i));
            // A top-level multiplexor is one the file marks as a multiplexor and that nothing
            // selects itself.
            if (m_message.signalDefs[i].isMultiplexor && !IsMultiplexed(m_declarations[i])) {
                topLevel.push_back(static_cast<int>(i));
            }
        }
        for (size_t i = 0; i < m_message.signalDefs.size(); ++i) {
            const MuxDeclaration& declaration = m_declarations[i];
            SignalDef& signal = m_message.signalDefs[i];
            if (!declaration.selectorName.empty()) {
                const auto found = byName.find(declaration.selectorName);
                // A signal naming itself as its multiplexor is rejected, just like an unknown
                // name.
                if (found == byName.end() || found->second == static_cast<int>(i)) {
                    Report(i, "SG_MUL_VAL_ names multiplexor " + declaration.selectorName +
                                  ", which is no other signal of this message");
                    continue;
                }
                m_selector[i] = found->second;
                // The named signal becomes a multiplexor even when the file did not mark it.
                // topLevel is already fixed at this point, so this does not change that count.
                m_message.signalDefs[found->second].isMultiplexor = true;
                signal.selectedBy = declaration.ranges;
            } else if (declaration.selectValue) {
                // A plain mN can be resolved only when there is exactly one top-level multiplexor.
                if (topLevel.size() != 1) {
                    Report(i, topLevel.empty() ? "multiplexed, but the message has no multiplexor"
                                               : "the message has several multiplexors and no SG_MUL_VAL_ "
                                                 "says which one selects this signal");
                    continue;
                }
                m_selector[i] = topLevel.front();
                // For example, m3 gives the single range [3, 3].
                signal.selectedBy = {{*declaration.selectValue, *declaration.selectValue}};
            }
        }
    }

    // Emits the signals in file order, each preceded by the multiplexors it depends on
    // that are not out yet. Walks each chain without recursion, so that a long chain
    // in a damaged file cannot exhaust the stack.
    void Reorder() {
        const size_t count = m_message.signalDefs.size();
        enum State : uint8_t { Waiting, OnPath, Placed };
        std::vector<State> state(count, Waiting);
        std::vector<int> order;
        order.reserve(count);
        std::vector<int> path;
        for (size_t start = 0; start < count; ++start) {
            path.clear();
            int at = static_cast<int>(start);
            // Climbs from the signal through its selectors, marking each as on the path. It stops
            // at a signal that has no selector, is already placed, or is already on this path.
            while (at != kNone && state[at] == Waiting) {
                state[at] = OnPath;
                path.push_back(at);
                at = m_selector[at];
            }
            // Stopping at a signal on the current path means the chain looped back into itself.
            if (at != kNone && state[at] == OnPath) BreakRing(path, at);
            // The path is placed in reverse, so the topmost multiplexor comes first. Suppose
            // signal 0 is selected by 2 and 2 by 1: the path is [0, 2, 1] and the order is 1, 2,
            // 0.
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                state[*it] = Placed;
                order.push_back(*it);
            }
        }
        Apply(order);
    }

    // The signals from `first` to the end of `path` select each other in a ring.
    void BreakRing(const std::vector<int>& path, int first) {
        bool inRing = false;
        for (const int index : path) {
            // Signals on the path before `first` only lead into the ring. They are not reported
            // and keep their selectors.
            inRing = inRing || index == first;
            if (!inRing) continue;
            Report(index, "its multiplexors select each other in a ring");
            // Clearing the selector ends the cycle, so the path can still be placed in reverse.
            m_selector[index] = kNone;
        }
    }

    void Apply(const std::vector<int>& order) {
        std::vector<int> newIndex(order.size());
        // newIndex maps a read position to its new position, which is needed to translate
        // selectors recorded in read order.
        for (size_t i = 0; i < order.size(); ++i) newIndex[order[i]] = static_cast<int>(i);
        std::vector<SignalDef> ordered;
        ordered.reserve(order.size());
        for (const int old : order) {
            ordered.push_back(std::move(m_message.signalDefs[old]));
            // A multiplexor is always placed before the signals it selects, so a translated
            // selector is lower than the signal's own index. SignalDecoder::Decode relies on this
            // when it reads the selector's value from the same pass.
            ordered.back().selector = m_selector[old] == kNone ? kNone : newIndex[m_selector[old]];
        }
        m_message.signalDefs = std::move(ordered);
    }

    MessageDef& m_message;
    std::span<const MuxDeclaration> m_declarations;
    DbcProblemList& m_problems;
    std::vector<int> m_selector;  // by index as read
};

}  // namespace

void LinkMultiplexing(MessageDef& message, std::span<const MuxDeclaration> declarations, DbcProblemList& problems) {
    Linker(message, declarations, problems).Run();
}

}  // namespace tovrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "cli/cli_error.h"

namespace tovrin::cli {
namespace {

// Global options are searched first, so a command option sharing a global option's name is never
// found.
std::optional<OptionSpec> FindOption(std::string_view name, std::span<const OptionSpec> commandOptions) {
    for (const auto& options : {std::span<const OptionSpec>(GLOBAL_OPTIONS), commandOptions}) {
        const auto found =
            std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
        if (found != options.end()) return *found;
    }
    return std::nullopt;
}

// A hundred years: far more would overflow the arithmetic of the steady clock.
constexpr double MAX_SECONDS = 100.0 * 365 * 24 * 3600;

}  // namespace

Arguments::Arguments(std::span<const std::string> words, std::span<const OptionSpec> commandOptions) {
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Words shorter than two characters or not starting with "-" are positional, so "-" and
        // "file.dbc" are both positional, as is every word after "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            m_positionals.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Single-dash words other than "-h" are refused, including negative numbers such as "-5".
        if (word[1] != '-' && word != "-h") throw UsageError("unknown option " + word);
        const size_t equals = word.find('=');
        // The name runs from after "--" to before any "=": "--port=/dev/ttyUSB0" gives "port",
        // "--help" gives "help".
        const std::string name =
            word == "-h" ? "help" : word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const std::optional<OptionSpec> known = FindOption(name, commandOptions);
        if (!known) throw UsageError("unknown option --" + name);
        // Has is checked before this occurrence is recorded, so the second occurrence of a
        // non-repeatable option is the one refused.
        if (Has(name) && !known->repeatable) throw UsageError("--" + name + " is given twice");
        std::string value;
        if (known->takesValue) {
            // The value is the text after "=" (empty for "--port="), or else the next word, which
            // is consumed even if it starts with "-".
            if (equals != std::string::npos)
                value = word.substr(equals + 1);
            else if (i + 1 < words.size())
                value = words[++i];
            else
                throw UsageError("--" + name + " needs a value");
        } else if (equals != std::string::npos) {
            throw UsageError("--" + name + " takes no value");
        }
        // Flags store an empty string, so Has finds them like any option.
        m_options[name].push_back(std::move(value));
    }
}

std::optional<std::string> Arguments::Value(std::string_view name) const {
    const auto found = m_options.find(name);
    if (found == m_options.end()) return std::nullopt;
    // Each stored list has at least one entry, so front() is the first value given.
    return found->second.front();
}

std::vector<std::string> Arguments::Values(std::string_view name) const {
    const auto found = m_options.find(name);
    return found == m_options.end() ? std::vector<std::string>{} : found->second;
}

void CheckPositionalCount(const Arguments& args, size_t min, size_t max) {
    const size_t count = args.Positionals().size();
    // With no positionals allowed, the message names the first extra word.
    if (count > max && max == 0) throw UsageError("unexpected argument \"" + args.Positionals()[0] + "\"");
    if (count > max) throw UsageError("too many arguments (at most " + std::to_string(max) + ")");
    if (count < min) throw UsageError(min == 1 ? "an argument is missing" : "arguments are missing");
}

uint64_t ParseUnsigned(std::string_view text, uint64_t min, uint64_t max, std::string_view what) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no sign or leading space, the end check refuses trailing text such as
    // "12x", and a value too large for 64 bits reports an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not \"" + std::string(text) + "\"");
    }
    return value;
}

double ParseSeconds(std::string_view text, std::string_view what) {
    // strtod needs a terminated string, which the view may not provide.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod accepts "inf" and "nan", which isfinite refuses; "0" and negatives fail the value <=
    // 0 test.
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value) || value <= 0 || value > MAX_SECONDS)
        throw UsageError(std::string(what) + " must be a positive number of seconds, not \"" + copy + "\"");
    return value;
}

}  // namespace tovrin::cli

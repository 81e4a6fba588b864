// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/filter_option.h"

#include "cli/cli_error.h"

namespace tovrin::cli {

// Compile gives either a program or an error; the error text is prefixed with the option name,
// e.g. "--filter: ...".
FilterProgram CompileExpression(std::string_view option, const std::string& expression, const DbcSet* dbc) {
    std::variant<FilterProgram, FilterError> compiled = FilterProgram::Compile(expression, dbc);
    if (const auto* error = std::get_if<FilterError>(&compiled))
        throw UsageError(std::string(option) + ": " + FilterErrorText(*error, true));
    // The compiled program is moved out of the variant, which is not used again.
    return std::move(std::get<FilterProgram>(compiled));
}

std::optional<FilterProgram> FilterOf(const Arguments& args, const DbcSet* dbc) {
    const std::optional<std::string> expression = args.Value(FILTER_OPTION.name);
    // Without --filter the result is no program at all rather than an empty one.
    if (!expression) return std::nullopt;
    return CompileExpression("--filter", *expression, dbc);
}

}  // namespace tovrin::cli

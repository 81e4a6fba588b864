#include "cli/filter_option.h"

#include "cli/cli_error.h"

namespace tovrin::cli {

std::optional<FilterProgram> FilterOf(const Arguments& args, const DbcSet* dbc) {
    const std::optional<std::string> expression = args.Value(FILTER_OPTION.name);
    if (!expression) return std::nullopt;
    std::variant<FilterProgram, FilterError> compiled = FilterProgram::Compile(*expression, dbc);
    if (const auto* error = std::get_if<FilterError>(&compiled))
        throw UsageError("--filter: " + FilterErrorText(*error, true));
    return std::move(std::get<FilterProgram>(compiled));
}

}  // namespace tovrin::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/auto_save_name.h"

#include <cstdio>

namespace tovrin {

// Every format other than Text gets ".XLS".
std::string_view AutoSaveExtension(RecordFormat format) { return format == RecordFormat::Text ? ".txt" : ".XLS"; }

std::string AutoSaveNamer::Next(const LocalTime& time, RecordFormat format,
                                const std::function<bool(const std::string& name)>& taken) {
    char stem[64];
    // Each field is zero-padded, so the stem is always 15 characters, e.g. "YYYYMMDD_HHMMSS",
    // which fits the 64-byte buffer.
    std::snprintf(stem, sizeof stem, "%04d%02d%02d_%02d%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    const std::string extension(AutoSaveExtension(format));
    const std::string plain = stem + extension;
    // When the stem and extension repeat the last call's, the search resumes after the last
    // suffix. For example, a plain name given first makes the next call in the same second start
    // at 1.
    int suffix = plain == lastPlainName_ ? lastSuffix_ + 1 : 0;
    // Suffix 0 is the plain name; n of 1 or more gives the stem, "_n", then the extension, e.g.
    // stem + "_2.txt".
    const auto nameWith = [&](int n) { return n == 0 ? plain : stem + ("_" + std::to_string(n)) + extension; };
    while (taken(nameWith(suffix))) ++suffix;
    // Stored only after the loop, so the next call resumes from the suffix actually returned.
    lastPlainName_ = plain;
    lastSuffix_ = suffix;
    return nameWith(suffix);
}

}  // namespace tovrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "records/local_time.h"
#include "records/record_format.h"

namespace tovrin {

std::string_view AutoSaveExtension(RecordFormat format);  // ".txt" or ".XLS"

// Names new automatic files: the local time as "%Y%m%d_%H%M%S" and the format's
// extension. Two files started within one second would share a name, so while a name
// is taken "_1", "_2", … go before the extension. Within one second the suffixes go on
// from the last one given, so a burst of roll-overs checks each name once instead of
// every earlier one again.
class AutoSaveNamer {
public:
    std::string Next(const LocalTime& time, RecordFormat format,
                     const std::function<bool(const std::string& name)>& taken);

private:
    std::string lastPlainName_;  // the name without a suffix that the last one was made from
    int lastSuffix_ = 0;         // 0 for the plain name itself
};

}  // namespace tovrin

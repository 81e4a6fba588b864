// SPDX-License-Identifier: GPL-3.0-or-later
// ASC logs come from files anyone may have written: reading one never fails.
#include "read_log_checked.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tovrin::fuzz::ReadLogChecked(tovrin::LogFormat::Asc, data, size);
    return 0;
}

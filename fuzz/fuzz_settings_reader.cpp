// SPDX-License-Identifier: GPL-3.0-or-later
// Settings files may be damaged in any way: reading and rewriting one must never fail,
// and a file a write refuses is left byte for byte as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/profile.h"
#include "controls/list_syntax.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tovrin-fuzz-" + std::to_string(::getpid()) + ".ini";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    tovrin::Profile profile(path);
    const std::string list = profile.ReadWholeText("SEND SETTING", "MUL FLAMES", "");
    (void)tovrin::ParseListValue(list, 5);
    (void)profile.ReadInt("RECEIVE SETTING", "Total", 5000);
    (void)profile.ReadText("COM", "COM", "", 128);
    if (!profile.WriteText("COM", "COM Baud rate", "2000000") &&
        ReadAll(path) != std::string(reinterpret_cast<const char*>(data), size))
        __builtin_trap();
    if (profile.ReadText("COM", "COM Baud rate", "") != "2000000") __builtin_trap();
    // A second write of the same value changes nothing: lines and their breaks are kept.
    const std::string once = ReadAll(path);
    profile.WriteText("COM", "COM Baud rate", "2000000");
    if (ReadAll(path) != once) __builtin_trap();
    return 0;
}

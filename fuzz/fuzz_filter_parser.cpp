// SPDX-License-Identifier: GPL-3.0-or-later
// Filter expressions are typed by hand: any text either compiles into a program that
// answers every frame, or gives one error whose column lies within the text (or just
// after it) and which both languages word with that column first.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "analysis/filter_program.h"

namespace {

constexpr char DBC[] =
    "BO_ 544 Brake: 3 Car\n"
    " SG_ Pressed : 0|1@1+ (1,0) [0|1] \"\" Car\n"
    " SG_ Pressure : 8|16@1+ (0.5,0) [0|30000] \"bar\" Car\n"
    "BO_ 768 Mux: 2 Car\n"
    " SG_ M M : 0|8@1+ (1,0) [0|255] \"\" Car\n"
    " SG_ A m1 : 8|8@1- (1,0) [0|255] \"\" Car\n"
    "VAL_ 768 M 1 \"One\" 2 \"Two\" ;\n";

const tovrin::DbcSet& Messages() {
    static tovrin::DbcSet set;
    static bool loaded = false;
    if (!loaded) {
        char path[] = "/tmp/fuzz_filter_XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0 || write(fd, DBC, sizeof DBC - 1) != static_cast<ssize_t>(sizeof DBC - 1)) __builtin_trap();
        close(fd);
        set.Load(path);
        unlink(path);
        loaded = true;
    }
    return set;
}

size_t Characters(std::string_view text) {
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

tovrin::FrameEvent FrameOf(uint32_t id, bool extended, std::string_view bytes, int64_t micros) {
    tovrin::FrameEvent event;
    event.epochMicros = micros;
    event.frame.id = id;
    event.frame.format = extended ? tovrin::FrameFormat::Extended : tovrin::FrameFormat::Standard;
    event.frame.length = event.frame.carried = static_cast<uint8_t>(bytes.size() < 8 ? bytes.size() : 8);
    for (size_t i = 0; i < event.frame.carried; ++i) event.frame.data[i] = static_cast<uint8_t>(bytes[i]);
    return event;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto compiled = tovrin::FilterProgram::Compile(text, &Messages());
    if (auto* error = std::get_if<tovrin::FilterError>(&compiled)) {
        if (error->column < 1 || static_cast<size_t>(error->column) > Characters(text) + 1) __builtin_trap();
        const std::string column = std::to_string(error->column);
        if (tovrin::FilterErrorText(*error, true).rfind("column " + column + ": ", 0) != 0) __builtin_trap();
        if (tovrin::FilterErrorText(*error, false).rfind("第 " + column + " 列：", 0) != 0) __builtin_trap();
        return 0;
    }
    auto& program = std::get<tovrin::FilterProgram>(compiled);
    // The same bytes as frames of the messages and of other identifiers, twice for dt.
    for (const uint32_t id : {544u, 768u, 0x123u}) {
        for (int round = 0; round < 2; ++round) {
            program.Matches(FrameOf(id, false, text.substr(0, 8), round * 1000));
            program.Matches(FrameOf(id, true, text.substr(0, 3), round * 1000));
        }
    }
    return 0;
}

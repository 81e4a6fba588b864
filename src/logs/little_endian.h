// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tovrin {

// Fixed-width numbers in the byte orders binary logs use. Reads take a view that
// holds the bytes; the callers check the sizes first.
template <typename T>
T LittleEndianAt(std::string_view bytes, size_t at) {
    T value = 0;
    for (size_t i = sizeof(T); i-- > 0;) value = static_cast<T>((value << 8) | static_cast<uint8_t>(bytes[at + i]));
    return value;
}

template <typename T>
T BigEndianAt(std::string_view bytes, size_t at) {
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>((value << 8) | static_cast<uint8_t>(bytes[at + i]));
    return value;
}

template <typename T>
void AppendLittleEndian(std::string& bytes, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) bytes += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
}

template <typename T>
void AppendBigEndian(std::string& bytes, T value) {
    for (size_t i = sizeof(T); i-- > 0;) bytes += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
}

}  // namespace tovrin

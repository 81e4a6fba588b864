// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/signal_encoder.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>

#include "signals/physical_text.h"
#include "signals/signal_decoder.h"

namespace tovrin {
namespace {

// The frame's bytes are built in one 64-bit word before being written out, so a message longer
// than 8 bytes is refused before any signal is read.
constexpr size_t kMaxDataBytes = 8;

// A leading '+' is stripped because from_chars does not take one. The whole text must be read: "+"
// alone, "" and "12 V" all give none. "1e3" reads as 1000.
std::optional<double> ReadNumber(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// For example, a 12-bit signed signal gives "is outside what its 12 signed bits hold".
std::string OutsideText(const SignalDef& signal) {
    return "is outside what its " + std::to_string(signal.length) + (signal.isSigned ? " signed" : " unsigned") +
           " bits hold";
}

// The raw bits for a physical value, or an error text.
std::optional<uint64_t> RawFor(const SignalDef& signal, double physical, std::string& error) {
    // Undoes factor and offset. For example, factor 0.5, offset -40 and physical 21.5 give (21.5 +
    // 40) / 0.5 = 123. A double signal takes the bit pattern of this value with no range check.
    const double scaled = (physical - signal.offset) / signal.factor;
    if (signal.kind == ValueKind::Double) return std::bit_cast<uint64_t>(scaled);
    if (signal.kind == ValueKind::Float) {
        const auto single = static_cast<float>(scaled);
        // Only a finite value that turns infinite when narrowed is refused. NaN and infinities
        // typed as such pass through as float bits.
        if (std::isfinite(scaled) && !std::isfinite(single)) {
            error = "is beyond what a float signal holds";
            return std::nullopt;
        }
        return std::bit_cast<uint32_t>(single);
    }
    // Integer signals round to the nearest whole raw value, halves away from zero. The bounds are
    // [low, pastHigh): 8 signed bits allow -128 to 127, and 8 unsigned bits allow 0 to 255.
    const double rounded = std::round(scaled);
    const int length = static_cast<int>(signal.length);
    const double low = signal.isSigned ? -std::ldexp(1.0, length - 1) : 0.0;
    const double pastHigh = std::ldexp(1.0, signal.isSigned ? length - 1 : length);
    if (!(rounded >= low && rounded < pastHigh)) {  // also refuses NaN and a factor of 0
        error = OutsideText(signal) + " with factor " + ShortestText(signal.factor) + " and offset " +
                ShortestText(signal.offset);
        // The error also gives the physical range, from the lowest and highest raw patterns. For 8
        // signed bits these are ~0 << 7 (sign-extended -128) and ~0 >> 57 = 127. min and max are
        // used because a negative factor reverses the ends. The length guard keeps both shifts
        // defined.
        if (signal.factor != 0 && length >= 1 && length <= 64) {
            const uint64_t lowBits = signal.isSigned ? ~uint64_t{0} << (length - 1) : 0;
            const uint64_t highBits = ~uint64_t{0} >> (64 - length + signal.isSigned);
            const double first = PhysicalValue(signal, lowBits);
            const double last = PhysicalValue(signal, highBits);
            error +=
                ": " + ShortestText(std::min(first, last)) + " to " + ShortestText(std::max(first, last));
        }
        return std::nullopt;
    }
    // A negative signed value goes through int64_t, so -3 becomes all ones down to ...FD.
    // EncodeMessage masks it to the signal's length.
    return signal.isSigned ? static_cast<uint64_t>(static_cast<int64_t>(rounded)) : static_cast<uint64_t>(rounded);
}

// A whole number typed for an unscaled integer signal, taken without a detour through
// floating point so that all 64 bits survive.
std::optional<uint64_t> ExactRaw(const SignalDef& signal, std::string_view text, std::string& error) {
    if (text.starts_with('+')) text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const uint32_t length = signal.length;
    if (signal.isSigned) {
        // A 64-bit signal takes its bounds from the type's limits, because 1 << 63 does not fit a
        // positive int64_t. For 12 bits the range is -2048 to 2047.
        const int64_t low = length == 64 ? INT64_MIN : -(int64_t{1} << (length - 1));
        const int64_t high = length == 64 ? INT64_MAX : (int64_t{1} << (length - 1)) - 1;
        int64_t value = 0;
        const auto [ptr, fault] = std::from_chars(text.data(), end, value);
        // Text that is not a whole number in range of int64_t ("1.5", "1e3", an overflowing
        // number) returns none with `error` still empty. The caller then reads it as a
        // floating-point number instead.
        if (fault != std::errc() || ptr != end) return std::nullopt;
        if (value >= low && value <= high) return static_cast<uint64_t>(value);
        error = OutsideText(signal) + ": " + std::to_string(low) + " to " + std::to_string(high);
    } else {
        const uint64_t high = length == 64 ? UINT64_MAX : (uint64_t{1} << length) - 1;
        uint64_t value = 0;
        const auto [ptr, fault] = std::from_chars(text.data(), end, value);
        // A '-' fails here for an unsigned signal. It is then read as a number, and RawFor refuses
        // it as below 0 with the range in its error.
        if (fault != std::errc() || ptr != end) return std::nullopt;
        if (value <= high) return value;
        error = OutsideText(signal) + ": 0 to " + std::to_string(high);
    }
    return std::nullopt;
}

// The order is fixed: value-table text first (integer signals only), then an exact integer for
// unscaled integer signals, then any number through factor and offset. A non-empty error after
// ExactRaw means the integer was read but does not fit, so no second reading is tried. `error`
// must be empty on entry.
std::optional<uint64_t> RawForSetting(const SignalDef& signal, std::string_view value, std::string& error) {
    if (signal.kind == ValueKind::Integer) {
        if (const int64_t* raw = signal.values.FindRaw(value)) return static_cast<uint64_t>(*raw);
        if (signal.factor == 1 && signal.offset == 0) {
            if (const std::optional<uint64_t> raw = ExactRaw(signal, value, error)) return raw;
            if (!error.empty()) return std::nullopt;
        }
    }
    const std::optional<double> physical = ReadNumber(value);
    if (!physical) {
        error = "is neither a number nor one of its value texts";
        return std::nullopt;
    }
    return RawFor(signal, *physical, error);
}

}  // namespace

// Runs in two passes. The first resolves every setting to raw bits, failing on the first bad one.
// The second walks the signals in message order, so a multiplexor's value is in `raw` before
// IsSelected judges the signals that follow it.
EncodedFrame EncodeMessage(const MessageDef& message, std::span<const SignalSetting> settings) {
    EncodedFrame out;
    if (message.length > kMaxDataBytes) {
        out.error = "message " + message.name + " is " + std::to_string(message.length) +
                    " bytes long; a frame carries at most 8";
        return out;
    }
    const size_t count = message.signalDefs.size();
    std::vector<std::optional<uint64_t>> named(count);
    for (const SignalSetting& setting : settings) {
        size_t index = 0;
        while (index < count && message.signalDefs[index].name != setting.name) ++index;
        if (index == count) {
            out.error = "message " + message.name + " has no signal " + std::string(setting.name);
            return out;
        }
        if (named[index]) {
            out.error = "signal " + std::string(setting.name) + " is named twice";
            return out;
        }
        std::string why;
        named[index] = RawForSetting(message.signalDefs[index], setting.value, why);
        if (!named[index]) {
            out.error = "value " + std::string(setting.value) + " for signal " + std::string(setting.name) + " " + why;
            return out;
        }
    }

    std::vector<int64_t> raw(count);
    std::vector<uint8_t> present(count);
    uint64_t word = 0;
    for (size_t i = 0; i < count; ++i) {
        const SignalDef& signal = message.signalDefs[i];
        // A signal that is not selected adds no bits, even when its raw value would be 0. This is
        // an error only if it was named.
        present[i] = IsSelected(signal, raw, present);
        if (!present[i]) {
            if (named[i]) {
                out.error = !signal.layout ? "signal " + signal.name + " cannot be placed in the frame"
                                           : "signal " + signal.name + " is not sent when " +
                                                 message.signalDefs[signal.selector].name + " is " +
                                                 std::to_string(raw[signal.selector]);
                return out;
            }
            continue;
        }
        // Masking keeps a sign-extended negative from spilling into neighbouring bits. raw[i]
        // holds the sign-extended value, so a signed multiplexor is compared as a signed number by
        // later signals.
        const uint64_t bits = named[i].value_or(0) & signal.layout->Mask();
        raw[i] = static_cast<int64_t>(ExtendSign(signal, bits));
        signal.layout->Insert(bits, word);
    }
    out.data.resize(message.length);
    WriteLittleWord(word, out.data.data(), out.data.size());
    return out;
}

}  // namespace tovrin

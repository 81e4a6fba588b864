// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/blf_reader.h"

#include <zlib.h>

#include <algorithm>

#include "logs/blf_layout.h"
#include "logs/little_endian.h"
#include "logs/log_fields.h"

namespace tovrin {
namespace {

// The largest object size accepted (64 MiB); it also bounds how far a file header's claimed size
// may skip.
constexpr uint32_t OBJECT_SIZE_MAX = 64 << 20;  // far above any container writers make
// A container claiming more inflated bytes than this is skipped, so the buffer it needs stays
// bounded.
constexpr uint32_t INFLATED_SIZE_MAX = 64 << 20;
// Up to three zero bytes between objects count as alignment and are not reported.
constexpr size_t PADDING_MAX = 3;
constexpr size_t CLASSIC_BYTES = 8;
constexpr uint8_t LENGTH_CODE_MAX = 15;

// CAN FD objects: the flags that make a frame a real CAN FD one, and where things are.
constexpr uint8_t FD_EDL = 0x01;
constexpr uint32_t FD64_EDL = 0x1000;
constexpr uint32_t FD64_REMOTE = 0x10;
constexpr uint8_t FD64_TX = 1;

// Unit 1 counts tens of microseconds; unit 2 counts nanoseconds, rounded to the nearest
// microsecond (1499 ns gives 1, 1500 gives 2). Any other unit gives 0.
int64_t MicrosOfStamp(uint32_t unit, uint64_t stamp) {
    constexpr uint64_t LIMIT = static_cast<uint64_t>(LOG_MICROS_MAX);
    // The stamp is capped at a tenth of the limit before multiplying, so the product cannot
    // overflow.
    if (unit == BLF_TIME_10_MICROS) return static_cast<int64_t>(std::min(stamp, LIMIT / 10) * 10);
    if (unit == BLF_TIME_NANOS) return static_cast<int64_t>(std::min((stamp + 500) / 1000, LIMIT));
    return 0;
}

// True for an empty view.
bool AllZero(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

// The fields that the three message layouts share, read into one form so the frame is built in one
// place.
struct ClassicFields {
    unsigned channel;
    bool sent, remote;
    uint8_t lengthCode;
    uint32_t rawId;
    std::string_view data;  // up to eight bytes
};

}  // namespace

BlfReader::BlfReader(ByteInput& in, std::string name, BusLog& report)
    : m_window(in), m_name(std::move(name)), m_report(report) {}

void BlfReader::Tell(uint64_t offset, const std::string& what) {
    TellProblem(m_report, m_name + ": offset " + std::to_string(offset) + ": " + what);
}

// Reads the 144-byte file header: signature first, header size at 4, start time at 40. A start
// time that is not a date leaves m_startMicros as it was.
bool BlfReader::ReadFileHeader() {
    const std::string_view head = m_window.Peek(BLF_FILE_HEADER_SIZE);
    if (head.size() < BLF_FILE_HEADER_SIZE || !head.starts_with(BLF_FILE_SIGNATURE)) {
        Tell(0, "not a binary log header");
        return false;
    }
    const uint32_t headerSize = LittleEndianAt<uint32_t>(head, 4);
    if (const std::optional<int64_t> start = BlfSystemTimeMicros(head.substr(40, 16))) {
        m_startMicros = *start;
    } else {
        Tell(40, "the start time is not a date; times count from 0");
    }
    // A claimed size below 144 still skips the 144 bytes read; a huge one is capped at
    // OBJECT_SIZE_MAX.
    m_window.Skip(std::clamp<uint32_t>(headerSize, BLF_FILE_HEADER_SIZE, OBJECT_SIZE_MAX));
    return true;
}

bool BlfReader::Next(FrameEvent& logged) {
    // The file header is read on the first call; if it fails, the file counts as ended and no
    // frame is returned.
    if (!m_started) {
        m_started = true;
        m_fileEnded = !ReadFileHeader();
    }
    for (;;) {
        // Frames are parsed from the inner buffer first; another top-level object is taken only
        // when that buffer needs more bytes.
        const Step step = ParseInner(logged);
        if (step == Step::Frame) return true;
        if (step == Step::Object) continue;
        if (m_fileEnded || !TakeTopLevelObject()) {
            m_fileEnded = true;
            // At the end, leftover non-zero bytes mean an object the file cut short, while zeros
            // are padding. The buffer is cleared, so later calls return false without reporting
            // again.
            const std::string_view rest = std::string_view(m_inner).substr(m_innerAt);
            if (!AllZero(rest)) Tell(FileOffsetOfInner(m_innerAt), "the last object is cut short");
            m_inner.clear();
            m_innerAt = 0;
            return false;
        }
    }
}

// Writers pad objects to four bytes, or not: look for the next object's signature.
bool BlfReader::SkipToObject() {
    // Scans 64 KiB windows for the signature. The skipped bytes stay quiet only if all are zero
    // and there are at most three.
    const uint64_t from = m_window.Offset();
    bool quiet = true;
    for (;;) {
        const std::string_view bytes = m_window.Peek(1 << 16);
        // Fewer than four bytes left cannot hold a signature, so they are skipped and the end is
        // reached.
        if (bytes.size() < BLF_OBJECT_SIGNATURE.size()) {
            m_window.Skip(bytes.size());
            if (!AllZero(bytes) || m_window.Offset() - from > PADDING_MAX) quiet = false;
            if (!quiet) Tell(from, "bytes that are no object up to the end of the file");
            return false;
        }
        const size_t found = bytes.find(BLF_OBJECT_SIGNATURE);
        // Without a match, the last three bytes stay, so a signature split across two windows is
        // found on the next peek; a 65536-byte window advances 65533.
        const size_t skip = found == std::string_view::npos ? bytes.size() - 3 : found;
        if (!AllZero(bytes.substr(0, skip))) quiet = false;
        m_window.Skip(skip);
        if (found != std::string_view::npos) {
            if (!quiet || m_window.Offset() - from > PADDING_MAX)
                Tell(from, std::to_string(m_window.Offset() - from) + " bytes that are no object; skipped");
            return true;
        }
    }
}

bool BlfReader::TakeTopLevelObject() {
    // A missing signature here means stray bytes; SkipToObject finds the next object or the end.
    if (m_window.Peek(BLF_OBJECT_SIGNATURE.size()) != BLF_OBJECT_SIGNATURE && !SkipToObject()) return false;
    const uint64_t offset = m_window.Offset();
    const std::string_view head = m_window.Peek(BLF_BASE_HEADER_SIZE);
    if (head.size() < BLF_BASE_HEADER_SIZE) {
        Tell(offset, "the file ends inside an object's header");
        return false;
    }
    // The base header holds the object's size at 8 and its type at 12.
    const uint32_t size = LittleEndianAt<uint32_t>(head, 8), type = LittleEndianAt<uint32_t>(head, 12);
    if (size < BLF_BASE_HEADER_SIZE || size > OBJECT_SIZE_MAX) {
        Tell(offset, "an object of " + std::to_string(size) + " bytes; skipped");
        // Only the signature is passed, so the next search begins just after it.
        m_window.Skip(BLF_OBJECT_SIGNATURE.size());
        return true;
    }
    const std::string_view object = m_window.Peek(size);  // `head` may be gone from here on
    if (object.size() < size) {
        Tell(offset, "the file ends inside an object of " + std::to_string(size) + " bytes");
        // The rest of the file is consumed and reading ends.
        m_window.Skip(object.size());
        return false;
    }
    // Containers are unpacked first; their objects, like a loose one, are then parsed from the
    // inner buffer.
    if (type == BLF_LOG_CONTAINER)
        TakeContainer(object, offset);
    else
        AppendInner(object, offset);  // a frame object outside any container
    // Advanced only after the object's bytes have been appended to the inner buffer.
    m_window.Skip(size);
    return true;
}

void BlfReader::TakeContainer(std::string_view object, uint64_t offset) {
    if (object.size() < BLF_CONTAINER_HEADER_SIZE) {
        Tell(offset, "a container too small for its header");
        return;
    }
    // Container header: compression method at 16, inflated size at 24, data from byte 32.
    const uint16_t method = LittleEndianAt<uint16_t>(object, 16);
    const uint32_t inflatedSize = LittleEndianAt<uint32_t>(object, 24);
    const std::string_view data = object.substr(BLF_CONTAINER_HEADER_SIZE);
    const uint64_t dataOffset = offset + BLF_CONTAINER_HEADER_SIZE;
    // A stored container's data go into the buffer unchanged.
    if (method == BLF_STORED) return AppendInner(data, dataOffset);
    if (method != BLF_ZLIB || inflatedSize > INFLATED_SIZE_MAX) {
        Tell(offset, method != BLF_ZLIB
                         ? "a container compressed in an unknown way; skipped"
                         : "a container that claims " + std::to_string(inflatedSize) + " bytes; skipped");
        // The skipped container's objects are lost, so the next container may begin in the middle
        // of one; the bytes skipped to reach its next signature are not reported.
        m_quietResync = true;
        return;
    }
    std::string inflated(inflatedSize, '\0');
    uLongf length = inflatedSize;
    // zlib's uncompress needs the whole output buffer up front, sized here from the header's
    // claim; the result must fill it exactly.
    const int result = uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
    if (result != Z_OK || length != inflatedSize) {
        Tell(offset, result != Z_OK ? "container's data does not inflate"
                                    : "container's data inflates to " + std::to_string(length) + " bytes, not " +
                                          std::to_string(inflatedSize));
        m_quietResync = true;
        return;
    }
    AppendInner(inflated, dataOffset);
}

void BlfReader::AppendInner(std::string_view bytes, uint64_t fileOffset) {
    if (m_innerAt > 0) {  // what has been parsed goes, so the buffer holds about one container
        m_inner.erase(0, m_innerAt);
        // Each piece's start moves back by the consumed bytes, clamped at 0; pieces that now all
        // start at 0 collapse to the last of them.
        for (Piece& piece : m_pieces) piece.innerStart -= std::min(piece.innerStart, m_innerAt);
        m_innerAt = 0;
        while (m_pieces.size() > 1 && m_pieces[1].innerStart == 0) m_pieces.erase(m_pieces.begin());
    }
    // Records where these bytes begin in the buffer and which file offset they are told under, for
    // FileOffsetOfInner.
    m_pieces.push_back({m_inner.size(), fileOffset});
    m_inner.append(bytes);
}

uint64_t BlfReader::FileOffsetOfInner(size_t at) const {
    // The last piece starting at or before `at` holds it; the offset told is that piece's file
    // offset plus the distance into it.
    for (auto piece = m_pieces.rbegin(); piece != m_pieces.rend(); ++piece)
        if (piece->innerStart <= at) return piece->fileOffset + (at - piece->innerStart);
    // With no pieces, the window's current offset is used.
    return m_window.Offset();
}

void BlfReader::SkipInnerGarbage() {
    const std::string_view rest = std::string_view(m_inner).substr(m_innerAt);
    // The search starts at 1, so a signature at position 0 whose object failed its checks is
    // passed over.
    const size_t found = rest.find(BLF_OBJECT_SIGNATURE, 1);
    // Without a signature, all but the last three bytes go, so a signature cut by the buffer's end
    // survives; with three bytes or fewer, none go.
    const size_t skip = found == std::string_view::npos ? rest.size() - std::min<size_t>(rest.size(), 3) : found;
    // Up to three zero bytes before the next signature count as padding and stay quiet.
    const bool padding = found != std::string_view::npos && skip <= PADDING_MAX && AllZero(rest.substr(0, skip));
    if (!padding && !m_quietResync && found != std::string_view::npos)
        Tell(FileOffsetOfInner(m_innerAt), std::to_string(skip) + " bytes that are no object; skipped");
    // The quiet spell after a lost container ends at the first signature found.
    if (found != std::string_view::npos) m_quietResync = false;
    m_innerAt += skip;
}

BlfReader::Step BlfReader::ParseInner(FrameEvent& logged) {
    const std::string_view rest = std::string_view(m_inner).substr(m_innerAt);
    // Fewer than the 16 header bytes: wait for the next container.
    if (rest.size() < BLF_BASE_HEADER_SIZE) return Step::NeedMore;
    if (!rest.starts_with(BLF_OBJECT_SIGNATURE)) {
        SkipInnerGarbage();
        // Returns Object when the skip reached a signature, and NeedMore when it kept only the
        // last bytes.
        return rest.find(BLF_OBJECT_SIGNATURE, 1) == std::string_view::npos ? Step::NeedMore : Step::Object;
    }
    const uint32_t size = LittleEndianAt<uint32_t>(rest, 8);
    // Header size is at 4 (16 bits) and object size at 8 (32 bits).
    const uint16_t headerSize = LittleEndianAt<uint16_t>(rest, 4);
    if (size < BLF_BASE_HEADER_SIZE || size > OBJECT_SIZE_MAX || headerSize < BLF_BASE_HEADER_SIZE ||
        headerSize > size) {
        Tell(FileOffsetOfInner(m_innerAt), "an object of " + std::to_string(size) + " bytes with a header of " +
                                               std::to_string(headerSize) + "; skipped");
        // A broken header passes only the signature; the next call skips on to the next signature.
        m_innerAt += BLF_OBJECT_SIGNATURE.size();
        return Step::Object;
    }
    // An object may continue in the next container, so an incomplete one waits in the buffer.
    if (rest.size() < size) return Step::NeedMore;
    const Step step = ReadObject(rest.substr(0, size), logged);
    // The object is consumed whether or not it gave a frame.
    m_innerAt += size;
    return step;
}

BlfReader::Step BlfReader::ReadObject(std::string_view object, FrameEvent& logged) {
    const uint32_t type = LittleEndianAt<uint32_t>(object, 12);
    const uint16_t headerSize = LittleEndianAt<uint16_t>(object, 4);
    // The body starts after the object's own header, which the caller checked lies within the
    // object.
    const std::string_view body = object.substr(headerSize);
    // Error objects of all three kinds are counted as error frames and give no frame.
    if (type == BLF_CAN_ERROR || type == BLF_CAN_ERROR_EXT || type == BLF_CAN_FD_ERROR_64) {
        m_report.skipped.Add(SkippedKind::ErrorFrame);
        return Step::Object;
    }
    ClassicFields f{};
    if (type == BLF_CAN_MESSAGE || type == BLF_CAN_MESSAGE2) {
        // CAN message layouts: channel at 0, flags at 2, length code at 3, identifier at 4, eight
        // data bytes at 8. Shorter bodies are passed over.
        if (body.size() < 8 + CLASSIC_BYTES) return Step::Object;
        const uint8_t flags = static_cast<uint8_t>(body[2]);
        f = {LittleEndianAt<uint16_t>(body, 0), (flags & BLF_TX) != 0,
             (flags & BLF_REMOTE) != 0,         static_cast<uint8_t>(body[3]),
             LittleEndianAt<uint32_t>(body, 4), body.substr(8, CLASSIC_BYTES)};
    } else if (type == BLF_CAN_FD_MESSAGE) {
        if (body.size() < 20 + CLASSIC_BYTES) return Step::Object;
        // The CAN FD message keeps the same first eight bytes, with its EDL flag at 13 and its
        // data at 20.
        if (static_cast<uint8_t>(body[13]) & FD_EDL) {
            m_report.skipped.Add(SkippedKind::FdFrame);
            return Step::Object;
        }
        const uint8_t flags = static_cast<uint8_t>(body[2]);
        f = {LittleEndianAt<uint16_t>(body, 0), (flags & BLF_TX) != 0,
             (flags & BLF_REMOTE) != 0,         static_cast<uint8_t>(body[3]),
             LittleEndianAt<uint32_t>(body, 4), body.substr(20, CLASSIC_BYTES)};
    } else if (type == BLF_CAN_FD_MESSAGE_64) {
        if (body.size() < 40) return Step::Object;
        // The 64-byte layout: channel in byte 0, length code in byte 1, identifier at 4, flags at
        // 12, direction in byte 34, data at 40.
        const uint32_t flags = LittleEndianAt<uint32_t>(body, 12);
        if (flags & FD64_EDL) {
            m_report.skipped.Add(SkippedKind::FdFrame);
            return Step::Object;
        }
        // The direction counts as sent only when byte 34 equals 1.
        f = {static_cast<uint8_t>(body[0]), static_cast<uint8_t>(body[34]) == FD64_TX, (flags & FD64_REMOTE) != 0,
             static_cast<uint8_t>(body[1]), LittleEndianAt<uint32_t>(body, 4),         body.substr(40, CLASSIC_BYTES)};
    } else {
        return Step::Object;  // statistics, texts, markers: no frames
    }

    CanFrame& frame = logged.frame;
    // Cleared first, so no field from the previous frame remains.
    frame = CanFrame{};
    // Bit 31 of the raw identifier marks an extended one; it is masked off before the range check.
    frame.format = (f.rawId & BLF_EXTENDED_ID) ? FrameFormat::Extended : FrameFormat::Standard;
    frame.id = f.rawId & EXTENDED_ID_MAX;
    // A standard identifier above its maximum is counted and dropped.
    if (frame.id > IdentifierMax(frame.format)) {
        m_report.skipped.Add(SkippedKind::WideStandardId);
        return Step::Object;
    }
    if (f.lengthCode > LENGTH_CODE_MAX) {
        m_report.skipped.Add(SkippedKind::LengthCodeAbove15);
        return Step::Object;
    }
    frame.type = f.remote ? FrameType::Remote : FrameType::Data;
    frame.length = f.lengthCode;
    if (!f.remote) {
        // The carried count is the least of the code, eight and the bytes present: code 12 with
        // eight bytes present gives 8.
        frame.carried = static_cast<uint8_t>(std::min<size_t>({f.lengthCode, CLASSIC_BYTES, f.data.size()}));
        std::copy_n(f.data.begin(), frame.carried, frame.data.begin());
        // A body holding fewer bytes than the code asks for gives no frame and is not counted.
        if (frame.carried < std::min<size_t>(f.lengthCode, CLASSIC_BYTES)) return Step::Object;
    }
    // The time stamp is read only when the header reaches byte 32, and the unit only when it
    // reaches byte 20; missing ones give 0.
    const uint64_t stamp = headerSize >= BLF_TIMESTAMP_AT + 8 ? LittleEndianAt<uint64_t>(object, BLF_TIMESTAMP_AT) : 0;
    const uint32_t unit = headerSize >= BLF_FLAGS_AT + 4 ? LittleEndianAt<uint32_t>(object, BLF_FLAGS_AT) : 0;
    // The frame's moment is the file's start plus the stamp, capped at LOG_MICROS_MAX.
    logged.epochMicros = std::min(m_startMicros + MicrosOfStamp(unit, stamp), LOG_MICROS_MAX);
    logged.sent = f.sent;
    // Channels above 255 are clamped to 255.
    logged.channel = static_cast<uint8_t>(std::min(f.channel, 255u));
    return Step::Frame;
}

}  // namespace tovrin

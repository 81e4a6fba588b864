// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/blf_writer.h"

#include <zlib.h>

#include <algorithm>

#include "logs/blf_layout.h"
#include "logs/little_endian.h"

namespace tovrin {
namespace {

// The uncompressed bytes each container holds (131072); Write cuts its pending objects at exactly
// this size, so a frame object can begin in one container and end in the next.
constexpr size_t CONTAINER_DATA = 128 * 1024;
// The size of each frame object, header included: the base header, the time fields Write adds,
// then channel, flags, length, identifier and eight data bytes.
constexpr uint32_t CAN_MESSAGE_SIZE = 48;
constexpr uint32_t API_VERSION = 4070100;  // 4.7.1.0, the version readers know best
// The zlib level passed to compress2, also written into the file header.
constexpr uint8_t COMPRESSION_LEVEL = 6;

// Builds the base header for both frame objects and containers: signature, header size, a 16-bit
// 1, the whole object's size and its type.
std::string ObjectHeader(uint32_t objectSize, uint32_t type) {
    std::string bytes(BLF_OBJECT_SIGNATURE);
    AppendLittleEndian<uint16_t>(bytes, BLF_V1_HEADER_SIZE);
    AppendLittleEndian<uint16_t>(bytes, 1);
    AppendLittleEndian(bytes, objectSize);
    AppendLittleEndian(bytes, type);
    return bytes;
}

}  // namespace

BlfWriter::BlfWriter(FileOutput& out) : m_out(out) {
    // A zeroed placeholder, so that the first container lands after the header; the size counters
    // start at its length because the header is counted in both.
    m_out.Write(std::string(BLF_FILE_HEADER_SIZE, '\0'));  // written again by Finish
    m_fileSize = BLF_FILE_HEADER_SIZE;
    m_uncompressedSize = BLF_FILE_HEADER_SIZE;
}

void BlfWriter::Write(const FrameEvent& logged) {
    const CanFrame& frame = logged.frame;
    // Only the first frame sets the start, rounded down to its millisecond; e.g. 1000500 µs gives
    // a start of 1000000, so that frame's offset is 500 µs, stored as 500000 ns.
    if (!m_startMicros) m_startMicros = logged.epochMicros - logged.epochMicros % 1000;
    // A clock set back during the log gives no time before the start, which the format cannot hold.
    const int64_t offset = std::max<int64_t>(logged.epochMicros - *m_startMicros, 0);
    m_lastMicros = std::max(m_lastMicros, logged.epochMicros);
    std::string object = ObjectHeader(CAN_MESSAGE_SIZE, BLF_CAN_MESSAGE);
    AppendLittleEndian<uint32_t>(object, BLF_TIME_NANOS);
    AppendLittleEndian<uint16_t>(object, 0);  // client index
    AppendLittleEndian<uint16_t>(object, 0);  // object version
    AppendLittleEndian<uint64_t>(object, static_cast<uint64_t>(offset) * 1000);
    // Channel 0 is written as channel 1.
    AppendLittleEndian<uint16_t>(object, std::max<uint8_t>(logged.channel, 1));
    object += static_cast<char>((logged.sent ? BLF_TX : 0) | (frame.remote() ? BLF_REMOTE : 0));
    object += static_cast<char>(frame.length);
    AppendLittleEndian<uint32_t>(object, frame.id | (frame.extended() ? BLF_EXTENDED_ID : 0));
    std::string data(8, '\0');
    // Remote frames keep eight zero bytes; otherwise at most eight carried bytes are copied and
    // the rest stay zero.
    if (!frame.remote()) std::copy_n(frame.data.begin(), std::min<size_t>(frame.carried, 8), data.begin());
    object += data;
    m_pending += object;
    ++m_objects;
    // At most one container is written per call; since each object is far smaller than a
    // container, the pending data never reaches twice its size.
    if (m_pending.size() >= CONTAINER_DATA) {
        WriteContainer(std::string_view(m_pending).substr(0, CONTAINER_DATA));
        m_pending.erase(0, CONTAINER_DATA);
    }
}

void BlfWriter::WriteContainer(std::string_view data) {
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), COMPRESSION_LEVEL);
    packed.resize(packedSize);
    const auto size = static_cast<uint32_t>(BLF_CONTAINER_HEADER_SIZE + packed.size());
    std::string container = ObjectHeader(size, BLF_LOG_CONTAINER);
    // Overwrites the low byte of the header size that ObjectHeader put right after the signature,
    // taken here as four bytes.
    container[4] = static_cast<char>(BLF_BASE_HEADER_SIZE);  // a container's header is the base alone
    AppendLittleEndian<uint16_t>(container, BLF_ZLIB);
    AppendLittleEndian<uint16_t>(container, 0);
    AppendLittleEndian<uint32_t>(container, 0);
    AppendLittleEndian(container, static_cast<uint32_t>(data.size()));
    AppendLittleEndian<uint32_t>(container, 0);
    container += packed;
    container.append(size % 4, '\0');
    m_out.Write(container);
    m_fileSize += container.size();
    // Counts the container header and the raw data, not the compressed bytes, whereas the file
    // size counts everything written.
    m_uncompressedSize += BLF_CONTAINER_HEADER_SIZE + data.size();
}

std::string BlfWriter::FileHeader() const {
    std::string header(BLF_FILE_SIGNATURE);
    AppendLittleEndian<uint32_t>(header, BLF_FILE_HEADER_SIZE);
    AppendLittleEndian<uint32_t>(header, API_VERSION);
    header += std::string{0, static_cast<char>(COMPRESSION_LEVEL), 0, 0};  // application, compression, its version
    AppendLittleEndian(header, m_fileSize);
    AppendLittleEndian(header, m_uncompressedSize);
    AppendLittleEndian(header, m_objects);
    AppendLittleEndian<uint32_t>(header, 0);  // application build
    header += BlfSystemTime(m_startMicros.value_or(0));
    // With no frame written, both times are zero.
    header += BlfSystemTime(m_startMicros ? m_lastMicros : 0);
    // Pads the remaining header fields with zeros up to the fixed header size.
    header.resize(BLF_FILE_HEADER_SIZE, '\0');
    return header;
}

void BlfWriter::Finish() {
    // Flushes the last, partial container before the header, so the header's sizes and count
    // include it.
    if (!m_pending.empty()) WriteContainer(m_pending);
    m_pending.clear();
    m_out.WriteAt(0, FileHeader());
}

}  // namespace tovrin

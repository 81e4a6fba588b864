// SPDX-License-Identifier: GPL-3.0-or-later
#include "blf_fixture.h"

#include <zlib.h>

#include "logs/little_endian.h"

namespace tovrin::test {

// Lays out a 144-byte file header: the signature, the header size at offset 4, zeros up to offset
// 40, then eight 16-bit calendar fields from 40 to 55. The third field, between month and day, is
// always 0 here. All later bytes stay zero, including the size and count fields at 16, 24 and 32
// that the writer test reads.
std::string BlfFileHeader(int year, int month, int day, int hour, int minute, int second, int millis) {
    std::string header = "LOGG";
    AppendLittleEndian<uint32_t>(header, 144);
    header.resize(40, '\0');
    for (const int field : {year, month, 0, day, hour, minute, second, millis})
        AppendLittleEndian(header, static_cast<uint16_t>(field));
    header.resize(144, '\0');
    return header;
}

// The header holds the signature, its own size, its version, the total size, the type, the stamp
// unit, four zero bytes and the 64-bit stamp. That makes 32 bytes, and version 2 adds eight zero
// bytes. Any version other than 2 gets the 32-byte layout but is still written as given.
std::string BlfObject(uint32_t type, const std::string& body, uint64_t stamp, uint32_t unit, int version) {
    const uint16_t headerSize = version == 2 ? 40 : 32;
    std::string object = "LOBJ";
    AppendLittleEndian(object, headerSize);
    AppendLittleEndian(object, static_cast<uint16_t>(version));
    // The total counts header and body, so a 16-byte CAN body gives a 48-byte object.
    AppendLittleEndian(object, static_cast<uint32_t>(headerSize + body.size()));
    AppendLittleEndian(object, type);
    AppendLittleEndian(object, unit);
    AppendLittleEndian<uint32_t>(object, 0);  // client index or status, and the object version
    AppendLittleEndian(object, stamp);
    if (version == 2) AppendLittleEndian<uint64_t>(object, 0);
    return object + body;
}

std::string BlfCanBody(uint16_t channel, uint8_t flags, uint8_t lengthCode, uint32_t rawId, std::vector<uint8_t> data) {
    std::string body;
    AppendLittleEndian(body, channel);
    body += static_cast<char>(flags);
    body += static_cast<char>(lengthCode);
    AppendLittleEndian(body, rawId);
    // Longer data is cut to eight bytes and shorter data is padded with zeros, so the body is
    // always 16 bytes and only the length code tells how many bytes the frame claims.
    data.resize(8);
    body.append(data.begin(), data.end());
    return body;
}

std::string BlfFdBody(uint16_t channel, uint8_t flags, uint8_t lengthCode, uint32_t rawId, uint8_t fdFlags,
                      std::vector<uint8_t> data) {
    std::string body;
    AppendLittleEndian(body, channel);
    body += static_cast<char>(flags);
    body += static_cast<char>(lengthCode);
    AppendLittleEndian(body, rawId);
    AppendLittleEndian<uint32_t>(body, 0);  // frame length
    body += '\0';                           // bit count
    body += static_cast<char>(fdFlags);
    // The count of valid bytes is taken from the data as given, before it is padded to 64 below.
    body += static_cast<char>(data.size());
    body.append(5, '\0');
    data.resize(64);
    body.append(data.begin(), data.end());
    AppendLittleEndian<uint32_t>(body, 0);
    return body;
}

// Unlike the type 100 body, the data follows a 40-byte fixed part unpadded, so this object's size
// grows with the data.
std::string BlfFd64Body(uint8_t channel, uint8_t lengthCode, uint32_t rawId, uint32_t flags, uint8_t direction,
                        std::vector<uint8_t> data) {
    std::string body;
    body += static_cast<char>(channel);
    body += static_cast<char>(lengthCode);
    body += static_cast<char>(data.size());
    body += '\0';
    AppendLittleEndian(body, rawId);
    AppendLittleEndian<uint32_t>(body, 0);
    AppendLittleEndian(body, flags);
    body.append(18, '\0');  // bit timings, bit count
    body += static_cast<char>(direction);
    body += '\0';  // no extension
    AppendLittleEndian<uint32_t>(body, 0);
    body.append(data.begin(), data.end());
    return body;
}

// claimedSizeChange shifts only the uncompressed size the header states: 48 bytes of data with a
// change of 4 claim 52.
std::string BlfContainer(const std::string& data, bool zlib, int64_t claimedSizeChange) {
    std::string payload = data;
    if (zlib) {
        // compressBound gives room for the worst case, and the string is then shrunk to what
        // compress2 wrote at level 6.
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        payload.resize(size);
        compress2(reinterpret_cast<Bytef*>(payload.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), 6);
        payload.resize(size);
    }
    std::string container = "LOBJ";
    AppendLittleEndian<uint16_t>(container, 16);
    AppendLittleEndian<uint16_t>(container, 1);
    // The size counts the 32-byte header and the payload, not the zeros appended after them.
    AppendLittleEndian(container, static_cast<uint32_t>(32 + payload.size()));
    AppendLittleEndian<uint32_t>(container, 10);
    // Offset 16 holds the method, 2 for zlib and 0 for stored. Tests overwrite it there to mark
    // stored bytes as compressed.
    AppendLittleEndian<uint16_t>(container, zlib ? 2 : 0);
    AppendLittleEndian<uint16_t>(container, 0);
    AppendLittleEndian<uint32_t>(container, 0);
    AppendLittleEndian(container, static_cast<uint32_t>(static_cast<int64_t>(data.size()) + claimedSizeChange));
    AppendLittleEndian<uint32_t>(container, 0);
    container += payload;
    container.append(container.size() % 4, '\0');
    return container;
}

}  // namespace tovrin::test

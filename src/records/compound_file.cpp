// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/compound_file.h"

#include <cstdint>

#include "records/little_endian.h"

namespace tovrin {
namespace {

// The 512-byte sector size matches the shift of 9 written in the header.
constexpr size_t kSector = 512;
constexpr size_t kMiniStreamCutoff = 4096;
// Each sector holds 128 four-byte sector ids.
constexpr size_t kIdsPerSector = kSector / 4;
// The header holds the first 109 FAT sector numbers itself; DIFAT sectors are needed only beyond
// them.
constexpr size_t kHeaderFatSlots = 109;
constexpr size_t kFatSlotsPerDifatSector = kIdsPerSector - 1;  // the last id links to the next one

// These special values mark sectors in the FAT; kFree and kNoStream share 0xFFFFFFFF in different
// fields.
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

// Rounds up: 4096 bytes need 8 sectors, and 4097 bytes need 9.
size_t SectorsFor(size_t bytes) { return (bytes + kSector - 1) / kSector; }

// Sectors after the header follow in this order: the stream, the FAT, the DIFAT, then one
// directory sector. Each accessor gives the first sector number of its run, and total() counts
// them all.
struct Layout {
    size_t streamSectors = 0, fatSectors = 0, difatSectors = 0;
    size_t firstFat() const { return streamSectors; }
    size_t firstDifat() const { return streamSectors + fatSectors; }
    size_t directory() const { return firstDifat() + difatSectors; }
    size_t total() const { return directory() + 1; }
};

// The FAT must describe every sector, its own included, so grow it until it fits.
Layout LayoutFor(size_t streamBytes) {
    // Example: a 4096-byte stream gives 8 stream sectors. With 0 FAT sectors, total() is 9 and 0
    // ids cover nothing. With 1 FAT sector, total() is 10 and 128 ids are enough, so the loop
    // stops.
    Layout layout;
    layout.streamSectors = SectorsFor(streamBytes);
    while (true) {
        const size_t extraSlots = layout.fatSectors > kHeaderFatSlots ? layout.fatSectors - kHeaderFatSlots : 0;
        // Recomputed on every pass, because a FAT past 109 sectors needs DIFAT sectors, and those
        // need FAT entries of their own.
        layout.difatSectors = (extraSlots + kFatSlotsPerDifatSector - 1) / kFatSlotsPerDifatSector;
        if (layout.fatSectors * kIdsPerSector >= layout.total()) return layout;
        ++layout.fatSectors;
    }
}

// The fields written here add up to exactly 512 bytes, one sector: 76 bytes of fixed fields and
// 109 four-byte FAT slots.
void PutHeader(LittleEndianWriter& w, const Layout& layout) {
    static constexpr uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (const uint8_t b : kSignature) w.u8(b);
    w.zeros(16);    // class id
    w.u16(0x003E);  // minor version
    w.u16(0x0003);  // major version 3
    w.u16(0xFFFE);  // little-endian
    w.u16(9);       // 512-byte sectors
    w.u16(6);       // 64-byte mini sectors
    w.zeros(6);
    w.u32(0);  // directory sectors: always 0 in version 3
    w.u32(static_cast<uint32_t>(layout.fatSectors));
    w.u32(static_cast<uint32_t>(layout.directory()));
    w.u32(0);  // transaction signature
    w.u32(kMiniStreamCutoff);
    w.u32(kEndOfChain);  // no mini FAT
    // The mini FAT's sector count, zero because no stream uses the mini stream.
    w.u32(0);
    // The DIFAT start is given only when DIFAT sectors exist; otherwise the chain end is written.
    w.u32(layout.difatSectors ? static_cast<uint32_t>(layout.firstDifat()) : kEndOfChain);
    w.u32(static_cast<uint32_t>(layout.difatSectors));
    for (size_t i = 0; i < kHeaderFatSlots; ++i) {
        // Header slots past the FAT's sector count are written as free.
        w.u32(i < layout.fatSectors ? static_cast<uint32_t>(layout.firstFat() + i) : kFree);
    }
}

// Writes one entry per sector, `fatSectors` × 128 entries, so the FAT sectors are filled exactly.
// Stream sectors chain s to s+1 and the last one ends the chain; FAT and DIFAT sectors get their
// markers; the single directory sector ends its own chain; the rest are free.
void PutFat(LittleEndianWriter& w, const Layout& layout) {
    for (size_t s = 0; s < layout.fatSectors * kIdsPerSector; ++s) {
        if (s < layout.streamSectors)
            w.u32(s + 1 < layout.streamSectors ? static_cast<uint32_t>(s + 1) : kEndOfChain);
        else if (s < layout.firstDifat())
            w.u32(kFatSector);
        else if (s < layout.directory())
            w.u32(kDifatSector);
        else if (s == layout.directory())
            w.u32(kEndOfChain);
        else
            w.u32(kFree);
    }
}

// FAT sector numbers beyond the header's 109, 127 to a sector, chained.
void PutDifat(LittleEndianWriter& w, const Layout& layout) {
    for (size_t d = 0; d < layout.difatSectors; ++d) {
        for (size_t slot = 0; slot < kFatSlotsPerDifatSector; ++slot) {
            // DIFAT sector d, slot k, holds FAT number 109 + 127d + k; for example, d=0, slot 0 is
            // FAT sector 109.
            const size_t fat = kHeaderFatSlots + d * kFatSlotsPerDifatSector + slot;
            w.u32(fat < layout.fatSectors ? static_cast<uint32_t>(layout.firstFat() + fat) : kFree);
        }
        // The last id links to the next DIFAT sector, or ends the chain after the last one.
        w.u32(d + 1 < layout.difatSectors ? static_cast<uint32_t>(layout.firstDifat() + d + 1) : kEndOfChain);
    }
}

// Each entry is 128 bytes, so the four entries written by CompoundFileWithStream fill the one
// directory sector.
void PutDirectoryEntry(LittleEndianWriter& w, std::u16string_view name, uint8_t type, uint32_t child, uint32_t start,
                       uint32_t size) {
    w.utf16(name);
    // The name is padded to its 64-byte field; this needs at most 32 UTF-16 units.
    w.zeros(64 - 2 * name.size());
    // The length includes the terminator: "Root Entry" has 10 units, so its length is 22. Empty
    // entries get length 0.
    w.u16(name.empty() ? 0 : static_cast<uint16_t>(2 * (name.size() + 1)));
    w.u8(type);
    // Type 0 is an unused entry and gets colour 0; every other entry is black.
    w.u8(type == 0 ? 0 : 1);  // black in the red-black tree
    w.u32(kNoStream);         // left sibling
    w.u32(kNoStream);         // right sibling
    w.u32(child);
    w.zeros(16 + 4 + 8 + 8);  // class id, state bits, creation and modification times
    w.u32(start);
    w.u32(size);
    w.u32(0);  // high half of the size
}

}  // namespace

std::string CompoundFileWithStream(std::u16string_view streamName, std::string stream) {
    // Padding to the cutoff keeps the stream out of the mini stream. `streamSize` is taken after
    // padding, so the recorded size includes the zeros.
    if (stream.size() < kMiniStreamCutoff) stream.resize(kMiniStreamCutoff, '\0');
    const uint32_t streamSize = static_cast<uint32_t>(stream.size());
    const Layout layout = LayoutFor(stream.size());
    // At most 31 units leaves room for the terminator inside the 64-byte name field.
    streamName = streamName.substr(0, 31);

    std::string file;
    // Room for the header plus every sector after it.
    file.reserve((layout.total() + 1) * kSector);
    LittleEndianWriter w(file);
    PutHeader(w, layout);
    // Padding the stream to whole sectors makes the FAT start on a sector boundary. The writes
    // that follow keep Layout's order: header, stream, FAT, DIFAT, directory.
    stream.resize(layout.streamSectors * kSector, '\0');
    file += stream;
    PutFat(w, layout);
    PutDifat(w, layout);
    // Child 1 is the stream's entry. Its start is the chain end because there is no mini stream.
    PutDirectoryEntry(w, u"Root Entry", 5, 1, kEndOfChain, 0);
    // The stream starts at sector 0, the first sector after the header.
    PutDirectoryEntry(w, streamName, 2, kNoStream, 0, streamSize);
    // Two unused entries fill the rest of the directory sector.
    PutDirectoryEntry(w, u"", 0, kNoStream, 0, 0);
    PutDirectoryEntry(w, u"", 0, kNoStream, 0, 0);
    return file;
}

}  // namespace tovrin

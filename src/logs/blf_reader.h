// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logs/bus_log.h"
#include "logs/byte_window.h"
#include "logs/log_reader.h"

namespace tovrin {

// A binary logging format file: a header, then objects, most of them containers whose
// (zlib) data, laid end to end, hold the frame objects; an object may begin in one
// container and end in the next. Classic CAN messages of both kinds become frames,
// also the classic ones of CAN FD message objects; real CAN FD and error objects are
// counted as skipped, other objects left aside. A damaged part is told with its file
// offset and reading goes on at the next object.
class BlfReader final : public LogReader {
public:
    BlfReader(ByteInput& in, std::string name, BusLog& report);
    bool Next(FrameEvent& logged) override;

private:
    enum class Step { Frame, Object, NeedMore };

    bool ReadFileHeader();
    bool TakeTopLevelObject();  // false at the end of the file
    void TakeContainer(std::string_view object, uint64_t offset);
    Step ParseInner(FrameEvent& logged);
    Step ReadObject(std::string_view object, FrameEvent& logged);
    bool SkipToObject();  // false when the stream ends first
    void SkipInnerGarbage();
    void AppendInner(std::string_view bytes, uint64_t fileOffset);
    uint64_t FileOffsetOfInner(size_t at) const;
    void Tell(uint64_t offset, const std::string& what);

    ByteWindow m_window;
    std::string m_name;
    BusLog& m_report;
    bool m_started = false;
    bool m_fileEnded = false;
    int64_t m_startMicros = 0;
    std::string m_inner;  // inflated container data not yet parsed, from m_innerAt on
    size_t m_innerAt = 0;
    // Where each piece of m_inner came from: its first byte's place there and in the file.
    struct Piece {
        size_t innerStart;
        uint64_t fileOffset;
    };
    std::vector<Piece> m_pieces;
    bool m_quietResync = false;  // the gap after a damaged container was told already
};

}  // namespace tovrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "logs/log_writer.h"

namespace tovrin {

// A binary logging format file: classic CAN message objects with nanosecond time
// stamps after the first frame's millisecond, packed into zlib containers of 128 KiB;
// Finish() writes the header's sizes, count and times over the one written first.
class BlfWriter final : public LogWriter {
public:
    explicit BlfWriter(FileOutput& out);
    void Write(const FrameEvent& logged) override;
    void Finish() override;

private:
    void WriteContainer(std::string_view data);
    std::string FileHeader() const;

    FileOutput& m_out;
    std::string m_pending;  // objects not yet in a container
    std::optional<int64_t> m_startMicros;
    int64_t m_lastMicros = 0;
    uint32_t m_objects = 0;
    uint64_t m_fileSize = 0;
    uint64_t m_uncompressedSize = 0;
};

}  // namespace tovrin

// SPDX-License-Identifier: GPL-3.0-or-later
// A bus log shown in the traffic list.
#include "app/kelvara_dlg.h"
#include "app/log_replay.h"
#include "app/unread_lines_text.h"
#include "logs/bus_log.h"
#include "records/traffic_record.h"

namespace tovrin {
namespace {

// The first line says it all; the lines after it name the lines that could not be read.
std::string NoFramesText(const std::string& path, const BusLog& log, bool english) {
    std::string text = english ? "There are no frames in " + path + "; the list stays as it was."
                               : "文件 " + path + " 中没有帧，列表保持不变。";
    if (log.unreadLines == 0) return text;
    const std::string count = std::to_string(log.unreadLines);
    text += english ? " Lines that could not be read: " + count : "无法读取的行：" + count;
    return text + "\n" + UnreadLinesText(path, log, english);
}

}  // namespace

// The rows of the list become the log's frames, each at its recorded time and in its
// recorded direction; statistics mode merges them by identifier as it does live frames.
// The whole log is shown, however long the buffer the live list keeps; live rows follow
// below it. A file without a frame leaves the list as it was.
bool LogReplay::Open(const std::string& path) {
    CKelvaraDlg& dlg = m_dlg;
    const bool english = dlg.m_bEnglish;
    BusLog log = ReadBusLog(path);
    if (!log.error.empty()) {
        dlg.Message((english ? "The log cannot be opened:\n" : "无法打开日志：\n") + log.error);
        return false;
    }
    if (log.frames.empty()) {
        dlg.Message(NoFramesText(path, log, english));
        return false;
    }
    Stop();
    dlg.UpdateData(true);
    dlg.m_traffic.BeginLog();
    for (const FrameEvent& logged : log.frames) {
        TrafficRecord record(logged.frame, logged.sent ? Direction::Send : Direction::Receive,
                             LocalTimeAt(logged.epochMicros), english);
        if (dlg.m_bStatisticsMode)
            dlg.MergeTrafficRecord(std::move(record));
        else
            dlg.AddTrafficRecord(std::move(record), false);
        FrameEvent read = logged;
        read.source = FrameSource::Log;
        dlg.m_stream.Publish(read);
    }
    dlg.m_traffic.EndLog();
    m_frames = std::move(log.frames);
    m_strPath = path;
    dlg.UpdateData(false);
    if (log.unreadLines > 0) {
        const std::string count = std::to_string(log.unreadLines);
        dlg.Message((english ? "Lines of " + path + " left out because they could not be read: " + count
                             : "文件 " + path + " 中无法读取而略过的行：" + count) +
                    "\n" + UnreadLinesText(path, log, english));
    }
    return true;
}

}  // namespace tovrin

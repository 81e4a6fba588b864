// SPDX-License-Identifier: GPL-3.0-or-later
// A bus log shown in the traffic list.
#include "app/kelvara_dlg.h"
#include "logs/bus_log.h"
#include "records/traffic_record.h"

namespace tovrin {

// The rows of the list become the log's frames, each at its recorded time and in its
// recorded direction; statistics mode merges them by identifier as it does live frames.
// The whole log is shown, however long the buffer the live list keeps; live rows follow
// below it. A file without a frame leaves the list as it was.
bool CKelvaraDlg::OpenLog(const std::string& path) {
    BusLog log = ReadBusLog(path);
    if (!log.error.empty()) {
        Message((m_bEnglish ? "The log cannot be opened:\n" : "无法打开日志：\n") + log.error);
        return false;
    }
    if (log.frames.empty()) {
        Message(NoFramesText(path, log));
        return false;
    }
    StopReplay();
    UpdateData(true);
    m_listTraffic.Clear();
    m_nRecordCounter = 0;
    m_nLogRows = 0;
    for (const FrameEvent& logged : log.frames) {
        TrafficRecord record(logged.frame, logged.sent ? Direction::Send : Direction::Receive,
                             LocalTimeAt(logged.epochMicros), m_bEnglish);
        if (m_bStatisticsMode)
            MergeTrafficRecord(std::move(record));
        else
            AddTrafficRecord(std::move(record), false);
        FrameEvent read = logged;
        read.source = FrameSource::Log;
        m_stream.Publish(read);
    }
    m_nLogRows = m_listTraffic.size();
    m_replay.Open(std::move(log.frames), path);
    UpdateData(false);
    if (log.unreadLines > 0) {
        const std::string count = std::to_string(log.unreadLines);
        Message((m_bEnglish ? "Lines of " + path + " left out because they could not be read: " + count
                            : "文件 " + path + " 中无法读取而略过的行：" + count) +
                "\n" + UnreadLinesText(path, log));
    }
    return true;
}

// The first line says it all; the lines after it name the lines that could not be read.
std::string CKelvaraDlg::NoFramesText(const std::string& path, const BusLog& log) const {
    std::string text = m_bEnglish ? "There are no frames in " + path + "; the list stays as it was."
                                  : "文件 " + path + " 中没有帧，列表保持不变。";
    if (log.unreadLines == 0) return text;
    const std::string count = std::to_string(log.unreadLines);
    text += m_bEnglish ? " Lines that could not be read: " + count : "无法读取的行：" + count;
    return text + "\n" + UnreadLinesText(path, log);
}

// "FILE:LINE: reason" a line, for as many as the reader kept, and how many more there are.
std::string CKelvaraDlg::UnreadLinesText(const std::string& path, const BusLog& log) const {
    std::string text;
    for (const std::string& problem : log.problems) text += problem + "\n";
    if (log.unreadLines > log.problems.size()) {
        const std::string more = std::to_string(log.unreadLines - log.problems.size());
        text += m_bEnglish ? path + ": " + more + " more lines could not be read\n"
                           : path + "：另有 " + more + " 行无法读取\n";
    }
    return text;
}

}  // namespace tovrin

// A bus log shown in the traffic list.
#include "app/kelvara_dlg.h"
#include "logs/bus_log.h"
#include "records/traffic_record.h"

namespace tovrin {

// The rows of the list become the log's frames, each at its recorded time and in its
// recorded direction; statistics mode merges them by identifier as it does live frames.
// The whole log is shown, however long the buffer the live list keeps.
bool CKelvaraDlg::OpenLog(const std::string& path) {
    BusLog log = ReadBusLog(path);
    if (!log.error.empty()) {
        Message((m_bEnglish ? "The log cannot be opened:\n" : "无法打开日志：\n") + log.error);
        return false;
    }
    StopReplay();
    UpdateData(true);
    m_listTraffic.Clear();
    m_nRecordCounter = 0;
    for (const FrameEvent& logged : log.frames) {
        TrafficRecord record(logged.frame, logged.sent ? Direction::Send : Direction::Receive,
                             LocalTimeAt(logged.epochMicros), m_bEnglish);
        if (m_bStatisticsMode) MergeTrafficRecord(std::move(record));
        else AddTrafficRecord(std::move(record), false);
    }
    m_openLog = std::move(log.frames);
    m_openLogPath = path;
    UpdateData(false);
    if (log.unreadLines > 0) Message(LogProblemsText(path, log.unreadLines, log.problems));
    return true;
}

std::string CKelvaraDlg::LogProblemsText(const std::string& path, size_t unreadLines,
                                         const std::vector<std::string>& problems) const {
    std::string text = m_bEnglish ? "These lines of the log could not be read and are left out:\n"
                                  : "日志中的以下行无法读取，已略过：\n";
    for (const std::string& problem : problems) text += problem + "\n";
    if (unreadLines > problems.size()) {
        const std::string more = std::to_string(unreadLines - problems.size());
        text += m_bEnglish ? path + ": " + more + " more lines could not be read\n"
                           : path + "：另有 " + more + " 行无法读取\n";
    }
    return text;
}

}  // namespace tovrin

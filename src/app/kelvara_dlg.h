// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "analysis/bus_error_state.h"
#include "app/automatic_answer.h"
#include "app/bit_timing_setting.h"
#include "app/bus_state_poll.h"
#include "app/control_model.h"
#include "app/converter_commands.h"
#include "app/converter_port.h"
#include "app/converter_share.h"
#include "app/frame_list_sender.h"
#include "app/frame_stream.h"
#include "app/log_replay.h"
#include "app/platform.h"
#include "app/port_target.h"
#include "app/profile.h"
#include "app/record_saving.h"
#include "app/selector_restore.h"
#include "app/send_rows.h"
#include "app/traffic_recording.h"
#include "app/window_startup.h"
#include "controls/list_model.h"
#include "frame/frame_event.h"
#include "link/assembler.h"
#include "link/serial_port.h"
#include "records/auto_save.h"
#include "records/placement.h"
#include "records/traffic_list.h"
#include "transmit/frame_composer.h"
#include "transmit/frame_list_row.h"
#include "transmit/send_timer.h"

namespace tovrin {

enum class Notify { Clicked, SelChange, TextChange, KillFocus, DoubleClick };

// What a read of the controls does with a number field that does not scan. Work the
// user did not start (a received byte, a timer tick) keeps the previous value without
// a box: a box per byte would bury the user.
enum class BadNumber { Tell, KeepQuiet };

constexpr int REFRESH_TIMER = 4;
constexpr int REFRESH_PERIOD_MS = 200;
constexpr int REPLAY_TIMER = 5;
constexpr int REPLAY_PERIOD_MS = 1;
constexpr int SHARE_TIMER = 6;
constexpr int SHARE_PERIOD_MS = 2;
constexpr const char* APP_TITLE = "Tovrin V7.10A";

// The main window's behaviour over a model of its controls. Every control
// notification, timer tick and received byte arrives here on the UI thread.
class CKelvaraDlg : public CSerialPort::Owner, private RxSink {
    friend class AutomaticAnswer;
    friend class BitTimingSetting;
    friend class ConverterCommands;
    friend class ConverterPort;
    friend class ConverterShare;
    friend class RecordSaving;
    friend class SendRows;
    friend struct DataExchange;
    friend class FrameListSender;
    friend class LogReplay;
    friend class TrafficRecording;
    friend class WindowStartup;

public:
    CKelvaraDlg(Platform& platform, std::string settingsPath = "cfgCANA.ini");
    ~CKelvaraDlg() override;

    // --- what a user does in the view (tests do the same) -------------------------
    void Click(int controlId);  // check and option buttons toggle first
    void Type(int controlId, const std::string& text);
    void Choose(int controlId, int index);
    void LoseFocus(int controlId);
    void DoubleClick(int controlId);
    void CloseWindow();  // close box, Alt+F4
    void SystemCommand(int command);

    // --- start-up, exchange, routing ----------------------------------------------
    void OnInitDialog() { m_startup.Run(); }
    bool UpdateData(bool saveAndValidate, BadNumber onBadNumber = BadNumber::Tell);
    void Route(int controlId, Notify code);
    void OnTimer(int timerId);
    void OnRxByte(uint8_t byte, long portNumber, int64_t arrivalMicros) override;
    void OnPortError(const std::string& text, const std::string& caption) override;

    ControlModel& controls() { return m_controls; }
    const ControlModel& controls() const { return m_controls; }
    // Every frame received, sent, replayed, taken from a share client or read from a log;
    // the traffic list and the share listen to it first.
    FrameStream& frameStream() { return m_stream; }
    TrafficList& trafficList() { return m_listTraffic; }
    ListModel& frameList() { return m_listFrames; }
    ListModel& receiveIdList() { return m_listReceiveIds; }
    CSerialPort& port() { return m_port; }
    const Profile& profile() const { return m_profile; }
    bool english() const { return m_bEnglish; }
    int recordCounter() const { return m_nRecordCounter; }
    // The traffic list's part: the row placed last, the rows the view has selected.
    TrafficRecording& traffic() { return m_traffic; }

    // --- application shell --------------------------------------------------------
    void EnumerateSerialPorts() { m_converterPort.ListPorts(); }
    void OnOpenPort() { m_converterPort.Open(); }
    void OnClosePort() { m_converterPort.Close(); }
    void OnRefreshPorts() { m_converterPort.Refresh(); }
    void OnExit();
    void OnLanguageSwitch();

    // --- traffic list, bus state, saving, number-base view --------------------------
    void OnClearList() { m_traffic.Clear(); }
    void OnPause() { m_traffic.SetRecording(false); }
    void OnContinue() { m_traffic.SetRecording(true); }
    void OnBufferFramesChange() { m_traffic.OnBufferFramesChange(); }
    void OnReceiveOnly() { m_traffic.OnReceiveOnly(); }
    void OnBusMonitor();
    void ShowBusState(const uint8_t fields[6]);
    // Every bus state report, the poll's and the user's, goes to these.
    using BusStateListener = std::function<void(const BusErrorSample&)>;
    int ListenBusState(BusStateListener listener);
    void StopListeningBusState(int listenerId);
    // A view's own query; false while no port is open.
    bool PollBusState();
    void OnSaveRecords() { m_recordSaving.SaveByHand(); }
    // The traffic list's context menu: every row, in list order, as a bus log file.
    void OnExportRecords(RecordFormat format) { m_recordSaving.Export(format); }
    // The same for the rows a filter shows, given by their positions in the list.
    void OnExportShownRecords(RecordFormat format, std::span<const int> positions) {
        m_recordSaving.Export(format, positions);
    }
    void OnAutoSaveOption() { m_recordSaving.OnAutoSaveOption(); }
    void RollAutoSaveFile() { m_recordSaving.Roll(); }
    // Appends the row just placed at position to the automatic file; the caller tells
    // the trouble once its placement is complete.
    RecordFileResult AppendAutoSaveRecord(int position) { return m_recordSaving.Append(position); }
    void OnTrafficListDblClk() { m_traffic.ShowSelectionInBothBases(); }
    // Placement at the record counter; autoSave appends the placed row to the automatic file.
    void AddTrafficRecord(TrafficRecord record, bool autoSave) { m_traffic.Add(std::move(record), autoSave); }
    void MergeTrafficRecord(TrafficRecord record, MergedNumber numbering = MergedNumber::RowPosition) {
        m_traffic.Merge(std::move(record), numbering);
    }

    // --- sending ------------------------------------------------------------------
    void OnSendRow(int row) { m_sendRows.Send(row); }  // 1..8
    SendRows& sendRows() { return m_sendRows; }
    void OnAddFrameRow() { m_frameList.AddRow(); }
    void OnAddFrameToList(const CanFrame& frame) { m_frameList.AddFrame(frame); }
    void OnDeleteFrameRow() { m_frameList.DeleteRow(); }
    void OnClearFrameRows() { m_frameList.Clear(); }
    void OnIntervalChange() { m_frameList.OnIntervalChange(); }
    void OnSendMultiple() { m_frameList.SendMultiple(); }
    void OnStopSending() { m_frameList.Stop(); }
    void OnSendTimer() { m_frameList.OnTimer(); }
    void OnAutoAnswerCheck() { m_autoAnswer.OnCheck(); }
    void OnFrameListKillFocus() { m_frameList.OnKillFocus(); }
    // Only the frame list asks, and only while it holds the focus.
    std::vector<std::string> OnFrameListGetItems(size_t column) { return FrameListComboItems(column, m_bEnglish); }
    void CheckAutoAnswer(const SettingsPacket& packet) { m_autoAnswer.Offer(packet); }
    void SaveFrameList() { m_frameList.Save(); }

    // --- a bus log shown in the traffic list and its replay; the converter shared ------
    LogReplay& replay() { return m_replay; }
    ConverterShare& share() { return m_share; }

    // --- converter configuration ----------------------------------------------------
    void RestoreBitTiming() { m_bitTiming.Restore(); }
    void OnStandardBitRateSelect() { m_bitTiming.OnStandardRateSelect(); }
    void OnCustomBitRateCheck() { m_bitTiming.OnCustomCheck(); }
    void OnSegmentSelect() { m_bitTiming.OnSegmentSelect(); }
    void OnPrescalerEdit() { m_bitTiming.OnPrescalerEdit(); }
    void OnSetAndStart() { m_commands.SetAndStart(); }
    void OnFrameTypeSelect() { m_commands.OnFrameTypeSelect(); }
    void OnWorkModeSelect() { m_commands.OnWorkModeSelect(); }
    void OnFilterIdEdit() { m_commands.OnFilterIdEdit(); }
    void OnMaskIdEdit() { m_commands.OnMaskIdEdit(); }
    void OnAddReceiveId() { m_commands.AddReceiveId(); }
    void OnDeleteReceiveId() { m_commands.DeleteReceiveId(); }
    void OnEnableReceiveIds() { m_commands.EnableReceiveIds(); }
    void OnDisableReceiveIds() { m_commands.DisableReceiveIds(); }
    void OnReceiveIdListKillFocus() { m_commands.OnReceiveIdListKillFocus(); }
    void SaveReceiveIdList() { m_commands.SaveReceiveIdList(); }
    void OnTransparent() { m_commands.Transparent(); }
    void OnChangeConverterBaud() { m_commands.ChangeConverterBaud(); }
    // Sample point of the custom timing, for the view to show by the rate display;
    // empty in standard mode.
    std::string samplePointText() const { return m_bitTiming.SamplePoint(); }
    // The bus's bit rate: as started, else as Set and Start would start it.
    int canBitRate() const { return m_commands.BitRate(); }

private:
    // RxSink: what the assembler makes of the converter's bytes, through the window's
    // gates, asked the moment each packet completes.
    void OnFrame(const CanFrame& frame) override;
    void OnBusStateReport(const BusStateReport& fields) override;
    void OnAnswerOffer(const SettingsPacket& packet) override;

    void RecordReceivedFrame(const FrameEvent& event) { m_traffic.PlaceReceived(event); }
    // A frame that another sender (a replay, a sharing client) put on the bus.
    void RecordOutgoingFrame(const CanFrame& frame, FrameSource source);
    void EnableControls(std::initializer_list<int> ids, bool enabled);
    BoxResult Message(const std::string& text, BoxIcon icon = BoxIcon::Warning, BoxButtons buttons = BoxButtons::Ok);
    bool RequestWrite(std::span<const uint8_t> bytes);

    // sending: the frame the controls describe, and the send path every sender takes
    bool TransmitDataPacket(const ComposedFrame& frame);
    void RecordSentFrame(const std::string& frameType, const std::string& frameFormat, const ComposedFrame& frame,
                         FrameSource source);
    void ShowSendingState();

    Platform& m_platform;
    Profile m_profile;
    ControlModel m_controls;
    uint64_t m_nExchangedChanges = UINT64_MAX;  // change count at the last clean read exchange

    // application shell
    std::string m_strPort, m_strComBaud, m_strDataBits, m_strParity, m_strStopBits;
    CSerialPort m_port;
    bool m_bPortOpen = false;
    bool m_bEnglish = false;

    // receive assembly: a packet is stamped with the arrival of its last byte
    RxAssembler m_rx;
    int64_t m_nRxArrivalMicros = 0;

    FrameStream m_stream;

    // traffic list
    TrafficList m_listTraffic;
    int m_nRecordCounter = 0;  // the row the next live record goes to
    int m_nBufferFrames = 5000;
    bool m_bDisplayOn = true;
    bool m_bReceiveOnly = false;
    bool m_bStatisticsMode = false;
    bool m_bRecordsChanged = false;

    // bus state
    std::string m_strBusState = "正常";
    BusStatePoll m_busStatePoll;
    std::vector<std::pair<int, BusStateListener>> m_busStateListeners;
    int m_nextBusStateListener = 1;

    // record saving
    bool m_bAutoSave = false;
    int m_nAutoSaveFormat = 0;

    // frame list and automatic answer
    ListModel m_listFrames;
    int m_nInterval = 1000;
    bool m_bCyclic = false;
    bool m_bAutoAnswer = false;
    int m_nFrameIndex = 0;

    // start command
    std::string m_strFilterId = "00000000";
    std::string m_strMaskId = "00000000";
    bool m_bNoRetransmit = false;

    // bit timing
    bool m_bCustomBitRate = false;
    std::string m_strCustomBitRate;
    std::string m_strPrescaler;
    int m_nPrescaler = 3;

    // receive identifiers
    ListModel m_listReceiveIds;

    // the parts, each with the state only it uses; the fields above are the window's
    WindowStartup m_startup{*this};
    ConverterPort m_converterPort{*this};
    TrafficRecording m_traffic{*this};
    SendRows m_sendRows{*this};
    RecordSaving m_recordSaving{*this};
    BitTimingSetting m_bitTiming{*this};
    ConverterCommands m_commands{*this};
    FrameListSender m_frameList{*this};
    AutomaticAnswer m_autoAnswer{*this};
    LogReplay m_replay{*this};
    ConverterShare m_share{*this};
};

}  // namespace tovrin

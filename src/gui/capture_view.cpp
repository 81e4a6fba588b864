// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/capture_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <variant>

#include "app/capture_texts.h"
#include "app/kelvara_dlg.h"
#include "gui/qt_text.h"
#include "gui/signals_panel.h"

namespace tovrin::gui {
namespace {

constexpr double DEFAULT_SECONDS = 10;
constexpr double BEFORE_MAX = 600;  // the ring holds this much of a full bus in memory
constexpr double AFTER_MAX = 86400;
// Each list entry keeps its capture's full path under this role; the click handler reads it back
// to open the file.
constexpr int PATH_ROLE = Qt::UserRole;

// Any cause other than the error state or Mark is told as the expression trigger.
const BilingualText& CauseText(CaptureCause cause) {
    switch (cause) {
        case CaptureCause::ErrorState:
            return capture_text::CAUSE_ERROR_STATE;
        case CaptureCause::Mark:
            return capture_text::CAUSE_MARK;
        default:
            return capture_text::CAUSE_EXPRESSION;
    }
}

// Seconds to whole microseconds, rounded to nearest: 2.5 gives 2500000.
int64_t Micros(const QDoubleSpinBox& seconds) { return std::llround(seconds.value() * 1e6); }

}  // namespace

CaptureView::CaptureView(CKelvaraDlg& dlg, const SignalsPanel& signalsPanel, std::function<int64_t()> nowMicros,
                         QWidget* parent)
    : QWidget(parent),
      m_dlg(dlg),
      m_signalsPanel(signalsPanel),
      m_now(std::move(nowMicros)),
      m_expressionLabel(new QLabel(this)),
      m_expression(new QLineEdit(this)),
      m_expressionError(new QLabel(this)),
      m_errorTrigger(new QCheckBox(this)),
      m_beforeLabel(new QLabel(this)),
      m_before(new QDoubleSpinBox(this)),
      m_afterLabel(new QLabel(this)),
      m_after(new QDoubleSpinBox(this)),
      m_folderLabel(new QLabel(this)),
      m_folder(new QLineEdit(this)),
      m_chooseFolder(new QPushButton(this)),
      m_formatLabel(new QLabel(this)),
      m_format(new QComboBox(this)),
      m_arm(new QPushButton(this)),
      m_mark(new QPushButton(this)),
      m_status(new QLabel(this)),
      m_captures(new QListWidget(this)) {
    // Frames a log shows carry the log's own times: they are not the bus of now.
    m_listening = dlg.frameStream().Listen("captures", [this](const FrameEvent& event) {
        // Nothing is kept while disarmed: the recorder exists only between Arm and Disarm.
        if (m_recorder && event.source != FrameSource::Log) m_recorder->Add(event);
    });
    m_busStateListening = dlg.ListenBusState([this](const BusErrorSample& sample) {
        // Bus error samples reach the recorder the same way, and only while it is armed.
        if (m_recorder) m_recorder->AddErrorSample(sample);
    });

    m_expressionError->setStyleSheet(QStringLiteral("color: red"));
    // Texts that give way rather than widen the view; the whole text is their name.
    for (QLabel* label : {m_expressionError, m_status})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Hidden until Tell shows a problem; Arm hides it again at each start.
    m_expressionError->hide();
    for (QDoubleSpinBox* seconds : {m_before, m_after}) {
        seconds->setDecimals(1);
        seconds->setValue(DEFAULT_SECONDS);
    }
    // The time before is bounded by what the ring can hold; the time after may run up to a day,
    // 86400 seconds.
    m_before->setRange(0, BEFORE_MAX);
    m_after->setRange(0, AFTER_MAX);
    // The combo's texts are the format names themselves, so Arm looks the chosen one up by its
    // text.
    for (std::string_view name : CAPTURE_FORMAT_NAMES) m_format->addItem(FromUtf8(std::string(name)));
    // Mark has nothing to act on until armed; ShowState enables it together with the recorder.
    m_mark->setEnabled(false);
    for (auto [label, buddy] : {std::pair<QLabel*, QWidget*>{m_expressionLabel, m_expression},
                                {m_beforeLabel, m_before},
                                {m_afterLabel, m_after},
                                {m_folderLabel, m_folder},
                                {m_formatLabel, m_format}})
        label->setBuddy(buddy);

    // Short rows: the view may stand in a narrow column beside the converter.
    auto* grid = new QGridLayout;
    grid->addWidget(m_expressionLabel, 0, 0);
    // The expression and the two rows below it span columns 1 to 3; column 1 alone takes spare
    // width.
    grid->addWidget(m_expression, 0, 1, 1, 3);
    grid->addWidget(m_expressionError, 1, 1, 1, 3);
    grid->addWidget(m_errorTrigger, 2, 1, 1, 3);
    grid->addWidget(m_beforeLabel, 3, 0);
    grid->addWidget(m_before, 3, 1);
    grid->addWidget(m_afterLabel, 3, 2);
    grid->addWidget(m_after, 3, 3);
    grid->addWidget(m_folderLabel, 4, 0);
    grid->addWidget(m_folder, 4, 1, 1, 2);
    grid->addWidget(m_chooseFolder, 4, 3);
    grid->addWidget(m_formatLabel, 5, 0);
    grid->addWidget(m_format, 5, 1);
    grid->addWidget(m_arm, 5, 2);
    grid->addWidget(m_mark, 5, 3);
    grid->setColumnStretch(1, 1);
    // The settings scroll rather than hold the window to their height.
    auto* settings = new QWidget;
    auto* settingsLayout = new QVBoxLayout(settings);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->addLayout(grid);
    settingsLayout->addWidget(m_status);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(settings);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes its content's size when there is room and scrolls only when the window
    // is smaller.
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The capture list takes all spare height.
    layout->addWidget(m_captures, 1);

    connect(m_arm, &QPushButton::clicked, this, &CaptureView::ToggleCapturing);
    connect(m_mark, &QPushButton::clicked, this, &CaptureView::Mark);
    connect(m_chooseFolder, &QPushButton::clicked, this, &CaptureView::ChooseFolder);
    // One click opens a capture: the list is a list of files to look at.
    connect(m_captures, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_dlg.replay().Open(ToUtf8(item->data(PATH_ROLE).toString())); });
    connect(&m_tick, &QTimer::timeout, this, &CaptureView::Tick);
    // Runs only while armed with the error trigger checked, as Arm starts it.
    connect(&m_errorPoll, &QTimer::timeout, this, [this] { m_dlg.PollBusState(); });
    if (parent) {
        // Set on the parent, so Ctrl+M works wherever the focus is in that window; without a
        // parent only the Mark button marks.
        auto* mark = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), parent);
        connect(mark, &QShortcut::activated, this, &CaptureView::Mark);
    }
    // Fills every text and shows the first state; the labels stay empty until this runs.
    SetEnglish(false);
}

CaptureView::~CaptureView() {
    // The listeners are removed first, so no callback reaches the view once it is gone.
    m_dlg.frameStream().StopListening(m_listening);
    m_dlg.StopListeningBusState(m_busStateListening);
}

// The text in the current language, read as UTF-8.
QString CaptureView::Text(const BilingualText& text) const { return FromUtf8(std::string(text.For(m_english))); }

void CaptureView::SetEnglish(bool english) {
    m_english = english;
    m_expressionLabel->setText(Text(capture_text::TRIGGER));
    m_expression->setPlaceholderText(Text(capture_text::TRIGGER_PLACEHOLDER));
    m_errorTrigger->setText(Text(capture_text::ERROR_TRIGGER));
    m_beforeLabel->setText(Text(capture_text::BEFORE));
    m_afterLabel->setText(Text(capture_text::AFTER));
    // The suffix changes with the language, like every other text here.
    for (QDoubleSpinBox* seconds : {m_before, m_after}) seconds->setSuffix(Text(capture_text::SECONDS_SUFFIX));
    m_folderLabel->setText(Text(capture_text::FOLDER));
    m_chooseFolder->setText(Text(capture_text::CHOOSE_FOLDER));
    m_chooseFolder->setAccessibleName(Text(capture_text::CHOOSE_FOLDER_NAME));
    m_formatLabel->setText(Text(capture_text::FORMAT));
    m_mark->setText(Text(capture_text::MARK));
    // Names the shortcut the constructor sets on the parent.
    m_mark->setToolTip(QStringLiteral("Ctrl+M"));
    m_captures->setAccessibleName(Text(capture_text::LIST_NAME));
    m_captures->setToolTip(Text(capture_text::HINT));
    // The arm button and the status are texts too, so the state is shown again in the new
    // language.
    ShowState();
}

std::vector<QWidget*> CaptureView::TabStops() const {
    // Settings in grid order first, the capture list last.
    return {m_expression,   m_errorTrigger, m_before, m_after, m_folder,
            m_chooseFolder, m_format,       m_arm,    m_mark,  m_captures};
}

void CaptureView::ToggleCapturing() {
    // Arm may fail and leave the recorder unset; ShowState then still shows the disarmed state.
    if (Capturing())
        Disarm();
    else
        Arm();
    ShowState();
}

// The expression is checked before anything starts; its fault is told under it.
bool CaptureView::Arm() {
    // A problem from an earlier attempt is cleared before this one is checked.
    m_expressionError->hide();
    // Only the folder is trimmed; the expression is compiled as typed, but counts as absent when
    // it is only blanks.
    const std::string folder = ToUtf8(m_folder->text().trimmed());
    if (folder.empty()) {
        Tell(Text(capture_text::NO_FOLDER));
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);  // a folder it cannot make is told at the first capture
    // A fresh set of message definitions, read from the Signals view's files at each arm, so later
    // changes there leave a running capture as it was.
    auto dbc = std::make_unique<DbcSet>();
    for (const std::string& path : m_signalsPanel.Files()) dbc->Load(path);
    std::optional<FilterProgram> trigger;
    const std::string expression = ToUtf8(m_expression->text());
    if (!m_expression->text().trimmed().isEmpty()) {
        auto compiled = FilterProgram::Compile(expression, dbc.get());
        if (const auto* error = std::get_if<FilterError>(&compiled)) {
            Tell(FromUtf8(FilterErrorText(*error, m_english)));
            return false;
        }
        trigger = std::move(std::get<FilterProgram>(compiled));
    }
    CaptureSettings settings;
    settings.beforeMicros = Micros(*m_before);
    settings.afterMicros = Micros(*m_after);
    settings.directory = folder;
    // The chosen text is one of the names added from CAPTURE_FORMAT_NAMES in the constructor.
    settings.format = *CaptureFormatNamed(ToUtf8(m_format->currentText()));
    // Kept beside the recorder because the trigger was compiled against these definitions.
    m_dbc = std::move(dbc);
    m_recorder = std::make_unique<CaptureRecorder>(std::move(settings), std::move(trigger));
    // Every 200 ms the recorder is advanced to now, written captures are collected and the state
    // is shown.
    m_tick.start(TICK_MS);
    if (m_errorTrigger->isChecked()) {
        m_errorPoll.start(ERROR_POLL_MS);
        // A first poll right away rather than after a whole second.
        m_dlg.PollBusState();
    }
    return true;
}

// A capture open now is written with what it has.
void CaptureView::Disarm() {
    m_tick.stop();
    m_errorPoll.stop();
    // Finish comes before Collect, so the capture it closes is listed or its failure told.
    m_recorder->Finish();
    Collect();
    // The recorder goes before the definitions its trigger was compiled against.
    m_recorder.reset();
    m_dbc.reset();
}

void CaptureView::Mark() {
    // Mark while disarmed, as through Ctrl+M, does nothing.
    if (!m_recorder) return;
    m_recorder->Mark(m_now());
    ShowState();
}

void CaptureView::Tick() {
    // The timer runs only while armed, so the recorder is there.
    m_recorder->AdvanceTo(m_now());
    Collect();
    ShowState();
}

void CaptureView::Collect() {
    for (const CaptureWritten& written : m_recorder->TakeWritten()) {
        const QString path = FromUtf8(written.path);
        // The placeholders take, in order, the trigger time, the frame count, the cause and the
        // path.
        auto* item = new QListWidgetItem(Text(capture_text::ENTRY)
                                             .arg(FromUtf8(CaptureTimeText(written.triggerMicros)))
                                             .arg(written.frames)
                                             .arg(Text(CauseText(written.cause)))
                                             .arg(path));
        // The click handler opens the file from this path, not from the shown text.
        item->setData(PATH_ROLE, path);
        m_captures->addItem(item);
    }
    for (const CaptureFailure& failure : m_recorder->TakeFailures()) {
        // Each failure replaces the message under the expression, so with several only the last
        // stays visible.
        Tell(Text(capture_text::NOT_WRITTEN)
                 .arg(FromUtf8(failure.path))
                 .arg(QString::fromLocal8Bit(std::strerror(failure.error))));
    }
}

void CaptureView::Tell(const QString& problem) {
    // Text, tooltip and accessible name all carry the problem, as the label gives way and may be
    // too narrow to show it whole.
    m_expressionError->setText(problem);
    m_expressionError->setToolTip(problem);
    m_expressionError->setAccessibleName(problem);
    m_expressionError->show();
}

void CaptureView::ShowState() {
    m_arm->setText(Text(Capturing() ? capture_text::DISARM : capture_text::ARM));
    m_mark->setEnabled(Capturing());
    // Settings are locked while armed, since Arm reads them only once.
    for (QWidget* setting : std::initializer_list<QWidget*>{m_expression, m_errorTrigger, m_before, m_after, m_folder,
                                                            m_chooseFolder, m_format})
        setting->setEnabled(!Capturing());
    QString text = Text(capture_text::IDLE);
    // Open while a capture is being written, waiting with the count Kept gives while armed, idle
    // when disarmed.
    if (m_recorder && m_recorder->CaptureOpen())
        text = Text(capture_text::OPEN);
    else if (m_recorder)
        text = Text(capture_text::WAITING).arg(m_recorder->Kept());
    m_status->setText(text);
    // The accessible name follows the text, so assistive tools read the new state.
    m_status->setAccessibleName(text);
}

void CaptureView::ChooseFolder() {
    // The dialog starts in the folder typed so far.
    const QString chosen =
        QFileDialog::getExistingDirectory(this, Text(capture_text::CHOOSE_FOLDER_NAME), m_folder->text());
    // A cancelled dialog returns empty and leaves the folder as it was.
    if (!chosen.isEmpty()) m_folder->setText(chosen);
}

}  // namespace tovrin::gui

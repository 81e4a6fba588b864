/*
 * Places the traffic list and the Signals view as two tabs where the traffic list stood in the
 * window's layout, and joins them. Each row the traffic model places is handed to the panel, and
 * each row's tooltip is the panel's decoded summary of its frame. OpenDbc and LoadRemembered load
 * DBC files through the panel and write or read the list of paths in the profile's settings.
 * SetEnglish sets both tab titles and passes the language on to the panel.
 */
#include "gui/signals_tabs.h"

#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>
#include <QTabBar>

#include "app/dbc_file_setting.h"
#include "gui/qt_text.h"
#include "gui/signals_panel.h"
#include "gui/traffic_view.h"

namespace tovrin::gui {
namespace {

// Chooses one of the two UTF-8 texts by the window's language.
QString Pick(bool english, const char* chinese, const char* inEnglish) {
    return QString::fromUtf8(english ? inEnglish : chinese);
}

}  // namespace

SignalsTabs::SignalsTabs(QWidget& window, TrafficView& traffic, const Profile& profile,
                         std::function<int64_t()> nowMicros)
    : QTabWidget(&window), m_profile(profile), m_panel(new SignalsPanel(std::move(nowMicros))) {
    // The window's Tab order stays as it was; Ctrl+Tab turns the page.
    tabBar()->setFocusPolicy(Qt::NoFocus);
    setDocumentMode(true);
    // The tabs take the traffic view's place in the layout; the layout item replaceWidget returns
    // is deleted here, and the traffic view then becomes the first tab.
    delete window.layout()->replaceWidget(&traffic, this);
    addTab(&traffic, QString());
    addTab(m_panel, QString());
    SetEnglish(false);

    TrafficTableModel& rows = traffic.trafficModel();
    // Every placed row's record goes to the panel, so the signals follow the list.
    connect(&rows, &TrafficTableModel::RowPlaced, this, [this, &traffic](int row) {
        m_panel->Take(traffic.trafficModel().Record(row));
    });
    rows.SetRowToolTip([this](const TrafficRecord& record) { return m_panel->SummaryOf(record.frame); });
}

void SignalsTabs::OpenDbc() {
    const QStringList chosen =
        QFileDialog::getOpenFileNames(window(), Pick(m_english, "打开 DBC 文件", "Open DBC files"), {},
                                      Pick(m_english, "DBC 文件 (*.dbc);;所有文件 (*)", "DBC files (*.dbc);;All files (*)"));
    // A cancelled dialog leaves the files in use and the setting unchanged.
    if (chosen.isEmpty()) return;
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(ToUtf8(path));
    m_panel->LoadFiles(paths);
    // The files are loaded even when the setting cannot be written; only a warning tells of it.
    if (!WriteDbcFileSetting(m_profile, paths))
        QMessageBox::warning(window(), QString(), Pick(m_english, "无法保存设置文件。", "Cannot write the settings file."));
    // Switches to the Signals tab so the newly loaded files are in view.
    setCurrentWidget(m_panel);
}

void SignalsTabs::LoadRemembered() {
    const std::vector<std::string> paths = ReadDbcFileSetting(m_profile);
    // With nothing remembered, nothing is loaded and no box is shown.
    if (paths.empty()) return;
    const std::vector<std::string> missing = m_panel->LoadFiles(paths);
    if (missing.empty()) return;
    QStringList names;
    for (const std::string& path : missing) names << FromUtf8(path);
    // Not modal to the whole program: start-up goes on behind it.
    auto* box = new QMessageBox(QMessageBox::Warning, QString(),
                                Pick(m_english, "以下 DBC 文件已不存在，其报文不再解码：\n%1",
                                     "These DBC files are gone; their messages are not decoded:\n%1")
                                    .arg(names.join(QLatin1Char('\n'))),
                                QMessageBox::Ok, window());
    // open() blocks only the window, and the box deletes itself once closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void SignalsTabs::SetEnglish(bool english) {
    m_english = english;
    // Tab 0 is the traffic list and tab 1 the Signals view, in the order they were added.
    setTabText(0, Pick(english, "报文", "Traffic"));
    setTabText(1, Pick(english, "信号", "Signals"));
    m_panel->SetEnglish(english);
}

}  // namespace tovrin::gui

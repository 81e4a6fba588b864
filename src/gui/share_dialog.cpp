// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/share_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/kelvara_dlg.h"
#include "gui/language_pick.h"
#include "gui/qt_text.h"

namespace tovrin::gui {
namespace {

// While sharing, the client count and notice are read back every this many milliseconds.
constexpr int REFRESH_MS = 100;

}  // namespace

ShareDialog::ShareDialog(CKelvaraDlg& dlg, QWidget* parent)
    : QDialog(parent),
      m_dlg(dlg),
      m_clientsCaption(new QLabel(this)),
      m_clients(new QLabel(this)),
      m_notice(new QLabel(this)) {
    auto* form = new QFormLayout;
    // Rows are added in order: the terminal first, then the server, then the client count.
    m_pty = AddAddressRow(*form);
    m_tcp = AddAddressRow(*form);
    form->addRow(m_clientsCaption, m_clients);
    m_start = AddButton();
    m_stop = AddButton();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_notice);
    layout->addLayout(buttons);
    // The captions are set at once, so the window is labelled before Begin or show. This also
    // records the language in m_english.
    ShowCaptions(dlg.english());

    // Start goes through Begin, so starting again also fills in the new addresses.
    connect(m_start, &QPushButton::clicked, this, [this] { Begin(); });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        // Refresh right after Stop turns Start back on and Stop off without waiting for a tick.
        m_dlg.share().Stop();
        Refresh();
    });
    connect(&m_refresh, &QTimer::timeout, this, &ShareDialog::Refresh);
}

// Destroying the dialog stops sharing as well, so sharing never outlives its window.
ShareDialog::~ShareDialog() { m_dlg.share().Stop(); }

// Pressed on purpose only: Enter in a field of the window presses no button.
QPushButton* ShareDialog::AddButton() {
    auto* button = new QPushButton(this);
    button->setAutoDefault(false);
    return button;
}

ShareDialog::AddressRow ShareDialog::AddAddressRow(QFormLayout& form) {
    AddressRow row{new QLabel(this), new QLineEdit(this), AddButton()};
    row.address->setReadOnly(true);
    // The field is wide enough for a dotted IPv4 address with a five-digit port plus some room,
    // measured in the field's own font.
    row.address->setMinimumWidth(
        row.address->fontMetrics().horizontalAdvance(QStringLiteral("127.000.000.001:65535xxxx")));
    // The lambda captures the field's pointer, not the row, so it copies whatever the field shows
    // at the time of the click.
    connect(row.copy, &QPushButton::clicked, this,
            [address = row.address] { QApplication::clipboard()->setText(address->text()); });
    auto* line = new QHBoxLayout;
    line->addWidget(row.address, 1);
    line->addWidget(row.copy);
    form.addRow(row.caption, line);
    return row;
}

void ShareDialog::ShowCaptions(bool english) {
    m_english = english;
    setWindowTitle(Pick(english, "共享转换器", "Share converter"));
    m_pty.caption->setText(Pick(english, "SLCAN 终端：", "SLCAN terminal:"));
    m_pty.copy->setText(Pick(english, "复制终端(&C)", "&Copy terminal"));
    m_tcp.caption->setText(Pick(english, "socketcand 服务器：", "socketcand server:"));
    m_tcp.copy->setText(Pick(english, "复制地址(&A)", "Copy &address"));
    m_clientsCaption->setText(Pick(english, "客户端：", "Clients:"));
    m_start->setText(Pick(english, "开始共享(&S)", "&Start sharing"));
    m_stop->setText(Pick(english, "停止共享(&T)", "S&top sharing"));
    // A screen reader names each field by its caption, without the colon. The count is a
    // label: it says its number, and its caption says what it counts.
    m_pty.address->setAccessibleName(m_pty.caption->text().chopped(1));
    // chopped(1) drops the last character; with the Chinese captions that character is the
    // full-width colon, which is also a single character.
    m_tcp.address->setAccessibleName(m_tcp.caption->text().chopped(1));
    m_clients->setAccessibleDescription(m_clientsCaption->text().chopped(1));
}

bool ShareDialog::Begin() {
    m_dlg.share().Start();
    // Start may refuse. Being active afterwards is the only sign of success, and the addresses and
    // timer are set up only then.
    if (!Busy()) return false;
    const ShareStatus status = m_dlg.share().Status();
    // The addresses are read once here. Refresh updates only the count, notice and buttons, so the
    // addresses stay as they were at the start.
    m_pty.address->setText(FromUtf8(status.ptyPath));
    m_tcp.address->setText(FromUtf8(status.tcpAddress));
    m_refresh.start(REFRESH_MS);
    Refresh();
    return true;
}

bool ShareDialog::Busy() const { return m_dlg.share().Status().active; }

void ShareDialog::closeEvent(QCloseEvent* event) {
    // The window's close button stops sharing before the dialog hides.
    m_dlg.share().Stop();
    QDialog::closeEvent(event);
}

// Also follows the main window's language, which may change while this one is open.
void ShareDialog::Refresh() {
    // Captions are redone only when the main window's language differs from the one recorded in
    // m_english.
    if (m_dlg.english() != m_english) ShowCaptions(m_dlg.english());
    const ShareStatus status = m_dlg.share().Status();
    m_clients->setText(QString::number(status.clients));
    m_notice->setText(FromUtf8(status.notice));
    // Start is enabled only while not sharing, and Stop only while sharing.
    m_start->setEnabled(!status.active);
    m_stop->setEnabled(status.active);
}

}  // namespace tovrin::gui

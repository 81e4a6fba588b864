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
#include "gui/qt_text.h"

namespace tovrin::gui {
namespace {

constexpr int REFRESH_MS = 100;

QString Text(bool english, const char* inEnglish, const char* inChinese) {
    return QString::fromUtf8(english ? inEnglish : inChinese);
}

}  // namespace

ShareDialog::ShareDialog(CKelvaraDlg& dlg, QWidget* parent)
    : QDialog(parent),
      m_dlg(dlg),
      m_clients(new QLabel(this)),
      m_notice(new QLabel(this)),
      m_stop(new QPushButton(Text(dlg.english(), "S&top sharing", "停止共享(&T)"), this)) {
    const bool english = dlg.english();
    setWindowTitle(Text(english, "Share converter", "共享转换器"));
    auto* form = new QFormLayout;
    m_ptyPath = AddressRow(Text(english, "SLCAN terminal:", "SLCAN 终端："), Text(english, "&Copy terminal", "复制终端(&C)"),
                           *form);
    m_tcpAddress = AddressRow(Text(english, "socketcand server:", "socketcand 服务器："),
                              Text(english, "Copy &address", "复制地址(&A)"), *form);
    form->addRow(Text(english, "Clients:", "客户端："), m_clients);
    m_clients->setAccessibleName(Text(english, "Clients", "客户端"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_notice);
    layout->addLayout(buttons);

    connect(m_stop, &QPushButton::clicked, this, [this] {
        m_dlg.StopShare();
        Refresh();
    });
    connect(&m_refresh, &QTimer::timeout, this, &ShareDialog::Refresh);
}

ShareDialog::~ShareDialog() { m_dlg.StopShare(); }

QLineEdit* ShareDialog::AddressRow(const QString& caption, const QString& copyCaption, QFormLayout& form) {
    auto* address = new QLineEdit(this);
    address->setReadOnly(true);
    address->setMinimumWidth(address->fontMetrics().horizontalAdvance(QStringLiteral("127.000.000.001:65535xxxx")));
    address->setAccessibleName(caption.chopped(1));
    auto* copy = new QPushButton(copyCaption, this);
    connect(copy, &QPushButton::clicked, this, [address] { QApplication::clipboard()->setText(address->text()); });
    auto* row = new QHBoxLayout;
    row->addWidget(address, 1);
    row->addWidget(copy);
    form.addRow(caption, row);
    return address;
}

bool ShareDialog::Begin() {
    m_dlg.StartShare();
    if (!Busy()) return false;
    const ShareStatus status = m_dlg.shareStatus();
    m_ptyPath->setText(FromUtf8(status.ptyPath));
    m_tcpAddress->setText(FromUtf8(status.tcpAddress));
    m_refresh.start(REFRESH_MS);
    Refresh();
    return true;
}

bool ShareDialog::Busy() const { return m_dlg.shareStatus().active; }

void ShareDialog::closeEvent(QCloseEvent* event) {
    m_dlg.StopShare();
    QDialog::closeEvent(event);
}

void ShareDialog::Refresh() {
    const ShareStatus status = m_dlg.shareStatus();
    m_clients->setText(QString::number(status.clients));
    m_notice->setText(FromUtf8(status.notice));
    m_stop->setEnabled(status.active);
    if (!status.active) m_refresh.stop();
}

}  // namespace tovrin::gui

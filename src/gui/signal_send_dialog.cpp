#include "gui/signal_send_dialog.h"


#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/language_pick.h"
#include "gui/qt_text.h"
#include "signals/signal_encoder.h"

namespace tovrin::gui {
namespace {

QString MessageTitle(const MessageDef& message) {
    return QStringLiteral("%1 (0x%2)").arg(FromUtf8(message.name)).arg(message.id, 0, 16);
}

QString HexBytes(const std::vector<uint8_t>& data) {
    QStringList bytes;
    for (const uint8_t byte : data) bytes << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return bytes.join(QLatin1Char(' '));
}

}  // namespace

SignalSendDialog::SignalSendDialog(const DbcSet& dbc, bool english, QWidget* parent)
    : QDialog(parent),
      m_messages(dbc.Messages()),
      m_english(english),
      m_choice(new QComboBox(this)),
      m_bytes(new QLabel(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(Pick(english, "由信号生成数据", "Data from signals"));
    for (const MessageDef* message : m_messages) m_choice->addItem(MessageTitle(*message));
    m_choice->setAccessibleName(Pick(english, "报文", "Message"));
    m_bytes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_choice, &QComboBox::currentIndexChanged, this, &SignalSendDialog::ShowSignals);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_choice);
    layout->addWidget(new QScrollArea(this), 1);
    layout->addWidget(m_bytes);
    layout->addWidget(m_buttons);
    ShowSignals(0);
}

// A field per signal, labelled with its name and unit; its value texts as a tooltip.
void SignalSendDialog::ShowSignals(int message) {
    m_current = std::max(0, message);
    m_fields.clear();
    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    if (!m_messages.empty()) {
        for (const SignalDef& signal : this->message().signalDefs) {
            auto* field = new QLineEdit(form);
            field->setPlaceholderText(QStringLiteral("0"));
            const QString label = FromUtf8(signal.unit.empty() ? signal.name : signal.name + " [" + signal.unit + "]");
            field->setAccessibleName(FromUtf8(signal.name));
            connect(field, &QLineEdit::textChanged, this, &SignalSendDialog::Encode);
            fields->addRow(label, field);
            m_fields.push_back(field);
        }
    }
    auto* scroll = static_cast<QScrollArea*>(layout()->itemAt(1)->widget());
    scroll->setWidgetResizable(true);
    delete scroll->takeWidget();
    scroll->setWidget(form);
    Encode();
}

void SignalSendDialog::Encode() {
    QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok);
    if (m_messages.empty()) {
        m_bytes->setText(Pick(m_english, "未加载 DBC 报文", "No DBC message loaded"));
        ok->setEnabled(false);
        return;
    }
    const MessageDef& chosen = message();
    std::vector<std::string> values;  // the settings point into these
    std::vector<SignalSetting> settings;
    values.reserve(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const QString typed = m_fields[i]->text().trimmed();
        if (typed.isEmpty()) continue;
        values.push_back(ToUtf8(typed));
        settings.push_back({chosen.signalDefs[i].name, values.back()});
    }
    const EncodedFrame frame = EncodeMessage(chosen, settings);
    m_data = frame.data;
    m_bytes->setText(frame.error.empty() ? HexBytes(frame.data) : FromUtf8(frame.error));
    ok->setEnabled(frame.error.empty());
}

}  // namespace tovrin::gui

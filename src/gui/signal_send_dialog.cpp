// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signal_send_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "gui/signals_pick.h"
#include "signals/signal_encoder.h"

namespace tovrin::gui {
namespace {

constexpr int kFieldsShown = 10;
constexpr int kFieldChars = 24;    // room for a number or a value text
constexpr int kRefusalChars = 64;  // a refusal then takes two or three lines

QString MessageTitle(const MessageDef& message) {
    return QStringLiteral("%1 (0x%2)").arg(FromUtf8(message.name)).arg(message.id, 0, 16);
}

QString FieldLabel(const SignalDef& signal) {
    return FromUtf8(signal.unit.empty() ? signal.name : signal.name + " [" + signal.unit + "]");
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
      m_scroll(new QScrollArea(this)),
      m_bytes(new QLabel(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(SignalsPick(english, SignalsText::DataFromSignalsTitle));
    for (const MessageDef* message : m_messages) m_choice->addItem(MessageTitle(*message));
    m_choice->setAccessibleName(SignalsPick(english, SignalsText::MessageName));
    auto* choiceLabel = new QLabel(SignalsPick(english, SignalsText::MessageLabel), this);
    choiceLabel->setBuddy(m_choice);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);  // the fields in it take the focus
    m_bytes->setWordWrap(true);
    m_bytes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_choice, &QComboBox::currentIndexChanged, this, &SignalSendDialog::ShowSignals);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* choice = new QHBoxLayout;
    choice->addWidget(choiceLabel);
    choice->addWidget(m_choice, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_bytes);
    layout->addWidget(m_buttons);
    setFixedWidth(FittingWidth());
    ShowSignals(0);
}

// A field per signal, labelled with its name and unit, in Tab order after the message.
void SignalSendDialog::ShowSignals(int message) {
    m_current = std::max(0, message);
    m_fields.clear();
    auto* form = new QWidget;
    auto* rows = new QFormLayout(form);
    std::vector<QWidget*> fields;
    if (!m_messages.empty()) {
        for (const SignalDef& signal : this->message().signalDefs) {
            QWidget* field = MakeField(signal, form);
            rows->addRow(FieldLabel(signal), field);
            fields.push_back(field);
        }
    }
    delete m_scroll->takeWidget();
    m_scroll->setWidget(form);
    // New widgets join the end of the focus chain; the buttons stay after the box that
    // lays them out, which hands the focus on to the first of them.
    QWidget* previous = m_choice;
    for (QWidget* field : fields) setTabOrder(std::exchange(previous, field), field);
    ShowTenFields(fields, *form);
    Encode();
}

// A line to type in; with value texts, a drop-down of them that still takes typing.
QWidget* SignalSendDialog::MakeField(const SignalDef& signal, QWidget* form) {
    QLineEdit* text = nullptr;
    QWidget* field = nullptr;
    if (signal.kind == ValueKind::Integer && !signal.values.Empty()) {
        auto* choice = new QComboBox(form);
        choice->setEditable(true);
        choice->setInsertPolicy(QComboBox::NoInsert);
        choice->setCompleter(nullptr);  // "1" typed stays 1, not a text that begins so
        for (const auto& [raw, valueText] : signal.values.Entries()) choice->addItem(FromUtf8(valueText));
        choice->setCurrentIndex(-1);
        text = choice->lineEdit();
        field = choice;
    } else {
        text = new QLineEdit(form);
        field = text;
    }
    text->setPlaceholderText(QStringLiteral("0"));
    field->setAccessibleName(FromUtf8(signal.name));
    connect(text, &QLineEdit::textChanged, this, &SignalSendDialog::Encode);
    m_fields.push_back(text);
    return field;
}

// The scroll area is made tall enough for the first ten rows.
void SignalSendDialog::ShowTenFields(const std::vector<QWidget*>& fields, const QWidget& form) {
    int height = form.layout()->contentsMargins().top();
    if (!fields.empty()) {
        auto* rows = static_cast<QFormLayout*>(form.layout());
        const int shown = std::min<int>(kFieldsShown, static_cast<int>(fields.size()));
        const int spacing = std::max(0, rows->verticalSpacing());
        for (int row = 0; row < shown; ++row) {
            const QWidget* label = rows->labelForField(fields[static_cast<size_t>(row)]);
            height += std::max(fields[static_cast<size_t>(row)]->sizeHint().height(),
                               label ? label->sizeHint().height() : 0) +
                      (row > 0 ? spacing : 0);
        }
    }
    height += form.layout()->contentsMargins().bottom();
    m_scroll->setMinimumHeight(height + 2 * m_scroll->frameWidth());
}

// Room for the longest label of any message and a field, so that choosing another
// message keeps the width; never wider than the screen.
int SignalSendDialog::FittingWidth() const {
    const QFontMetrics metrics = fontMetrics();
    int label = 0;
    for (const MessageDef* message : m_messages)
        for (const SignalDef& signal : message->signalDefs)
            label = std::max(label, metrics.horizontalAdvance(FieldLabel(signal)));
    const QMargins margins = layout()->contentsMargins();
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const int wanted = margins.left() + margins.right() + 2 * m_scroll->frameWidth() +
                       m_scroll->verticalScrollBar()->sizeHint().width() + 2 * std::max(spacing, 6) + label +
                       metrics.averageCharWidth() * kFieldChars;
    const int enoughForARefusal = metrics.averageCharWidth() * kRefusalChars;
    const int screenWidth = screen() ? screen()->availableGeometry().width() * 9 / 10 : wanted;
    return std::min(std::max({wanted, enoughForARefusal, layout()->sizeHint().width()}), screenWidth);
}

void SignalSendDialog::Encode() {
    QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok);
    if (m_messages.empty()) {
        ShowBytesOrRefusal(SignalsPick(m_english, SignalsText::NoDbcMessage));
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
    ShowBytesOrRefusal(frame.error.empty() ? HexBytes(frame.data) : FromUtf8(frame.error));
    ok->setEnabled(frame.error.empty());
}

// A window does not grow for a wrapped label by itself: the label asks for its lines.
void SignalSendDialog::ShowBytesOrRefusal(const QString& text) {
    m_bytes->setText(text);
    const QMargins margins = layout()->contentsMargins();
    m_bytes->setMinimumHeight(m_bytes->heightForWidth(width() - margins.left() - margins.right()));
}

}  // namespace tovrin::gui

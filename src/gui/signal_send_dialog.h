// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include <QDialog>

#include "signals/dbc_set.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace tovrin::gui {

// Builds a frame from signal values: a message of the loaded DBC files is chosen and
// its signals typed, each a number or one of its value-table texts, which a drop-down
// offers (those left empty are 0). The bytes are encoded as they are typed; OK is
// offered only while they encode. Tab goes top to bottom; at least ten fields show at
// once; the width stays, a long refusal wraps.
class SignalSendDialog : public QDialog {
    Q_OBJECT
public:
    SignalSendDialog(const DbcSet& dbc, bool english, QWidget* parent);

    const MessageDef& message() const { return *m_messages.at(static_cast<size_t>(m_current)); }
    const std::vector<uint8_t>& data() const { return m_data; }

private:
    void ShowSignals(int message);
    QWidget* MakeField(const SignalDef& signal, QWidget* form);
    void ShowTenFields(const std::vector<QWidget*>& fields, const QWidget& form);
    int FittingWidth() const;
    void Encode();
    void ShowBytesOrRefusal(const QString& text);

    std::vector<const MessageDef*> m_messages;
    std::vector<QLineEdit*> m_fields;  // the text of each signal of the message, in its order
    std::vector<uint8_t> m_data;
    int m_current = 0;
    bool m_english;
    QComboBox* m_choice;
    QScrollArea* m_scroll;
    QLabel* m_bytes;
    QDialogButtonBox* m_buttons;
};

}  // namespace tovrin::gui

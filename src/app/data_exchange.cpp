// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"

namespace tovrin {
namespace {

// Text and ComboText read back the same way, as the control's text. They differ only when a field
// is shown: a plain text is set as it stands, while a combo picks the entry that begins with the
// field's text. Radio folds two option buttons into one number.
enum class Bind { Text, ComboText, Check, Int, Radio };

// One control and the field that holds its value: a text, a flag or a number.
struct Binding {
    int controlId;
    Bind kind;
    // A function rather than a member pointer, so that texts kept inside m_sendRows can be reached
    // through a call as well as plain members. Only the pointer matching kind is set; the other
    // two stay null.
    std::string& (*text)(CKelvaraDlg&) = nullptr;
    bool CKelvaraDlg::*flag = nullptr;
    int CKelvaraDlg::*number = nullptr;
};

// "%d" of the first 63 characters: blanks and a sign may lead, digits must follow.
bool ScanInt(const std::string& text, int& out) {
    // Only the first 63 characters count, so a longer run of digits is cut there before it is
    // converted.
    const std::string head = text.substr(0, 63);
    const char* p = head.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    // A sign must be followed straight away by a digit: "-5" scans, but "- 5", "+", "" and "abc"
    // do not.
    const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
    if (*digits < '0' || *digits > '9') return false;
    // Text after the digits is ignored, so "12ms" scans as 12.
    long long value = std::strtoll(p, nullptr, 10);
    // strtoll saturates on overflow, and the result is then clamped to the int range:
    // "99999999999" stores 2147483647 rather than wrapping.
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// The bound fields, wherever the part that owns them keeps them.
struct DataExchange {
    // Wraps a member pointer in a function with the same signature as the row accessors, so one
    // function-pointer slot in Binding serves both.
    template <std::string CKelvaraDlg::*Field>
    static std::string& Text(CKelvaraDlg& dlg) {
        return dlg.*Field;
    }
    static std::string& Row1Type(CKelvaraDlg& dlg) { return dlg.m_sendRows.row1Type(); }
    // The row index is a template argument, so each row gets its own argument-free function that
    // fits the plain pointer in Binding.
    template <int Row>
    static std::string& RowId(CKelvaraDlg& dlg) {
        return dlg.m_sendRows.idText(Row);
    }
    template <int Row>
    static std::string& RowData(CKelvaraDlg& dlg) {
        return dlg.m_sendRows.dataText(Row);
    }

    template <std::string CKelvaraDlg::*Field>
    static constexpr Binding TextBinding(int controlId, Bind kind) {
        // Leaves flag and number null.
        return {controlId, kind, &Text<Field>};
    }
    template <int Row>
    static constexpr Binding RowIdBinding() {
        return {id::SEND_ROWS[Row].identifier, Bind::Text, &RowId<Row>};
    }
    template <int Row>
    static constexpr Binding RowDataBinding() {
        return {id::SEND_ROWS[Row].data, Bind::Text, &RowData<Row>};
    }
    static constexpr Binding FlagBinding(int controlId, bool CKelvaraDlg::*flag) {
        return {controlId, Bind::Check, nullptr, flag};
    }
    static constexpr Binding NumberBinding(int controlId, Bind kind, int CKelvaraDlg::*number) {
        return {controlId, kind, nullptr, nullptr, number};
    }
};

// Copies controls into fields (saveAndValidate) or fields into controls, visiting the
// bindings in the window's fixed order. A numeric field that does not scan stops the
// read there; later fields keep their values.
bool CKelvaraDlg::UpdateData(bool saveAndValidate, BadNumber onBadNumber) {
    // Reading is skipped when no control has changed since the last complete read, because the
    // fields already hold the controls' values. Writing to the controls is never skipped.
    if (saveAndValidate && m_controls.ChangeCount() == m_nExchangedChanges) return true;

    using D = CKelvaraDlg;
    using X = DataExchange;
    // The order matters on a failed read. If INTERVAL does not scan, the port settings, row 0 and
    // the filter texts before it are already stored, while the cyclic flag, buffer frames, rows 1
    // to 7 and everything after it keep their old values.
    static constexpr Binding kBindings[] = {
        X::TextBinding<&D::m_strPort>(id::PORT, Bind::ComboText),
        X::TextBinding<&D::m_strComBaud>(id::COM_BAUD, Bind::ComboText),
        X::TextBinding<&D::m_strDataBits>(id::DATA_BITS, Bind::ComboText),
        X::TextBinding<&D::m_strParity>(id::PARITY, Bind::ComboText),
        X::TextBinding<&D::m_strStopBits>(id::STOP_BITS, Bind::ComboText),
        X::RowDataBinding<0>(),
        Binding{id::SEND_ROWS[0].frameType, Bind::ComboText, &X::Row1Type},
        X::RowIdBinding<0>(),
        X::TextBinding<&D::m_strFilterId>(id::FILTER_ID, Bind::Text),
        X::TextBinding<&D::m_strMaskId>(id::MASK_ID, Bind::Text),
        X::NumberBinding(id::INTERVAL, Bind::Int, &D::m_nInterval),
        X::FlagBinding(id::CYCLE, &D::m_bCyclic),
        X::NumberBinding(id::BUFFER_FRAMES, Bind::Int, &D::m_nBufferFrames),
        X::FlagBinding(id::AUTO_ANSWER, &D::m_bAutoAnswer),
        X::FlagBinding(id::CUSTOM_BIT_RATE_CHECK, &D::m_bCustomBitRate),
        X::FlagBinding(id::RECEIVE_ONLY, &D::m_bReceiveOnly),
        X::FlagBinding(id::STATISTICS, &D::m_bStatisticsMode),
        X::TextBinding<&D::m_strBusState>(id::BUS_STATE, Bind::Text),
        X::FlagBinding(id::NO_RETRANSMIT, &D::m_bNoRetransmit),
        X::RowIdBinding<1>(),
        X::RowDataBinding<1>(),
        X::RowIdBinding<2>(),
        X::RowDataBinding<2>(),
        X::RowIdBinding<3>(),
        X::RowDataBinding<3>(),
        X::RowIdBinding<4>(),
        X::RowDataBinding<4>(),
        X::RowIdBinding<5>(),
        X::RowDataBinding<5>(),
        X::RowIdBinding<6>(),
        X::RowDataBinding<6>(),
        X::RowIdBinding<7>(),
        X::RowDataBinding<7>(),
        X::FlagBinding(id::AUTO_SAVE, &D::m_bAutoSave),
        X::NumberBinding(id::AUTO_SAVE_TXT, Bind::Radio, &D::m_nAutoSaveFormat),
        X::TextBinding<&D::m_strCustomBitRate>(id::CUSTOM_BIT_RATE, Bind::Text),
        X::TextBinding<&D::m_strPrescaler>(id::PRESCALER, Bind::Text),
    };

    for (const Binding& b : kBindings) {
        const Control& c = m_controls.Get(b.controlId);
        switch (b.kind) {
            case Bind::Text:
            case Bind::ComboText: {
                // The accessor returns the field itself, so assigning to it updates the dialog or
                // the row directly.
                std::string& field = b.text(*this);
                if (saveAndValidate)
                    field = c.text;
                else if (b.kind == Bind::Text)
                    m_controls.SetText(b.controlId, field);
                else
                    m_controls.SelectByPrefixOrSetText(b.controlId, field);
                break;
            }
            case Bind::Check: {
                bool& field = this->*b.flag;
                if (saveAndValidate)
                    field = c.check != 0;
                else
                    m_controls.SetCheck(b.controlId, field);
                break;
            }
            case Bind::Radio: {
                // The option buttons 1119 and 1120 form one group.
                int& field = this->*b.number;
                if (saveAndValidate) {
                    // When both buttons are checked, TXT wins with 0. When neither is, -1 is
                    // stored; written back, -1 clears both buttons.
                    field = m_controls.Get(id::AUTO_SAVE_TXT).check   ? 0
                            : m_controls.Get(id::AUTO_SAVE_XLS).check ? 1
                                                                      : -1;
                } else {
                    m_controls.SetCheck(id::AUTO_SAVE_TXT, field == 0);
                    m_controls.SetCheck(id::AUTO_SAVE_XLS, field == 1);
                }
                break;
            }
            case Bind::Int: {
                int& field = this->*b.number;
                if (!saveAndValidate) {
                    m_controls.SetText(b.controlId, std::to_string(field));
                } else if (!ScanInt(c.text, field)) {
                    // With any other BadNumber value the read fails silently, with no box and no
                    // change of focus.
                    if (onBadNumber == BadNumber::Tell) {
                        Message("Enter an integer.", BoxIcon::Warning);
                        m_controls.RequestFocus(b.controlId);
                    }
                    // The early return skips the update of m_nExchangedChanges. The next read
                    // therefore runs again instead of taking the early exit at the top.
                    return false;
                }
                break;
            }
        }
    }
    // Recorded only after every binding has been read, so a partial read is never mistaken for a
    // complete one.
    if (saveAndValidate) m_nExchangedChanges = m_controls.ChangeCount();
    return true;
}

}  // namespace tovrin

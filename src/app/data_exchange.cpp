#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"

namespace tovrin {
namespace {

enum class Bind { Text, ComboText, Check, Int, Radio };

// One control and the member that holds its value: a text member, one of the send
// rows' texts, or a number.
struct Binding {
    int controlId;
    Bind kind;
    std::string CKelvaraDlg::*text = nullptr;
    std::string (CKelvaraDlg::*rowTexts)[8] = nullptr;
    int row = 0;
    int CKelvaraDlg::*number = nullptr;
};

constexpr Binding TextBinding(int controlId, Bind kind, std::string CKelvaraDlg::*text) {
    return {controlId, kind, text};
}

constexpr Binding RowBinding(int controlId, std::string (CKelvaraDlg::*rowTexts)[8], int row) {
    return {controlId, Bind::Text, nullptr, rowTexts, row};
}

constexpr Binding NumberBinding(int controlId, Bind kind, int CKelvaraDlg::*number) {
    return {controlId, kind, nullptr, nullptr, 0, number};
}

std::string& TextOf(CKelvaraDlg& dlg, const Binding& b) { return b.text ? dlg.*b.text : (dlg.*b.rowTexts)[b.row]; }

// "%d" of the first 63 characters: blanks and a sign may lead, digits must follow.
bool ScanInt(const std::string& text, int& out) {
    const std::string head = text.substr(0, 63);
    const char* p = head.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
    if (*digits < '0' || *digits > '9') return false;
    long long value = std::strtoll(p, nullptr, 10);
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// Copies controls into fields (saveAndValidate) or fields into controls, visiting the
// bindings in the window's fixed order. A numeric field that does not scan stops the
// read there; later fields keep their values.
bool CKelvaraDlg::UpdateData(bool saveAndValidate, BadNumber onBadNumber) {
    if (saveAndValidate && m_controls.ChangeCount() == m_nExchangedChanges) return true;

    using D = CKelvaraDlg;
    static constexpr Binding kBindings[] = {
        TextBinding(id::PORT, Bind::ComboText, &D::m_strPort),
        TextBinding(id::COM_BAUD, Bind::ComboText, &D::m_strComBaud),
        TextBinding(id::DATA_BITS, Bind::ComboText, &D::m_strDataBits),
        TextBinding(id::PARITY, Bind::ComboText, &D::m_strParity),
        TextBinding(id::STOP_BITS, Bind::ComboText, &D::m_strStopBits),
        RowBinding(id::SEND_ROWS[0].data, &D::m_strRowData, 0),
        TextBinding(id::SEND_ROWS[0].frameType, Bind::ComboText, &D::m_strRow1Type),
        RowBinding(id::SEND_ROWS[0].identifier, &D::m_strRowId, 0),
        TextBinding(id::FILTER_ID, Bind::Text, &D::m_strFilterId),
        TextBinding(id::MASK_ID, Bind::Text, &D::m_strMaskId),
        NumberBinding(id::INTERVAL, Bind::Int, &D::m_nInterval),
        NumberBinding(id::CYCLE, Bind::Check, &D::m_bCyclic),
        NumberBinding(id::BUFFER_FRAMES, Bind::Int, &D::m_nBufferFrames),
        NumberBinding(id::AUTO_ANSWER, Bind::Check, &D::m_bAutoAnswer),
        NumberBinding(id::CUSTOM_BIT_RATE_CHECK, Bind::Check, &D::m_bCustomBitRate),
        NumberBinding(id::RECEIVE_ONLY, Bind::Check, &D::m_bReceiveOnly),
        NumberBinding(id::STATISTICS, Bind::Check, &D::m_bStatisticsMode),
        TextBinding(id::BUS_STATE, Bind::Text, &D::m_strBusState),
        NumberBinding(id::NO_RETRANSMIT, Bind::Check, &D::m_bNoRetransmit),
        RowBinding(id::SEND_ROWS[1].identifier, &D::m_strRowId, 1),
        RowBinding(id::SEND_ROWS[1].data, &D::m_strRowData, 1),
        RowBinding(id::SEND_ROWS[2].identifier, &D::m_strRowId, 2),
        RowBinding(id::SEND_ROWS[2].data, &D::m_strRowData, 2),
        RowBinding(id::SEND_ROWS[3].identifier, &D::m_strRowId, 3),
        RowBinding(id::SEND_ROWS[3].data, &D::m_strRowData, 3),
        RowBinding(id::SEND_ROWS[4].identifier, &D::m_strRowId, 4),
        RowBinding(id::SEND_ROWS[4].data, &D::m_strRowData, 4),
        RowBinding(id::SEND_ROWS[5].identifier, &D::m_strRowId, 5),
        RowBinding(id::SEND_ROWS[5].data, &D::m_strRowData, 5),
        RowBinding(id::SEND_ROWS[6].identifier, &D::m_strRowId, 6),
        RowBinding(id::SEND_ROWS[6].data, &D::m_strRowData, 6),
        RowBinding(id::SEND_ROWS[7].identifier, &D::m_strRowId, 7),
        RowBinding(id::SEND_ROWS[7].data, &D::m_strRowData, 7),
        NumberBinding(id::AUTO_SAVE, Bind::Check, &D::m_bAutoSave),
        NumberBinding(id::AUTO_SAVE_TXT, Bind::Radio, &D::m_nAutoSaveFormat),
        TextBinding(id::CUSTOM_BIT_RATE, Bind::Text, &D::m_strCustomBitRate),
        TextBinding(id::PRESCALER, Bind::Text, &D::m_strPrescaler),
    };

    for (const Binding& b : kBindings) {
        const Control& c = m_controls.Get(b.controlId);
        switch (b.kind) {
            case Bind::Text:
            case Bind::ComboText: {
                std::string& field = TextOf(*this, b);
                if (saveAndValidate) field = c.text;
                else if (b.kind == Bind::Text) m_controls.SetText(b.controlId, field);
                else m_controls.SelectByPrefixOrSetText(b.controlId, field);
                break;
            }
            case Bind::Check: {
                int& field = this->*b.number;
                if (saveAndValidate) field = c.check;
                else m_controls.SetCheck(b.controlId, field);
                break;
            }
            case Bind::Radio: {
                // The option buttons 1119 and 1120 form one group.
                int& field = this->*b.number;
                if (saveAndValidate) {
                    field = m_controls.Get(id::AUTO_SAVE_TXT).check ? 0
                            : m_controls.Get(id::AUTO_SAVE_XLS).check ? 1 : -1;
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
                    if (onBadNumber == BadNumber::Tell) {
                        Message("Enter an integer.", BoxIcon::Warning);
                        m_controls.RequestFocus(b.controlId);
                    }
                    return false;
                }
                break;
            }
        }
    }
    if (saveAndValidate) m_nExchangedChanges = m_controls.ChangeCount();
    return true;
}

}  // namespace tovrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tovrin {

class CKelvaraDlg;

// The CAN bit timing: a standard rate from the list, or a custom timing of segments
// and prescaler, kept in the settings file.
class BitTimingSetting {
public:
    explicit BitTimingSetting(CKelvaraDlg& dlg) : m_dlg(dlg) {}

    void Restore();
    void OnStandardRateSelect();
    void OnCustomCheck();
    void OnSegmentSelect();
    void OnPrescalerEdit();
    // Empty in standard mode.
    std::string SamplePoint() const;

private:
    void ShowMode(bool custom);
    void AcceptCustomTiming(bool emptyRateWhenRefused);
    bool TakePrescalerField(const std::string& previous);
    std::string CustomRateText() const;
    void Store(const std::string& rateText);

    CKelvaraDlg& m_dlg;
};

}  // namespace tovrin

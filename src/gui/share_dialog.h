// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

#include <QDialog>
#include <QTimer>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

// The converter shared with other CAN tools: where they connect (each address with a
// copy button), how many are connected, Stop and Start again. Closing it stops
// sharing, so the bus is never open to others without this window saying so. No
// button is the default: Enter in an address field lets no client go.
class ShareDialog : public QDialog {
    Q_OBJECT
public:
    ShareDialog(CKelvaraDlg& dlg, QWidget* parent);
    ~ShareDialog() override;

    // Starts sharing; false when the controller refused it (and said why).
    bool Begin();
    bool Busy() const;

    QLineEdit& ptyPath() const { return *m_pty.address; }
    QLineEdit& tcpAddress() const { return *m_tcp.address; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One row of the form: a caption, an address to copy and its copy button.
    struct AddressRow {
        QLabel* caption;
        QLineEdit* address;
        QPushButton* copy;
    };
    AddressRow AddAddressRow(QFormLayout& form);
    QPushButton* AddButton();
    void ShowCaptions(bool english);
    void Refresh();

    CKelvaraDlg& m_dlg;
    AddressRow m_pty{};
    AddressRow m_tcp{};
    QLabel* m_clientsCaption;
    QLabel* m_clients;
    QLabel* m_notice;
    QPushButton* m_start;
    QPushButton* m_stop;
    QTimer m_refresh;
    std::optional<bool> m_english;  // the language of the captions shown
};

}  // namespace tovrin::gui

#pragma once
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
// copy button), how many are connected, and Stop. Closing it stops sharing, so the
// bus is never open to others without this window saying so.
class ShareDialog : public QDialog {
    Q_OBJECT
public:
    ShareDialog(CKelvaraDlg& dlg, QWidget* parent);
    ~ShareDialog() override;

    // Starts sharing; false when the controller refused it (and said why).
    bool Begin();
    bool Busy() const;

    QLineEdit& ptyPath() const { return *m_ptyPath; }
    QLineEdit& tcpAddress() const { return *m_tcpAddress; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* AddressRow(const QString& caption, const QString& copyCaption, QFormLayout& form);
    void Refresh();

    CKelvaraDlg& m_dlg;
    QLineEdit* m_ptyPath = nullptr;
    QLineEdit* m_tcpAddress = nullptr;
    QLabel* m_clients;
    QLabel* m_notice;
    QPushButton* m_stop;
    QTimer m_refresh;
};

}  // namespace tovrin::gui

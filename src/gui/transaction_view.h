// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "app/frame_stream.h"
#include "app/transaction_log.h"
#include "app/transaction_texts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace tovrin {
class Profile;
}

namespace tovrin::gui {

class TransactionTableModel;

// The Transactions view: a line per message of the protocols above CAN, a request with
// its answer, every frame of the stream (received and sent) decoded. The frames are
// only kept as they pass; a timer decodes them and adds the rows in batches, so a full
// bus does not hold the window up. The protocols watched and the pairs given are kept
// in the settings file.
class TransactionView : public QWidget {
    Q_OBJECT
public:
    TransactionView(FrameStream& stream, const Profile& profile, std::function<int64_t()> nowMicros,
                    QWidget* parent = nullptr);
    ~TransactionView() override;

    void SetEnglish(bool english);
    // Decodes what has come now rather than at the timer's next turn.
    void Drain();

    QTableView& table() const { return *m_table; }
    QTreeWidget& details() const { return *m_details; }
    QLineEdit& filter() const { return *m_filter; }
    QLineEdit& pairs() const { return *m_pairs; }
    QLabel& shownCount() const { return *m_shownCount; }
    QLabel& pairsProblem() const { return *m_pairsProblem; }
    // ISO-TP, UDS, OBD-II, J1939.
    QCheckBox& protocol(Protocol protocol) const { return *m_protocols[static_cast<size_t>(protocol)]; }
    // The widgets the keyboard reaches, in reading order.
    std::vector<QWidget*> TabStops() const;

private:
    void BuildLayout();
    void ChangeWatch();
    void ShowDetails();
    void ShowCount();
    const char* Text(TransactionText text) const { return TransactionTextFor(text, m_english); }

    FrameStream& m_stream;
    const Profile& m_profile;
    std::function<int64_t()> m_nowMicros;
    TransactionLog m_log;
    FrameStream::ListenerId m_listening;
    TransactionTableModel* m_model;
    QTimer m_drainTimer;
    std::array<QCheckBox*, 4> m_protocols{};
    QLabel* m_pairsLabel = nullptr;
    QLineEdit* m_pairs = nullptr;
    QLabel* m_pairsProblem = nullptr;
    QLineEdit* m_filter = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_shownCount = nullptr;
    QTableView* m_table = nullptr;
    QTreeWidget* m_details = nullptr;
    bool m_english = false;
};

}  // namespace tovrin::gui

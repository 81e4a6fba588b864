// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window_layout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "app/control_ids.h"
#include "gui/scroll_panel.h"

namespace tovrin::gui {
namespace {

// Takes the widgets in the order a reader meets them, and remembers that order.
class Placer {
public:
    // The Placer keeps references, so the widget map and the sample point must outlive it.
    // LayOutWindow's caller owns both.
    Placer(const std::map<int, QWidget*>& widgets, QWidget& samplePoint)
        : m_widgets(widgets), m_samplePoint(samplePoint) {}

    // Every widget placed through this operator is recorded in call order, and those records
    // become the order vectors. at() throws std::out_of_range for an id that is not in the map.
    QWidget* operator()(int controlId) {
        m_order.push_back(controlId);
        return m_widgets.at(controlId);
    }

    // A field wide enough for the given number of characters, but no wider.
    QWidget* Sized(int controlId, int characters) {
        QWidget* field = (*this)(controlId);
        // The width is the advance of `characters` zeros plus 16 pixels. For example, if '0' is 7
        // px wide, Sized(id, 10) gives 70 + 16 = 86 px. Because the width is fixed, a stretching
        // column never widens the field.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(characters, u'0')) + 16);
        return field;
    }

    // The static_cast is unchecked, so the widget under a group id must really be a QGroupBox.
    QGroupBox* Group(int groupId) { return static_cast<QGroupBox*>((*this)(groupId)); }

    // GridIn records nothing in the order; it only installs a grid with tight margins and spacing
    // on the group.
    QGridLayout* GridIn(QGroupBox* group) const {
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(6, 4, 6, 6);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        return grid;
    }

    // Each builder records its widgets as it places them. The order in which the builders are
    // called therefore decides the reading order, and calling one twice would record and place its
    // ids twice.
    QWidget* PortGroup();
    QWidget* ReceiveIdGroup();
    QWidget* CanGroup();
    QWidget* BusStateGroup();
    QWidget* FramesGroup();
    QLayout* SendRows();
    QLayout* TrafficSide();
    QWidget* RightPanel();

    std::vector<int> order() const { return m_order; }

private:
    const std::map<int, QWidget*>& m_widgets;
    QWidget& m_samplePoint;
    std::vector<int> m_order;
};

QWidget* Placer::PortGroup() {
    QGroupBox* group = Group(id::PORT_GROUP);
    QGridLayout* grid = GridIn(group);
    Placer& w = *this;
    grid->addWidget(w(id::PORT_LABEL), 0, 0);
    grid->addWidget(w(id::PORT), 0, 1);
    grid->addWidget(w(id::REFRESH), 0, 2);
    grid->addWidget(w(id::OPEN), 0, 3);
    grid->addWidget(w(id::COM_BAUD_LABEL), 1, 0);
    grid->addWidget(w(id::COM_BAUD), 1, 1);
    grid->addWidget(w(id::CHANGE_BAUD), 1, 2);
    grid->addWidget(w(id::CLOSE), 1, 3);
    // Column 1 holds the port and baud fields and takes the spare width, while the labels and
    // buttons keep their size.
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* Placer::ReceiveIdGroup() {
    QGroupBox* group = Group(id::RECEIVE_ID_GROUP);
    QGridLayout* grid = GridIn(group);
    Placer& w = *this;
    // The list spans rows 0 to 4 of column 0. The empty stretching row 4 keeps the four buttons
    // together at the top of column 1.
    grid->addWidget(w(id::RECEIVE_ID_LIST), 0, 0, 5, 1);
    grid->addWidget(w(id::RECEIVE_ID_ADD), 0, 1);
    grid->addWidget(w(id::RECEIVE_ID_DELETE), 1, 1);
    grid->addWidget(w(id::RECEIVE_ID_ENABLE), 2, 1);
    grid->addWidget(w(id::RECEIVE_ID_DISABLE), 3, 1);
    grid->setRowStretch(4, 1);
    return group;
}

// Two label and field pairs a row. The custom rate shares its place with the rate
// list (one of them is shown); the custom timing follows in the rows below.
QWidget* Placer::CanGroup() {
    QGroupBox* group = Group(id::CAN_GROUP);
    QGridLayout* grid = GridIn(group);
    Placer& w = *this;
    // Labels go in columns 0 and 2, and fields go one column to their right. A character count of
    // 0 leaves the field unsized.
    auto pair = [&](int row, int column, int label, int field, int characters = 0) {
        grid->addWidget(w(label), row, column);
        grid->addWidget(characters ? Sized(field, characters) : w(field), row, column + 1);
    };
    pair(0, 0, id::MODE_LABEL, id::WORK_MODE);
    pair(0, 2, id::TYPE_LABEL, id::FRAME_TYPE);
    pair(1, 0, id::FILTER_LABEL, id::FILTER_ID, 10);
    pair(1, 2, id::MASK_LABEL, id::MASK_ID, 10);
    grid->addWidget(w(id::CAN_BPS_LABEL), 2, 0);
    auto* rate = new QHBoxLayout;
    rate->addWidget(w(id::STANDARD_BIT_RATE), 1);
    rate->addWidget(w(id::CUSTOM_BIT_RATE), 1);
    // The sample point comes from the caller rather than the map, so it is placed without being
    // recorded in the order.
    rate->addWidget(&m_samplePoint);
    grid->addLayout(rate, 2, 1);
    // The custom-rate check spans columns 2 and 3, opposite the rate row.
    grid->addWidget(w(id::CUSTOM_BIT_RATE_CHECK), 2, 2, 1, 2);
    pair(3, 0, id::SJW_LABEL, id::SJW);
    pair(3, 2, id::BS1_LABEL, id::BS1);
    pair(4, 0, id::BS2_LABEL, id::BS2);
    grid->addWidget(w(id::PRESCALER_LABEL), 4, 2);
    auto* prescaler = new QHBoxLayout;
    prescaler->addWidget(Sized(id::PRESCALER, 6));
    prescaler->addWidget(w(id::PRESCALER_LIMIT_LABEL));
    prescaler->addStretch();
    grid->addLayout(prescaler, 4, 3);
    // The formula label spans all four columns on a row of its own.
    grid->addWidget(w(id::FORMULA_LABEL), 5, 0, 1, 4);
    grid->addWidget(w(id::NO_RETRANSMIT), 6, 0, 1, 2);
    grid->addWidget(w(id::SET_AND_START), 6, 2, 1, 2, Qt::AlignRight);
    // Only the field columns 1 and 3 take the spare width.
    for (int field : {1, 3}) grid->setColumnStretch(field, 1);
    return group;
}

QWidget* Placer::BusStateGroup() {
    QGroupBox* group = Group(id::BUS_STATE_GROUP);
    QGridLayout* grid = GridIn(group);
    // This group is built from TrafficSide, so its two ids land in the traffic column's order. The
    // monitor is aligned to the top so it does not stretch to the state's height.
    grid->addWidget((*this)(id::BUS_STATE), 0, 0);
    grid->addWidget((*this)(id::BUS_MONITOR), 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    return group;
}

QWidget* Placer::FramesGroup() {
    QGroupBox* group = Group(id::FRAMES_GROUP);
    QGridLayout* grid = GridIn(group);
    Placer& w = *this;
    // The list spans six rows. The empty stretching row 4 pushes Exit to the bottom-right cell.
    grid->addWidget(w(id::FRAME_LIST), 0, 0, 6, 1);
    grid->addWidget(w(id::FRAMES_ADD), 0, 1);
    grid->addWidget(w(id::FRAMES_DELETE), 0, 2);
    grid->addWidget(w(id::FRAMES_CLEAR), 1, 1);
    auto* interval = new QHBoxLayout;
    interval->addWidget(w(id::INTERVAL_LABEL));
    interval->addWidget(Sized(id::INTERVAL, 6));
    // The unit label is made here and is not in the map, so it is not part of the order.
    interval->addWidget(new QLabel(QStringLiteral("ms")));
    interval->addStretch();
    grid->addLayout(interval, 1, 2);
    grid->addWidget(w(id::CYCLE), 2, 1);
    grid->addWidget(w(id::AUTO_ANSWER), 2, 2);
    grid->addWidget(w(id::STOP_SENDING), 3, 1);
    grid->addWidget(w(id::SEND_MULTIPLE), 3, 2);
    grid->addWidget(w(id::EXIT), 5, 2, Qt::AlignRight);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);
    return group;
}

QLayout* Placer::SendRows() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    Placer& w = *this;
    // Eight rows are read from id::SEND_ROWS. Each row number label (1 to 8) is made here and not
    // recorded. The data column takes the spare width.
    for (int row = 0; row < 8; ++row) {
        const id::SendRowIds& ids = id::SEND_ROWS[row];
        grid->addWidget(new QLabel(QString::number(row + 1)), row, 0);
        grid->addWidget(w(ids.typeLabel), row, 1);
        grid->addWidget(w(ids.frameType), row, 2);
        grid->addWidget(w(ids.idLabel), row, 3);
        grid->addWidget(Sized(ids.identifier, 10), row, 4);
        grid->addWidget(w(ids.dataLabel), row, 5);
        grid->addWidget(w(ids.data), row, 6);
        grid->addWidget(w(ids.button), row, 7);
    }
    grid->setColumnStretch(6, 1);
    return grid;
}

// The tool rows above the list are short, so that the list keeps room on a small
// screen: the options in two rows (statistics beside the box that enables it), the
// buttons in the next; the bus state below the list.
QLayout* Placer::TrafficSide() {
    Placer& w = *this;
    auto* options = new QGridLayout;
    options->addWidget(w(id::TOTAL_LABEL), 0, 0);
    // The buffer field is eight characters wide, and column 3 stretches so that the options stay
    // at the left.
    options->addWidget(Sized(id::BUFFER_FRAMES, 8), 0, 1);
    options->addWidget(w(id::AUTO_SAVE), 0, 2);
    options->addWidget(w(id::RECEIVE_ONLY), 1, 0, 1, 2);
    options->addWidget(w(id::STATISTICS), 1, 2);
    options->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    for (int button : {id::CLEAR_LIST, id::PAUSE, id::CONTINUE, id::SAVE}) buttons->addWidget(w(button));
    buttons->addStretch();

    auto* side = new QVBoxLayout;
    side->addLayout(options);
    side->addLayout(buttons);
    // With stretch factor 1, the traffic list takes all the height the tool rows and bus state
    // leave.
    side->addWidget(w(id::TRAFFIC_LIST), 1);
    side->addWidget(BusStateGroup());
    return side;
}

// The groups in two columns above the frame list and the send rows; the panel
// scrolls where the screen is too short for it.
QWidget* Placer::RightPanel() {
    auto* contents = new QWidget;
    auto* grid = new QGridLayout(contents);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    grid->addWidget(PortGroup(), 0, 0);
    // The receive-id group spans rows 0 and 1, beside both the port and CAN groups. The frames
    // group then spans both columns in row 2, which takes the spare height.
    grid->addWidget(ReceiveIdGroup(), 0, 1, 2, 1);
    grid->addWidget(CanGroup(), 1, 0);
    grid->addWidget(FramesGroup(), 2, 0, 1, 2);
    grid->addLayout(SendRows(), 3, 0, 1, 2);
    grid->setRowStretch(2, 1);
    // The panel is made without a parent and is installed in the converter's layout by
    // LayOutWindow.
    return new ScrollPanel(contents, nullptr);
}

}  // namespace

// TrafficSide must run before RightPanel. The order is snapshotted between the two calls, so the
// converter's ids are everything recorded after the snapshot.
WindowParts LayOutWindow(const std::map<int, QWidget*>& widgets, QWidget& samplePoint) {
    Placer place(widgets, samplePoint);
    auto* traffic = new QWidget;
    QLayout* side = place.TrafficSide();
    // Narrow margins leave the panel room for a window manager's frame on a 720-line screen.
    side->setContentsMargins(6, 2, 0, 0);
    traffic->setLayout(side);
    // order() returns a copy, so this snapshot does not grow when RightPanel records more ids.
    const std::vector<int> trafficOrder = place.order();
    auto* converter = new QWidget;
    auto* box = new QHBoxLayout(converter);
    box->setContentsMargins(0, 6, 6, 6);
    box->addWidget(place.RightPanel());
    const std::vector<int> all = place.order();
    // The converter order is the tail of `all` past the traffic ids. For example, if the traffic
    // side recorded 14 ids and `all` holds 80, converterOrder gets the last 66.
    return {traffic,
            widgets.at(id::BUS_STATE_GROUP),
            converter,
            trafficOrder,
            {all.begin() + static_cast<long>(trafficOrder.size()), all.end()}};
}

}  // namespace tovrin::gui

// SPDX-License-Identifier: GPL-3.0-or-later
// Which plots hold which signals, as kept between runs.
#include "gui/signal_plot.h"

#include <optional>
#include <utility>

namespace tovrin::gui {

// Plots are joined by ';' and the names within a plot by ','; a plot with no signals still leaves
// its place, so an empty plot reads as nothing between two ';'.
std::string SignalPlot::Arrangement() const {
    std::string text;
    for (int pane = 0; pane < PaneCount(); ++pane) {
        if (pane > 0) text += ';';
        std::vector<std::string> names = SignalsIn(pane);
        // Those still waiting for their first frame belong to the arrangement too.
        if (static_cast<size_t>(pane) < m_wanted.size())
            names.insert(names.end(), m_wanted[pane].begin(), m_wanted[pane].end());
        for (size_t n = 0; n < names.size(); ++n) text += (n > 0 ? "," : "") + names[n];
    }
    return text;
}

void SignalPlot::TakeArrangement(const std::string& arrangement) {
    RemoveSignals();
    std::vector<std::vector<std::string>> wanted(1);
    std::string name;
    // The trailing ';' closes the last name and the last plot, so every name ends the same way;
    // empty names, as in "A,,B", are skipped.
    for (const char c : arrangement + ';') {
        if (c == ',' || c == ';') {
            if (!name.empty()) wanted.back().push_back(name);
            name.clear();
            if (c == ';') wanted.emplace_back();
        } else {
            name += c;
        }
    }
    // The closing ';' also opened one more empty group: "A.x,A.y;B.z" gives three groups, and two
    // remain.
    wanted.pop_back();
    m_wanted = std::move(wanted);
    while (m_panes.size() < m_wanted.size()) AddPane();
    PlotWanted();
}

// Names found are erased and those not yet seen stay, so a later call retries only those. The
// first finder that answers wins.
void SignalPlot::PlotWanted() {
    for (size_t pane = 0; pane < m_wanted.size(); ++pane) {
        std::vector<std::string>& names = m_wanted[pane];
        for (auto name = names.begin(); name != names.end();) {
            std::optional<Source> found;
            for (auto finder = m_finders.begin(); !found && finder != m_finders.end(); ++finder)
                found = (*finder)(*name);
            if (!found) {
                ++name;
                continue;
            }
            AddSignal(*name, found->unit, found->history, found->steps, static_cast<int>(pane));
            name = names.erase(name);
        }
    }
}

}  // namespace tovrin::gui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tovrin::cli {

// While one exists (one at a time), Ctrl+C (SIGINT) and SIGTERM ask the running
// command to finish cleanly instead of ending the process: its fd becomes readable
// and Raised() true. A second one ends the process.
class InterruptSignal {
public:
    InterruptSignal();  // throws CommandFailure when the signals cannot be taken over
    ~InterruptSignal();
    InterruptSignal(const InterruptSignal&) = delete;
    InterruptSignal& operator=(const InterruptSignal&) = delete;

    int fd() const;
    bool Raised() const;
    // What was raised first, as a person knows it: "Ctrl+C" or "SIGTERM".
    std::string Name() const;
};

}  // namespace tovrin::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-sim: a virtual converter for trying and testing the host tool without hardware.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>

#include "sim/sim_options.h"
#include "sim/virtual_converter.h"
#include "version/tovrin_version.h"

namespace {

using namespace std::chrono_literals;

// True when SIGINT or SIGTERM came within `wait`.
bool Signalled(const sigset_t& stopSignals, std::chrono::milliseconds wait) {
    // All of `wait` goes into the nanosecond field with zero seconds, so `wait` must stay below
    // one second. For example, 100 ms becomes 100,000,000 ns.
    const timespec timeout{0, std::chrono::nanoseconds(wait).count()};
    // sigtimedwait returns the signal number when a signal comes and -1 on timeout or error, so an
    // error counts as no signal.
    return sigtimedwait(&stopSignals, nullptr, &timeout) > 0;
}

int Run(const tovrin::sim::SimOptions& options, const sigset_t& stopSignals) {
    tovrin::sim::VirtualConverter converter;
    converter.SetLineSpeed(options.baud);
    if (options.ecu) converter.EnableEcu();
    // The device path is printed before the thread starts, as the first line of output, so a
    // script can read it and open the port.
    std::cout << converter.DevicePath() << std::endl;
    converter.Start();
    // The plan is handed over after Start; Generate wakes the running thread so it takes up the
    // plan.
    if (options.plan) converter.Generate(*options.plan);
    // The loop wakes at least every 100 ms, so it can notice that --exit-after's condition has
    // been met.
    while (!Signalled(stopSignals, 100ms)) {
        // A zero timeout checks once without waiting: true when the plan has produced its count
        // and every byte has been written to the line.
        if (options.exitAfter && converter.WaitGenerated(0ms)) {
            // This waits up to five seconds for the host to read what was written, and ends the
            // loop whether or not it did.
            converter.WaitHostRead(5s);
            break;
        }
    }
    // Stop joins the converter thread before the converter is destroyed.
    converter.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    tovrin::sim::SimOptions options;
    try {
        // Every argument except the program name.
        options = tovrin::sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "tovrin-sim: " << e.what() << "\nTry 'tovrin-sim --help'.\n";
        // Exit status 2 is for bad usage; failures while running give 1.
        return 2;
    }
    if (options.help) {
        std::cout << tovrin::sim::SimHelpText();
        return 0;
    }
    if (options.version) {
        std::cout << "tovrin-sim " << tovrin::VERSION << "\n";
        return 0;
    }
    // Taken by sigtimedwait alone; blocked before any thread starts, so every thread inherits it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A signal that arrives before Run's first wait stays pending and is reported by that first
    // sigtimedwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        return Run(options, stopSignals);
    } catch (const std::exception& e) {
        std::cerr << "tovrin-sim: " << e.what() << "\n";
        return 1;
    }
}

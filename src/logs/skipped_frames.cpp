// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/skipped_frames.h"

namespace tovrin {
namespace {

struct KindName {
    const char* one;
    const char* many;
};
// Indexed by SkippedKind's value, so the order must follow the enum's.
constexpr std::array<KindName, SKIPPED_KINDS> NAMES{{
    {"CAN FD frame", "CAN FD frames"},
    {"error frame", "error frames"},
    {"frame with a standard identifier above 7FF", "frames with a standard identifier above 7FF"},
    {"frame with a length code above 15", "frames with a length code above 15"},
}};

}  // namespace

// Kinds come in enum order and zero counts are left out. Counts {2, 1, 0, 0} give "skipped 2 CAN
// FD frames, 1 error frame".
std::string SkippedFrames::Note() const {
    std::string note;
    for (size_t i = 0; i < SKIPPED_KINDS; ++i) {
        if (counts[i] == 0) continue;
        note += note.empty() ? "skipped " : ", ";
        note += std::to_string(counts[i]) + " " + (counts[i] == 1 ? NAMES[i].one : NAMES[i].many);
    }
    return note;
}

}  // namespace tovrin

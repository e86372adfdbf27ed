/*
 * Record feeds three stores from one call: totals per kind, the log file if there is one, and a
 * bounded queue of recent lines; Note reaches the file alone, so Recent never shows notes.
 */
#include "ActionLog.h"

namespace settingsprobe {

const char* const CoveredNoClick = " (covered, no click)";

namespace {
// How many of the last actions a fault's report shows.
constexpr size_t RecentActions = 20;
} // namespace

void ActionLog::Record(const std::string& kind, POINT at) {
    ++FCounts[kind];
    const std::string line =
        std::to_string(FAction) + " " + kind + " at " + std::to_string(at.x) + "," + std::to_string(at.y);
    if (FFile)
        std::fprintf(FFile, "%s\n", line.c_str());
    FRecent.push_back(line);
    // The new line is already in, so the queue briefly holds 21 before the oldest goes.
    if (FRecent.size() > RecentActions)
        FRecent.pop_front();
}

void ActionLog::Note(const std::string& text) {
    if (FFile)
        std::fprintf(FFile, "%ld %s\n", FAction, text.c_str());
}

void ActionLog::PrintCounts() const {
    for (const auto& [kind, count] : FCounts)
        std::printf("count %s %ld\n", kind.c_str(), count);
}

std::string ActionLog::Recent() const {
    std::string text;
    for (const std::string& line : FRecent)
        text += "  " + line + "\n";
    return text;
}

} // namespace settingsprobe

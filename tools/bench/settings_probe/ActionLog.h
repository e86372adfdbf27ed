// What the probe did: every action counted by kind, written to the log file with its number and point, and the last
// few kept for the report of a fault.
#pragma once

#include <windows.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>

namespace settingsprobe {

// Marks in the log an action whose target another window covered: pointed at, not clicked.
extern const char* const CoveredNoClick;

class ActionLog {
public:
    // file may be null: then nothing is written, but actions are still counted and kept.
    explicit ActionLog(FILE* file) : FFile(file) {}

    // The number of the action that the following records belong to.
    void StartAction(long action) { FAction = action; }
    long Action() const { return FAction; }
    void Record(const std::string& kind, POINT at);
    // A line about the current action in the log file only.
    void Note(const std::string& text);

    // One line "count <kind> <number>" per kind.
    void PrintCounts() const;
    // The last actions, one per line.
    std::string Recent() const;

private:
    FILE* FFile;
    long FAction = 0;
    std::map<std::string, long> FCounts;
    std::deque<std::string> FRecent;
};

} // namespace settingsprobe

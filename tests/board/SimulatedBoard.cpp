/*
 * Stands in for a USB board by way of files in a temporary folder, found through the TRELUSB_SIM
 * environment variable. Tests write the configuration and the latched outputs, then read back the
 * outputs and the log of calls. The variable is removed on destruction, and since it belongs to
 * the whole process, only one such object should live at a time.
 */
#include "SimulatedBoard.h"

#include "TestFiles.h"

#include <windows.h>

#include <cstdio>
#include <sstream>

namespace {
const char* const CallLogName = "calls.log";
} // namespace

SimulatedBoard::SimulatedBoard() : folder_("iob"), configPath_(folder_.Path() + "board.sim") {
    SetEnvironmentVariableA("TRELUSB_SIM", configPath_.c_str());
    Configure("device 0\nproduct 0x8011\nname Bench board\n");
}

SimulatedBoard::~SimulatedBoard() {
    SetEnvironmentVariableA("TRELUSB_SIM", nullptr);
}

void SimulatedBoard::Configure(const std::string& devices) {
    // The log line is part of every configuration, so calls are logged whichever devices a test
    // sets up.
    ReplaceWholeFile(configPath_, std::string("calls ") + CallLogName + "\n" + devices);
}

void SimulatedBoard::LatchOutputs(uint16_t word, int device) {
    char line[64];
    std::snprintf(line, sizeof line, "outputs %d 0x%04X\n", device, word);
    ReplaceWholeFile(configPath_ + ".state", line);
}

uint16_t SimulatedBoard::LatchedOutputs(int device) const {
    std::istringstream lines(ReadWholeFile(configPath_ + ".state"));
    std::string line;
    while (std::getline(lines, line)) {
        int index = -1;
        unsigned word = 0;
        if (std::sscanf(line.c_str(), "outputs %d %x", &index, &word) == 2 && index == device)
            return static_cast<uint16_t>(word);
    }
    // Without an entry for the device all bits are set, which means every output is off.
    return 0xFFFF;
}

std::vector<std::string> SimulatedBoard::Calls() const {
    std::vector<std::string> calls;
    std::istringstream lines(ReadWholeFile(Folder() + CallLogName));
    std::string line;
    while (std::getline(lines, line))
        calls.push_back(line);
    return calls;
}

void SimulatedBoard::ForgetCalls() {
    // Nothing is reported if there is no log yet.
    DeleteFileA((Folder() + CallLogName).c_str());
}

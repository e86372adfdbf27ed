#pragma once

#include "harness/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

// A simulated board of the test's own: a fresh folder holding the configuration that TRELUSB_SIM names, its latched
// outputs, and the log in which the library records every call. Configuration and outputs are replaced as a whole, so
// a program that runs meanwhile reads either the old or the new board.
class SimulatedBoard {
public:
    // One supported board at index 0 until Configure says otherwise.
    SimulatedBoard();
    ~SimulatedBoard();
    SimulatedBoard(const SimulatedBoard&) = delete;
    SimulatedBoard& operator=(const SimulatedBoard&) = delete;

    // The device lines of the configuration (boardsim/README.md); the call log line is added.
    void Configure(const std::string& devices);
    // Output word of a device as if the program had switched it: bit n clear means output n energized.
    void LatchOutputs(uint16_t word, int device = 0);
    uint16_t LatchedOutputs(int device = 0) const;
    // Every call made since the board was set up or the calls were last forgotten, e.g. "DIO_Write1 -3 3 0 -> 0".
    std::vector<std::string> Calls() const;
    void ForgetCalls();
    const std::string& Folder() const { return folder_.Path(); }

private:
    harness::TempFolder folder_;
    std::string configPath_;
};

// What the simulated board looks like: its devices and their fault modes, read from a small text file
// (format in README.md).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardsim {

// One device per bit of GetDevices' 32-bit mask.
constexpr int deviceSlots = 32;

constexpr uint16_t allBitsHigh = 0xFFFF;

struct SimDevice {
    int32_t productId = 0x8011;
    std::string name;
    // Length reported by QueryDeviceInfo instead of the name's own, e.g. one above the caller's buffer.
    std::optional<int32_t> reportedNameLength;
    // Inputs follow the outputs of the same number; otherwise they hold fixedInputs.
    bool loopback = true;
    uint16_t fixedInputs = allBitsHigh;
    // Listed in the device mask, but every other call on it fails.
    bool vanished = false;
    bool failQuery = false;
    bool failReadAll = false;
    bool failWrite = false;
};

struct SimConfig {
    std::array<std::optional<SimDevice>, deviceSlots> devices;
    // Whether index -3 may designate the single supported board.
    bool autoSelect = true;
    // Where the latched outputs are kept, as written in the file; empty for the default place.
    std::string statePath;
    // Where every call is recorded with its arguments and result, as written in the file; empty for none.
    std::string callLogPath;
    // The lines that could not be understood, each as "line 3: unknown keyword \"fial\"". A configuration with any
    // is refused: every call fails, so that a typo cannot pass for the board it was meant to describe.
    std::vector<std::string> problems;
};

// The board used when no configuration file exists: one supported device at index 0.
SimConfig defaultSimConfig();

// Every line that cannot be understood is named in `problems`; the others are read all the same.
SimConfig parseSimConfig(std::string_view text);

} // namespace boardsim

// The latched outputs of every device, kept in a small text file so that other processes (a user, a
// test) can see what a program switched. One line per device: "outputs <index> 0x<word>".
#pragma once

#include "SimConfig.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace boardsim {

// Output word per device slot, bit n for output n; 1 is de-energized, the state after power-up.
using OutputWords = std::array<uint16_t, deviceSlots>;

OutputWords deEnergizedOutputs();

// Lines that cannot be understood leave their device de-energized.
OutputWords parseStateText(std::string_view text);

// Lists the configured devices and any other device whose outputs are not all de-energized.
std::string formatStateText(const OutputWords& outputs, const SimConfig& config);

} // namespace boardsim

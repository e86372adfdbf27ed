// What ON means in a state message: an output's relay or FET energized, an input high. Read from the read-back's data
// bits as kio get reads them; the one place that knows which bit value that is.
#pragma once

#include "board/Signals.h"

namespace kio::serve::mqtt {

// An output is energized when its data bit is 0.
inline bool OutputIsOn(const board::SignalStates& states, int output) {
    return !states.OutputBit(output);
}

// An input is high when its data bit is 1.
inline bool InputIsHigh(const board::SignalStates& states, int input) {
    return states.InputBit(input);
}

} // namespace kio::serve::mqtt

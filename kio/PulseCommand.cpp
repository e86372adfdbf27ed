// kio pulse: an output on for a while, then off again; off also when the wait is interrupted.
#include "CommandError.h"
#include "Commands.h"
#include "Console.h"
#include "Interrupt.h"
#include "OutputChoice.h"
#include "Ticker.h"
#include "ValueParsing.h"

#include "board/SignalIo.h"

#include <windows.h>

namespace kio {

namespace {

// Both limits are in milliseconds and are themselves allowed.
constexpr int64_t ShortestPulse = 1;
constexpr int64_t LongestPulse = 24LL * 60 * 60 * 1000;

struct Pulse {
    int Output = 0;
    int64_t Milliseconds = 0;
};

} // namespace

std::any PreparePulse(const OptionValues&, const std::vector<std::string>& operands,
                      const board::SignalNameList& names) {
    if (operands.size() != 2)
        throw UsageError("pulse takes an output and a duration, such as pulse 3 250ms");
    return Pulse{OutputNamedBy(operands[0], names),
                 DurationArgument(operands[1], "the pulse", ShortestPulse, LongestPulse, "1ms to 24h")};
}

int RunPulse(Invocation& invocation) {
    const auto [output, duration] = std::any_cast<Pulse>(invocation.Prepared);
    const int32_t device = invocation.Device;

    Ticker ticker;
    // From here on an interruption ends the wait, and the output is switched off before kio ends.
    InterruptWatch interrupts;
    const int32_t onResult = board::WriteOutput(device, output, true);
    bool interrupted = false;
    if (onResult == 0) {
        ticker.StartOnce(duration);
        const HANDLE ends[] = {interrupts.Event(), ticker.Handle()};
        interrupted = WaitForMultipleObjects(2, ends, FALSE, INFINITE) == WAIT_OBJECT_0;
    }
    const int32_t offResult = board::WriteOutput(device, output, false);
    interrupts.Settled();

    const std::string what = "output " + std::to_string(output);
    if (offResult != 0)
        throw CommandError(ExitBoardFailed, what + " could not be switched off (DIO_Write1 failed with code " +
                                                std::to_string(offResult) + "); it may still be on");
    if (onResult != 0)
        throw CommandError(ExitBoardFailed, what + " could not be switched on (DIO_Write1 failed with code " +
                                                std::to_string(onResult) + ")");
    if (interrupted) {
        StandardError().WriteLine("kio: interrupted; " + what + " is switched off.");
        return ExitInterrupted;
    }
    return ExitDone;
}

} // namespace kio

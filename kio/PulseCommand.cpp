// kio pulse: an output on for a while, then off again; off also when the wait is interrupted.
#include "BenchNames.h"
#include "BoardSession.h"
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

} // namespace

int RunPulse(Invocation& invocation) {
    const std::vector<std::string> words = invocation.Arguments.Positionals();
    if (words.size() != 2)
        throw UsageError("pulse takes an output and a duration, such as pulse 3 250ms");
    // The output and the duration are settled before the library is bound, so a usage error ends
    // the command without touching the board.
    const board::SignalNameList names = LoadBenchNames();
    const int output = OutputNamedBy(words[0], names);
    const int64_t duration = DurationArgument(words[1], "the pulse", ShortestPulse, LongestPulse, "1ms to 24h");
    BindUsbLibrary();
    const int32_t device = SettleDevice(invocation.Global);

    // The ticker and the watch are made before the output goes on: their constructors can throw,
    // and then nothing has been switched yet.
    Ticker ticker;
    // From here on an interruption ends the wait, and the output is switched off before kio ends.
    InterruptWatch interrupts;
    const int32_t onResult = board::WriteOutput(device, output, true);
    bool interrupted = false;
    if (onResult == 0) {
        // The delay starts once the write has returned, so the time the write takes does not
        // shorten the pulse.
        ticker.StartOnce(duration);
        const HANDLE ends[] = {interrupts.Event(), ticker.Handle()};
        // When both handles are signalled the wait reports the lower index, so an interruption
        // wins over a pulse that ends at the same moment.
        interrupted = WaitForMultipleObjects(2, ends, FALSE, INFINITE) == WAIT_OBJECT_0;
    }
    // This write also follows a failed switching on, because an error code does not prove that the
    // output stayed off.
    const int32_t offResult = board::WriteOutput(device, output, false);
    // Must follow the write above: it releases a console handler that holds kio while the console
    // goes away.
    interrupts.Settled();

    const std::string what = "output " + std::to_string(output);
    // A failed switching off is reported ahead of the other outcomes, since the output may still
    // be energized; if both writes failed, only this one is told.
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

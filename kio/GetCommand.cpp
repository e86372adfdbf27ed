// kio get: every signal's state with its name, as lines or as one JSON object.
#include "BenchNames.h"
#include "BoardSession.h"
#include "CommandError.h"
#include "Commands.h"
#include "Console.h"
#include "TabFields.h"

#include "serve/StateDocument.h"

#include "board/SignalIo.h"
#include "board/Signals.h"

namespace kio {

namespace {

// "out3	on	Pump", a line each, out0 to out15 then in0 to in15.
std::string StateLines(const board::SignalStates& states, const board::SignalNameList& names) {
    std::string lines;
    for (const board::SignalId& signal : board::AllSignals())
        lines += TabLine({board::SignalIdText(signal), states.StateWord(signal), NameOf(names, signal)}) +
                 OutputStream::LineEnd;
    return lines;
}

} // namespace

const OptionList& GetOptions() {
    static const OptionList options = {
        SwitchOption("json", "Prints one JSON object instead: the device, the raw read-back, and each output's "
                             "and input's number, name and state."),
    };
    return options;
}

int RunGet(Invocation& invocation) {
    const int32_t device = invocation.Device;
    const board::SignalRead read = board::ReadAllSignals(device);
    if (!read.States)
        throw CommandError(ExitBoardFailed, ReadFailure(device, read.Result));
    const board::SignalNameList& names = invocation.Names;
    StandardOutput().Write(invocation.Options.Switched("json")
                               ? serve::StateDocument(device, *read.States, serve::NamesInUtf8(names)) +
                                     OutputStream::LineEnd
                               : StateLines(*read.States, names));
    return ExitDone;
}

} // namespace kio

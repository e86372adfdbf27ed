// kio get: every signal's state with its name, as lines or as one JSON object.
#include "BenchNames.h"
#include "BoardSession.h"
#include "CommandError.h"
#include "Commands.h"
#include "Console.h"
#include "TabFields.h"

#include "board/JsonText.h"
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

// The entries of one direction: {"n": 0, "name": "Pump", "on": true}, with "high" for inputs.
std::string JsonSignals(board::Direction kind, const board::SignalStates& states, const board::SignalNameList& names) {
    const char* const stateKey = kind == board::Direction::Output ? "\"on\"" : "\"high\"";
    std::string entries;
    for (int n = 0; n < board::SignalsPerDirection; ++n) {
        const board::SignalId signal{kind, n};
        const bool state = states.IsActive(signal);
        if (n > 0)
            entries += ", ";
        entries += "{\"n\": " + std::to_string(n) + ", \"name\": " + board::JsonString(NameOf(names, signal)) + ", " +
                   stateKey + ": " + (state ? "true" : "false") + "}";
    }
    return "[" + entries + "]";
}

std::string JsonObject(int32_t device, const board::SignalStates& states, const board::SignalNameList& names) {
    return "{\"device\": " + std::to_string(device) + ", \"raw\": " + board::JsonString(states.Raw()) +
           ", \"outputs\": " + JsonSignals(board::Direction::Output, states, names) +
           ", \"inputs\": " + JsonSignals(board::Direction::Input, states, names) + "}" + OutputStream::LineEnd;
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
    StandardOutput().Write(invocation.Options.Switched("json") ? JsonObject(device, *read.States, names)
                                                               : StateLines(*read.States, names));
    return ExitDone;
}

} // namespace kio

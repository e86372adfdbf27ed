// kio set: switches outputs, then checks with one read-back that each did as asked.
#include "BoardSession.h"
#include "CommandError.h"
#include "Commands.h"
#include "OutputChoice.h"
#include "ValueParsing.h"

#include "board/Prose.h"
#include "board/SignalIo.h"
#include "board/Signals.h"

#include <map>
#include <vector>

namespace kio {

namespace {

struct Switching {
    int Output;
    bool On;
};

// "3=on,4=on": several OUT=STATE in one word, each piece of it one.
bool IsCommaSeparatedPairs(const std::string& request) {
    size_t start = 0;
    bool pieces = false;
    for (size_t comma; (comma = request.find(',', start)) != std::string::npos; start = comma + 1) {
        if (request.find('=', start) >= comma)
            return false;
        pieces = true;
    }
    return pieces && request.find('=', start) != std::string::npos;
}

// OUT=STATE; split at the last "=", so that a name may hold one.
Switching SwitchingOf(const std::string& request, const board::SignalNameList& names) {
    const size_t equals = request.rfind('=');
    if (equals == std::string::npos)
        throw UsageError("\"" + request + "\" is no OUT=STATE, such as 3=on or Pump=off");
    const std::optional<bool> on = ParseSwitchState(request.substr(equals + 1));
    try {
        if (!on)
            throw UsageError("\"" + request + "\": the state must be on, off, 1 or 0");
        return Switching{OutputNamedBy(request.substr(0, equals), names), *on};
    } catch (const CommandError&) {
        // Only when no output is meant by it as written: a name may hold commas and equals signs.
        if (IsCommaSeparatedPairs(request))
            throw UsageError("\"" + request + "\": OUT=STATE pairs are separated by spaces, not commas");
        throw;
    }
}

// "output 3" or "outputs 3 and 5", for the outputs a message is about.
std::string Outputs(const std::vector<std::string>& items) {
    return (items.size() == 1 ? "output " : "outputs ") + board::ListInProse(items);
}

// Every output asked for, with the last state asked for it, checked against one read-back: what the outputs that did
// not follow read back as, "3 off instead of on", in the order of their numbers.
void Verify(const std::map<int, bool>& asked, const board::SignalStates& states) {
    std::vector<std::string> outputs;
    std::vector<std::string> readBack;
    for (const auto& [output, on] : asked) {
        const bool isOn = states.IsOn(output);
        if (isOn == on)
            continue;
        outputs.push_back(std::to_string(output));
        readBack.push_back(std::to_string(output) + " " + board::SwitchWord(isOn) + " instead of " +
                           board::SwitchWord(on));
    }
    if (outputs.empty())
        return;
    std::string details;
    for (const std::string& item : readBack)
        details += (details.empty() ? "" : ", ") + item;
    throw CommandError(ExitBoardFailed, Outputs(outputs) + " did not follow (read back: " + details + ")");
}

} // namespace

const OptionList& SetOptions() {
    static const OptionList options = {
        SwitchOption("no-verify", "Skips the read-back."),
    };
    return options;
}

// Every OUT=STATE is checked before anything is written.
std::any PrepareSet(const OptionValues&, const std::vector<std::string>& operands, const board::SignalNameList& names) {
    if (operands.empty())
        throw UsageError("set needs at least one OUT=STATE, such as 3=on or Pump=off");
    std::vector<Switching> switchings;
    for (const std::string& request : operands)
        switchings.push_back(SwitchingOf(request, names));
    return switchings;
}

int RunSet(Invocation& invocation) {
    const bool verify = !invocation.Options.Switched("no-verify");
    const auto& switchings = std::any_cast<const std::vector<Switching>&>(invocation.Prepared);
    const int32_t device = invocation.Device;
    std::map<int, bool> asked;
    std::vector<std::string> failedWrites;
    for (const Switching& switching : switchings) {
        const int32_t result = board::WriteOutput(device, switching.Output, switching.On);
        if (result != 0)
            failedWrites.push_back(std::to_string(switching.Output) + " " + board::SwitchWord(switching.On) +
                                   " (code " + std::to_string(result) + ")");
        asked[switching.Output] = switching.On;
    }

    if (!verify) {
        if (!failedWrites.empty())
            throw CommandError(ExitBoardFailed, "the USB library failed to switch " + Outputs(failedWrites));
        return ExitDone;
    }
    const board::SignalRead read = board::ReadAllSignals(device);
    if (!read.States)
        throw CommandError(ExitBoardFailed, ReadFailure(device, read.Result) + ", so the outputs are not verified");
    Verify(asked, *read.States);
    return ExitDone;
}

} // namespace kio

#include "Program.h"

#include "BenchNames.h"
#include "BoardSession.h"
#include "CommandError.h"
#include "Commands.h"
#include "Console.h"
#include "Suggestion.h"
#include "Usage.h"

namespace kio {

namespace {

// One sentence: the messages that are whole sentences or questions already (the library's, "did you mean")
// bring their own end along.
int Fail(int exitCode, const std::string& message) {
    const bool ended = !message.empty() && (message.back() == '.' || message.back() == '?');
    StandardError().WriteLine("kio: " + message + (ended ? "" : "."));
    return exitCode;
}

const Command& CommandNamed(const std::string& name) {
    if (name.empty())
        throw UsageError("no command given; kio --help shows the usage");
    if (const Command* command = FindCommand(name))
        return *command;
    std::vector<std::string> names;
    for (const Command& command : Commands())
        names.push_back(command.Name);
    if (const std::optional<std::string> nearest = NearestWord(name, names))
        throw UsageError("unknown command \"" + name + "\"; did you mean " + *nearest + "?");
    throw UsageError("unknown command \"" + name + "\"; kio --help lists the commands");
}

// The command with what its entry says it needs, in order: the options and operands understood first, so that a
// usage error is told before any library is asked for anything.
int Run(const Command& command, const CommandLine& line) {
    const ParsedWords words =
        ParseOptionWords(command.Options, line.CommandWords, line.AfterEndOfOptions, GlobalOptionList());
    if (!*command.OperandsSynopsis && !words.Operands.empty())
        throw UsageError(std::string(command.Name) + " takes no arguments, not \"" + words.Operands.front() + "\"");
    Invocation invocation{line.Global, words.Values, {}, {}, 0, line.CommandWords};
    if (command.Needs & NeedsSignalNames)
        invocation.Names = LoadBenchNames();
    if (command.Prepare)
        invocation.Prepared = command.Prepare(words.Values, words.Operands, invocation.Names);
    if (const auto* finished = std::any_cast<FinishedEarly>(&invocation.Prepared))
        return finished->ExitCode;
    if (command.Needs & NeedsUsbLibrary)
        BindUsbLibrary();
    if ((command.Needs & NeedsDevice) == NeedsDevice)
        invocation.Device = SettleDevice(line.Global);
    return command.Run(invocation);
}

} // namespace

int RunProgram(const std::vector<std::string>& words) {
    try {
        const CommandLine line = ParseCommandLine(words);
        if (line.Global.Help) {
            StandardOutput().Write(UsageText());
            return ExitDone;
        }
        if (line.Global.Version) {
            StandardOutput().WriteLine(VersionText());
            return ExitDone;
        }
        return Run(CommandNamed(line.Command), line);
    } catch (const CommandError& error) {
        return Fail(error.ExitCode(), error.what());
    } catch (const std::exception& error) {
        return Fail(ExitBoardFailed, error.what());
    }
}

} // namespace kio

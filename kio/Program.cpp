/*
 * Takes one command line to its exit code: the words are parsed, --help and --version are
 * answered, and otherwise the command is looked up and run. Errors travel as exceptions to the two
 * handlers at the end, which print them through Fail.
 */
#include "Program.h"

#include "CommandError.h"
#include "Commands.h"
#include "Console.h"
#include "Usage.h"

namespace kio {

namespace {

// One sentence: the messages that are whole sentences already (the library's) bring their full stop along.
int Fail(int exitCode, const std::string& message) {
    const bool fullStop = !message.empty() && message.back() == '.';
    StandardError().WriteLine("kio: " + message + (fullStop ? "" : "."));
    return exitCode;
}

} // namespace

int RunProgram(const std::vector<std::string>& words) {
    try {
        CommandLine line = ParseCommandLine(words);
        // Help comes before the checks of the command, so it is printed even when the command is
        // missing or unknown.
        if (line.Global.Help) {
            StandardOutput().Write(UsageText());
            return ExitDone;
        }
        if (line.Global.Version) {
            StandardOutput().WriteLine(VersionText());
            return ExitDone;
        }
        if (line.Command.empty())
            throw UsageError("no command given; kio --help shows the usage");
        const Command* command = FindCommand(line.Command);
        if (!command)
            throw UsageError("unknown command \"" + line.Command + "\"; kio --help lists the commands");
        Invocation invocation{line.Global, line.Arguments};
        return command->Run(invocation);
    } catch (const CommandError& error) {
        return Fail(error.ExitCode(), error.what());
    } catch (const std::exception& error) {
        // An error without an exit code of its own, such as a Ticker's std::runtime_error, ends as
        // ExitBoardFailed.
        return Fail(ExitBoardFailed, error.what());
    }
}

} // namespace kio

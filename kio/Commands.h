// The command table: every command kio knows, how --help shows it and what runs it. A new command is one more entry
// in Commands.cpp and a file of its own; it gets the global options (GlobalOptions, with --device settled by
// SettleDevice in BoardSession.h), the words left for it (CommandArguments), and ends with an exit code of
// ExitCodes.h or a CommandError.
#pragma once

#include "Arguments.h"
#include "ExitCodes.h"

#include <string>
#include <vector>

namespace kio {

struct Invocation {
    const GlobalOptions& Global;
    CommandArguments& Arguments;
};

using CommandRun = int (*)(Invocation& invocation);

struct Command {
    const char* Name;
    // What follows "kio" in the usage: "get [--json]".
    const char* Synopsis;
    // What it does, for --help; lines separated by "\n".
    const char* Description;
    CommandRun Run;
};

// In the order --help lists them.
const std::vector<Command>& Commands();
// The command of that exact name, or nullptr.
const Command* FindCommand(const std::string& name);

int RunList(Invocation& invocation);
int RunGet(Invocation& invocation);
int RunSet(Invocation& invocation);
int RunPulse(Invocation& invocation);
int RunWatch(Invocation& invocation);
int RunNames(Invocation& invocation);

} // namespace kio

// The command table: every command kio knows, declared once. An entry names the command, declares its options
// (Options.h) and its operands, says what it needs before it runs, and describes it; the parser, the synopsis and
// --help are all made from it (Program.cpp, Usage.cpp). A new command is one more entry in Commands.cpp and a file
// of its own; it ends with an exit code of ExitCodes.h or a CommandError.
#pragma once

#include "Arguments.h"
#include "ExitCodes.h"
#include "Options.h"

#include "board/SignalNames.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace kio {

// What a command needs before it runs, provided in this order once its options and operands are understood.
enum Need : unsigned {
    NeedsNothing = 0,
    // The 32 signal names (IoBench.INI beside kio, else the registry); the operands may be parsed with them.
    NeedsSignalNames = 1,
    // TRELUSB.dll bound (exit codes 2 to 5).
    NeedsUsbLibrary = 2,
    // The library bound and the device settled: --device, else as the bench settles it (exit code 7).
    NeedsDevice = 4 | NeedsUsbLibrary,
};

// What a command is run with.
struct Invocation {
    const GlobalOptions& Global;
    const OptionValues& Options;
    // What the command's preparation made of its options and operands; empty for a command without one.
    std::any Prepared;
    // Loaded when the command needs them.
    board::SignalNameList Names;
    // Settled when the command needs it.
    int32_t Device = 0;
    // The command's own words as typed (for what names the options given, such as serve's --check).
    std::vector<std::string> Words;
};

using CommandRun = int (*)(Invocation& invocation);
// What a preparation returns when it has done all the command was asked (kio serve --hash-password, which needs no
// board): the command ends there with that exit code.
struct FinishedEarly {
    int ExitCode = ExitDone;
};
// Turns the options and operands into what the command works with, before any library is asked for anything: the
// place for what one value cannot tell alone (two options that exclude each other, an OUT=STATE). A usage error
// (CommandError) when they are wrong. `names` are loaded if the command needs them.
using CommandPreparation = std::any (*)(const OptionValues& options, const std::vector<std::string>& operands,
                                        const board::SignalNameList& names);

struct Command {
    const char* Name;
    OptionList Options;
    // The operands as the synopsis shows them after the options ("OUT=STATE..."); empty for a command that takes
    // none, where any word left is a usage error.
    const char* OperandsSynopsis;
    // nullptr when the options and operands are used as they are.
    CommandPreparation Prepare;
    unsigned Needs;
    // What it does, for --help, wrapped there; "\n" starts a new line.
    const char* Description;
    CommandRun Run;
};

// In the order --help lists them.
const std::vector<Command>& Commands();
// The command of that exact name, or nullptr.
const Command* FindCommand(const std::string& name);

// The commands' own parts, one file each.
const OptionList& GetOptions();
const OptionList& SetOptions();
const OptionList& WatchOptions();
std::any PrepareSet(const OptionValues& options, const std::vector<std::string>& operands,
                    const board::SignalNameList& names);
std::any PreparePulse(const OptionValues& options, const std::vector<std::string>& operands,
                      const board::SignalNameList& names);

int RunList(Invocation& invocation);
int RunGet(Invocation& invocation);
int RunSet(Invocation& invocation);
int RunPulse(Invocation& invocation);
int RunWatch(Invocation& invocation);
int RunNames(Invocation& invocation);
int RunServe(Invocation& invocation);

} // namespace kio

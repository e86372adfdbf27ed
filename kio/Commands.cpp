/*
 * Holds the table that ties a command's name to its help texts and to the function that runs it,
 * and finds an entry by name. The descriptions state limits, defaults and exit codes as plain
 * text, so a change to what a Run function accepts or returns has to be made here as well.
 */
#include "Commands.h"

namespace kio {

// The table is built on the first call and lasts until the program ends, so references and
// pointers to its entries stay valid. The values of an entry follow the order of the members of
// Command. Neighbouring string literals join into one, so each line of a description but its last
// has to carry its own line end.
const std::vector<Command>& Commands() {
    // Descriptions keep within 80 columns, the narrowest console, once indented.
    static const std::vector<Command> commands = {
        {"list", "list",
         "The devices the USB library reports at indices 0 to 7, a line each:\n"
         "index, product identifier, name and \"supported\" or \"not supported\",\n"
         "separated by tabs; \"no device\" when there is none.",
         &RunList},
        {"get", "get [--json]",
         "The state of all 32 signals, a line each: out0 to out15, then in0 to\n"
         "in15, a tab, the state, a tab, the name. Outputs are on (energized) or\n"
         "off, inputs high or low. --json prints one JSON object instead.",
         &RunGet},
        {"set", "set [--no-verify] OUT=STATE...",
         "Switches outputs in the order given: OUT is an output number 0 to 15 or\n"
         "an output's name (any case), STATE is on, off, 1 or 0. One read-back\n"
         "then checks every output asked for (exit code 6 if one did not\n"
         "follow); --no-verify skips it.",
         &RunSet},
        {"pulse", "pulse OUT DURATION",
         "Switches the output on, waits, and switches it off. DURATION is 1ms to\n"
         "24h with ms or s (250ms, 1.5s). Ctrl+C or closing the console switches\n"
         "the output off first (exit code 130).",
         &RunPulse},
        {"watch", "watch [--interval T] [--count N] [--duration T] [--csv]",
         "Reads the board every T (default 100ms, 10ms to 10s) and prints a line\n"
         "for each signal whose state changed, with the local time. Ends after N\n"
         "changes, after the duration (1ms to 24h) or on Ctrl+C. --csv prints\n"
         "time,signal,name,state: a row for every signal at the start, then one\n"
         "for each change.",
         &RunWatch},
        {"names", "names",
         "The 32 signal names, a line each: out0 to out15, then in0 to in15, a\n"
         "tab, the name. They come from IoBench.INI beside kio, else from the\n"
         "registry; this needs no USB library.",
         &RunNames},
    };
    return commands;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& command : Commands()) {
        // name is a std::string, so this compares characters, not pointers. Case counts: "Get"
        // finds nothing, and neither does the empty name of a command line without a command.
        if (name == command.Name)
            return &command;
    }
    return nullptr;
}

} // namespace kio

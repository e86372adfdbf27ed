#include "Commands.h"

namespace kio {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"list", "list",
         "The devices the USB library reports at indices 0 to 7, one line each: index, product\n"
         "identifier, name, and \"supported\" or \"not supported\" (tab-separated); \"no device\" when\n"
         "there is none.",
         &RunList},
        {"get", "get [--json]",
         "The state of all 32 signals, one line each: out0 to out15, then in0 to in15, tab, state,\n"
         "tab, name. Outputs are on (energized) or off, inputs high or low. --json prints one JSON\n"
         "object instead.",
         &RunGet},
        {"set", "set [--no-verify] OUT=STATE...",
         "Switches outputs in the order given. OUT is an output number 0 to 15 or an output's name\n"
         "(any case); STATE is on, off, 1 or 0. Then one read-back checks every output asked for\n"
         "(exit code 6 if one did not follow); --no-verify skips it.",
         &RunSet},
        {"pulse", "pulse OUT DURATION",
         "Switches the output on, waits, and switches it off. DURATION is 1ms to 24h with ms or s\n"
         "(250ms, 1.5s). Ctrl+C or closing the console switches the output off first (exit code 130).",
         &RunPulse},
        {"watch", "watch [--interval T] [--count N] [--duration T] [--csv]",
         "Reads the board every T (default 100ms, 10ms to 10s) and prints a line for each signal\n"
         "whose state changed, with the local time. Ends after N changes, after T or on Ctrl+C.\n"
         "--csv prints time,signal,name,state: a row for every signal at the start, then the changes.",
         &RunWatch},
        {"names", "names",
         "The 32 signal names, one line each: out0 to out15, then in0 to in15, tab, name. They come\n"
         "from IoBench.INI beside kio (else from the registry); this needs no USB library.",
         &RunNames},
    };
    return commands;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& command : Commands()) {
        if (name == command.Name)
            return &command;
    }
    return nullptr;
}

} // namespace kio

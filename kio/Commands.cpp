/*
 * Holds the command table and looks entries up in it. Commands() builds the table on its first
 * call, and FindCommand walks it, so lookup and listing share the same entries. An entry joins a
 * preparation, a set of needs and a run function. PrepareServe is the one preparation defined
 * here: it turns parsed options into what the run function receives, or into a FinishedEarly that
 * ends the command before it runs.
 */
#include "Commands.h"

#include "serve/ServeConfig.h"
#include "serve/http/PasswordFileCommands.h"
#include "service/ServiceCommand.h"

namespace kio {

namespace {

// The returned std::any carries one of two types, and the type it holds tells the caller which
// case applies: FinishedEarly means the work is done and carries the exit code, ServeRequest means
// the server is still to be run. Operands and names stay unnamed because the serve entry declares
// no operands and NeedsNothing, so no names are loaded for it.
std::any PrepareServe(const OptionValues& options, const std::vector<std::string>&, const board::SignalNameList&) {
    // The conversion comes first because the password-file question below is answered from the
    // converted HTTP options, not from the raw option values.
    serve::ServeRequest request = serve::ServeRequestOf(options);
    // Writing the HTTP face's password file needs no board.
    if (request.Options.Http.EditsPasswordFile())
        return FinishedEarly{serve::http::EditPasswordFile(request.Options.Http)};
    // Whoever unpacks this must any_cast to serve::ServeRequest exactly; std::any does not convert
    // between types.
    return request;
}

} // namespace

// The table is const and lives until the program ends, so references and pointers to its entries
// stay valid.
const std::vector<Command>& Commands() {
    // Entries are filled by position in the order of Command's fields, so a new field there must
    // be matched in each entry. Needs are bits: NeedsSignalNames | NeedsDevice is 1 | 6 = 7, which
    // already includes NeedsUsbLibrary.
    static const std::vector<Command> commands = {
        {"list",
         {},
         "",
         nullptr,
         NeedsUsbLibrary,
         "The devices the USB library reports at indices 0 to 7, a line each: index, product identifier, name and "
         "\"supported\" or \"not supported\", separated by tabs; \"no device\" when there is none.",
         &RunList},
        {"get", GetOptions(), "", nullptr, NeedsSignalNames | NeedsDevice,
         "The state of all 32 signals, a line each: out0 to out15, then in0 to in15, a tab, the state, a tab, the "
         "name. Outputs are on (energized) or off, inputs high or low.",
         &RunGet},
        {"set", SetOptions(), "OUT=STATE...", &PrepareSet, NeedsSignalNames | NeedsDevice,
         "Switches outputs in the order given: OUT is an output number 0 to 15, out0 to out15 or an output's name "
         "(any case), STATE is on, off, 1 or 0; pairs are separated by spaces. One read-back then checks every "
         "output asked for (exit code 6 if one did not follow).",
         &RunSet},
        {"pulse",
         {},
         "OUT DURATION",
         &PreparePulse,
         NeedsSignalNames | NeedsDevice,
         "Switches the output on, waits, and switches it off. DURATION is 1ms to 24h. Ctrl+C or closing the console "
         "switches the output off first (exit code 130).",
         &RunPulse},
        {"watch", WatchOptions(), "", nullptr, NeedsSignalNames | NeedsDevice,
         "Reads the board every T and prints a line for each signal whose state changed, with the local time. Ends "
         "after N changes, after the duration or on Ctrl+C.",
         &RunWatch},
        {"names",
         {},
         "",
         nullptr,
         NeedsSignalNames,
         "The 32 signal names, a line each: out0 to out15, then in0 to in15, a tab, the name. They come from "
         "IoBench.INI beside kio, else from the registry; this needs no USB library.",
         &RunNames},
        // The board is bound and settled by serve itself: --check opens no board, and [board] device may settle it.
        {"serve", serve::ServeCommandOptions(), "", &PrepareServe, NeedsNothing,
         "A Modbus TCP server: coils 0-15 are the outputs (1 = on), discrete inputs 0-15 the inputs (1 = high), "
         "input registers 0 and 1 the raw read-back, holding register 0 the outputs' on-mask. Every request reads "
         "the board afresh. With --mqtt also (or, without --listen, only) a client of an MQTT broker: states under "
         "<base>/out/N and <base>/in/N, commands on <base>/out/N/set and /pulse, Home Assistant discovery. With "
         "--http or --https also (or, without --listen, only) a JSON API and the board's page; beyond this machine "
         "only with a password (--hash-password makes its file, --new-token a token for scripts). It logs to "
         "standard output and ends on Ctrl+C, leaving the outputs as they are unless --on-stop off. With --config "
         "FILE the settings come from that INI file too (the command line wins); --check prints them and ends.",
         &RunServe},
        {"service", service::ServiceOptionDeclarations(), "ACTION [NAME]", &PrepareService, NeedsNothing,
         "Runs kio serve as a Windows service. ACTION is install [--config FILE] [--name NAME] [--manual], uninstall "
         "[--purge], start, stop, status, or secret mqtt-password|http-password (read from standard input, sealed "
         "for this machine into the configuration). All but status and secret need an administrator's command "
         "prompt (exit code 11).",
         &RunService},
    };
    return commands;
}

// Compares whole names with case, so "get" is found but "Get" and "ge" are not.
const Command* FindCommand(const std::string& name) {
    for (const Command& command : Commands()) {
        if (name == command.Name)
            return &command;
    }
    // An unknown name is not an error here; the caller must test for nullptr before using the
    // result.
    return nullptr;
}

} // namespace kio

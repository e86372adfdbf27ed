// kio names: the 32 signal names, from the bench's file or the registry; no library is needed for them.
#include "BenchNames.h"
#include "Commands.h"
#include "Console.h"
#include "TabFields.h"

#include "board/Signals.h"

namespace kio {

int RunNames(Invocation& invocation) {
    const board::SignalNameList& names = invocation.Names;
    std::string lines;
    for (const board::SignalId& signal : board::AllSignals())
        lines += TabLine({board::SignalIdText(signal), NameOf(names, signal)}) + OutputStream::LineEnd;
    StandardOutput().Write(lines);
    return ExitDone;
}

} // namespace kio

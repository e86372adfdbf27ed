// The 32 signal names as the bench keeps them: IoBench.INI beside kio (which is installed beside IoBench), else the
// registry key that earlier versions used. kio only reads them; IoBench is where they are edited.
#pragma once

#include "board/SignalNames.h"
#include "board/Signals.h"

#include <string>

namespace kio {

// A registry value of the wrong type stops the reading as it stops the bench's; kio then says so on standard error
// and goes on with the names read so far.
board::SignalNameList LoadBenchNames();

// The signal's name as UTF-8 (the names are kept in the system's ANSI code page).
std::string NameOf(const board::SignalNameList& names, const board::SignalId& signal);

} // namespace kio

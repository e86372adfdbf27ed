// What a program tells its user when the board's USB library cannot be used, and the exit code it ends with.
#pragma once

#include "platform/LibraryProblem.h"

#include <string>

namespace board {

// The text of the one message, for a user of the program named `programName` ("IoBench needs the board's USB
// library TRELUSB.dll, which is not installed. ...").
std::string UsbLibraryProblemText(const platform::LibraryProblem& problem, const std::string& programName);

// The same for a console, on one line: the paragraphs run on, the folders searched are named in the sentence, and
// the user is told to run the program again rather than start it.
std::string UsbLibraryProblemLine(const platform::LibraryProblem& problem, const std::string& programName);

// The program's exit code for each fault; none is 0:
//   2  the library is not installed
//   3  the library is of the other bitness
//   4  an entry point is missing from the library
//   5  the library cannot be loaded
int UsbLibraryExitCode(platform::LibraryFault fault);

} // namespace board

// kio: the board from the command line and from scripts. The commands are in the table of Commands.cpp.
#include "Arguments.h"
#include "Program.h"

int wmain(int argc, wchar_t** argv) {
    return kio::RunProgram(kio::ArgumentWords(argc, argv));
}

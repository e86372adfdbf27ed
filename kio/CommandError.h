// A command that cannot do what was asked ends with one of these: the sentence for standard error and the exit code.
#pragma once

#include "ExitCodes.h"

#include <stdexcept>
#include <string>

namespace kio {

class CommandError : public std::runtime_error {
public:
    CommandError(int exitCode, const std::string& message) : std::runtime_error(message), FExitCode(exitCode) {}
    int ExitCode() const { return FExitCode; }

private:
    int FExitCode;
};

// Something on the command line is wrong: nothing was done.
inline CommandError UsageError(const std::string& message) {
    return CommandError(ExitUsage, message);
}

} // namespace kio

// What kio --help and kio --version print.
#pragma once

#include <string>

namespace kio {

// The whole usage: the commands of the table, the global options and the exit codes; lines end in CR LF.
std::string UsageText();

// "kio 1.0.0": the product version, the one in the project() line of CMakeLists.txt.
std::string VersionText();

} // namespace kio

// Where the simulated board's files are, and reading and replacing them.
#pragma once

#include <optional>
#include <string>

namespace boardsim {

// The configuration file: named by the environment variable TRELUSB_SIM, else TRELUSB.sim beside
// TRELUSB.dll. It need not exist.
std::string locateConfigFile();

// The state file: as the configuration names it (relative to the configuration's folder), else the
// configuration's path with ".state" appended.
std::string locateStateFile(const std::string& configFile, const std::string& statePathInConfig);

// A path written in the configuration, taken relative to the configuration's folder unless absolute.
std::string besideConfig(const std::string& configFile, const std::string& pathInConfig);

std::optional<std::string> readWholeFile(const std::string& path);

// Writes beside the target and renames over it, so readers see either the old or the new content.
bool replaceFile(const std::string& path, const std::string& content);

// Adds a line at the end of a file, creating it when missing.
void appendLine(const std::string& path, const std::string& line);

} // namespace boardsim

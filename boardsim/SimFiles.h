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

// The whole file, or nothing when it cannot be read. Opened with every share mode, so that another process may
// rename a new version over it meanwhile.
std::optional<std::string> readWholeFile(const std::string& path);

// The file's content as it is now, or nothing when it does not exist or cannot be read. Read anew only when it may
// have changed since this process last read it: when its size or last-write time differ, or when it was written so
// recently (within settledAfterMs) that a second change within the file system's timestamp granularity would not
// show in them. An unchanged file thus costs a look at its attributes, and every change is still seen at the next
// call.
std::optional<std::string> readWhenChanged(const std::string& path);
constexpr unsigned settledAfterMs = 100;

// Writes beside the target and renames over it, so readers see either the old or the new content.
bool replaceFile(const std::string& path, const std::string& content);

// Adds a line at the end of a file, creating it when missing.
void appendLine(const std::string& path, const std::string& line);

} // namespace boardsim

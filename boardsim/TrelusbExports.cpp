// The four entry points of the simulated TRELUSB.dll. Each call looks at the configuration and the state file
// with the latched outputs again (reading and parsing a file anew only when it changed), so a user or a test can
// change the board while a program runs and see what it switched. One call at a time: a lock spans each, since a
// write reads, changes and replaces the state file. No exception may cross into the caller.
#include "SimBoard.h"
#include "SimConfig.h"
#include "SimFiles.h"
#include "SimState.h"
#include "TRELUSB.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace boardsim;

struct LoadedConfig {
    SimConfig config;
    std::string statePath;
    std::string callLogPath;
};

SRWLOCK callLock = SRWLOCK_INIT;

// Holds the lock for one call.
class OneCallAtATime {
public:
    OneCallAtATime() { AcquireSRWLockExclusive(&callLock); }
    ~OneCallAtATime() { ReleaseSRWLockExclusive(&callLock); }
    OneCallAtATime(const OneCallAtATime&) = delete;
    OneCallAtATime& operator=(const OneCallAtATime&) = delete;
};

// A file's text parsed once: the last text seen and what it gave, so an unchanged file is not parsed again.
template <typename Parsed> class ParsedFile {
public:
    explicit ParsedFile(Parsed (*parse)(std::string_view)) : parse_(parse) {}

    // Nothing when the file does not exist. `fresh` tells whether the text was parsed anew for this call.
    std::optional<Parsed> parsed(const std::string& path, bool* fresh = nullptr) {
        std::optional<std::string> text = readWhenChanged(path);
        if (fresh)
            *fresh = text && text != text_;
        if (!text)
            return std::nullopt;
        if (text != text_) {
            parsed_ = parse_(*text);
            text_ = std::move(text);
        }
        return parsed_;
    }

private:
    Parsed (*parse_)(std::string_view);
    std::optional<std::string> text_;
    Parsed parsed_{};
};

ParsedFile<SimConfig> configFile(&parseSimConfig);
ParsedFile<OutputWords> stateFile(&parseStateText);

// The lines of a configuration that is refused, on standard error, once for each new text of the file: a program that
// runs beside the library (a test, IoBench) shows them in its error output.
void reportProblems(const std::string& configPath, const SimConfig& config) {
    std::string text;
    for (const std::string& problem : config.problems)
        text += "TRELUSB.dll (simulated): " + configPath + " " + problem + "\n";
    text += "TRELUSB.dll (simulated): the configuration is refused; every call fails until it is mended\n";
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (error && error != INVALID_HANDLE_VALUE)
        WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

LoadedConfig loadConfig() {
    std::string configPath = locateConfigFile();
    bool fresh = false;
    LoadedConfig loaded{configFile.parsed(configPath, &fresh).value_or(defaultSimConfig()), std::string(),
                        std::string()};
    if (fresh && !loaded.config.problems.empty())
        reportProblems(configPath, loaded.config);
    loaded.statePath = locateStateFile(configPath, loaded.config.statePath);
    if (!loaded.config.callLogPath.empty())
        loaded.callLogPath = besideConfig(configPath, loaded.config.callLogPath);
    return loaded;
}

// One line per call, "DIO_Write1 -3 3 -1 -> 0": the call, its integer arguments in order, its result. A test
// reads it to see exactly what a program asked of the board.
int32_t logged(const LoadedConfig& loaded, const std::string& call, int32_t result) {
    if (!loaded.callLogPath.empty())
        appendLine(loaded.callLogPath, call + " -> " + std::to_string(result));
    return result;
}

OutputWords loadOutputs(const LoadedConfig& loaded) {
    return stateFile.parsed(loaded.statePath).value_or(deEnergizedOutputs());
}

bool refused(const LoadedConfig& loaded) {
    return !loaded.config.problems.empty();
}

} // namespace

extern "C" int32_t __cdecl GetDevices(void) {
    try {
        OneCallAtATime lock;
        LoadedConfig loaded = loadConfig();
        return logged(loaded, "GetDevices", refused(loaded) ? 0 : simGetDevices(loaded.config));
    } catch (...) {
        return 0;
    }
}

extern "C" int32_t __cdecl QueryDeviceInfo(int32_t index, int32_t* productId, int32_t* nameLength, char* name, void*,
                                           void*) {
    try {
        OneCallAtATime lock;
        LoadedConfig loaded = loadConfig();
        return logged(loaded, "QueryDeviceInfo " + std::to_string(index),
                      refused(loaded) ? resultConfigurationRefused
                                      : simQueryDeviceInfo(loaded.config, index, productId, nameLength, name));
    } catch (...) {
        return resultInternalError;
    }
}

extern "C" int32_t __cdecl DIO_ReadAll(int32_t index, uint8_t* buffer) {
    try {
        OneCallAtATime lock;
        LoadedConfig loaded = loadConfig();
        return logged(loaded, "DIO_ReadAll " + std::to_string(index),
                      refused(loaded) ? resultConfigurationRefused
                                      : simReadAll(loaded.config, loadOutputs(loaded), index, buffer));
    } catch (...) {
        return resultInternalError;
    }
}

extern "C" int32_t __cdecl DIO_Write1(int32_t index, int32_t output, int32_t value) {
    try {
        OneCallAtATime lock;
        LoadedConfig loaded = loadConfig();
        OutputWords outputs = loadOutputs(loaded);
        int32_t result =
            refused(loaded) ? resultConfigurationRefused : simWrite1(loaded.config, outputs, index, output, value);
        if (result == resultOk && !replaceFile(loaded.statePath, formatStateText(outputs, loaded.config)))
            result = resultStateNotSaved;
        return logged(
            loaded, "DIO_Write1 " + std::to_string(index) + " " + std::to_string(output) + " " + std::to_string(value),
            result);
    } catch (...) {
        return resultInternalError;
    }
}

// The four entry points of the simulated TRELUSB.dll. Each call reads the configuration afresh and the
// latched outputs from the state file, so a user or a test can change the board while a program runs
// and see what it switched. No exception may cross into the caller.
#include "SimBoard.h"
#include "SimConfig.h"
#include "SimFiles.h"
#include "SimState.h"
#include "TRELUSB.h"

#include <string>

namespace {

using namespace boardsim;

struct LoadedConfig {
    SimConfig config;
    std::string statePath;
    std::string callLogPath;
};

LoadedConfig loadConfig() {
    std::string configPath = locateConfigFile();
    std::optional<std::string> text = readWholeFile(configPath);
    LoadedConfig loaded{text ? parseSimConfig(*text) : defaultSimConfig(), std::string(), std::string()};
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
    std::optional<std::string> text = readWholeFile(loaded.statePath);
    return text ? parseStateText(*text) : deEnergizedOutputs();
}

} // namespace

extern "C" int32_t __cdecl GetDevices(void) {
    try {
        LoadedConfig loaded = loadConfig();
        return logged(loaded, "GetDevices", simGetDevices(loaded.config));
    } catch (...) {
        return 0;
    }
}

extern "C" int32_t __cdecl QueryDeviceInfo(int32_t index, int32_t* productId, int32_t* nameLength, char* name, void*,
                                           void*) {
    try {
        LoadedConfig loaded = loadConfig();
        return logged(loaded, "QueryDeviceInfo " + std::to_string(index),
                      simQueryDeviceInfo(loaded.config, index, productId, nameLength, name));
    } catch (...) {
        return resultInternalError;
    }
}

extern "C" int32_t __cdecl DIO_ReadAll(int32_t index, uint8_t* buffer) {
    try {
        LoadedConfig loaded = loadConfig();
        return logged(loaded, "DIO_ReadAll " + std::to_string(index),
                      simReadAll(loaded.config, loadOutputs(loaded), index, buffer));
    } catch (...) {
        return resultInternalError;
    }
}

extern "C" int32_t __cdecl DIO_Write1(int32_t index, int32_t output, int32_t value) {
    try {
        LoadedConfig loaded = loadConfig();
        OutputWords outputs = loadOutputs(loaded);
        int32_t result = simWrite1(loaded.config, outputs, index, output, value);
        if (result == resultOk && !replaceFile(loaded.statePath, formatStateText(outputs, loaded.config)))
            result = resultStateNotSaved;
        return logged(
            loaded, "DIO_Write1 " + std::to_string(index) + " " + std::to_string(output) + " " + std::to_string(value),
            result);
    } catch (...) {
        return resultInternalError;
    }
}

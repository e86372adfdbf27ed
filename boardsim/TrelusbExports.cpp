// The four entry points of the simulated TRELUSB.dll. Each call reads the configuration afresh and the
// latched outputs from the state file, so a user or a test can change the board while a program runs
// and see what it switched. No exception may cross into the caller.
#include "SimBoard.h"
#include "SimConfig.h"
#include "SimFiles.h"
#include "SimState.h"
#include "TRELUSB.h"

namespace {

using namespace boardsim;

struct LoadedConfig {
    SimConfig config;
    std::string statePath;
};

LoadedConfig loadConfig() {
    std::string configPath = locateConfigFile();
    std::optional<std::string> text = readWholeFile(configPath);
    LoadedConfig loaded{text ? parseSimConfig(*text) : defaultSimConfig(), std::string()};
    loaded.statePath = locateStateFile(configPath, loaded.config.statePath);
    return loaded;
}

OutputWords loadOutputs(const LoadedConfig& loaded) {
    std::optional<std::string> text = readWholeFile(loaded.statePath);
    return text ? parseStateText(*text) : deEnergizedOutputs();
}

} // namespace

extern "C" int32_t __cdecl GetDevices(void) {
    try {
        return simGetDevices(loadConfig().config);
    } catch (...) {
        return 0;
    }
}

extern "C" int32_t __cdecl QueryDeviceInfo(int32_t index, int32_t* productId, int32_t* nameLength, char* name, void*,
                                           void*) {
    try {
        return simQueryDeviceInfo(loadConfig().config, index, productId, nameLength, name);
    } catch (...) {
        return resultInternalError;
    }
}

extern "C" int32_t __cdecl DIO_ReadAll(int32_t index, uint8_t* buffer) {
    try {
        LoadedConfig loaded = loadConfig();
        return simReadAll(loaded.config, loadOutputs(loaded), index, buffer);
    } catch (...) {
        return resultInternalError;
    }
}

extern "C" int32_t __cdecl DIO_Write1(int32_t index, int32_t output, int32_t value) {
    try {
        LoadedConfig loaded = loadConfig();
        OutputWords outputs = loadOutputs(loaded);
        int32_t result = simWrite1(loaded.config, outputs, index, output, value);
        if (result != resultOk)
            return result;
        return replaceFile(loaded.statePath, formatStateText(outputs, loaded.config)) ? resultOk : resultStateNotSaved;
    } catch (...) {
        return resultInternalError;
    }
}

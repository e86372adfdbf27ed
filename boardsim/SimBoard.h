// The behaviour of the four library calls over a configuration and the latched outputs, without any
// file access, so each rule can be checked on its own.
#pragma once

#include "SimConfig.h"
#include "SimState.h"

#include <cstdint>

namespace boardsim {

// Results of the calls; callers only rely on 0 meaning success.
enum SimResult : int32_t {
    resultOk = 0,
    resultNoDevice = 1,
    resultSimulatedFault = 2,
    resultBadArgument = 3,
    resultStateNotSaved = 4,
    resultInternalError = 5,
    // The configuration has lines that cannot be understood.
    resultConfigurationRefused = 6,
};

// A product identifier this family of benches supports.
bool isSupportedProduct(int32_t productId);

// The device slot an index addresses, or -1: 0 to 31 for a configured device, -3 for the single
// supported device when exactly one is present and designation is allowed.
int resolveDeviceIndex(const SimConfig& config, int32_t index);

int32_t simGetDevices(const SimConfig& config);

int32_t simQueryDeviceInfo(const SimConfig& config, int32_t index, int32_t* productId, int32_t* nameLength, char* name);

int32_t simReadAll(const SimConfig& config, const OutputWords& outputs, int32_t index, uint8_t* buffer);

// Changes `outputs` only on success.
int32_t simWrite1(const SimConfig& config, OutputWords& outputs, int32_t index, int32_t output, int32_t value);

} // namespace boardsim

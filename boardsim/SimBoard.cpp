/*
 * Answers the library's calls from a configuration and the latched output words. Query, read and
 * write share one path: the index is resolved to a slot, an absent or vanished device is refused,
 * the device's failure switches are applied, and only then is data moved. The order of these
 * checks decides which result code a caller sees when several apply. The configuration is never
 * changed; the one lasting effect is the output word that simWrite1 updates.
 */
#include "SimBoard.h"

#include "TRELUSB.h"

#include <algorithm>
#include <cstring>

namespace boardsim {

namespace {

constexpr int outputCount = 16;

// What a failing call leaves behind, chosen to look plausible so that a caller ignoring the result
// shows something visibly wrong: a supported identifier, a full buffer of '#', alternating bits.
constexpr int32_t scribbledProductId = 0x8015;
constexpr char scribbledNameChar = '#';
constexpr uint8_t scribbledReadBack[4] = {0xA5, 0x5A, 0xC3, 0x3C};

// Expects a slot from resolveDeviceIndex, which returns either -1 or a configured slot; the
// optional is dereferenced without a further check.
const SimDevice* deviceAt(const SimConfig& config, int slot) {
    return slot < 0 ? nullptr : &*config.devices[slot];
}

} // namespace

bool isSupportedProduct(int32_t productId) {
    return productId >= 0x8010 && productId <= 0x801F;
}

int resolveDeviceIndex(const SimConfig& config, int32_t index) {
    // A vanished device still resolves by its own number, so the callers test for it themselves.
    if (index >= 0 && index < deviceSlots)
        return config.devices[index] ? index : -1;
    if (index != TRELUSB_DESIGNATED_DEVICE || !config.autoSelect)
        return -1;
    int designated = -1;
    for (int slot = 0; slot < deviceSlots; ++slot) {
        const auto& device = config.devices[slot];
        // Such devices do not count as candidates: with slot 3 vanished and slot 5 supported, the
        // designated device is 5.
        if (!device || device->vanished || !isSupportedProduct(device->productId))
            continue;
        // A second candidate makes the designation ambiguous, so supported devices in slots 0 and
        // 2 give -1 rather than the first.
        if (designated >= 0)
            return -1;
        designated = slot;
    }
    return designated;
}

int32_t simGetDevices(const SimConfig& config) {
    uint32_t mask = 0;
    for (int slot = 0; slot < deviceSlots; ++slot) {
        // A vanished device keeps its bit: it is still listed, while the other calls report no
        // device. Slots 0 and 2 give mask 5; the unsigned 1 keeps the shift to bit 31 well
        // defined.
        if (config.devices[slot])
            mask |= 1u << slot;
    }
    return static_cast<int32_t>(mask);
}

int32_t simQueryDeviceInfo(const SimConfig& config, int32_t index, int32_t* productId, int32_t* nameLength,
                           char* name) {
    const SimDevice* device = deviceAt(config, resolveDeviceIndex(config, index));
    if (!device || device->vanished)
        return resultNoDevice;

    // The caller's buffer size is known only through nameLength; without it no name is written.
    int32_t bufferSize = nameLength ? std::max<int32_t>(*nameLength, 0) : 0;
    if (device->failQuery) {
        if (productId)
            *productId = scribbledProductId;
        if (name)
            std::memset(name, scribbledNameChar, bufferSize);
        return resultSimulatedFault;
    }

    if (productId)
        *productId = device->productId;
    int32_t actualLength = static_cast<int32_t>(device->name.size());
    // The copy is cut to the buffer and gets no terminating null. A 23-character name with a
    // buffer of 10 writes 10 characters, while the length reported below is still 23.
    if (name)
        std::memcpy(name, device->name.data(), std::min(actualLength, bufferSize));
    if (nameLength)
        *nameLength = device->reportedNameLength.value_or(actualLength);
    return resultOk;
}

int32_t simReadAll(const SimConfig& config, const OutputWords& outputs, int32_t index, uint8_t* buffer) {
    int slot = resolveDeviceIndex(config, index);
    const SimDevice* device = deviceAt(config, slot);
    if (!device || device->vanished)
        return resultNoDevice;
    if (!buffer)
        return resultBadArgument;
    if (device->failReadAll) {
        std::memcpy(buffer, scribbledReadBack, sizeof scribbledReadBack);
        return resultSimulatedFault;
    }
    // Indexed by the resolved slot, because the caller's index may be the designation value, which
    // is negative.
    uint16_t outputWord = outputs[slot];
    uint16_t inputWord = device->loopback ? outputWord : device->fixedInputs;
    // Low byte first: an output word of 0x8001 is returned as 01 80.
    buffer[0] = static_cast<uint8_t>(outputWord & 0xFF);
    buffer[1] = static_cast<uint8_t>(outputWord >> 8);
    buffer[2] = static_cast<uint8_t>(inputWord & 0xFF);
    buffer[3] = static_cast<uint8_t>(inputWord >> 8);
    return resultOk;
}

int32_t simWrite1(const SimConfig& config, OutputWords& outputs, int32_t index, int32_t output, int32_t value) {
    int slot = resolveDeviceIndex(config, index);
    const SimDevice* device = deviceAt(config, slot);
    if (!device || device->vanished)
        return resultNoDevice;
    // This range also keeps the shift below within the 16 bits of the word.
    if (output < 0 || output >= outputCount)
        return resultBadArgument;
    if (device->failWrite)
        return resultSimulatedFault;
    // 0 energizes (bit 0); any other value de-energizes, as -1 does.
    uint16_t bit = static_cast<uint16_t>(1u << output);
    // Output 3 has the mask 0x0008: from 0xFFFF, value 0 gives 0xFFF7, and any other value sets
    // the bit again.
    outputs[slot] = static_cast<uint16_t>(value == 0 ? outputs[slot] & ~bit : outputs[slot] | bit);
    return resultOk;
}

} // namespace boardsim

// The board that every face of kio serve reads and switches: the device kio settled on, through the bound USB
// library, from the server's one thread. Reads that start to fail, and the first that works again, are logged here
// once each, whichever face read.
#pragma once

#include "RegisterMap.h"
#include "ServeLog.h"

#include "board/DeviceLine.h"
#include "board/ReadFailureWatcher.h"

#include <cstdint>
#include <string>

namespace kio::serve {

class BoardOnDevice : public BoardAccess {
public:
    // `whileFailing` tells in the log what the faces do meanwhile ("requests get exception 04 ...").
    BoardOnDevice(int32_t device, const ServeLog& log, std::string whileFailing)
        : FDevice(device), FLog(log), FWhileFailing(std::move(whileFailing)) {}

    board::SignalRead Read() override;
    int32_t Write(int output, bool on) override;
    // One QueryDeviceInfo: the board's product identifier and name.
    board::DeviceInfo Describe();

    int32_t Device() const { return FDevice; }

private:
    int32_t FDevice;
    const ServeLog& FLog;
    std::string FWhileFailing;
    board::ReadFailureWatcher FReads;
};

} // namespace kio::serve

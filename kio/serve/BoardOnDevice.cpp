#include "BoardOnDevice.h"

#include "kio/BoardSession.h"

#include "board/DeviceScan.h"
#include "board/SignalIo.h"

namespace kio::serve {

board::SignalRead BoardOnDevice::Read() {
    board::SignalRead read = board::ReadAllSignals(FDevice);
    switch (FReads.Note(read.States.has_value())) {
    case board::ReadFailureWatcher::Change::StartedFailing:
        FLog.Error(ReadFailure(FDevice, read.Result) + "; " + FWhileFailing + " until it reads again");
        break;
    case board::ReadFailureWatcher::Change::ReadsAgain:
        FLog.Event("the board reads again");
        break;
    case board::ReadFailureWatcher::Change::None:
        break;
    }
    return read;
}

int32_t BoardOnDevice::Write(int output, bool on) {
    return board::WriteOutput(FDevice, output, on);
}

board::DeviceInfo BoardOnDevice::Describe() {
    return board::QueryDevice(FDevice);
}

} // namespace kio::serve

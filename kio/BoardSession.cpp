/*
 * Prepares the board for a command: binds the USB library, then settles which device index the
 * library calls get. BindUsbLibrary has to succeed before SettleDevice, whose checks and scan ask
 * the library. Either returns normally only when the command can go on; otherwise a CommandError
 * carries the exit code and the message.
 */
#include "BoardSession.h"

#include "CommandError.h"

#include "board/CodePages.h"
#include "board/DeviceScan.h"
#include "board/Prose.h"
#include "board/UsbLibrary.h"
#include "board/UsbLibraryProblem.h"

#include <string>
#include <vector>

namespace kio {

namespace {

const char* const ProgramName = "kio";

// The device the user named, if the library answers for it and the bench supports it.
int32_t NamedDevice(int32_t device) {
    // -3 is no index to query, so the only question is whether the library designates a board; the
    // value is then returned as it is.
    if (device == board::DesignatedDevice) {
        if (!board::LibraryDesignatesDevice())
            throw CommandError(ExitNoBoard, "the USB library designates no board by itself (--device -3); kio list "
                                            "shows the boards to choose from with --device 0 to 7");
        return device;
    }
    const board::DeviceInfo info = board::QueryDevice(device);
    // Asked before Supported, so that an index without a board is not reported as an unsupported
    // product.
    if (!info.Answered)
        throw CommandError(ExitNoBoard, "no board answers at device index " + std::to_string(device) +
                                            "; kio list shows the devices that the USB library reports");
    if (!info.Supported())
        throw CommandError(ExitNoBoard,
                           "the device at index " + std::to_string(device) + " (" + board::AnsiToUtf8(info.Name) +
                               ", product " + board::ProductIdText(info.ProductId) +
                               ") is not a supported board; supported are products " + board::SupportedProductsText());
    return device;
}

} // namespace

void BindUsbLibrary() {
    if (const std::optional<platform::LibraryProblem> problem = board::BindUsbLibrary())
        throw CommandError(board::UsbLibraryExitCode(problem->Fault),
                           board::UsbLibraryProblemLine(*problem, ProgramName));
}

int32_t SettleDevice(const GlobalOptions& global) {
    // A device the user named is used or refused, never replaced by one that a scan finds.
    if (global.Device)
        return NamedDevice(*global.Device);
    const board::DeviceChoice choice = board::ChooseDevice();
    switch (choice.Result) {
    case board::DeviceChoice::Outcome::Designated:
    case board::DeviceChoice::Outcome::OnlySupported:
        return choice.Device;
    case board::DeviceChoice::Outcome::NoneSupported:
        break;
    case board::DeviceChoice::Outcome::SeveralSupported:
        throw CommandError(ExitNoBoard, "several supported boards found, at device indices " +
                                            board::ListInProse(choice.Candidates) + "; choose one with --device");
    }
    throw CommandError(ExitNoBoard, "no supported board found");
}

// Only builds the text, with the device index and the library's result code; raising it is left to
// the caller.
std::string ReadFailure(int32_t device, int32_t result) {
    return "the board could not be read: DIO_ReadAll on device " + std::to_string(device) + " failed with code " +
           std::to_string(result);
}

} // namespace kio

// kio list: what the USB library reports at the device indices 0 to 7.
#include "Commands.h"
#include "Console.h"
#include "TabFields.h"

#include "board/CodePages.h"
#include "board/DeviceScan.h"

namespace kio {

namespace {

// "1	0x8011	USB-QUVO-16	supported"; a device that does not answer has no product identifier to show.
std::string DeviceListLine(const board::DeviceInfo& device) {
    std::string product = "unknown";
    std::string name = "<device does not answer>";
    if (device.Answered) {
        product = board::ProductIdText(device.ProductId);
        name = board::AnsiToUtf8(device.Name);
    }
    return TabLine({std::to_string(device.Index), product, name, device.Supported() ? "supported" : "not supported"});
}

} // namespace

int RunList(Invocation&) {
    std::string lines;
    for (const board::DeviceInfo& device : board::ScanDevices()) {
        if (device.Present)
            lines += DeviceListLine(device) + OutputStream::LineEnd;
    }
    StandardOutput().Write(lines.empty() ? std::string("no device") + OutputStream::LineEnd : lines);
    return ExitDone;
}

} // namespace kio

#include "harness/ControlMessages.h"

namespace harness {

std::vector<std::pair<UINT, std::string>> ControlMessageNames() {
    return {{vcl::CM_DIALOGKEY, "CM_DIALOGKEY"},
            {vcl::CM_MOUSEENTER, "CM_MOUSEENTER"},
            {vcl::CM_MOUSELEAVE, "CM_MOUSELEAVE"},
            {vcl::CM_MENUCHANGED, "CM_MENUCHANGED"}};
}

void Record(MessageLog& log, vcl::TControl& control, const vcl::TMessage& message, const std::string& handler) {
    // A windowless control has no window of its own: what it gets comes through its parent, synchronously.
    auto* windowed = dynamic_cast<vcl::TWinControl*>(&control);
    HWND window = windowed && windowed->HandleAllocated() ? windowed->Handle() : nullptr;
    log.Received(control.Name(), window, message.Msg, message.WParam, message.LParam, handler);
}

} // namespace harness

#pragma once

#include "harness/MessageLog.h"

#include "vcl/Controls.h"

#include <string>
#include <utility>
#include <vector>

namespace harness {

// The component layer's own notifications by name, for a MessageLog of controls.
std::vector<std::pair<UINT, std::string>> ControlMessageNames();

// Records a message that reached a control's WndProc or one of its handlers, under the control's name; `handler`
// names the handler where the message alone does not tell.
void Record(MessageLog& log, vcl::TControl& control, const vcl::TMessage& message,
            const std::string& handler = std::string());

} // namespace harness

#include "harness/ApplicationLoop.h"

#include "harness/MessagePump.h"

#include "vcl/Forms.h"

#include <windows.h>

namespace harness {

namespace {

void DispatchThroughTheApplication() {
    vcl::Application->ProcessMessages();
}

// One message, or an idle moment. After an idle call the application may wait for the next message; a thread timer
// ends that wait soon, so that the harness checks its condition again.
void ApplicationTurn() {
    const UINT_PTR waker = SetTimer(nullptr, 0, 10, nullptr);
    vcl::Application->HandleMessage();
    KillTimer(nullptr, waker);
}

[[maybe_unused]] const bool installed = (RunTheApplicationsLoop(), true);

} // namespace

void RunTheApplicationsLoop() {
    UseMessageLoop(MessageLoop{&DispatchThroughTheApplication, &ApplicationTurn});
}

} // namespace harness

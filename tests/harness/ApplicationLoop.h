#pragma once

namespace harness {

// Has the harness's waits (MessagePump.h) run the application's own loop: messages go through the application's
// dispatch, and when none is pending the application has its idle moment, idle handler and idle tasks included. A
// test executable that links test_harness_vcl has this done before main; nothing needs to call it.
void RunTheApplicationsLoop();

} // namespace harness

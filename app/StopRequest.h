#pragma once
// SIGTERM and SIGINT ask the program to stop: the frame loop ends after the frame in progress, the
// store is flushed and the program exits 128 + the signal number, as shells expect.
namespace StopRequest {

// Installs the handlers (once; later calls do nothing).
void Install();
// The signal that asked to stop, 0 when none did.
int Signal();

}  // namespace StopRequest

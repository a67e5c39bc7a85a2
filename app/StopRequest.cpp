/*
 * Keeps the latest SIGTERM or SIGINT in a flag for Signal to return; the handler does nothing
 * else.
 */
#include "app/StopRequest.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace StopRequest {

namespace {

// This type is written whole, even when a signal interrupts a read.
volatile std::sig_atomic_t received = 0;

void OnStop(int signal) {
    received = signal;
}

}  // namespace

void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = &OnStop;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT}) ::sigaction(s, &action, nullptr);
}

int Signal() {
    return received;
}

}  // namespace StopRequest

/*
 * Remembers the last reported window state and raises the pause or resume callback only when a
 * report differs from it.
 */
#include "game/publisher/ApplicationFocus.h"

#include "game/publisher/VelmoraCallbacks.h"

namespace Publisher {

namespace {
bool g_inBackground = false;
}

void ApplicationFocus::Report(bool inBackground) {
    if (inBackground == g_inBackground) return;
    // Stored before raising, so a listener that reports the same state again returns early.
    g_inBackground = inBackground;
    if (inBackground)
        VelmoraCallbacks::OnApplicationPause.Raise();
    else
        VelmoraCallbacks::OnApplicationResume.Raise();
}

void ApplicationFocus::Reset() {
    g_inBackground = false;
}

}  // namespace Publisher

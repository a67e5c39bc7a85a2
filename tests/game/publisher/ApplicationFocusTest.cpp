/*
 * Feeds a run of per-frame background reports to the focus tracker and checks the pause and resume
 * events it raises.
 */
#include "game/publisher/ApplicationFocus.h"

#include <gtest/gtest.h>

#include <string>

#include "game/publisher/VelmoraCallbacks.h"

using Publisher::ApplicationFocus;
using Publisher::VelmoraCallbacks;

// The window reports its state every frame; the kit hears only the changes.
TEST(ApplicationFocus, RaisesPauseAndResumeOncePerChange) {
    ApplicationFocus::Reset();
    std::string heard;
    const auto pause = VelmoraCallbacks::OnApplicationPause.Subscribe([&] { heard += 'P'; });
    const auto resume = VelmoraCallbacks::OnApplicationResume.Subscribe([&] { heard += 'R'; });
    for (bool inBackground : {false, false, true, true, true, false, false, true, false})
        ApplicationFocus::Report(inBackground);
    EXPECT_EQ(heard, "PRPR");
    // The handlers refer to a local string while the events are static, so they must be removed
    // before the test returns.
    VelmoraCallbacks::OnApplicationPause.Unsubscribe(pause);
    VelmoraCallbacks::OnApplicationResume.Unsubscribe(resume);
    ApplicationFocus::Reset();
}

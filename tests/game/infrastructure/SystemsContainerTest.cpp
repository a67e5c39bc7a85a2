/*
 * Checks how SystemsContainer hands level phases to a mixed list of systems. The fakes append
 * "name.phase" to one shared log, so a single comparison shows both who was called and in what
 * order. Each test clears that log before it drives the container.
 */
#include "game/infrastructure/systems/SystemsContainer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Infrastructure::Systems;

namespace {

// Shared by all the tests here, so what one test leaves behind would show up in the next.
std::vector<std::string> g_calls;

struct Everything : ISystem,
                    ILevelLoadedHandler,
                    ILevelStartedHandler,
                    IFrameUpdateHandler,
                    IPhysicsTickHandler,
                    ILevelFinishedHandler,
                    ILevelUnloadingHandler {
    std::string name;
    bool throwOnStart = false;
    explicit Everything(std::string n) : name(std::move(n)) {}
    void OnLevelLoaded() override { g_calls.push_back(name + ".loaded"); }
    void OnLevelStarted() override {
        // Throws before logging, so a failed start leaves no entry of its own.
        if (throwOnStart) throw std::runtime_error("start failed");
        g_calls.push_back(name + ".started");
    }
    void OnFrameUpdate() override { g_calls.push_back(name + ".frame"); }
    void OnPhysicsTick() override { g_calls.push_back(name + ".physics"); }
    void OnLevelFinished() override { g_calls.push_back(name + ".finished"); }
    void OnLevelUnloading() override { g_calls.push_back(name + ".unloading"); }
};

// Has no phase handler at all, so the container must pass it over in each phase.
struct MarkerOnly : ISystem {};

struct FrameOnly : ISystem, IFrameUpdateHandler {
    void OnFrameUpdate() override { g_calls.push_back("frameOnly.frame"); }
};

TEST(SystemsContainer, FansEveryPhaseOutInOrderAndSkipsSystemsWithoutTheHandler) {
    g_calls.clear();
    Everything a("a"), b("b");
    MarkerOnly marker;
    FrameOnly frame;
    // The frame-only system stands between a and b, so its place in the frame phase shows that
    // calls follow the list and are not grouped by type.
    SystemsContainer c({&a, &marker, &frame, &b});
    c.OnLevelLoaded();
    c.OnLevelStarted();
    c.OnFrameUpdate();
    c.OnPhysicsTick();
    c.OnLevelFinished();
    c.OnLevelUnloading();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.loaded", "b.loaded", "a.started", "b.started", "a.frame",
                                                 "frameOnly.frame", "b.frame", "a.physics", "b.physics",
                                                 "a.finished", "b.finished", "a.unloading", "b.unloading"}));
}

TEST(SystemsContainer, AFailingHandlerEndsThatFanOut) {
    g_calls.clear();
    Everything a("a"), b("b");
    a.throwOnStart = true;
    SystemsContainer c({&a, &b});
    EXPECT_THROW(c.OnLevelStarted(), std::runtime_error);
    // An empty log means that b, which would have logged its start, was never reached after a
    // threw.
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace

// Services touched in any order give the same frame: hooks within a phase and teardown follow the
// written service order, not who asked for a service first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

template <ServiceOrder Place, char Tag>
struct Probe : RuntimeService {
    static constexpr ServiceOrder kServiceOrder = Place;
    Probe() {
        Runtime::Current().AddHook(FramePhase::Update, [] { g_log.push_back({Tag}); });
    }
    ~Probe() override { g_log.push_back(std::string("~") + Tag); }
};
using Early = Probe<ServiceOrder::Physics, 'p'>;
using Late = Probe<ServiceOrder::Render, 'r'>;

std::vector<std::string> RunTouching(bool lateFirst) {
    g_log.clear();
    {
        Runtime rt;
        // A plain hook added before any service: engine services still come first at equal order.
        rt.AddHook(FramePhase::Update, [] { g_log.push_back("game"); });
        if (lateFirst) rt.Service<Late>();
        rt.Service<Early>();
        rt.Service<Late>();
        rt.Step(1.0f / 60.0f);
    }
    return g_log;
}

TEST(ServiceOrder, HooksAndTeardownFollowTheWrittenOrderWhateverIsTouchedFirst) {
    const std::vector<std::string> expected{"p", "r", "game", "~r", "~p"};
    EXPECT_EQ(RunTouching(false), expected);
    EXPECT_EQ(RunTouching(true), expected);
}

}  // namespace

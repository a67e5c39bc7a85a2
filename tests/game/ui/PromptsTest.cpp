// The rate-us and policies prompts on their real templates: when they show, what a tap does,
// what they save, and the build switches that remove them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/content/ContentRoot.h"
#include "game/infrastructure/services/LevelFlowServices.h"
#include "game/publisher/StudioSettings.h"
#include "game/ui/MyPoliciesManager.h"
#include "game/ui/RateUsHandler.h"
#include "game/ui/RateUsManager.h"
#include "tests/support/TempDir.h"

namespace {

// Gives each test its own store, data folder and application, with a runtime that can be replaced
// while the store lives on. The store is declared before the scope that refers to it, so it is
// also destroyed after it.
class Prompts : public ::testing::Test {
protected:
    Prompts() : scope_(store_) {
        engine::Log::SetConsoleEnabled(false);
        game::SetContentRoot(testsupport::SourceDir() / "content");
        engine::ApplicationSettings s;
        s.dataFolder = dir_.Path();
        s.linkOpener = "";
        app_ = std::make_unique<engine::Application>(s);
        engine::Application::SetCurrent(app_.get());
        game::RegisterGameComponents();
        // Set afresh for each test, so one that switches the prompts off doesn't affect the next.
        Publisher::StudioSettings::Set({.DevPanel = false, .Policies = true, .RateUs = true});
    }
    ~Prompts() override {
        // The runtime goes first, so its components are torn down while the application is still
        // current.
        runtime_.reset();
        engine::Application::SetCurrent(nullptr);
    }
    template <class T>
    T& Add(const char* name) {
        // One frame runs before returning, so what the component does on its first frame has
        // already happened. Anything that must be configured before that can't use this helper.
        T& c = runtime_->Scenes().CreateScene("Game").CreateNode(name).template AddComponent<T>();
        runtime_->Run(1);
        return c;
    }
    // Another launch: a new runtime, the same store.
    void Relaunch() {
        runtime_.reset();
        runtime_ = std::make_unique<engine::Runtime>();
    }
    // Counts a win through the service alone, with no level played.
    static void Win() { Infrastructure::LevelFlowServices::IncreaseNumberOfSessions(); }

    testsupport::TempDir dir_;
    engine::KeyValueStore store_;
    engine::KeyValueStore::CurrentScope scope_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<engine::Runtime> runtime_ = std::make_unique<engine::Runtime>();
    engine::LogCapture log_;
};

std::vector<bool> Lit(RateUsPopUp& p) {
    std::vector<bool> lit;
    // A star counts as lit when its element is enabled and its star node is active; either one
    // alone is not enough.
    for (auto& s : p.starElements) lit.push_back(s->IsEnabled() && s->star->ActiveSelf());
    return lit;
}

TEST_F(Prompts, RateUsIsDueEveryThirdWinUntilRatedHigh) {
    RateUsManager& m = Add<RateUsManager>("RateUs");
    Win();
    Win();
    EXPECT_EQ(store_.GetInt("NumberOfSessions"), 2);
    EXPECT_EQ(m.CurrentPopUp(), nullptr);
    Win();
    // The third win sets the count back to 0 and brings up the prompt, so the next one needs three
    // more.
    EXPECT_EQ(store_.GetInt("NumberOfSessions"), 0);
    RateUsPopUp* first = m.CurrentPopUp();
    ASSERT_NE(first, nullptr);
    m.Display();
    EXPECT_EQ(m.CurrentPopUp(), first) << "a second display while one is shown is ignored";
    EXPECT_EQ(m.GetNode().Children().size(), 1u);

    // The third star: three lit, a later tap changes nothing, the prompt closes, no store page.
    first->starElements[2]->OnPointerClick();
    first->starElements[4]->OnPointerClick();
    EXPECT_EQ(Lit(*first), (std::vector<bool>{true, true, true, false, false}));
    // Half a second at 60 frames a second, enough for the prompt to close.
    runtime_->Run(30);
    EXPECT_EQ(m.CurrentPopUp(), nullptr);
    EXPECT_TRUE(app_->OpenedLinks().empty());
    EXPECT_FALSE(RateUsHandler::NeverShowPopup());

    // Three more wins: asked again; the fourth star opens the store page and stops it for good.
    for (int i = 0; i < 3; ++i) Win();
    ASSERT_NE(m.CurrentPopUp(), nullptr);
    // Index 3 is the fourth star, the rating that opens the store page; three stars above did not.
    m.CurrentPopUp()->starElements[3]->OnPointerClick();
    EXPECT_EQ(
        app_->OpenedLinks(),
        std::vector<std::string>{"https://store.shelterline.example/apps/details?id=" + app_->Identifier()});
    EXPECT_EQ(store_.GetInt("NeverShowPopup"), 1);
    runtime_->Run(30);
    for (int i = 0; i < 3; ++i) Win();
    EXPECT_EQ(store_.GetInt("NumberOfSessions"), 0) << "the count resets even when nothing is shown";
    EXPECT_EQ(m.CurrentPopUp(), nullptr);
}

TEST_F(Prompts, OnlyAStoredOneMeansNeverAndASwitchedOffBuildHasNoPrompt) {
    // The stored value has to equal 1; being non-zero is not enough.
    store_.SetInt("NeverShowPopup", 2);
    EXPECT_FALSE(RateUsHandler::NeverShowPopup());
    // Has to come before the component is added, because Add already runs its first frame.
    Publisher::StudioSettings::Set({.DevPanel = false, .Policies = false, .RateUs = false});
    // The returned reference is dropped on purpose: the component is expected to be gone, as the
    // search below confirms.
    Add<RateUsManager>("RateUs");
    runtime_->Run(1);
    EXPECT_EQ(engine::Runtime::Current().Scenes().FindFirstObjectOfType<RateUsManager>(), nullptr);
    for (int i = 0; i < 3; ++i) Win();
    // HasKey tells a count that was never written from one stored as 0, which GetInt alone could
    // not.
    EXPECT_FALSE(store_.HasKey("NumberOfSessions"));
    Add<MyPoliciesManager>("Policies");
    runtime_->Run(1);
    EXPECT_FALSE(store_.HasKey("PrivacyPolicyAccepted")) << "a switched-off build stores nothing";
}

TEST_F(Prompts, PoliciesAreAskedUntilAcceptedAndTheLinksLeaveThePromptOpen) {
    MyPoliciesManager& m = Add<MyPoliciesManager>("Policies");
    MyPoliciesPopUp* popUp = m.CurrentPopUp();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->_content->ActiveSelf());
    popUp->PrivacyPolicyClicked();
    popUp->TermsOfUseClicked();
    EXPECT_EQ(app_->OpenedLinks(), (std::vector<std::string>{"https://shelterline.example/privacy",
                                                             "https://shelterline.example/terms"}));
    EXPECT_NE(m.CurrentPopUp(), nullptr);
    int accepted = 0;
    // The event is static and outlives this test, while the handler captures a local by reference,
    // so it is unsubscribed before the test ends.
    auto token = MyPoliciesManager::OnPoliciesAccepted.Subscribe([&] { ++accepted; });
    popUp->AcceptClicked();
    runtime_->Run(1);
    MyPoliciesManager::OnPoliciesAccepted.Unsubscribe(token);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(store_.GetInt("PrivacyPolicyAccepted"), 1);
    EXPECT_EQ(store_.GetInt("TermOfServiceAccepted"), 1);
    // Searched by type, since popUp may point to a destroyed object by now.
    EXPECT_EQ(engine::Runtime::Current().Scenes().FindFirstObjectOfType<MyPoliciesPopUp>(), nullptr);

    // The store is kept, so the acceptance saved above must stop the prompt from coming back.
    Relaunch();
    Add<MyPoliciesManager>("Policies");
    runtime_->Run(1);
    EXPECT_EQ(engine::Runtime::Current().Scenes().FindFirstObjectOfType<MyPoliciesPopUp>(), nullptr);

    // Clears the acceptance, so what follows behaves as a first launch.
    store_.DeleteAll();
    Relaunch();
    // Built by hand instead of through Add, because android must be false before the first frame
    // runs.
    runtime_->Scenes().CreateScene("Game").CreateNode("P").AddComponent<MyPoliciesManager>().android = false;
    runtime_->Run(2);
    EXPECT_TRUE(MyPoliciesManager::IsPoliciesAccepted()) << "a platform without the prompt accepts at once";
    EXPECT_EQ(engine::Runtime::Current().Scenes().FindFirstObjectOfType<MyPoliciesPopUp>(), nullptr);
}

}  // namespace

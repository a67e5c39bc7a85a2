/*
 * Pins down the contract of the money store: which events an operation raises, with which numbers,
 * and when an amount reaches the key-value store. Two copies of an amount are in play, the counter
 * in memory and the stored key. Tests that need a starting amount write the key before the first
 * call that touches the counter, because a counter takes its value from the store when it is first
 * used. They then act, compare the recorded events, and read both copies to see which one moved.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "tests/game/balance/ProgressFixture.h"

namespace {

using Enums::ResourceType;

// Records every money-store event as one line, so order and arguments are checked together.
class ResourceHandlerTest : public ProgressFixture {
protected:
    ResourceHandlerTest() {
        // The destructor unsubscribes by index, so the order of this list must match it: set,
        // added, subtracted, changed.
        tokens_ = {
            ResourceHandler::OnValueSet.Subscribe([this](ResourceType t, int v) { Note("set", t, v); }),
            ResourceHandler::OnValueAdded.Subscribe([this](ResourceType t, int v, engine::Vector3 at) {
                Note("added", t, v);
                addedAt = at;
                // Reading the counter inside the handler captures the total at the moment of the
                // event, which a check after the call could not see.
                countWhenAdded = ResourceHandler::GetResourceCount(t);
            }),
            ResourceHandler::OnValueSubtracted.Subscribe(
                [this](ResourceType t, int v) { Note("subtracted", t, v); }),
            ResourceHandler::OnValueChanged.Subscribe(
                [this](ResourceType t, int v) { Note("changed", t, v); }),
        };
    }
    // The events are static and outlive the test, while the handlers hold this. Left subscribed,
    // they would write into a destroyed fixture when the next test raises an event.
    ~ResourceHandlerTest() override {
        ResourceHandler::OnValueSet.Unsubscribe(tokens_[0]);
        ResourceHandler::OnValueAdded.Unsubscribe(tokens_[1]);
        ResourceHandler::OnValueSubtracted.Unsubscribe(tokens_[2]);
        ResourceHandler::OnValueChanged.Unsubscribe(tokens_[3]);
    }

    void Note(const char* what, ResourceType type, int value) {
        events.push_back(std::string(what) + " " + std::string(Enums::ToString(type)) + " " +
                         std::to_string(value));
    }

    std::vector<std::string> events;
    engine::Vector3 addedAt;
    // Starts at -1, which no test expects as a count, so a handler that never ran can't pass for a
    // total of 0.
    int countWhenAdded = -1;

private:
    std::vector<engine::SubscriptionToken> tokens_;
};

TEST_F(ResourceHandlerTest, AddingRaisesAddedBeforeAndChangedAfterTheNewTotal) {
    store.SetInt("IntDataValue Money", 30);
    ResourceHandler::AddResource(ResourceType::Money, 12, false, {1, 2, 0});
    // The added event carries the amount, 12, while changed carries the new total, 30 + 12 = 42.
    EXPECT_EQ(events, (std::vector<std::string>{"added Money 12", "changed Money 42"}));
    EXPECT_EQ(countWhenAdded, 30) << "added is raised before the counter changes";
    EXPECT_EQ(addedAt, engine::Vector3(1, 2, 0));
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 42);
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 30) << "no autoSave, no write";

    events.clear();
    // An amount of 0 is valid: it raises both events and, with autoSave, still writes. The stored
    // 42 therefore includes the 12 that the earlier call left unsaved.
    ResourceHandler::AddResource(ResourceType::Money, 0, true, {});
    EXPECT_EQ(events, (std::vector<std::string>{"added Money 0", "changed Money 42"}));
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 42);
    EXPECT_EQ(store.PendingCount(), 1u) << "saving writes, the caller flushes";
}

TEST_F(ResourceHandlerTest, AddingSaturatesAtTheLargestInt) {
    store.SetInt("IntDataValue Money", INT_MAX - 5);
    // The plain sum would be 5 past INT_MAX, so the counter stops at the limit instead of
    // overflowing.
    ResourceHandler::AddResource(ResourceType::Money, 10, false, {});
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), INT_MAX);
}

TEST_F(ResourceHandlerTest, SubtractingNeedsEnoughAndChangesNothingOtherwise) {
    store.SetInt("IntDataValue Money", 50);
    // One more than the balance is refused as a whole: no event, no partial subtraction. The next
    // call takes exactly 50, which shows that spending down to 0 is allowed.
    EXPECT_FALSE(ResourceHandler::TrySubtractResource(ResourceType::Money, 51, true));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 50);

    EXPECT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Money, 50, false));
    EXPECT_EQ(events, (std::vector<std::string>{"subtracted Money 50", "changed Money 0"}));
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 0);
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 50) << "no autoSave, no write";
    ResourceHandler::SaveData(ResourceType::Money);
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 0);
}

TEST_F(ResourceHandlerTest, NegativeAmountsAreProgrammingErrors) {
    try {
        ResourceHandler::AddResource(ResourceType::Money, -1, true, {});
        FAIL();
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "ArgumentOutOfRange_BadAddedValue");
    }
    try {
        ResourceHandler::TrySubtractResource(ResourceType::Money, -1, true);
        FAIL();
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "ArgumentOutOfRange_BadSubtractedValue");
    }
    // The exception comes before any side effect: no event was raised and, although autoSave was
    // true, no key was created.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(store.HasKey("IntDataValue Money"));
}

TEST_F(ResourceHandlerTest, LoadingRaisesSetForEveryTypeAndSavingStoresAllThree) {
    store.SetInt("IntDataValue Money", 7);
    ResourceHandler::LoadAllData();
    // Keys that are not in the store load as 0 and still raise their set event.
    EXPECT_EQ(events, (std::vector<std::string>{"set Money 7", "set Resource2 0", "set Resource3 0"}));
    ResourceHandler::SaveData();
    EXPECT_EQ(store.GetInt("IntDataValue Money"), 7);
    EXPECT_TRUE(store.HasKey("IntDataValue Resource2"));
    // The default of -1 separates a stored 0 from a missing key, which would come back as -1.
    EXPECT_EQ(store.GetInt("IntDataValue Resource3", -1), 0);

    // Reloading an existing counter gives it the stored value, dropping what was not saved.
    ResourceHandler::AddResource(ResourceType::Money, 5, false, {});
    events.clear();
    // The counter stands at 7 + 5 = 12 here, but the 5 was never saved, so loading returns it to
    // 7.
    ResourceHandler::LoadData(ResourceType::Money);
    EXPECT_EQ(events, std::vector<std::string>{"set Money 7"});
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 7);
}

TEST_F(ResourceHandlerTest, SaveDataOfOneTypeSavesOnlyAnExistingCounter) {
    ResourceHandler::SaveData(ResourceType::Resource2);
    EXPECT_FALSE(store.HasKey("IntDataValue Resource2"));
    // Called for its side effect: asking for the count creates the counter, which the next save
    // then finds and writes.
    ResourceHandler::GetResourceCount(ResourceType::Resource2);
    ResourceHandler::SaveData(ResourceType::Resource2);
    EXPECT_TRUE(store.HasKey("IntDataValue Resource2"));
    EXPECT_FALSE(store.HasKey("IntDataValue Money"));
}

TEST_F(ResourceHandlerTest, ResetSubtractsEveryCounterToZeroAndSaves) {
    store.SetInt("IntDataValue Money", 90);
    store.SetInt("IntDataValue Resource3", 4);
    // No counter exists yet, so the reset has to pick up the stored 90 and 4 itself. Resource2 has
    // nothing to lose but still raises its pair of events with 0.
    ResourceHandler::ResetAllData();
    EXPECT_EQ(events, (std::vector<std::string>{"subtracted Money 90", "changed Money 0",
                                                "subtracted Resource2 0", "changed Resource2 0",
                                                "subtracted Resource3 4", "changed Resource3 0"}));
    for (const char* key : {"IntDataValue Money", "IntDataValue Resource2", "IntDataValue Resource3"})
        EXPECT_EQ(store.GetInt(key, -1), 0) << key;
}

}  // namespace

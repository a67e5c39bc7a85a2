#pragma once
// A memory store made current for one test, with the money store's counters forgotten before and
// after so no test sees another's money.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "game/progression/ResourceHandler.h"

class ProgressFixture : public ::testing::Test {
protected:
    ProgressFixture() { ResourceHandler::ForgetCounters(); }
    ~ProgressFixture() override { ResourceHandler::ForgetCounters(); }

    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope scope{store};
};

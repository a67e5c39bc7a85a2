/*
 * Builds what a test needs in member order: folder, store, store scope, then an application
 * pointed at the folder, and takes the current application back down before any of them is
 * destroyed.
 */
#pragma once
// A player's data folder and store made current, with the publisher statics reset around a test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/KeyValueStore.h"
#include "game/publisher/PublisherStatics.h"
#include "tests/support/TempDir.h"

namespace kittest {

class KitFixture : public ::testing::Test {
protected:
    KitFixture() : scope_(store_) {
        engine::Log::SetConsoleEnabled(false);
        engine::ApplicationSettings s;
        s.dataFolder = dir_.Path();
        s.linkOpener = "";
        app_ = std::make_unique<engine::Application>(s);
        engine::Application::SetCurrent(app_.get());
        Publisher::ResetPublisherStatics();
    }
    ~KitFixture() override {
        Publisher::ResetPublisherStatics();
        engine::Application::SetCurrent(nullptr);
    }
    // The order matters: scope_ is built from store_, so store_ has to come first and is destroyed
    // after it.
    testsupport::TempDir dir_;
    engine::KeyValueStore store_;
    engine::KeyValueStore::CurrentScope scope_;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace kittest

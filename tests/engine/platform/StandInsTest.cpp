// The outside-service stand-ins: analytics rows in the player's database, ad loading and the
// overlay's life, remote configuration from a file that may be damaged or hostile.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/AdMediationStandIn.h"
#include "engine/platform/AnalyticsStandIn.h"
#include "engine/platform/RemoteConfigStandIn.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AdFormat;

// Runs the sqlite3 program and returns its output, with error text mixed in so that a failed query
// shows up in the comparison. The SQL sits inside double quotes in a shell command, so it must
// hold no double quotes of its own; single quotes are fine. If popen fails the result is empty.
std::string Sqlite3(const std::filesystem::path& db, const std::string& sql) {
    std::string command = "sqlite3 '" + db.string() + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

TEST(AnalyticsStandIn, RecordsTypedEventsInThePlayersDatabaseOnlyOnceStarted) {
    testsupport::TempDir dir;
    const auto db = dir.Path() / "progress.db";
    engine::KeyValueStore store(db);
    store.SetInt("Level", 4);
    // Writes the store's own table first, so analytics has to add its tables to a database file
    // already in use.
    ASSERT_TRUE(store.Flush());
    {
        // The block ends the analytics object before the store writes again and before sqlite3
        // reads the file.
        engine::AnalyticsStandIn analytics(db);
        analytics.LogEvent("too_early");
        analytics.SetUserProperty("screen", "menu");
        EXPECT_TRUE(analytics.Events().empty()) << "nothing is recorded before the service starts";
        analytics.Start();
        // A hostile name and value are data, never SQL.
        const std::string hostile = "x'); DROP TABLE kv; --";
        analytics.LogEvent("level_start",
                           {{"level_id", std::string("3")}, {"time", std::int64_t{42}}, {"fps", 59.5}});
        // The same text serves as event name, parameter name and value, so all three paths are
        // tried. The query on kv at the end shows that the table is still there.
        analytics.LogEvent(hostile, {{hostile, hostile}});
        analytics.SetUserProperty("screen", "game");
        auto events = analytics.Events();
        // An assert rather than an expect, because the lines below index into the list. Two events
        // also means that "too_early" was dropped, not held back until Start.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].name, "level_start");
        ASSERT_EQ(events[0].parameters.size(), 3u);
        EXPECT_EQ(std::get<std::string>(events[0].parameters[0].value), "3");
        EXPECT_EQ(std::get<std::int64_t>(events[0].parameters[1].value), 42);
        EXPECT_EQ(std::get<double>(events[0].parameters[2].value), 59.5);
        EXPECT_EQ(events[1].name, hostile);
        EXPECT_EQ(analytics.UserProperty("screen"), "game");
    }
    store.SetInt("Level", 5);
    EXPECT_TRUE(store.Flush()) << "the store shares its file with the analytics tables";
    // The command returns non-zero when sqlite3 is not on the path. The checks above have already
    // run by then, so only the look into the file is skipped.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 program";
    // The join gives one row per parameter. The type column follows the C++ type passed in: string
    // to text, int64 to integer, double to real.
    EXPECT_EQ(Sqlite3(db,
                      "SELECT e.name, p.name, p.type, p.value FROM analytics_events e JOIN "
                      "analytics_event_parameters p ON p.event_id = e.id WHERE e.name = 'level_start' "
                      "ORDER BY p.position"),
              "level_start|level_id|text|3\nlevel_start|time|integer|42\nlevel_start|fps|real|59.5\n");
    EXPECT_EQ(Sqlite3(db, "SELECT value FROM kv WHERE key = 'Level'"), "5\n");
}

TEST(AdMediationStandIn, LoadsAfterItsLatencyFailsAsToldAndClosesTheOverlayAfterItsTime) {
    engine::AdMediationStandInSettings s;
    s.initializeSeconds = 0.5f;
    s.countryCode = "PL";
    s.loadSeconds = 1;
    s.failFirstLoads = 1;
    s.headlessCloseSeconds = 2;
    engine::AdMediationStandIn sdk(s);
    // All callbacks append to one list, so the final comparison checks the order across event
    // kinds as well as the counts.
    std::vector<std::string> calls;
    sdk.OnInitialized.Subscribe(
        [&](const engine::AdMediationConfiguration& c) { calls.push_back("init " + c.countryCode); });
    sdk.OnLoaded.Subscribe([&](AdFormat, const std::string& u) { calls.push_back("loaded " + u); });
    sdk.OnLoadFailed.Subscribe([&](AdFormat, const std::string& u, int) { calls.push_back("failed " + u); });
    sdk.OnDisplayed.Subscribe([&](AdFormat, const std::string& u) { calls.push_back("displayed " + u); });
    sdk.OnHidden.Subscribe([&](AdFormat, const std::string& u) { calls.push_back("hidden " + u); });
    sdk.OnDisplayFailed.Subscribe([&](AdFormat, const std::string& u, const std::string& m) {
        calls.push_back("display failed " + u + ": " + m);
    });

    // Called after the subscriptions, so the initialization event finds its listener.
    sdk.Initialize();
    sdk.Tick(0.25f);
    EXPECT_FALSE(sdk.IsInitialized());
    // Two ticks of 0.25 add up to exactly the 0.5 seconds set above; binary fractions keep the
    // sums free of rounding.
    sdk.Tick(0.25f);
    EXPECT_TRUE(sdk.IsInitialized());
    sdk.Load(AdFormat::Interstitial, "i");
    // One second completes the first load, which fails because failFirstLoads is 1. The Show that
    // follows therefore reports "Ad not ready".
    sdk.Tick(1);
    sdk.Show("i", "game", "device");
    sdk.Load(AdFormat::Interstitial, "i");
    // The second load is at 0.75 of its 1 second here and becomes ready with the next quarter.
    sdk.Tick(0.75f);
    EXPECT_FALSE(sdk.IsReady("i"));
    sdk.Tick(0.25f);
    ASSERT_TRUE(sdk.IsReady("i"));
    sdk.Show("i", "game", "device");
    EXPECT_TRUE(sdk.IsShowing());
    sdk.Tick(1.5f);
    EXPECT_TRUE(sdk.IsShowing());
    // 1.5 plus 0.5 reaches the 2 seconds of headlessCloseSeconds, and the overlay closes without
    // any input.
    sdk.Tick(0.5f);
    EXPECT_FALSE(sdk.IsShowing());
    EXPECT_EQ(calls, (std::vector<std::string>{"init PL", "failed i", "display failed i: Ad not ready",
                                               "loaded i", "displayed i", "hidden i"}));
    // Show was called twice with "device", but only the call that displayed an ad is recorded.
    EXPECT_EQ(sdk.ShownCustomData(), std::vector<std::string>{"device"});
}

// The territory is the part after the underscore: "de_DE.UTF-8" gives DE. A locale without one,
// such as "en", or with a lower-case one, such as "x_yz", gives ZZ.
TEST(AdMediationStandIn, TheAutomaticCountryIsTheLocalesTerritory) {
    const struct {
        const char* lang;
        const char* country;
    } cases[] = {{"de_DE.UTF-8", "DE"}, {"pt_BR", "BR"}, {"C.UTF-8", "ZZ"}, {"en", "ZZ"}, {"x_yz", "ZZ"}};
    for (const auto& c : cases) {
        setenv("LANG", c.lang, 1);
        // LC_ALL and LC_MESSAGES take precedence over LANG in the usual locale rules, so either
        // could hide the value under test.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        EXPECT_EQ(engine::AdMediationStandInSettings::ResolveCountry("auto"), c.country) << c.lang;
    }
    EXPECT_EQ(engine::AdMediationStandInSettings::ResolveCountry(""), "")
        << "an empty code is reported as it is";
    setenv("LANG", "C.UTF-8", 1);
}

TEST(RemoteConfigStandIn, AHostileFileIsMovedAsideWithOneWarningAndTheDefaultsHold) {
    const struct {
        const char* name;
        // Each text is rejected for a different reason: broken syntax, an array at the top, an
        // object where a plain value belongs, and a value of 2 << 20, or 2,097,152, characters.
        std::string text;
    } cases[] = {
        {"not json", "{\"ab_group\": "},
        {"not an object", "[1, 2]"},
        {"nested value", R"j({"ab_group": {"$(id)": 1}})j"},
        {"too large", "{\"ab_group\": \"" + std::string(2 << 20, 'a') + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const auto file = dir.Path() / "remote-config.json";
        testsupport::WriteFile(file, c.text);
        // With a delay of 0 the fetch finishes without a Tick.
        engine::RemoteConfigStandIn remote(file, 0);
        remote.SetDefaults({{"ab_group", std::string("none")}, {"ab_test", 0.0}});
        engine::LogCapture log;
        // Starts as true so that a callback that never comes fails the test just as a wrong result
        // does.
        bool fetched = true;
        remote.FetchAsync([&](bool ok) { fetched = ok; });
        // Activating after a failed fetch must leave the defaults in force.
        remote.Activate();
        EXPECT_FALSE(fetched);
        EXPECT_EQ(remote.GetString("ab_group"), "none");
        // Counts every captured line, so a second message of any level would fail here.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "moved aside"));
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.Path() / "rc.json", R"({"ab_group": "B", "ab_test": 3})");
    engine::RemoteConfigStandIn remote(dir.Path() / "rc.json", 0.5f);
    bool fetched = false;
    remote.FetchAsync([&](bool ok) { fetched = ok; });
    // This remote has a delay of 0.5 seconds, so its callback waits for the tick that covers it.
    remote.Tick(0.5f);
    EXPECT_TRUE(fetched);
    EXPECT_EQ(remote.GetString("ab_group"), "") << "fetched values count once activated";
    remote.Activate();
    EXPECT_EQ(remote.GetString("ab_group"), "B");
    EXPECT_EQ(remote.GetNumber("ab_test"), 3);
}

}  // namespace

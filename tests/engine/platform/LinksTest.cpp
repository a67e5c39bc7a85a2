/*
 * Follows a link through Application::OpenLink: first the check that accepts or refuses it, then
 * the start of the opener program. The table test looks only at the decision and the record of
 * opened links. The other tests use a real script and a missing program as the opener, to see what
 * reaches it and how a failed start is reported.
 */
#include "engine/platform/Links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Links, OnlyWellFormedHttpAndHttpsLinksAreOpened) {
    const struct {
        // A std::string rather than a char pointer, because one case holds a NUL byte. Its
        // explicit length of 21 covers the 20 characters up to the slash and the NUL itself.
        std::string url;
        bool accepted;
    } cases[] = {
        {"https://example.com", true},
        {"http://example.com/a/b?x=1&y=%20#top", true},
        {"HTTPS://Example.com/", true},
        {"https://user@example.com:8080/", true},
        {"https://[::1]/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"-h", false},
        {"--help https://example.com", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://:80/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/`id`", false},
        {"https://example.com/\nrm", false},
        {"https://example.com/%zz", false},
        {"https://example.com/;reboot", false},
        {"https://example.com/$(id)", false},
        {"https://example.com/$HOME", false},
        {"https://example.com/'x'", false},
        {"https://example.com/%24%28id%29", true},
        {"https://example.com/%2", false},
        {"https://example.com/" + std::string(2100, 'a'), false},
        {std::string("https://example.com/\0x", 21), false},
        {"", false},
    };
    engine::ApplicationSettings settings;
    settings.linkOpener = "";  // record only
    for (const auto& c : cases) {
        // A new Application per case keeps OpenedLinks to this link alone, so its size is 1 or 0.
        engine::Application app(settings);
        engine::LogCapture log;
        EXPECT_EQ(app.OpenLink(c.url), c.accepted) << engine::Links::Printable(c.url);
        EXPECT_EQ(app.OpenedLinks().size(), c.accepted ? 1u : 0u);
        if (!c.accepted) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Refused to open the link"));
        }
    }
}

TEST(Links, ALinkReachesTheOpenerAsOneArgumentAndShellCharactersRunNothing) {
    testsupport::TempDir dir;
    const auto opener = dir.Path() / "opener";
    const auto args = dir.Path() / "args";
    // A stand-in for xdg-open that writes how many arguments it got and the first one.
    testsupport::WriteFile(opener, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" + args.string() +
                                       ".tmp' && mv '" + args.string() + ".tmp' '" + args.string() + "'\n");
    // The script must be executable to be started as a program. It writes to a .tmp file and then
    // renames it, so args appears only when complete and the wait below cannot read half of it.
    chmod(opener.c_str(), 0755);
    engine::ApplicationSettings settings;
    settings.linkOpener = opener.string();
    engine::Application app(settings);
    // $IFS takes the place of a space, which would be refused by itself. If a shell ever ran this
    // text, touch would create the file "pwned".
    const std::string hostile =
        "https://example.com/;touch$IFS" + (dir.Path() / "pwned").string() + "&x=$(id)'z'";
    EXPECT_FALSE(app.OpenLink(hostile));

    // The characters *, ?, & and # mean something to a shell but are allowed in a link, so they
    // must arrive unchanged.
    const std::string url = "https://example.com/a*b?x=1&y=2+3#top";
    ASSERT_TRUE(app.OpenLink(url));
    // The test waits for the opener's output by polling, up to 1000 times 10 ms, or about ten
    // seconds.
    for (int i = 0; i < 1000 && !std::filesystem::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The script prints its argument count and then the first argument, so "1" shows the link was
    // not split.
    EXPECT_EQ(testsupport::ReadFile(args), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

TEST(Links, AMissingOpenerIsAWarningNotACrash) {
    engine::ApplicationSettings settings;
    settings.linkOpener = "/nonexistent/opener";
    engine::Application app(settings);
    engine::LogCapture log;
    // The link is well formed, so false can only come from the failed start.
    EXPECT_FALSE(app.OpenLink("https://example.com"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "could not be started"));
}

}  // namespace

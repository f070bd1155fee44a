/*
 * Checks the process-wide Application settings and the opening of addresses. OpenURL first decides
 * whether an address is acceptable, then either logs it when headless or hands it to the xdg-open
 * program. The launch test puts its own xdg-open first on the PATH and reads back through a named
 * pipe what that program received. All this state is static, so tests that change the headless
 * flag, PATH, frame rate or quit request put them back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/TempDir.h"

namespace nuxa {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(Application, OpensOnlyWebAndMailAddresses) {
    const std::pair<const char*, OpenUrlResult> cases[] = {
        {"https://example.com/privacy", OpenUrlResult::Logged},
        {"http://example.com", OpenUrlResult::Logged},
        {"HTTPS://EXAMPLE.COM/", OpenUrlResult::Logged},
        {"mailto:team@example.com", OpenUrlResult::Logged},
        {"file:///etc/passwd", OpenUrlResult::Refused},
        {"javascript:alert(1)", OpenUrlResult::Refused},
        {"market://details?id=game", OpenUrlResult::Refused},
        {"ftp://example.com", OpenUrlResult::Refused},
        {"--help", OpenUrlResult::Refused},
        {"/usr/bin/xterm", OpenUrlResult::Refused},
        {"https://", OpenUrlResult::Refused},
        {"https://example.com/a b", OpenUrlResult::Refused},
        {"https://example.com/\n--help", OpenUrlResult::Refused},
        {"", OpenUrlResult::Refused},
    };
    // Outside headless mode the accepted addresses would really be opened, so the test stops here
    // if the flag is off.
    ASSERT_TRUE(Application::IsHeadless());
    for (const auto& [url, expected] : cases) {
        SCOPED_TRACE(url);
        // A new capture for each address keeps the count of 1 from adding up over the loop.
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(url), expected);
        EXPECT_EQ(Application::LastUrl(), url);
        EXPECT_EQ(log.Count("PLATFORM:"), 1u);
    }
}

// The address reaches xdg-open as one argument, untouched by any shell.
TEST(Application, LaunchesXdgOpenWithTheAddressAsOneArgument) {
    TempDir dir;
    const auto fifo = dir / "argv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WriteFile(dir / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + fifo.string() + "'\n");
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because the setenv call below may invalidate the pointer that getenv
    // returned.
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (dir.path().string() + ":" + savedPath).c_str(), 1);

    // Opened before the launch: without O_NONBLOCK this open would wait for a writer, and without
    // a reader the script's own open would block.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // If a shell expanded this, the touch command would create a file named pwned. ${IFS} stands
    // in for a space, which OpenURL would refuse.
    const std::string url = "https://example.com/?q=$(touch${IFS}pwned);`id`&x='a'|b";
    Application::SetHeadless(false);
    const OpenUrlResult result = Application::OpenURL(url);
    // The flag and PATH are restored before the result is asserted, so a failure can't leave them
    // changed for later tests.
    Application::SetHeadless(true);
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(result, OpenUrlResult::Launched);

    std::string received;
    pollfd wait{reader, POLLIN, 0};
    // Reads until two newlines have arrived, one after the argument count and one after the
    // address, since the data may come in pieces. Each wait is limited to 10 seconds, so a script
    // that never runs fails the test instead of hanging it.
    while (received.find('\n', received.find('\n') + 1) == std::string::npos && poll(&wait, 1, 10000) > 0) {
        char buffer[512];
        ssize_t n = read(reader, buffer, sizeof buffer);
        // Nothing read and no data announced means the writer has closed its end, so waiting
        // longer is pointless.
        if (n <= 0 && !(wait.revents & POLLIN)) break;
        if (n > 0) received.append(buffer, static_cast<size_t>(n));
    }
    close(reader);
    EXPECT_EQ(received, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(Application, FrameRateQuitAndScreen) {
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    Application::SetTargetFrameRate(30);
    // A rate of 0 is ignored and the 30 set before it stays.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    Application::SetTargetFrameRate(60);

    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    // A quit request stays set until it is cleared, and would otherwise be seen by later tests.
    Application::ResetQuitRequest();

    Application::SetScreenSize(540, 960);
    EXPECT_EQ(Application::ScreenWidth(), 540);
    EXPECT_EQ(Application::ScreenHeight(), 960);
    // A zero width is ignored too, so the earlier 540 remains.
    Application::SetScreenSize(0, 100);
    EXPECT_EQ(Application::ScreenWidth(), 540);
}

}  // namespace
}  // namespace nuxa

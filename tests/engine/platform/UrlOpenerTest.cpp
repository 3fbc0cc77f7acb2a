/*
 * Checks which strings the opener passes to its launcher and what it logs otherwise. Each test
 * swaps in a fake launcher, so no browser starts, and puts back null at the end because the
 * launcher is static.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TestLogCapture.h"
#include "engine/platform/UrlOpener.h"

using engine::UrlOpener;

TEST(UrlOpener, OpensOnlyWebPages) {
    TestLogCapture log;
    std::vector<std::string> opened;
    UrlOpener::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(UrlOpener::Open("https://example.com/api/page.html?projectId=a1"));
    EXPECT_TRUE(UrlOpener::Open("HTTP://example.com"));
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "example.com", "https://",
                            "https://a b", "http://x\n--flag", "mailto:a@b.c"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(UrlOpener::Open(bad));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/api/page.html?projectId=a1",
                                                "HTTP://example.com"}));
    // One error for each of the eight refused strings, and none from the two accepted opens.
    EXPECT_EQ(log.errors.size(), 8u);
    // The lambda holds a reference to the local `opened`, so it must not outlive this test.
    UrlOpener::SetLauncher(nullptr);
}

TEST(UrlOpener, AFailedLaunchIsReported) {
    TestLogCapture log;
    UrlOpener::SetLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    EXPECT_TRUE(log.OneErrorContaining("Could not start the browser"));
    UrlOpener::SetLauncher(nullptr);
}

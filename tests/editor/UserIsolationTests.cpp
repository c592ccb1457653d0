#include "IsolatedUser.h"

#include "../../update/HolmvaneVersionChecker.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Editors built by any test, also through the processor's own createEditor, keep their version
// cache in the test's home and reach no real service.
TEST (UserIsolation, TheDefaultVersionCacheLivesInTheTestsHome)
{
    const auto home = test_support::isolatedHome();
    ASSERT_TRUE (home.isDirectory());
    EXPECT_TRUE (HolmvaneVersionChecker::getDefaultCacheFolder().isAChildOf (home));
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory), home);
}

TEST (UserIsolation, RequestsToTheRealServiceGoToALoopbackPortThatRefuses)
{
    for (const auto* variable : { "https_proxy", "HTTPS_PROXY", "http_proxy" })
        EXPECT_STREQ (std::getenv (variable), test_support::unreachableProxy) << variable;

    EXPECT_STREQ (std::getenv ("no_proxy"), "127.0.0.1,localhost");
}

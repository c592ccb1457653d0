/*
 * Opens the built CLAP once and makes the repeatable test signal. It also brackets each
 * ClapPluginTest: SetUp creates a fresh instance in the fixture's host. TearDown destroys that
 * instance, then fails the test on any thread-rule breach or complaint the host logged.
 */
#include "ClapTestSupport.h"

#include <cmath>

namespace ambrel_clap_host
{
const ClapModule* builtClap()
{
    static std::string error;
    // Static, so the module is opened on the first call and kept until the program exits; a
    // failure is reported again on every call, which then returns null.
    static const auto module = ClapModule::open (AMBREL_CLAP_BINARY, error);
    EXPECT_NE (module, nullptr) << AMBREL_CLAP_BINARY << ": " << error;
    return module.get();
}

Signal testSignal (uint32_t numChannels, uint32_t numFrames, double sampleRate)
{
    Signal signal (numChannels, std::vector<float> (numFrames));
    uint32_t noise = 12345u;
    for (uint32_t ch = 0; ch < numChannels; ++ch)
        for (uint32_t i = 0; i < numFrames; ++i)
        {
            const auto t = i / sampleRate;
            noise = noise * 1664525u + 1013904223u;
            // Every third stretch of 4096 frames (4096–8191, 16384–20479, …) gets noise: the
            // state's top 24 bits scaled to [-0.5, 0.5).
            const auto burst = (i / 4096u) % 3u == 1u ? (static_cast<double> (noise >> 8) / (1u << 24) - 0.5) : 0.0;
            const auto tones = 0.3 * std::sin (2.0 * M_PI * (110.0 + 37.0 * ch) * t)
                               + 0.15 * std::sin (2.0 * M_PI * 2750.0 * t + ch)
                               + 0.05 * std::sin (2.0 * M_PI * 9100.0 * t);
            signal[ch][i] = static_cast<float> ((tones + 0.4 * burst) * (0.5 + 0.5 * std::sin (2.0 * M_PI * 3.0 * t)));
        }
    return signal;
}

void ClapPluginTest::SetUp()
{
    const auto* module = builtClap();
    ASSERT_NE (module, nullptr);
    std::string error;
    plugin = std::make_unique<HostedPlugin> (*module, host, error);
    ASSERT_TRUE (error.empty()) << error;
}

void ClapPluginTest::TearDown()
{
    // Destroyed first, so anything the plug-in logs while deactivating and being destroyed is in
    // the log checked below.
    plugin.reset();

    for (const auto& breach : host.threadRuleBreaches())
        ADD_FAILURE() << "thread rule: " << breach;

    for (const auto& line : host.takeLog())
    {
        // rfind at position 0 only matches at the start, so the line fails only when it begins
        // with the phrase.
        EXPECT_NE (line.rfind ("plugin misbehaving", 0), 0u) << "the plug-in says of itself: " << line;
        if (! complaintsExpected)
            EXPECT_NE (line.rfind ("host misbehaving", 0), 0u) << "the plug-in says: " << line;
    }
}
} // namespace ambrel_clap_host

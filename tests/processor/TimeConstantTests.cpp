#include "ProcessorHarness.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numeric>
#include <vector>

// Times the processor sets for its own stages, measured from its output: the 10 ms crossfade of
// a selector and the MADERA dynamic band's attack, release and mean-square window.
namespace
{
using test_support::Settings;

constexpr double rate = 48000.0;
constexpr int blockSize = 64;

juce::AudioBuffer<float> renderMono (const std::vector<float>& input, const Settings& settings,
                                     const std::function<void (AmbrelAcousticAudioProcessor&, int)>& beforeBlock = {})
{
    auto processor = test_support::makePreparedProcessor (rate, blockSize, 1, settings);
    return test_support::render (*processor, test_support::multichannel (input, 1), blockSize,
                                 [&] (int start)
                                 {
                                     if (beforeBlock != nullptr)
                                         beforeBlock (*processor, start);
                                 });
}

/** The complex amplitude of a tone at a quarter of the sample rate over each of its 4-sample periods. */
std::vector<std::complex<double>> quarterRatePhasors (const juce::AudioBuffer<float>& buffer)
{
    const std::complex<double> turn[] { 1.0, { 0.0, -1.0 }, -1.0, { 0.0, 1.0 } };
    std::vector<std::complex<double>> phasors;
    for (int i = 0; i + 4 <= buffer.getNumSamples(); i += 4)
    {
        std::complex<double> sum;
        for (int k = 0; k < 4; ++k)
            sum += static_cast<double> (buffer.getSample (0, i + k)) * turn[k];
        phasors.push_back (sum);
    }
    return phasors;
}

TEST (SelectorCrossfade, LastsTenMilliseconds)
{
    // A 12 kHz tone, where low-pass choice 0 (8 kHz) and choice 2 (16 kHz) differ by 10 dB: after
    // a switch the output's tone moves from one choice's to the other's along the fade's weight.
    constexpr int switchAt = 4800;
    const auto input = test_signals::sine (rate / 4.0, rate, 2 * switchAt, 0.01f);

    const auto old = quarterRatePhasors (renderMono (input, { { "LPF_STATE", 0.0f } }));
    const auto fresh = quarterRatePhasors (renderMono (input, { { "LPF_STATE", 2.0f } }));
    const auto switched =
        quarterRatePhasors (renderMono (input, { { "LPF_STATE", 0.0f } },
                                        [] (auto& processor, int start)
                                        {
                                            if (start == switchAt)
                                                test_support::setParameter (processor, "LPF_STATE", 2.0f);
                                        }));

    const auto weightReaches = [&] (double weight)
    {
        for (size_t k = switchAt / 4; k < switched.size(); ++k)
            if (((switched[k] - old[k]) / (fresh[k] - old[k])).real() >= weight)
                return static_cast<int> (k) * 4;
        return -1;
    };

    // A linear fade of 480 samples rises from 10 % to 90 % of the way in 384 samples.
    const auto fadeSamples = 0.010 * rate;
    EXPECT_NEAR (weightReaches (0.9) - weightReaches (0.1), 0.8 * fadeSamples, 12.0);
}

/** MADERA at +12 dB on a 400 Hz tone. The dynamic band's automatic threshold starts at -100 dB
    and does not move while the side chain stays below -90 dB, so for such a quiet tone its cut
    is a fixed function of the detector's envelope: 2/3 of the envelope's level above -100 dB.
    The output level in dB therefore follows the envelope's level by 2/3, rising as it falls. */
class MaderaDynamics : public testing::Test
{
protected:
    static constexpr double toneHz = 400.0;
    static constexpr int period = 120; // samples of one period of the tone
    static constexpr float loud = 1.7e-5f; // a side-chain level of about -93 dB
    static constexpr float quiet = loud / 100.0f; // 40 dB lower: no cut at all

    static constexpr int quietBefore = 14400, loudLength = 28800, quietAfter = 24000;

    void SetUp() override
    {
        std::vector<float> input;
        for (auto [amplitude, length] :
             { std::pair { quiet, quietBefore }, { loud, loudLength }, { quiet, quietAfter } })
        {
            const auto part = test_signals::sine (toneHz, rate, length, amplitude,
                                                  2.0 * M_PI * toneHz * static_cast<double> (input.size()) / rate);
            input.insert (input.end(), part.begin(), part.end());
        }

        const auto output = renderMono (input, { { "MADERA", 12.0f } });
        for (int i = 0; i + period <= output.getNumSamples(); i += period)
            levelsDb.push_back (
                test_signals::toDb (test_signals::amplitudeAt (output.getReadPointer (0) + i, period, toneHz, rate)));
    }

    static int periodOf (int sample) { return sample / period; }

    std::vector<double> levelsDb; // output level of the tone in each period
};

TEST_F (MaderaDynamics, AttackFollowsThirtyMillisecondsAndTheMeanSquareWindow)
{
    // The level settles with the envelope; 63 % of the envelope's rise is 2.65 dB above the end.
    const auto end = periodOf (quietBefore + loudLength);
    const auto settledDb = std::accumulate (levelsDb.begin() + end - 40, levelsDb.begin() + end, 0.0) / 40.0;
    const auto start = periodOf (quietBefore) + 1;

    int reached = start;
    while (reached < end && levelsDb[static_cast<size_t> (reached)] - settledDb > -40.0 / 3.0 * std::log10 (0.632))
        ++reached;
    const auto milliseconds = 1000.0 * static_cast<double> ((reached - start + 1) * period) / rate;

    // Never quicker than the 30 ms envelope; slower by the 11.3 ms mean square's rise and the
    // 5 ms smoothing of the cut, but not by more.
    EXPECT_GT (milliseconds, 30.0);
    EXPECT_LT (milliseconds, 30.0 + 2 * 11.3 + 5.0);
}

TEST_F (MaderaDynamics, ReleaseFollowsThreeHundredMilliseconds)
{
    // Once the loud tone ends, the envelope decays as e^(-t / 0.3 s), 8.686 / 0.3 dB per second,
    // and the output rises at 2/3 of that. The first 100 ms are slower while the mean square
    // decays; after that it slows the rise by a few per cent.
    const auto start = periodOf (quietBefore + loudLength) + 40; // 100 ms in
    const int count = 48; // 120 ms
    double sumT = 0.0, sumL = 0.0, sumTT = 0.0, sumTL = 0.0;
    for (int k = 0; k < count; ++k)
    {
        const auto t = static_cast<double> (k * period) / rate;
        const auto l = levelsDb[static_cast<size_t> (start + k)];
        sumT += t;
        sumL += l;
        sumTT += t * t;
        sumTL += t * l;
    }
    const auto slopeDbPerSecond = (count * sumTL - sumT * sumL) / (count * sumTT - sumT * sumT);
    const auto expected = 2.0 / 3.0 * 20.0 * std::log10 (M_E) / 0.3;

    EXPECT_GT (slopeDbPerSecond, 0.9 * expected);
    EXPECT_LT (slopeDbPerSecond, 1.02 * expected);
}
} // namespace

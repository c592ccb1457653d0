/*
 * Checks TptBandPass against JUCE's StateVariableTPTFilter in band-pass mode, sample for sample,
 * at three rate, cutoff and resonance settings. Each setting runs 20000 random samples, and both
 * filters are reset after sample 10000, so reset must agree too.
 */
#include "../../dsp/TptBandPass.h"
#include "TestSignals.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

TEST (TptBandPass, GivesJucesStateVariableBandPassSampleForSample)
{
    for (const auto& [rate, cutoff, resonance] : std::vector<std::tuple<double, float, float>> {
             { 48000.0, 400.0f, 1.5f }, { 44100.0, 3121.0f, 1.0f }, { 96000.0, 3121.0f, 1.0f } })
    {
        juce::dsp::StateVariableTPTFilter<float> reference;
        reference.prepare ({ rate, 64, 1 });
        reference.setType (juce::dsp::StateVariableTPTFilterType::bandpass);
        reference.setCutoffFrequency (cutoff);
        reference.setResonance (resonance);

        TptBandPass filter;
        filter.prepare (test_signals::spec (rate), { cutoff, resonance });

        juce::Random random (7);
        for (int i = 0; i < 20000; ++i)
        {
            const auto x = random.nextFloat() * 2.0f - 1.0f;
            // ASSERT_EQ on floats demands identical samples, and the rate and sample index are
            // printed on failure.
            ASSERT_EQ (filter.processSample (x), reference.processSample (0, x)) << rate << " " << i;

            if (i == 10000)
            {
                filter.reset();
                reference.reset();
            }
        }
    }
}

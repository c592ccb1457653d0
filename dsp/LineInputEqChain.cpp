#include "LineInputEqChain.h"

#include <algorithm>
#include <cmath>

void LineInputEqChain::prepare (double sampleRate)
{
    hpf.prepare (sampleRate, FixedSlopeFilter::Kind::HighPass, hpfHz, hpfOrder);
    lpf.prepare (sampleRate, FixedSlopeFilter::Kind::LowPass, lpfHz, lpfOrder);

    for (int ch = 0; ch < maxChannels; ++ch)
    {
        if (band0Enabled)
            bands[0][ch].setup (sampleRate, band0Hz, band0Q, SvfEqBand::Type::LowShelf);

        bands[1][ch].setup (sampleRate, band1Hz, band1Q, SvfEqBand::Type::Bell);
        bands[2][ch].setup (sampleRate, band2Hz, band2Q, SvfEqBand::Type::Bell);

        if (band3Enabled)
            bands[3][ch].setup (sampleRate, band3Hz, band3Q, SvfEqBand::Type::Bell);

        bands[4][ch].setup (sampleRate, band4Hz, band4Q, SvfEqBand::Type::Bell);

        auto& sidechain = sidechainFilters[ch];
        sidechain.prepare ({ sampleRate, 1, 1 });
        sidechain.setType (juce::dsp::StateVariableTPTFilterType::bandpass);
        sidechain.setCutoffFrequency (band4Hz);
        sidechain.setResonance (band4Q);
    }

    outputGain = outputGainDb > -100.0f ? std::pow (10.0f, 0.05f * outputGainDb) : 0.0f;

    dynamicBand.prepare (sampleRate, dynamicAttackSeconds, dynamicReleaseSeconds, dynamicRmsSeconds);
}

void LineInputEqChain::reset() noexcept
{
    hpf.reset();
    lpf.reset();

    for (auto& band : bands)
        for (auto& channelBand : band)
            channelBand.reset();

    for (auto& sidechain : sidechainFilters)
        sidechain.reset();

    dynamicBand.reset();
}

void LineInputEqChain::processBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels < 1 || numSamples < 1)
        return;

    const auto n = std::min (numChannels, maxChannels);
    const auto channelCount = static_cast<float> (n);

    for (int i = 0; i < numSamples; ++i)
    {
        float preDynamic[maxChannels] {};
        float sidechainSum = 0.0f;

        for (int ch = 0; ch < n; ++ch)
        {
            auto x = channels[ch][i];
            x = hpf.processSample (ch, x);
            x = lpf.processSample (ch, x);

            if (band0Enabled)
                x = bands[0][ch].processSample (x, band0GainDb);

            x = bands[1][ch].processSample (x, band1GainDb);
            x = bands[2][ch].processSample (x, band2GainDb);

            if (band3Enabled)
                x = bands[3][ch].processSample (x, band3GainDb);

            preDynamic[ch] = x;
            sidechainSum += sidechainFilters[ch].processSample (0, x);
        }

        const auto offsetDb = dynamicBand.processSidechainSample (sidechainSum / channelCount, band4MaxCutDb);
        const auto gainDb = offsetDb + band4BaseGainDb;

        // Written as a negated equality so that a NaN on either side counts as a change.
        if (! (gainDb == band4CachedGainDb))
        {
            band4CachedGainDb = gainDb;
            band4GainLinear = SvfEqBand::decibelsToGain (gainDb);
        }

        for (int ch = 0; ch < n; ++ch)
            channels[ch][i] = bands[4][ch].processSampleWithLinearGain (preDynamic[ch], band4GainLinear) * outputGain;
    }
}

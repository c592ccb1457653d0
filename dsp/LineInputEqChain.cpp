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

        sidechainFilters[ch].prepare (sampleRate, band4Hz, band4Q);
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

    if (numChannels >= 2)
        processFrames<2> (channels, numSamples);
    else
        processFrames<1> (channels, numSamples);
}

template <size_t NumChannels>
void LineInputEqChain::processFrames (float* const* channels, int numSamples) noexcept
{
    // Local copies of the filters for the length of the block: the compiler can keep their states
    // in registers, since the stores into the buffer cannot touch them.
    auto highPass = hpf;
    auto lowPass = lpf;
    SvfEqBand band[numBands][NumChannels];
    TptBandPass sidechain[NumChannels];
    for (size_t ch = 0; ch < NumChannels; ++ch)
    {
        for (size_t k = 0; k < numBands; ++k)
            band[k][ch] = bands[k][ch];
        sidechain[ch] = sidechainFilters[ch];
    }

    const auto channelCount = static_cast<float> (NumChannels);

    for (int i = 0; i < numSamples; ++i)
    {
        float preDynamic[NumChannels];
        float sidechainSum = 0.0f;

        for (size_t ch = 0; ch < NumChannels; ++ch)
        {
            auto x = channels[ch][i];
            x = highPass.processSample (static_cast<int> (ch), x);
            x = lowPass.processSample (static_cast<int> (ch), x);

            if (band0Enabled)
                x = band[0][ch].processSample (x, band0GainDb);

            x = band[1][ch].processSample (x, band1GainDb);
            x = band[2][ch].processSample (x, band2GainDb);

            if (band3Enabled)
                x = band[3][ch].processSample (x, band3GainDb);

            preDynamic[ch] = x;
            sidechainSum += sidechain[ch].processSample (x);
        }

        const auto offsetDb = dynamicBand.processSidechainSample (sidechainSum / channelCount, band4MaxCutDb);
        const auto gainDb = offsetDb + band4BaseGainDb;

        // Written as a negated equality so that a NaN on either side counts as a change.
        if (! (gainDb == band4CachedGainDb))
        {
            band4CachedGainDb = gainDb;
            band4GainLinear = SvfEqBand::decibelsToGain (gainDb);
        }

        for (size_t ch = 0; ch < NumChannels; ++ch)
            channels[ch][i] = band[4][ch].processSampleWithLinearGain (preDynamic[ch], band4GainLinear) * outputGain;
    }

    hpf = highPass;
    lpf = lowPass;
    for (size_t ch = 0; ch < NumChannels; ++ch)
    {
        for (size_t k = 0; k < numBands; ++k)
            bands[k][ch] = band[k][ch];
        sidechainFilters[ch] = sidechain[ch];
    }
}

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

    outputGain = DecibelGain::ofLevel (outputGainDb);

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

    numChannels = std::min (numChannels, maxChannels);

    // Local copies of the filters for the length of the block, both channels in the lanes of one
    // register: the compiler can keep their states in registers, since the stores into the buffer
    // cannot touch them.
    auto highPass = hpf;
    auto lowPass = lpf;
    auto dynamics = dynamicBand;
    SvfEqBand::Pair band0 (bands[0]), band1 (bands[1]), band2 (bands[2]), band3 (bands[3]), band4 (bands[4]);
    TptBandPass::Pair sidechain (sidechainFilters);

    const auto channelCount = static_cast<float> (numChannels);

    for (int i = 0; i < numSamples; ++i)
    {
        auto x = loadFrame (channels, numChannels, i);
        x = highPass.processFrame (x);
        x = lowPass.processFrame (x);

        if (band0Enabled)
            x = band0.process (x, band0GainDb);

        x = band1.process (x, band1GainDb);
        x = band2.process (x, band2GainDb);

        if (band3Enabled)
            x = band3.process (x, band3GainDb);

        const auto detected = sidechain.process (x);
        auto sidechainSum = detected[0];
        if (numChannels > 1)
            sidechainSum += detected[1];

        const auto offsetDb = dynamics.processSidechainSample (sidechainSum / channelCount, band4MaxCutDb);
        storeFrame (band4.process (x, offsetDb + band4BaseGainDb) * outputGain, channels, numChannels, i);
    }

    hpf = highPass;
    lpf = lowPass;
    dynamicBand = dynamics;
    band0.store (bands[0], numChannels);
    band1.store (bands[1], numChannels);
    band2.store (bands[2], numChannels);
    band3.store (bands[3], numChannels);
    band4.store (bands[4], numChannels);
    sidechain.store (sidechainFilters, numChannels);
}

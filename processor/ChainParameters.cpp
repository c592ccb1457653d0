/*
 * Binds the chain's parameters to the tree's raw atomic values once at construction and turns them
 * into one Settings per sub-block. The six level and tone values pass through linear smoothers,
 * whose ramp length prepare derives from the sample rate. next advances all six by the sub-block's
 * length, while the choices and the compressor amount are read directly each time. snap and
 * current use the unsmoothed values, so the smoothers can be made to jump.
 */
#include "ChainParameters.h"

#include "../dsp/FloatComparison.h"
#include "ChoiceIndex.h"
#include "ParameterTable.h"

#include <cmath>

namespace
{
// Each value is a single float read on its own, so relaxed ordering is all it needs.
float read (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed); }

int choiceOf (const std::atomic<float>* value, const ParameterTable::Row& row) noexcept
{
    // Uses the same rounding rule as the panel's switches: a raw 1.6 with highest choice 2 gives
    // 2, and -0.7 gives 0.
    return nearestChoice (read (value), row.highestChoice());
}
} // namespace

// The smoothers start at 0 here; prepare gives them their ramp length and their parameters'
// values.
ChainParameters::ChainParameters (juce::AudioProcessorValueTreeState& state) :
    bypass (state.getRawParameterValue (ParameterIds::bypass)), inGain { state.getRawParameterValue (
                                                                             ParameterIds::inGain),
                                                                         Smoother { 0.0f } },
    outGain { state.getRawParameterValue (ParameterIds::outGain), Smoother { 0.0f } },
    cuerpo { state.getRawParameterValue (ParameterIds::cuerpo), Smoother { 0.0f } },
    madera { state.getRawParameterValue (ParameterIds::madera), Smoother { 0.0f } },
    foco { state.getRawParameterValue (ParameterIds::foco), Smoother { 0.0f } }, brillo { state.getRawParameterValue (
                                                                                              ParameterIds::brillo),
                                                                                          Smoother { 0.0f } },
    inputSource (state.getRawParameterValue (ParameterIds::inputSource)),
    hpfState (state.getRawParameterValue (ParameterIds::hpfState)),
    lpfState (state.getRawParameterValue (ParameterIds::lpfState)),
    compresor (state.getRawParameterValue (ParameterIds::compresor)),
    compRouting (state.getRawParameterValue (ParameterIds::compRouting))
{
}

void ChainParameters::prepare (double sampleRate) noexcept
{
    // For example, 0.02 s at 48 kHz gives 960 steps; the floor keeps the count whole.
    const auto steps = static_cast<int> (std::floor (smoothingSeconds * sampleRate));
    for (auto* smoothed : { &inGain, &outGain, &cuerpo, &madera, &foco, &brillo })
        smoothed->smoother.reset (steps);
    // Resetting the ramp length does not move a smoother to its parameter. Without this snap, the
    // first block would glide up from the constructor's 0.
    snap();
}

void ChainParameters::snap() noexcept
{
    for (auto* smoothed : { &inGain, &outGain, &cuerpo, &madera, &foco, &brillo })
        smoothed->smoother.setCurrentAndTargetValue (read (smoothed->parameter));
}

// Any raw value above 0.5 counts as on.
bool ChainParameters::bypassOn() const noexcept { return read (bypass) > 0.5f; }

float ChainParameters::Smoothed::next (int numSamples) noexcept
{
    // A value that only wobbles in its last bit does not restart the glide.
    const auto target = read (parameter);
    if (! nearlyEqual (smoother.getTargetValue(), target))
        smoother.setTargetValue (target);

    // skip advances the glide by numSamples and returns the value it reaches. For example, a
    // 960-step glide from 0 to 6 dB stands at 3 dB after 480 samples.
    return smoother.skip (numSamples);
}

ChainParameters::Settings ChainParameters::next (int numSamples) noexcept
{
    // All six smoothers advance by the same count, so their glides stay in step with one another
    // and with the audio.
    const auto inDb = inGain.next (numSamples);
    const auto outDb = outGain.next (numSamples);
    ToneControls::Settings tone;
    tone.cuerpoDb = cuerpo.next (numSamples);
    tone.maderaDb = madera.next (numSamples);
    tone.focoDb = foco.next (numSamples);
    tone.brilloDb = brillo.next (numSamples);
    return withChoices (inDb, outDb, tone);
}

ChainParameters::Settings ChainParameters::current() const noexcept
{
    // Reads the raw values without touching the smoothers, so it can be called in the middle of a
    // glide without disturbing it.
    return withChoices (
        read (inGain.parameter), read (outGain.parameter),
        { read (cuerpo.parameter), read (madera.parameter), read (foco.parameter), read (brillo.parameter) });
}

ChainParameters::Settings ChainParameters::withChoices (float inGainDb, float outGainDb,
                                                        const ToneControls::Settings& tone) const noexcept
{
    Settings settings;
    settings.inGainDb = inGainDb;
    settings.outGainDb = outGainDb;
    // Each choice is rounded and limited by its table row, so a raw value out of range still picks
    // a valid choice.
    settings.input = { choiceOf (inputSource, ParameterTable::inputSource),
                       choiceOf (hpfState, ParameterTable::hpfState), choiceOf (lpfState, ParameterTable::lpfState) };
    settings.tone = tone;
    settings.compressorAmount = read (compresor);
    // Routing choice 0 runs the compressor before the tone controls; any other choice runs it
    // after them.
    settings.compressorFirst = choiceOf (compRouting, ParameterTable::compRouting) == 0;
    return settings;
}

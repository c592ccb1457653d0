#pragma once

#include "BrilloShelf.h"
#include "DynamicBell.h"
#include "SvfEqBand.h"

#include <juce_dsp/juce_dsp.h>

/** CUERPO, MADERA, FOCO and BRILLO in series: four tone controls, each a band with the companion
    cuts that keep its boost from piling up next to it, MADERA's bell held back by a dynamic band
    while it boosts. Gains glide sample by sample from one sub-block's settings to the next. */
class ToneControls
{
public:
    struct Settings
    {
        float cuerpoDb = 0.0f, maderaDb = 0.0f, focoDb = 0.0f, brilloDb = 0.0f;
    };

    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears every filter's state; the settings the next sub-block glides from stay. */
    void reset() noexcept;

    /** The controls allocate nothing: their release is a reset. */
    void release() noexcept { reset(); }

    /** Makes the next sub-block start from these settings without a glide. */
    void snapTo (const Settings& settings) noexcept;

    /** The first one or two channels in place, gliding from the previous settings to these. */
    void process (const juce::dsp::AudioBlock<float>& block, const Settings& settings) noexcept;

private:
    void processFrames (float* const* channels, int numChannels, int numSamples, const Settings& settings) noexcept;

    Settings previous;
    float prevFocoTrimDb = 0.0f, prevBrilloTrimDb = 0.0f;
    bool cuerpoActive = true, focoActive = true, brilloActive = true, maderaActive = true;

    SvfEqBand cuerpoBands[2];
    DynamicBell madera;
    SvfEqBand maderaLowTrimBands[2], maderaHighTrimBands[2];
    SvfEqBand focoBands[2], focoTrimBands[2];
    BrilloShelf brilloShelf;
    SvfEqBand brilloTrimBands[2];
};

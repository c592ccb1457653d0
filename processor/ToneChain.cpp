#include "../dsp/FloatLanes.h"
#include "../dsp/SkewedStages.h"
#include "../dsp/WideLoops.h"
#include "PluginProcessor.h"
#include "Saturator.h"

namespace
{
constexpr float idleThresholdDb = 0.001f;

/** Whether a tone control's filters run in this sub-block: not while both its previous and its
    new value are at 0 dB. The sub-block that comes to rest clears the filters' states, once, so
    that the control starts from silence when it is raised again. */
template <typename ClearFilters>
bool toneControlRuns (bool& active, float previousDb, float newDb, ClearFilters&& clearFilters) noexcept
{
    const auto idle = std::abs (previousDb) < idleThresholdDb && std::abs (newDb) < idleThresholdDb;

    if (! idle)
    {
        active = true;
        return true;
    }

    if (active)
    {
        clearFilters();
        active = false;
    }

    return false;
}

/** A per-sample ramp from the value reached at the end of the previous sub-block to the new
    one; the last sample of the sub-block lands exactly on the new value. */
class DecibelRamp
{
public:
    DecibelRamp (float previousDb, float nextDb, int numSamples) noexcept :
        previous (previousDb), next (nextDb), step ((nextDb - previousDb) / static_cast<float> (numSamples)),
        last (numSamples - 1)
    {
    }

    float at (int i) const noexcept { return i == last ? next : previous + static_cast<float> (i + 1) * step; }

private:
    float previous, next, step;
    int last;
};

// The companion cuts that keep a boost from piling up next to its band.
float maderaTrimDb (float db) noexcept { return db > 0.0f ? db / 12.0f * -3.5f : 0.0f; }
float focoTrimDb (float db) noexcept { return db > 0.0f ? db / 12.0f * -3.0f : 0.0f; }
float brilloTrimDb (float db) noexcept { return db > 0.0f ? db / 15.0f * -3.0f : 0.0f; }

void setupPair (SvfEqBand (&bands)[2], double sampleRate, float frequencyHz, float q)
{
    for (auto& band : bands)
        band.setup (sampleRate, frequencyHz, q, SvfEqBand::Type::Bell);
}

void resetPair (SvfEqBand (&bands)[2]) noexcept
{
    for (auto& band : bands)
        band.reset();
}
} // namespace

//==============================================================================
void AmbrelAcousticAudioProcessor::prepareToneStage (double sampleRate)
{
    setupPair (cuerpoBands, sampleRate, 120.0f, 0.92f);
    setupPair (maderaBands, sampleRate, 400.0f, 0.92f);
    setupPair (maderaLowTrimBands, sampleRate, 150.0f, 0.92f);
    setupPair (maderaHighTrimBands, sampleRate, 990.0f, 0.92f);

    for (auto& filter : maderaSidechain)
        filter.prepare (sampleRate, 400.0f, 1.5f);

    maderaDynamics.prepare (sampleRate, 0.03, 0.3, 0.0113);

    setupPair (focoBands, sampleRate, 4000.0f, 1.41f);
    setupPair (focoTrimBands, sampleRate, 8800.0f, 0.44f);
    brilloShelf.prepare (sampleRate, read (raw.brillo));
    setupPair (brilloTrimBands, sampleRate, 6600.0f, 0.92f);
}

void AmbrelAcousticAudioProcessor::resetToneChain() noexcept
{
    for (auto* bands : { &cuerpoBands, &maderaBands, &maderaLowTrimBands, &maderaHighTrimBands, &focoBands,
                         &focoTrimBands, &brilloTrimBands })
        resetPair (*bands);

    for (auto& filter : maderaSidechain)
        filter.reset();

    maderaDynamics.reset();
    brilloShelf.clearState();

    saturationOversampler.reset();

    for (auto& blocker : dcBlockers)
        blocker.reset();

    cuerpoActive = focoActive = brilloActive = maderaActive = true;
}

void AmbrelAcousticAudioProcessor::snapToneChain() noexcept
{
    prevCuerpoDb = read (raw.cuerpo);
    prevMaderaDb = read (raw.madera);
    prevFocoDb = read (raw.foco);
    prevBrilloDb = read (raw.brillo);
    prevFocoTrimDb = focoTrimDb (prevFocoDb);
    prevBrilloTrimDb = brilloTrimDb (prevBrilloDb);
    brilloShelf.snapTo (prevBrilloDb);

    const std::pair<SelectorFade*, const std::atomic<float>*> selectors[] { { &inputSelector, raw.inputSource },
                                                                            { &hpfSelector, raw.hpfState },
                                                                            { &lpfSelector, raw.lpfState } };

    for (auto [fade, parameter] : selectors)
    {
        fade->current = fade->previous = readChoice (parameter);
        fade->remaining = 0;
    }
}

//==============================================================================
void AmbrelAcousticAudioProcessor::processToneChain (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                                                     const ChainSettings& settings) noexcept
{
    auto* const lineChain =
        settings.inputChoice == 1 ? &line1Chain : (settings.inputChoice == 2 ? &line2Chain : nullptr);
    const auto filtersSteady =
        hpfSelector.isSteadyAt (settings.hpfChoice) && lpfSelector.isSteadyAt (settings.lpfChoice);

    if (lineChain != nullptr && filtersSteady && inputSelector.isSteadyAt (settings.inputChoice))
        lineChain->processBlockThen (hpfBank[settings.hpfChoice], lpfBank[settings.lpfChoice],
                                     buffer.getArrayOfWritePointers(), numChannels, numSamples);
    else
        runVoicingAndFilterStages (buffer, numChannels, numSamples, settings, filtersSteady);

    saturate (buffer, numChannels, numSamples);

    if (settings.compressorFirst)
        compressor.processBlock (buffer, settings.compressorAmount);

    (this->*runToneControls) (buffer, numChannels, numSamples, settings);

    if (! settings.compressorFirst)
        compressor.processBlock (buffer, settings.compressorAmount);
}

void AmbrelAcousticAudioProcessor::runVoicingAndFilterStages (juce::AudioBuffer<float>& buffer, int numChannels,
                                                              int numSamples, const ChainSettings& settings,
                                                              bool filtersSteady) noexcept
{
    inputSelector.process (
        settings.inputChoice, buffer, scratch, numChannels, numSamples,
        [this, numChannels, numSamples] (int choice, juce::AudioBuffer<float>& target)
        { runInputVoicing (choice, target, numChannels, numSamples); },
        [this] (int choice)
        {
            if (choice == 1)
                line1Chain.reset();
            else if (choice == 2)
                line2Chain.reset();
        });

    if (filtersSteady)
        runFilterStages (hpfBank[settings.hpfChoice], lpfBank[settings.lpfChoice], buffer, numChannels, numSamples);
    else
        runSwitchedFilterStages (buffer, numChannels, numSamples, settings);
}

void AmbrelAcousticAudioProcessor::runSwitchedFilterStages (juce::AudioBuffer<float>& buffer, int numChannels,
                                                            int numSamples, const ChainSettings& settings) noexcept
{
    hpfSelector.process (
        settings.hpfChoice, buffer, scratch, numChannels, numSamples,
        [this, numChannels, numSamples] (int choice, juce::AudioBuffer<float>& target)
        { runFilterStage (hpfBank[choice], target, numChannels, numSamples); },
        [this] (int choice) { hpfBank[choice].reset(); });

    lpfSelector.process (
        settings.lpfChoice, buffer, scratch, numChannels, numSamples,
        [this, numChannels, numSamples] (int choice, juce::AudioBuffer<float>& target)
        { runFilterStage (lpfBank[choice], target, numChannels, numSamples); },
        [this] (int choice) { lpfBank[choice].reset(); });
}

void AmbrelAcousticAudioProcessor::runInputVoicing (int choice, juce::AudioBuffer<float>& buffer, int numChannels,
                                                    int numSamples) noexcept
{
    if (choice == 1)
        line1Chain.processBlock (buffer.getArrayOfWritePointers(), numChannels, numSamples);
    else if (choice == 2)
        line2Chain.processBlock (buffer.getArrayOfWritePointers(), numChannels, numSamples);
}

void AmbrelAcousticAudioProcessor::runFilterStage (FixedSlopeFilter& filter, juce::AudioBuffer<float>& buffer,
                                                   int numChannels, int numSamples) noexcept
{
    // Frame by frame, both channels in the lanes of one register, on a local copy whose states
    // stay in registers.
    auto local = filter;
    auto* const* channels = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
        storeFrame (local.processFrame (loadFrame (channels, numChannels, i)), channels, numChannels, i);
    filter = local;
}

void AmbrelAcousticAudioProcessor::runFilterStages (FixedSlopeFilter& highPass, FixedSlopeFilter& lowPass,
                                                    juce::AudioBuffer<float>& buffer, int numChannels,
                                                    int numSamples) noexcept
{
    // One loop, so that the two filters' recursions overlap instead of running one after the other.
    auto first = highPass, second = lowPass;
    auto* const* channels = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
        storeFrame (second.processFrame (first.processFrame (loadFrame (channels, numChannels, i))), channels,
                    numChannels, i);
    highPass = first;
    lowPass = second;
}

void AmbrelAcousticAudioProcessor::saturate (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), static_cast<size_t> (numChannels),
                                        static_cast<size_t> (numSamples));
    auto oversampled = saturationOversampler.processSamplesUp (block);

    for (size_t ch = 0; ch < oversampled.getNumChannels(); ++ch)
        Saturator::shapeBlock (oversampled.getChannelPointer (ch), oversampled.getNumSamples());

    saturationOversampler.processSamplesDown (block);

    // On local copies, whose states stay in registers: the stores into the buffer could alias the
    // members and put a round trip through memory into every frame's recursion.
    auto* const* channels = buffer.getArrayOfWritePointers();
    auto left = dcBlockers[0], right = dcBlockers[1];

    if (numChannels > 1)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            channels[0][i] = left.process (channels[0][i]);
            channels[1][i] = right.process (channels[1][i]);
        }
    }
    else if (numChannels == 1)
    {
        for (int i = 0; i < numSamples; ++i)
            channels[0][i] = left.process (channels[0][i]);
    }

    dcBlockers[0] = left;
    dcBlockers[1] = right;
}

//==============================================================================
[[gnu::always_inline]] inline void
    AmbrelAcousticAudioProcessor::runToneControlsLoop (juce::AudioBuffer<float>& buffer, int numChannels,
                                                       int numSamples, const ChainSettings& settings) noexcept
{
    const auto cuerpoDbNow = settings.cuerpoDb;
    const auto maderaDbNow = settings.maderaDb;
    const auto focoDbNow = settings.focoDb;
    const auto brilloDbNow = settings.brilloDb;
    const auto focoTrimNow = focoTrimDb (focoDbNow);
    const auto brilloTrimNow = brilloTrimDb (brilloDbNow);

    const auto clearMadera = [this]
    {
        resetPair (maderaBands);
        resetPair (maderaLowTrimBands);
        resetPair (maderaHighTrimBands);
        for (auto& filter : maderaSidechain)
            filter.reset();
    };
    const auto clearFoco = [this]
    {
        resetPair (focoBands);
        resetPair (focoTrimBands);
    };
    const auto clearBrillo = [this]
    {
        brilloShelf.clearState();
        resetPair (brilloTrimBands);
    };

    const auto cuerpoOn =
        toneControlRuns (cuerpoActive, prevCuerpoDb, cuerpoDbNow, [this] { resetPair (cuerpoBands); });
    const auto maderaOn = toneControlRuns (maderaActive, prevMaderaDb, maderaDbNow, clearMadera);
    const auto focoOn = toneControlRuns (focoActive, prevFocoDb, focoDbNow, clearFoco);
    const auto brilloOn = toneControlRuns (brilloActive, prevBrilloDb, brilloDbNow, clearBrillo);

    BrilloShelf::Pair shelf (brilloShelf);
    shelf.glideTo (brilloShelf.design (brilloDbNow), numSamples);

    if (cuerpoOn || maderaOn || focoOn || brilloOn)
    {
        const DecibelRamp cuerpoGain (prevCuerpoDb, cuerpoDbNow, numSamples);
        const DecibelRamp boost (prevMaderaDb, maderaDbNow, numSamples);
        const DecibelRamp focoGain (prevFocoDb, focoDbNow, numSamples);
        const DecibelRamp focoTrim (prevFocoTrimDb, focoTrimNow, numSamples);
        const DecibelRamp brilloTrim (prevBrilloTrimDb, brilloTrimNow, numSamples);

        // Local copies of the filters, both channels in the lanes of one register (see runFilterStage).
        SvfEqBand::Pair cuerpo (cuerpoBands);
        SvfEqBand::Pair bell (maderaBands), lowTrim (maderaLowTrimBands), highTrim (maderaHighTrimBands);
        TptBandPass::Pair sidechain (maderaSidechain);
        auto dynamics = maderaDynamics;
        SvfEqBand::Pair focoBand (focoBands), focoTrimBand (focoTrimBands), brilloTrimBand (brilloTrimBands);
        auto* const* channels = buffer.getArrayOfWritePointers();

        // The four controls in series as one chain of stages, skewed in time (see runSkewedStages);
        // a control at rest passes its input on. What each stage handed to the next one step ago:
        FloatLanes afterCuerpo {}, afterBell {}, afterLowTrim {}, afterMadera {}, afterFoco {}, afterFocoTrim {},
            afterShelf {};
        // MADERA's side chain and its bell's gain take six stages; the bell's audio waits beside them.
        FloatLanes waiting[6] {};
        float sidechainInput = 0.0f, detector = 0.0f, envelope = 0.0f, cutTarget = 0.0f, bellDb = 0.0f, trimDb = 0.0f;

        runSkewedStages<14> (
            numSamples, [&](int t, auto has) __attribute__ ((always_inline)) {
                if (has (13))
                    storeFrame (brilloOn ? brilloTrimBand.process (afterShelf, brilloTrim.at (t - 13)) : afterShelf,
                                channels, numChannels, t - 13);

                if (has (12))
                    afterShelf = brilloOn ? shelf.process (afterFocoTrim) : afterFocoTrim;

                if (has (11))
                    afterFocoTrim = focoOn ? focoTrimBand.process (afterFoco, focoTrim.at (t - 11)) : afterFoco;

                if (has (10))
                    afterFoco = focoOn ? focoBand.process (afterMadera, focoGain.at (t - 10)) : afterMadera;

                if (has (9))
                    afterMadera = maderaOn ? highTrim.process (afterLowTrim, trimDb) : afterLowTrim;

                if (has (8))
                {
                    // Both trims of a frame take the same value, worked out once.
                    trimDb = maderaTrimDb (boost.at (t - 8));
                    afterLowTrim = maderaOn ? lowTrim.process (afterBell, trimDb) : afterBell;
                }

                if (has (7))
                    afterBell = maderaOn ? bell.processAtGain (waiting[5]) : waiting[5];

                if (has (6))
                {
                    if (maderaOn)
                        bell.takeGain (bellDb);
                    waiting[5] = waiting[4];
                }

                // The dynamic band pulls a boost back towards 0 dB, never below it, and runs only
                // while there is a boost. Its offset glides, so while the boost itself is being
                // turned down the glide can lag behind; held at -d, the bell lands on exactly 0 dB
                // when the boost ends instead of jumping there.
                if (has (5))
                {
                    if (maderaOn)
                    {
                        const auto d = boost.at (t - 5);
                        const auto dynamicDb = d > 0.0f ? juce::jmax (-d, dynamics.glideTowards (cutTarget)) : 0.0f;
                        bellDb = d + dynamicDb;
                    }
                    waiting[4] = waiting[3];
                }

                if (has (4))
                {
                    if (maderaOn)
                    {
                        const auto d = boost.at (t - 4);
                        if (d > 0.0f)
                            cutTarget = dynamics.cutFor (envelope, d);
                    }
                    waiting[3] = waiting[2];
                }

                if (has (3))
                {
                    if (maderaOn && boost.at (t - 3) > 0.0f)
                        envelope = dynamics.follow (detector);
                    waiting[2] = waiting[1];
                }

                if (has (2))
                {
                    if (maderaOn && boost.at (t - 2) > 0.0f)
                        detector = dynamics.detect (sidechainInput);
                    waiting[1] = waiting[0];
                }

                if (has (1))
                {
                    if (maderaOn)
                    {
                        // The side chain takes one value per frame from both channels.
                        const auto detected = sidechain.process (afterCuerpo);
                        sidechainInput = detected[0];
                        if (numChannels > 1)
                            sidechainInput = (sidechainInput + detected[1]) * 0.5f;
                    }
                    waiting[0] = afterCuerpo;
                }

                if (has (0))
                {
                    const auto x = loadFrame (channels, numChannels, t);
                    afterCuerpo = cuerpoOn ? cuerpo.process (x, cuerpoGain.at (t)) : x;
                }
            });

        if (cuerpoOn)
            cuerpo.store (cuerpoBands, numChannels);

        if (maderaOn)
        {
            bell.store (maderaBands, numChannels);
            lowTrim.store (maderaLowTrimBands, numChannels);
            highTrim.store (maderaHighTrimBands, numChannels);
            sidechain.store (maderaSidechain, numChannels);
            maderaDynamics = dynamics;
        }

        if (focoOn || brilloOn)
        {
            focoBand.store (focoBands, numChannels);
            focoTrimBand.store (focoTrimBands, numChannels);
            brilloTrimBand.store (brilloTrimBands, numChannels);
        }
    }

    // An idle CUERPO keeps the value it came to rest at as its starting point.
    if (cuerpoOn)
        prevCuerpoDb = cuerpoDbNow;

    // The shelf's design for this value is where the next sub-block starts, whether or not it ran.
    shelf.store (brilloShelf, numChannels);
    prevMaderaDb = maderaDbNow;
    prevFocoDb = focoDbNow;
    prevFocoTrimDb = focoTrimNow;
    prevBrilloTrimDb = brilloTrimNow;
    prevBrilloDb = brilloDbNow;
}

void AmbrelAcousticAudioProcessor::runToneControlsBaseline (juce::AudioBuffer<float>& buffer, int numChannels,
                                                            int numSamples, const ChainSettings& settings) noexcept
{
    runToneControlsLoop (buffer, numChannels, numSamples, settings);
}

AMBREL_WIDE_LOOP void AmbrelAcousticAudioProcessor::runToneControlsWide (juce::AudioBuffer<float>& buffer,
                                                                         int numChannels, int numSamples,
                                                                         const ChainSettings& settings) noexcept
{
    runToneControlsLoop (buffer, numChannels, numSamples, settings);
}

AMBREL_AVX512_LOOP void AmbrelAcousticAudioProcessor::runToneControlsAvx512 (juce::AudioBuffer<float>& buffer,
                                                                             int numChannels, int numSamples,
                                                                             const ChainSettings& settings) noexcept
{
    runToneControlsLoop (buffer, numChannels, numSamples, settings);
}

const AmbrelAcousticAudioProcessor::ToneControlsCopy AmbrelAcousticAudioProcessor::runToneControls = WideLoops::choose (
    &AmbrelAcousticAudioProcessor::runToneControlsBaseline, &AmbrelAcousticAudioProcessor::runToneControlsWide,
    &AmbrelAcousticAudioProcessor::runToneControlsAvx512);

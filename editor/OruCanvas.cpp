/*
 * Draws the panel from photographs and lays over it the knobs, switches, meters and lamps, each
 * tied to a processor parameter. A timer of about 30 ticks a second drives everything that moves.
 * Each tick pulls the meter values, smooths the tube glow toward the input gain, ticks the lamps,
 * repaints only what changed and releases knob repaints deferred by FrameRateKnobImage. The logo
 * either turns the panel to its rear photograph or, when the callbacks report an update, opens the
 * download address once DownloadAddress accepts it. A focus ring is drawn only while keyboardUse
 * reports the keyboard in use, and the reading order sets the focus order.
 */
#include "OruCanvas.h"

#include "../processor/ParameterIds.h"
#include "../processor/PluginProcessor.h"
#include "DownloadAddress.h"
#include "OruPanelPainter.h"
#include "access/ParameterWords.h"
#include "knobs/FrameRateKnobImage.h"
#include "knobs/SynchronousSliderValue.h"

#include <BinaryData.h>

// These rectangles are in panel pixels; the canvas is sized panelWidth by panelHeight, and the
// tube region bounds the glow and halo repaints.
const juce::Rectangle<int> OruCanvas::tubeGlowRegion { 452, 708, 296, 151 };
const juce::Rectangle<int> OruCanvas::logoBounds { 950, 769, 176, 89 };
const juce::Rectangle<int> OruCanvas::inputSwitchBounds { 366, 318, 150, 183 };

namespace
{
// These children's bounds are in the same panel coordinates and are applied in resized.
const juce::Rectangle<int> footswitchBounds { 169, 741, 89, 89 };
const juce::Rectangle<int> bypassLedBounds { 178, 685, 70, 70 };
const juce::Rectangle<int> hpfSwitchBounds { 99, 524, 46, 127 };
const juce::Rectangle<int> lpfSwitchBounds { 1055, 524, 46, 127 };
const juce::Rectangle<int> compRoutingSwitchBounds { 641, 263, 92, 46 };
const juce::Rectangle<int> inputMeterBounds { 67, 242, 270, 80 };
const juce::Rectangle<int> outputMeterBounds { 869, 242, 270, 80 };
const juce::Rectangle<int> grMeterBounds { 761, 322, 48, 138 };

// Knobs are square and placed by their centre in setupKnob.
constexpr int knobSize = 140;

// Key steps in each knob's own unit: the gains in whole dB with a 6 dB page, the tone controls
// with a 3 dB page, the compressor in tenths of its travel.
constexpr OruKnob::KeySteps gainStepsDb { 0.1, 1.0, 6.0 };
constexpr OruKnob::KeySteps toneStepsDb { 0.1, 1.0, 3.0 };
constexpr OruKnob::KeySteps compressorSteps { 0.01, 0.1, 0.25 };

// The ring runs just outside a knob's cap and the footswitch's base.
constexpr float knobRingRadius = 62.0f;
// The footswitch's and logo's ring outlines are their bounds grown by these gaps (see
// ringOutline).
constexpr float footswitchRingGap = 5.0f;
constexpr float logoRingGap = 4.0f;

// A version number from the network is read out: only the characters a version has, and not
// at any length.
constexpr int longestSpokenVersion = 20;
// retainCharacters keeps only these characters, so spaces, punctuation and anything non-ASCII are
// dropped before the 20-character cut.
const juce::String versionCharacters { "0123456789.-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ" };

// Every step, phase and smoothing rate below is per tick of this interval.
constexpr int timerIntervalMs = 33;

const juce::Colour lightCap { 0xFFDEDBD6 };
const juce::Colour blueCap { 0xFF4042BD };

// The tubes are dark at -24 dB, half lit at 0 dB and fully lit at +24 dB; the halo starts above
// +9.6 dB. Both follow the input gain by 14 % per tick and flicker slightly.
constexpr float glowFloorDb = -24.0f;
// warmTarget maps -24 dB to 0 and +24 dB to 1; for example, 0 dB gives 24 / 48 = 0.5.
constexpr float glowSpanDb = 48.0f;
// On the warm scale, 0.7 stands for -24 + 0.7 · 48 = 9.6 dB, where the halo begins.
constexpr float haloStart = 0.7f;
constexpr float glowSmoothing = 0.14f;
constexpr float flickerStep = 0.06f;
constexpr float flickerWrap = 62.831852f; // 20 pi: both flicker terms complete whole periods
constexpr float noticeStep = 0.12f;
constexpr float noticeWrap = 6.2831855f;
// Glow changes smaller than two 255ths of full brightness trigger no repaint.
constexpr float glowRepaintStep = 2.0f / 255.0f;

// Clamped to 0..1, so gains beyond ±24 dB change the glow no further.
float warmTarget (float gainDb) { return juce::jlimit (0.0f, 1.0f, (gainDb - glowFloorDb) / glowSpanDb); }

float hotTarget (float gainDb)
{
    // Rescales the warm fraction so that 0.7 maps to 0 and 1 stays 1; for example, +16.8 dB is
    // warm 0.85, giving (0.85 - 0.7) / 0.3 = 0.5.
    return juce::jlimit (0.0f, 1.0f, ((gainDb - glowFloorDb) / glowSpanDb - haloStart) / (1.0f - haloStart));
}

// A factor near 1 that moves within about ±2.3 % (0.015 + 0.008); it scales both glows after
// smoothing.
float flicker (float phase) { return 1.0f + 0.015f * std::sin (2.0f * phase) + 0.008f * std::sin (5.3f * phase); }

float advancePhase (float phase, float step, float wrap)
{
    phase += step;
    // A single subtraction is enough while step stays below wrap, as it does for both phases.
    return phase >= wrap ? phase - wrap : phase;
}

// Pulses the notice between 0.55 and 1.0 opacity.
float noticeOpacity (float phase) { return 0.55f + 0.45f * (0.5f + 0.5f * std::sin (phase)); }

float readValue (const std::atomic<float>* value, float fallback)
{
    // A relaxed load is enough because the timer only needs a recent value; a null pointer, as
    // getRawParameterValue gives for an unknown id, falls back.
    return value != nullptr ? value->load (std::memory_order_relaxed) : fallback;
}

// An image that fails to decode comes back invalid; paint checks logoImage before drawing the
// notice.
juce::Image embeddedImage (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

/** The knob's value on the scale printed around it, with two decimals. */
juce::String displayText (double value, double lo, double hi, float displayMin, float displayMax)
{
    // Maps the slider's range onto the printed scale; for example, 0.75 in a range of 0..1 on a
    // -10..10 scale gives -10 + 0.75 · 20 = 5.00. An empty range reads displayMin.
    const auto proportion = hi > lo ? (value - lo) / (hi - lo) : 0.0;
    return juce::String (displayMin + proportion * (displayMax - displayMin), 2);
}

// The default opener; setAddressOpener replaces it.
void launchInBrowser (const juce::URL& address) { address.launchInDefaultBrowser(); }
} // namespace

// Builds the children, decodes the photographs and measures where the lit and unlit fronts differ,
// so that glow changes repaint only that area.
OruCanvas::OruCanvas (AmbrelAcousticAudioProcessor& processorToUse, std::function<bool()> updateAvailableCallback,
                      std::function<juce::String()> downloadUrlCallback,
                      std::function<juce::String()> availableVersionCallback) :
    processor (processorToUse),
    isUpdateAvailable (std::move (updateAvailableCallback)), getDownloadUrl (std::move (downloadUrlCallback)),
    getAvailableVersion (std::move (availableVersionCallback)),
    inputSourceSwitch (processorToUse.apvts, ParameterIds::inputSource,
                       embeddedImage (BinaryData::oru_switch_mic_png, BinaryData::oru_switch_mic_pngSize),
                       embeddedImage (BinaryData::oru_switch_di1_png, BinaryData::oru_switch_di1_pngSize),
                       embeddedImage (BinaryData::oru_switch_di2_png, BinaryData::oru_switch_di2_pngSize)),
    hpfSwitch (processorToUse.apvts, ParameterIds::hpfState), lpfSwitch (processorToUse.apvts, ParameterIds::lpfState),
    compRoutingSwitch (processorToUse.apvts, ParameterIds::compRouting),
    logoTarget ([this] { return logoTitle(); }, [this] { pressLogo(); }, false),
    rearTarget (
        []
        {
            return juce::String ("Rear panel, the maker's label plate with the model and serial number; "
                                 "Space, Enter or Escape turns the panel back over");
        },
        [this] { turnOver (false); }, true),
    keyboardUse (*this, [this] { updateFocusRing(); }), openAddress (launchInBrowser)
{
    frontOffImage = embeddedImage (BinaryData::oru_panel_front_off_jpg, BinaryData::oru_panel_front_off_jpgSize);
    frontOnImage = embeddedImage (BinaryData::oru_panel_front_on_jpg, BinaryData::oru_panel_front_on_jpgSize);
    backImage = embeddedImage (BinaryData::oru_panel_back_jpg, BinaryData::oru_panel_back_jpgSize);
    logoImage = embeddedImage (BinaryData::oru_logo_rojo_png, BinaryData::oru_logo_rojo_pngSize);

    // Declared opaque, so nothing behind the canvas is painted first; paint must cover the whole
    // panel.
    setOpaque (true);

    const juce::Rectangle<int> panel { panelWidth, panelHeight };
    // A glow change can only alter the box where the lit and unlit photographs differ; if the
    // resulting area is unusable, repaintGlowOrNotice repaints the whole canvas instead.
    litDifferenceArea = OruPanelPainter::differenceBox (frontOffImage, frontOnImage);
    glowRepaintArea = OruPanelPainter::glowRepaintArea (litDifferenceArea, tubeGlowRegion, panel);
    useGlowRepaintArea = OruPanelPainter::isUsableRepaintArea (glowRepaintArea, panel);

    auto& tree = processor.apvts;
    // The display range is the scale printed around the knob, and setupKnob uses it only for the
    // tooltip.
    setupKnob (inputKnob, ParameterIds::inGain, inputKnobAttachment, lightCap, { 199, 389 }, -15.0f, 15.0f);
    setupKnob (outputKnob, ParameterIds::outGain, outputKnobAttachment, lightCap, { 997, 389 }, -15.0f, 15.0f);
    // Only the input knob also holds the output gain's parameter; setKnobDragDistance sets its
    // mirrorDragPixels.
    inputKnob.primaryParameter = tree.getParameter (ParameterIds::inGain);
    inputKnob.mirroredParameter = tree.getParameter (ParameterIds::outGain);
    setupKnob (bodyKnob, ParameterIds::cuerpo, bodyKnobAttachment, lightCap, { 334, 588 }, -10.0f, 10.0f);
    setupKnob (woodKnob, ParameterIds::madera, woodKnobAttachment, lightCap, { 510, 588 }, -10.0f, 10.0f);
    setupKnob (focusKnob, ParameterIds::foco, focusKnobAttachment, lightCap, { 686, 588 }, -10.0f, 10.0f);
    setupKnob (shineKnob, ParameterIds::brillo, shineKnobAttachment, lightCap, { 863, 588 }, -10.0f, 10.0f);
    setupKnob (compKnob, ParameterIds::compresor, compKnobAttachment, blueCap, { 687, 389 }, 0.0f, 10.0f);
    compKnob.getProperties().set ("specAlpha", 0.0);

    for (auto* control : std::initializer_list<juce::Component*> { &inputSourceSwitch, &hpfSwitch, &compRoutingSwitch,
                                                                   &lpfSwitch, &footswitch })
        addAndMakeVisible (control);

    // Each click flips the button's state, which the ButtonAttachment writes to the bypass
    // parameter.
    footswitch.setClickingTogglesState (true);
    bypassAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, ParameterIds::bypass, footswitch);

    for (auto* lamp : std::initializer_list<juce::Component*> { &bypassLed, &inputMeter, &outputMeter, &grMeter })
        addAndMakeVisible (lamp);

    // The timer reads these raw values without a lock, through readValue.
    inputGainValue = tree.getRawParameterValue (ParameterIds::inGain);
    bypassValue = tree.getRawParameterValue (ParameterIds::bypass);

    // Without a usable reading the tubes start dark.
    const auto gainDb = readValue (inputGainValue, 0.0f);
    // A gain that is NaN or infinite starts at -24 dB, which gives no glow at all.
    const auto startDb = std::isfinite (gainDb) ? gainDb : glowFloorDb;
    // The smoothed and shown glows start equal, so the first ticks do not fade in from zero.
    warmGlowSmoothed = warmGlow = warmTarget (startDb);
    hotGlowSmoothed = hotGlow = hotTarget (startDb);

    // Each knob takes ownership of its FrameRateKnobImage; showKnobChanges finds it again through
    // FrameRateKnobImage::of.
    for (auto* knob : knobs())
        knob->setCachedComponentImage (new FrameRateKnobImage (*knob));

    // These controls are cached as images, so a panel repaint beneath them reuses their pictures
    // rather than redrawing them.
    for (auto* cached :
         std::initializer_list<juce::Component*> { &hpfSwitch, &lpfSwitch, &compRoutingSwitch, &footswitch })
        cached->setBufferedToImage (true);

    addAndMakeVisible (logoTarget);
    addChildComponent (rearTarget);
    // This comes after every control has been added, since it sets each one's focus order and
    // watches their keys.
    describeForAccessibility();

    setSize (panelWidth, panelHeight);
    startTimer (timerIntervalMs);
}

OruCanvas::~OruCanvas()
{
    // The timer is stopped first so that no tick reaches the children while they are destroyed.
    stopTimer();

    // The knobs only borrow the look-and-feel, which goes before them.
    for (auto* knob : knobs())
        knob->setLookAndFeel (nullptr);
}

void OruCanvas::setupKnob (OruKnob& knob, const juce::String& parameterId,
                           std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                           juce::Colour fill, juce::Point<int> centre, float displayMin, float displayMax)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    makeValueNoticesSynchronous (knob);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The look-and-feel is only borrowed; the destructor detaches it from every knob.
    knob.setLookAndFeel (&knobLookAndFeel);
    knob.setColour (juce::Slider::rotarySliderFillColourId, fill);
    knob.getProperties().set ("flatShading", true);
    addAndMakeVisible (knob);
    knob.setBounds (centre.x - knobSize / 2, centre.y - knobSize / 2, knobSize, knobSize);

    // The old attachment is destroyed before the new one is created, so two attachments never
    // drive one knob at once.
    attachment.reset();
    attachment =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, parameterId, knob);

    // The range is read after attaching, so it is the parameter's range.
    const auto lo = knob.getMinimum();
    const auto hi = knob.getMaximum();
    knob.setTooltip (displayText (knob.getValue(), lo, hi, displayMin, displayMax));
    // Captures the knob by reference; the knob is a member, as is the callback that holds this
    // reference.
    knob.onValueChange = [&knob, lo, hi, displayMin, displayMax]
    { knob.setTooltip (displayText (knob.getValue(), lo, hi, displayMin, displayMax)); };
}

void OruCanvas::describeForAccessibility()
{
    auto& tree = processor.apvts;
    const auto describeKnob =
        [&tree] (OruKnob& knob, const char* parameterId, const char* panelWord, OruKnob::KeySteps steps)
    { knob.describe (*tree.getParameter (parameterId), panelWord, steps); };

    describeKnob (inputKnob, ParameterIds::inGain, "input", gainStepsDb);
    describeKnob (outputKnob, ParameterIds::outGain, "output", gainStepsDb);
    describeKnob (bodyKnob, ParameterIds::cuerpo, "body", toneStepsDb);
    describeKnob (woodKnob, ParameterIds::madera, "wood", toneStepsDb);
    describeKnob (focusKnob, ParameterIds::foco, "focus", toneStepsDb);
    describeKnob (shineKnob, ParameterIds::brillo, "shine", toneStepsDb);
    describeKnob (compKnob, ParameterIds::compresor, "comp", compressorSteps);

    inputSourceSwitch.describe ("MIC, DI1, DI2");
    hpfSwitch.describe ("high-pass");
    lpfSwitch.describe ("low-pass");
    compRoutingSwitch.describe ("pre or post");

    footswitch.setTitle (ParameterWords::title (*tree.getParameter (ParameterIds::bypass), "footswitch"));
    footswitch.setHelpText ("Space or Enter switches the effect between active and bypassed.");

    inputMeter.setTitle ("Input level");
    outputMeter.setTitle ("Output level");
    for (auto* meter : { &inputMeter, &outputMeter })
        meter->setHelpText ("RMS level below full scale; the printed 0 stands at -18 dB.");
    grMeter.setTitle ("Gain reduction");
    bypassLed.setTitle ("Status lamp");

    setTitle ("Ambrel Acoustic panel");
    // As a keyboard focus container, the canvas lets Tab move among its children by their explicit
    // order.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    // A click on the bare panel gives the focus to no control, so that keys go on reaching the host.
    setMouseClickGrabsKeyboardFocus (false);

    // Reading order: row by row, left to right, each display just before the control it shows.
    const std::initializer_list<juce::Component*> readingOrder {
        &inputMeter,  &inputKnob,  &inputSourceSwitch, &compRoutingSwitch, &compKnob,   &grMeter,
        &outputMeter, &outputKnob, &hpfSwitch,         &bodyKnob,          &woodKnob,   &focusKnob,
        &shineKnob,   &lpfSwitch,  &bypassLed,         &footswitch,        &logoTarget, &rearTarget
    };

    // Orders start at 1, because 0 means no explicit order in JUCE.
    int order = 0;

    for (auto* element : readingOrder)
    {
        element->setExplicitFocusOrder (++order);

        // Only controls that can take the focus have keys worth watching.
        if (element->getWantsKeyboardFocus())
            keyboardUse.watchKeysOf (*element);
    }
}

// The seven knobs, in the order every loop over them visits.
std::array<OruKnob*, 7> OruCanvas::knobs()
{
    return { &inputKnob, &outputKnob, &bodyKnob, &woodKnob, &focusKnob, &shineKnob, &compKnob };
}

void OruCanvas::setFrontControlsVisible (bool visible)
{
    for (auto* knob : knobs())
        knob->setVisible (visible);

    for (auto* control : std::initializer_list<juce::Component*> { &inputSourceSwitch, &hpfSwitch, &compRoutingSwitch,
                                                                   &lpfSwitch, &footswitch, &bypassLed, &inputMeter,
                                                                   &outputMeter, &grMeter, &logoTarget })
        control->setVisible (visible);
}

void OruCanvas::setKnobDragDistance (double panelPixels)
{
    // Rounded and kept at least 1 pixel; for example, 0.4 becomes 1.
    for (auto* knob : knobs())
        knob->setMouseDragSensitivity (std::max (1, juce::roundToInt (panelPixels)));

    // The input knob's mirrored drag keeps the distance unrounded, also at least 1.
    inputKnob.mirrorDragPixels = std::max (1.0f, static_cast<float> (panelPixels));
}

void OruCanvas::setAddressOpener (AddressOpener opener) { openAddress = std::move (opener); }

void OruCanvas::resized()
{
    inputSourceSwitch.setBounds (inputSwitchBounds);
    inputMeter.setBounds (inputMeterBounds);
    outputMeter.setBounds (outputMeterBounds);
    grMeter.setBounds (grMeterBounds);
    hpfSwitch.setBounds (hpfSwitchBounds);
    compRoutingSwitch.setBounds (compRoutingSwitchBounds);
    lpfSwitch.setBounds (lpfSwitchBounds);
    footswitch.setBounds (footswitchBounds);
    bypassLed.setBounds (bypassLedBounds);
    logoTarget.setBounds (logoBounds);
    rearTarget.setBounds (getLocalBounds());
}

void OruCanvas::paint (juce::Graphics& g)
{
    const auto panel = getLocalBounds();
    // Maps panel pixels to device pixels at the current scale, for the photographs' cached
    // pictures.
    const auto toDevice = PrescaledPicture::toDevicePixels (*this, g);

    // The back shows only its photograph; the glow, halo and notice belong to the front.
    if (showingBack)
    {
        OruPanelPainter::drawRear (g, toDevice, panel, backImage, rearPicture);
        return;
    }

    OruPanelPainter::drawFront (g, toDevice, panel, frontOffImage, frontOnImage, warmGlow, litDifferenceArea,
                                frontPictures);
    // The halo is drawn over the front with the hot value, within the tube region.
    OruPanelPainter::drawHalo (g, toDevice, tubeGlowRegion, hotGlow, frontPictures.halo);

    // The notice pulses with noticePhase; repaintGlowOrNotice repaints the logo on each tick while
    // an update exists.
    if (logoImage.isValid() && updateIsAvailable())
        OruPanelPainter::drawUpdateNotice (g, logoImage, logoBounds, noticeOpacity (noticePhase));
}

void OruCanvas::paintOverChildren (juce::Graphics& g)
{
    // Drawn over the children so that the control it surrounds cannot cover the ring; the area it
    // covered is kept so that updateFocusRing can erase it later.
    if (auto* target = ringTarget.getComponent())
    {
        const auto outline = ringOutline (*target);
        FocusRing::draw (g, outline, screenPixelsPerPanelPixel());
        ringArea = FocusRing::coveredArea (outline, screenPixelsPerPanelPixel());
    }
}

void OruCanvas::focusOfChildComponentChanged (FocusChangeType cause)
{
    // A focus change made with Tab counts as keyboard use and can switch the ring on.
    if (cause == focusChangedByTabKey)
        keyboardUse.noteKeyboard();

    updateFocusRing();
}

// Enters the panel from the keyboard at its first control when moving forwards, or its last when
// moving backwards, in the traverser's order, which is the explicit reading order.
void OruCanvas::focusFromKeyboard (bool forwards)
{
    const auto traverser = createKeyboardFocusTraverser();
    const auto controls = traverser->getAllComponents (this);

    // With no focusable control, for example when all are hidden, the focus stays where it is.
    if (controls.empty())
        return;

    keyboardUse.noteKeyboard();
    (forwards ? controls.front() : controls.back())->grabKeyboardFocus();
}

std::unique_ptr<juce::AccessibilityHandler> OruCanvas::createAccessibilityHandler()
{
    // The group role makes screen readers present the children as parts of one panel.
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}

FocusRing::Outline OruCanvas::ringOutline (const juce::Component& control) const
{
    const auto bounds = control.getBounds().toFloat();
    FocusRing::Outline outline { bounds, false };

    // Knobs get a circle of fixed radius about their centre rather than their square bounds; the
    // second field is true for the round outlines, which are the knobs and the footswitch.
    if (dynamic_cast<const juce::Slider*> (&control) != nullptr)
        outline = {
            juce::Rectangle<float> (2.0f * knobRingRadius, 2.0f * knobRingRadius).withCentre (bounds.getCentre()), true
        };
    else if (&control == &footswitch)
        outline = { bounds.expanded (footswitchRingGap), true };
    else if (&control == &logoTarget)
        outline = { bounds.expanded (logoRingGap), false };

    return FocusRing::keptInside (outline, getLocalBounds().toFloat(), screenPixelsPerPanelPixel());
}

float OruCanvas::screenPixelsPerPanelPixel() const { return getApproximateScaleFactorForComponent (this); }

void OruCanvas::updateFocusRing()
{
    auto* focused = getCurrentlyFocusedComponent();
    // A ring shows only while the keyboard is in use and the focus rests on a direct child, so
    // focus taken by the mouse shows none.
    auto* target =
        keyboardUse.inUse() && focused != nullptr && focused->getParentComponent() == this ? focused : nullptr;

    // An unchanged target needs no repaint.
    if (target == ringTarget.getComponent())
        return;

    // Clears the ring where it was last drawn, at the window size of that time.
    if (ringTarget != nullptr)
        repaint (ringArea);

    ringTarget = target;

    // Repaints the new ring's area; paintOverChildren then draws the ring and records ringArea.
    if (target != nullptr)
        repaint (FocusRing::coveredArea (ringOutline (*target), screenPixelsPerPanelPixel()));
}

juce::String OruCanvas::logoTitle() const
{
    if (! updateIsAvailable())
        return "Turn the panel over";

    // The network version is filtered and cut to 20 characters before it becomes a title read
    // aloud.
    const auto version =
        getAvailableVersion != nullptr
            ? getAvailableVersion().retainCharacters (versionCharacters).substring (0, longestSpokenVersion)
            : juce::String();

    return version.isEmpty() ? juce::String ("Update available, opens the download page")
                             : "Update available: version " + version + ", opens the download page";
}

void OruCanvas::pressLogo()
{
    // The logo has one action, chosen by the update state: open the download page or turn to the
    // rear.
    if (updateIsAvailable())
        openDownloadAddress();
    else
        turnOver (true);
}

void OruCanvas::mouseDown (const juce::MouseEvent& e)
{
    // While the back shows, any click turns the panel to the front.
    if (showingBack)
    {
        turnOver (false);
        return;
    }

    // Truncated to whole panel pixels for the rectangle test.
    const juce::Point<int> position { static_cast<int> (e.position.x), static_cast<int> (e.position.y) };

    // A click in the logo's area acts exactly as the logo target's press.
    if (logoBounds.contains (position))
        pressLogo();
}

void OruCanvas::timerCallback()
{
    // While hidden or minimised nothing updates, and the glow smoothing pauses rather than
    // catching up later.
    if (! showingOnScreen())
        return;

    feedMeters();
    advanceGlow();
    // A bypass value above 0.5 counts as on, and a missing parameter as off.
    bypassLed.bypassed = readValue (bypassValue, 0.0f) > 0.5f;
    tickLamps();

    // Glow, notice and knob repaints matter only while the front is on show.
    if (! showingBack)
    {
        repaintGlowOrNotice();
        showKnobChanges();
    }
}

bool OruCanvas::showingOnScreen()
{
    // What isShowing() answers, with its question to the display server (is the window
    // minimised?) asked less often: that answer costs a round trip, which at every tick was a
    // large share of the editor's time. While on screen it is asked every few ticks, so a
    // minimised window may tick a little longer unseen; while minimised at every tick, so that the
    // panel comes back to life as soon as it is restored. Hidden or closed is seen at once.
    for (const juce::Component* component = this; component != nullptr; component = component->getParentComponent())
        if (! component->isVisible())
            return false;

    auto* peer = getPeer();

    if (peer == nullptr)
        return false;

    if (minimised || --ticksUntilMinimisedCheck <= 0)
    {
        ticksUntilMinimisedCheck = ticksBetweenMinimisedChecks;
        minimised = peer->isMinimised();
    }

    return ! minimised;
}

void OruCanvas::feedMeters()
{
    // Takes one snapshot from the processor per tick.
    const auto values = processor.getMeterValues();
    inputMeter.levelDb = values.inputLevelDb;
    inputMeter.clip = values.inputClip;
    outputMeter.levelDb = values.outputLevelDb;
    outputMeter.clip = values.outputClip;
    grMeter.gainReductionDb = values.gainReductionDb;
}

void OruCanvas::advanceGlow()
{
    const auto gainDb = readValue (inputGainValue, 0.0f);

    // A reading that is not a number leaves the glow heading where it was.
    if (std::isfinite (gainDb))
    {
        // One-pole smoothing closes 14 % of the remaining gap per tick; for example, from 0.5
        // toward 1.0 it gives 0.57 and then 0.63.
        warmGlowSmoothed += (warmTarget (gainDb) - warmGlowSmoothed) * glowSmoothing;
        hotGlowSmoothed += (hotTarget (gainDb) - hotGlowSmoothed) * glowSmoothing;
    }

    flickerPhase = advancePhase (flickerPhase, flickerStep, flickerWrap);
    noticePhase = advancePhase (noticePhase, noticeStep, noticeWrap);

    // One flicker factor scales both glows, and both are clamped because the factor can rise above
    // 1.
    const auto f = flicker (flickerPhase);
    warmGlow = juce::jlimit (0.0f, 1.0f, warmGlowSmoothed * f);
    hotGlow = juce::jlimit (0.0f, 1.0f, hotGlowSmoothed * f);
}

void OruCanvas::tickLamps()
{
    // Each display repaints only when its tick reports a change.
    if (inputMeter.tick())
        inputMeter.repaint();

    if (outputMeter.tick())
        outputMeter.repaint();

    if (grMeter.tick())
        grMeter.repaint();

    if (bypassLed.tick())
        bypassLed.repaint();
}

void OruCanvas::repaintGlowOrNotice()
{
    // The glow is repainted only on a visible change; otherwise, while an update is pending, only
    // the logo is repainted so that the notice keeps pulsing.
    if (std::abs (warmGlow - lastPaintedWarm) >= glowRepaintStep
        || std::abs (hotGlow - lastPaintedHot) >= glowRepaintStep)
    {
        lastPaintedWarm = warmGlow;
        lastPaintedHot = hotGlow;

        // Uses the measured area clipped to the canvas, or the whole canvas when that area is
        // unusable.
        if (useGlowRepaintArea)
            repaint (glowRepaintArea.getIntersection (getLocalBounds()));
        else
            repaint();
    }
    else if (updateIsAvailable())
    {
        repaint (logoBounds);
    }
}

void OruCanvas::showKnobChanges()
{
    // Releases repaints that the knob images held back, at most one per knob per tick.
    for (auto* knob : knobs())
        if (auto* image = FrameRateKnobImage::of (*knob))
            image->showDeferredChange();
}

void OruCanvas::turnOver (bool toBack)
{
    // Only the side on show keeps its photographs in the window's pixels.
    if (toBack)
    {
        // The cleared pictures are rebuilt on the next paint of that side.
        frontPictures.unlit.clear();
        frontPictures.lit.clear();
        frontPictures.halo.clear();
    }
    else
    {
        rearPicture.clear();
    }

    showingBack = toBack;

    // The focus goes to the other side's stand-in before its own side is hidden, so that it
    // neither falls out of the panel nor wanders over the controls being hidden.
    if (hasKeyboardFocus (true))
    {
        auto& focusTarget = toBack ? static_cast<juce::Component&> (rearTarget) : logoTarget;
        focusTarget.setVisible (true);
        focusTarget.grabKeyboardFocus();
    }

    // The front controls are hidden only after the focus has moved, so hiding a focused control
    // never drops the focus.
    setFrontControlsVisible (! toBack);
    rearTarget.setVisible (toBack);
    repaint();
}

void OruCanvas::openDownloadAddress()
{
    // A missing callback gives an empty address, which isOpenable rejects because its host is
    // empty.
    const auto address = getDownloadUrl != nullptr ? getDownloadUrl() : juce::String();

    // The address comes from the network: only a plain web address may reach the browser.
    if (openAddress != nullptr && DownloadAddress::isOpenable (address))
        openAddress (juce::URL (address));
}

// Without a callback, no update is reported.
bool OruCanvas::updateIsAvailable() const { return isUpdateAvailable != nullptr && isUpdateAvailable(); }

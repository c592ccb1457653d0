#pragma once

#include "OruPanelPainter.h"
#include "access/FocusRing.h"
#include "access/KeyboardUse.h"
#include "access/PanelPressTarget.h"
#include "knobs/OruKnob.h"
#include "knobs/OruKnobLookAndFeel.h"
#include "knobs/OruMirrorDragKnob.h"
#include "lamps/BypassLed.h"
#include "lamps/OruGrMeter.h"
#include "lamps/OruLedMeter.h"
#include "switches/FootswitchButton.h"
#include "switches/OruCompRoutingSwitch.h"
#include "switches/OruInputSourceSwitch.h"
#include "switches/OruToggleSwitch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class AmbrelAcousticAudioProcessor;

/** The whole front and rear panel, 1200 x 900 panel pixels, scaled as a whole by the editor.

    Paints the panel photographs, owns, places and binds every control, polls the processor's
    meter values on a 33 ms timer, lights the tube windows with the input gain, pulses the maker
    logo while an update is available, and turns the panel over when the logo is clicked.

    For the keyboard and screen readers every control, meter and lamp is named and read in the
    panel's reading order, Tab goes round the controls in that order, and a ring is drawn round
    the focused control while the keyboard is in use.
*/
class OruCanvas final : public juce::Component, public juce::Timer
{
public:
    static constexpr int panelWidth = 1200;
    static constexpr int panelHeight = 900;

    static const juce::Rectangle<int> tubeGlowRegion;
    static const juce::Rectangle<int> logoBounds;
    static const juce::Rectangle<int> inputSwitchBounds;

    /** Opens a download address that has passed the safety check. */
    using AddressOpener = std::function<void (const juce::URL&)>;

    OruCanvas (AmbrelAcousticAudioProcessor& processor, std::function<bool()> isUpdateAvailable,
               std::function<juce::String()> getDownloadUrl,
               std::function<juce::String()> getAvailableVersion = nullptr);
    ~OruCanvas() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Moves the keyboard focus onto the first control (or the last, going backwards) of the side
        on show: Tab from a window where nothing has the focus yet. */
    void focusFromKeyboard (bool forwards);

    /** The component the focus ring is drawn round, or null while none is. */
    juce::Component* getFocusRingTarget() const noexcept { return ringTarget.getComponent(); }

    /** The logo's stand-in for the keyboard and screen readers, and the rear side's. */
    PanelPressTarget& getLogoTarget() noexcept { return logoTarget; }
    PanelPressTarget& getRearTarget() noexcept { return rearTarget; }

    /** Shows or hides all seventeen front controls at once, the logo's stand-in among them. */
    void setFrontControlsVisible (bool visible);

    /** Full-range drag distance of the knobs, in panel pixels. */
    void setKnobDragDistance (double panelPixels);

    /** Replaces the web browser as the way a download address is opened. */
    void setAddressOpener (AddressOpener opener);

    bool isShowingBack() const noexcept { return showingBack; }
    float getWarmGlow() const noexcept { return warmGlow; }
    float getHotGlow() const noexcept { return hotGlow; }
    float getWarmGlowSmoothed() const noexcept { return warmGlowSmoothed; }
    float getHotGlowSmoothed() const noexcept { return hotGlowSmoothed; }
    juce::Rectangle<int> getGlowRepaintArea() const noexcept { return glowRepaintArea; }
    bool usesGlowRepaintArea() const noexcept { return useGlowRepaintArea; }

    /** The unlit front photograph as last laid, in the window's pixels. */
    const juce::Image& getPrescaledFront() const noexcept { return frontPictures.unlit.getImage(); }

private:
    void setupKnob (OruKnob& knob, const juce::String& parameterId,
                    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                    juce::Colour fill, juce::Point<int> centre, float displayMin, float displayMax);
    /** Names, reading order and keyboard watching of every control and display. */
    void describeForAccessibility();
    /** The seven knobs: input, output, body, wood, focus, shine, compressor. */
    std::array<OruKnob*, 7> knobs();
    juce::String logoTitle() const;
    void pressLogo();
    /** The ring's outline round a control, in panel coordinates. */
    FocusRing::Outline ringOutline (const juce::Component& control) const;
    float screenPixelsPerPanelPixel() const;
    /** Repaints where the ring was and where it now belongs. */
    void updateFocusRing();
    /** Whether the panel is on screen: visible, in a window, and that window not minimised. */
    bool showingOnScreen();
    void feedMeters();
    void advanceGlow();
    void tickLamps();
    void repaintGlowOrNotice();
    /** Value changes from outside reach the screen here, once per tick, not once per audio block. */
    void showKnobChanges();
    void turnOver (bool toBack);
    void openDownloadAddress();
    bool updateIsAvailable() const;

    AmbrelAcousticAudioProcessor& processor;
    OruKnobLookAndFeel knobLookAndFeel;
    std::function<bool()> isUpdateAvailable;
    std::function<juce::String()> getDownloadUrl;
    std::function<juce::String()> getAvailableVersion;
    juce::Image frontOffImage, frontOnImage, backImage, logoImage;
    bool showingBack = false;

    // The photographs scaled to the window's pixels once, so that a repaint copies pixels.
    OruPanelPainter::FrontPictures frontPictures;
    PrescaledPicture rearPicture;

    OruMirrorDragKnob inputKnob;
    OruKnob outputKnob, bodyKnob, woodKnob, focusKnob, shineKnob, compKnob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inputKnobAttachment, outputKnobAttachment,
        bodyKnobAttachment, woodKnobAttachment, focusKnobAttachment, shineKnobAttachment, compKnobAttachment;

    OruInputSourceSwitch inputSourceSwitch;
    OruToggleSwitch hpfSwitch;
    OruToggleSwitch lpfSwitch;
    OruCompRoutingSwitch compRoutingSwitch;
    FootswitchButton footswitch;
    BypassLed bypassLed;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    OruLedMeter inputMeter, outputMeter;
    OruGrMeter grMeter;
    PanelPressTarget logoTarget, rearTarget;
    KeyboardUse keyboardUse;
    juce::Component::SafePointer<juce::Component> ringTarget;
    /** Where the ring was last drawn. */
    juce::Rectangle<int> ringArea;

    float warmGlowSmoothed = 0.0f, warmGlow = 0.0f;
    float hotGlowSmoothed = 0.0f, hotGlow = 0.0f;
    float flickerPhase = 0.0f, noticePhase = 0.0f;
    float lastPaintedWarm = -1.0f, lastPaintedHot = -1.0f;
    juce::Rectangle<int> glowRepaintArea;
    bool useGlowRepaintArea = false;
    juce::Rectangle<int> litDifferenceArea;

    static constexpr int ticksBetweenMinimisedChecks = 15;
    int ticksUntilMinimisedCheck = 0;
    bool minimised = false;

    std::atomic<float>* inputGainValue = nullptr;
    std::atomic<float>* bypassValue = nullptr;
    AddressOpener openAddress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruCanvas)
};

#pragma once

#include "../../editor/OruCanvas.h"
#include "../../editor/PluginEditor.h"
#include "../../processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace editor_test
{
/** A mouse event on target as the framework would deliver it. */
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers,
                             juce::Point<float> downPosition, bool wasDragged, int numberOfClicks = 1);

juce::ModifierKeys leftButton();
juce::ModifierKeys rightButton();
juce::ModifierKeys leftButtonWithCommand();

/** A press and release without movement. */
void click (juce::Component& target, juce::Point<float> position);

/** A press at from, drag events through every point of path, and a release at the last point. */
void drag (juce::Component& target, juce::Point<float> from, const std::vector<juce::Point<float>>& path,
           juce::ModifierKeys modifiers);

/** Counts what a host sees of one parameter: gesture begins and ends and value changes. */
class GestureCounter final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter (juce::AudioProcessorParameter& parameterToWatch);
    ~GestureCounter() override;

    int begins = 0;
    int ends = 0;
    int valueChanges = 0;

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool gestureIsStarting) override;

    juce::AudioProcessorParameter& parameter;
};

juce::RangedAudioParameter& parameter (AmbrelAcousticAudioProcessor& processor, const char* parameterId);

/** Sets a parameter in its own units from the message thread, as an edit or restore would. */
void setParameter (AmbrelAcousticAudioProcessor& processor, const char* parameterId, float value);

float parameterValue (AmbrelAcousticAudioProcessor& processor, const char* parameterId);

/** The children of parent that are of type T, in drawing order (bottom to top). */
template <typename T>
std::vector<T*> childrenOfType (juce::Component& parent)
{
    std::vector<T*> found;

    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<T*> (child))
            found.push_back (typed);

    return found;
}

/** Lets the window of a component on the desktop paint everything it has been asked to repaint. */
void flushRepaints (juce::Component& onDesktop);

/** Waits until a component just put on the desktop has painted and then stayed quiet. */
void settleOnScreen (juce::Component& onDesktop);

using UpdateService = AmbrelAcousticAudioProcessorEditor::UpdateService;

/** An update service on a loopback port that refuses connections, with a fresh empty cache folder. */
UpdateService unreachableUpdateService();

/** The parameters of the canvas's seven knobs, in the knobs' drawing order. */
extern const std::array<const char*, 7> knobParameters;

/** The knob of the canvas bound to the parameter. */
juce::Slider& knobFor (OruCanvas& canvas, const char* parameterId);

/** The processor and its editor, built the way a host opens the window. */
struct OpenEditor
{
    /** Opens at the given saved width after prepare has set up the processor; when asked, on
        screen (in a desktop window) with the canvas's timer stopped, so that a test makes every
        tick itself. The update check asks the given service, by default one that is never there. */
    explicit OpenEditor (int savedWidth = AmbrelAcousticAudioProcessor::defaultEditorWidth, bool onScreen = false,
                         const std::function<void (AmbrelAcousticAudioProcessor&)>& prepare = {},
                         std::optional<UpdateService> updateService = {});
    ~OpenEditor();

    OruCanvas& canvas() const;

    /** Paints every pending repaint of the window now. */
    void flushRepaints() const;

    AmbrelAcousticAudioProcessor processor;
    std::unique_ptr<AmbrelAcousticAudioProcessorEditor> editor;
};

/** A transparent component that counts how often it is painted. */
class PaintProbe final : public juce::Component
{
public:
    PaintProbe();
    void paint (juce::Graphics&) override;
    int paints = 0;
};
} // namespace editor_test

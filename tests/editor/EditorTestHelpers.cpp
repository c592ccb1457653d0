#include "EditorTestHelpers.h"
#include "../../processor/ParameterIds.h"
#include "IsolatedUser.h"
#include "LoopbackHttpServer.h"
#include "MessagePump.h"

namespace editor_test
{
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers,
                             juce::Point<float> downPosition, bool wasDragged, int numberOfClicks)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             &target,
             now,
             downPosition,
             now,
             numberOfClicks,
             wasDragged };
}

juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }

juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

juce::ModifierKeys leftButtonWithCommand()
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
}

void click (juce::Component& target, juce::Point<float> position)
{
    target.mouseDown (mouseEvent (target, position, leftButton(), position, false));
    target.mouseUp (mouseEvent (target, position, juce::ModifierKeys(), position, false));
}

void drag (juce::Component& target, juce::Point<float> from, const std::vector<juce::Point<float>>& path,
           juce::ModifierKeys modifiers)
{
    target.mouseDown (mouseEvent (target, from, modifiers, from, false));

    for (const auto point : path)
        target.mouseDrag (mouseEvent (target, point, modifiers, from, true));

    const auto last = path.empty() ? from : path.back();
    target.mouseUp (mouseEvent (target, last, juce::ModifierKeys(), from, ! path.empty()));
}

GestureCounter::GestureCounter (juce::AudioProcessorParameter& parameterToWatch) : parameter (parameterToWatch)
{
    parameter.addListener (this);
}

GestureCounter::~GestureCounter() { parameter.removeListener (this); }

void GestureCounter::parameterValueChanged (int, float) { ++valueChanges; }

void GestureCounter::parameterGestureChanged (int, bool gestureIsStarting) { ++(gestureIsStarting ? begins : ends); }

juce::RangedAudioParameter& parameter (AmbrelAcousticAudioProcessor& processor, const char* parameterId)
{
    auto* found = processor.apvts.getParameter (parameterId);
    jassert (found != nullptr);
    return *found;
}

void setParameter (AmbrelAcousticAudioProcessor& processor, const char* parameterId, float value)
{
    auto& target = parameter (processor, parameterId);
    target.setValueNotifyingHost (target.convertTo0to1 (value));
}

float parameterValue (AmbrelAcousticAudioProcessor& processor, const char* parameterId)
{
    return processor.apvts.getRawParameterValue (parameterId)->load();
}

UpdateService unreachableUpdateService()
{
    return { LoopbackHttpServer::getRefusingEndpoint(),
             test_support::isolatedHome().getNonexistentChildFile ("version-cache", {}) };
}

const std::array<const char*, 7> knobParameters { ParameterIds::inGain,   ParameterIds::outGain, ParameterIds::cuerpo,
                                                  ParameterIds::madera,   ParameterIds::foco,    ParameterIds::brillo,
                                                  ParameterIds::compresor };

juce::Slider& knobFor (OruCanvas& canvas, const char* parameterId)
{
    const auto knobs = childrenOfType<juce::Slider> (canvas);

    for (size_t i = 0; i < knobParameters.size(); ++i)
        if (juce::String (knobParameters[i]) == parameterId)
            return *knobs.at (i);

    throw std::invalid_argument (parameterId);
}

OpenEditor::OpenEditor (int savedWidth, bool onScreen,
                        const std::function<void (AmbrelAcousticAudioProcessor&)>& prepare,
                        std::optional<UpdateService> updateService)
{
    if (prepare != nullptr)
        prepare (processor);

    processor.editorWidth.store (savedWidth);
    editor = std::make_unique<AmbrelAcousticAudioProcessorEditor> (
        processor, updateService ? std::move (*updateService) : unreachableUpdateService());

    if (onScreen)
    {
        // The tests make every timer tick themselves.
        canvas().stopTimer();
        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        settleOnScreen (*editor);
    }
}

OpenEditor::~OpenEditor()
{
    if (editor->isOnDesktop())
        editor->removeFromDesktop();
}

OruCanvas& OpenEditor::canvas() const { return *editor->getCanvas(); }

void OpenEditor::flushRepaints() const { editor_test::flushRepaints (*editor); }

void flushRepaints (juce::Component& onDesktop)
{
    // A sentinel asked to repaint after everything else: once it has been painted, so has every
    // area invalidated before it, because the window paints all pending areas in one pass.
    PaintProbe sentinel;
    onDesktop.addAndMakeVisible (sentinel);
    sentinel.setBounds (0, 0, 1, 1);
    sentinel.repaint();

    hosting::pumpMessagesUntil (
        [&]
        {
            if (auto* peer = onDesktop.getPeer())
                peer->performAnyPendingRepaintsNow();

            return sentinel.paints > 0;
        },
        5000);

    onDesktop.removeChildComponent (&sentinel);
}

void settleOnScreen (juce::Component& onDesktop)
{
    // The X server sends a new window's exposures in its own time, on a loaded machine well after
    // the first paint (once, under ASan on a busy machine, more than 250 ms after it): wait until
    // the window has painted and then stayed quiet for half a second, so that what a test counts
    // afterwards is only what the test caused.
    constexpr double quietMs = 500.0, longestMs = 4000.0;
    PaintProbe watcher;
    onDesktop.addAndMakeVisible (watcher);
    watcher.setBounds (0, 0, 1, 1);
    flushRepaints (onDesktop);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto quietSince = start;
    auto seen = watcher.paints;

    hosting::pumpMessagesUntil (
        [&]
        {
            if (auto* peer = onDesktop.getPeer())
                peer->performAnyPendingRepaintsNow();

            const auto now = juce::Time::getMillisecondCounterHiRes();
            if (watcher.paints != seen)
            {
                seen = watcher.paints;
                quietSince = now;
            }
            return now - quietSince >= quietMs || now - start >= longestMs;
        },
        static_cast<int> (longestMs) + 1000);

    onDesktop.removeChildComponent (&watcher);
}

PaintProbe::PaintProbe() { setInterceptsMouseClicks (false, false); }

void PaintProbe::paint (juce::Graphics&) { ++paints; }
} // namespace editor_test

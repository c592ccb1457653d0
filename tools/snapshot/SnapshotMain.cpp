/*
 * Renders the plug-in editor to a PNG without a host. render builds a processor and applies the
 * --set assignments, the width and the meter readings. It then opens the editor on the desktop and
 * ticks its canvas until the lamps settle. With the rear option it turns the panel over with a
 * synthesised logo click, and it finally snapshots the editor and writes the image.
 * SnapshotApplication parses the options, runs render once and quits with its result.
 */
#include "../../editor/OruCanvas.h"
#include "../../editor/PluginEditor.h"
#include "../../processor/PluginProcessor.h"
#include "ConsoleApplication.h"
#include "ParameterAssignment.h"
#include "SnapshotOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Enough canvas ticks for the lamps to settle on the given meter values.
constexpr int settleTicks = 4;

void publishMeterValues (AmbrelAcousticAudioProcessor& processor, const SnapshotOptions& options)
{
    processor.showMeterValues ({ options.inputLevelDb, options.inputClip, options.outputLevelDb, options.outputClip,
                                 options.gainReductionDb });
}

/** A click on the printed maker logo, the panel's own way of turning over. */
void clickLogo (OruCanvas& canvas)
{
    // A left-button press at the centre of the logo, delivered straight to mouseDown.
    const auto centre = OruCanvas::logoBounds.getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &canvas, &canvas, now, centre, now, 1, false);
    canvas.mouseDown (click);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so the old file is removed first.
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (! stream.openedOk())
        return false;

    return juce::PNGImageFormat().writeImageToStream (image, stream);
}

int render (const SnapshotOptions& options)
{
    AmbrelAcousticAudioProcessor processor;

    // Assignments go in before the editor exists, so it is built with the final values.
    if (const auto applied = ParameterAssignment::applyAll (options.parameterAssignments, processor.apvts);
        applied.failed())
    {
        std::cerr << "--set: " << applied.getErrorMessage() << "\n";
        return 2;
    }

    processor.editorWidth.store (options.width);
    publishMeterValues (processor, options);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* shell = dynamic_cast<AmbrelAcousticAudioProcessorEditor*> (editor.get());

    if (shell == nullptr || shell->getCanvas() == nullptr)
    {
        std::cerr << "the processor did not build the panel editor\n";
        return 1;
    }

    // The canvas only reads its meters while it is on screen.
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor->setVisible (true);
    auto& canvas = *shell->getCanvas();

    // Calls the timer callback directly instead of waiting for the timer.
    for (int i = 0; i < settleTicks; ++i)
        canvas.timerCallback();

    if (options.rear)
    {
        // While an update is announced the logo opens its download page instead: never from here.
        canvas.setAddressOpener ([] (const juce::URL&) {});
        clickLogo (canvas);

        // A panel still showing its front means the click did not turn it over; the window is
        // removed before the run fails.
        if (! canvas.isShowingBack())
        {
            std::cerr << "the logo announces an update, so a click on it does not turn the panel over\n";
            editor->removeFromDesktop();
            return 1;
        }
    }

    // Includes child components at scale 1.0, so the image has the editor's own pixel size.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    editor->removeFromDesktop();
    // The editor is destroyed before the processor it belongs to goes out of scope.
    editor.reset();

    if (! writePng (image, options.output))
    {
        std::cerr << "cannot write " << options.output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << options.output.getFullPathName() << ": " << image.getWidth() << " x " << image.getHeight() << "\n";
    return 0;
}
} // namespace

class SnapshotApplication final : public ConsoleApplication
{
public:
    const juce::String getApplicationName() override { return "ambrel_snapshot"; }

    void initialise (const juce::String&) override
    {
        juce::String error;
        const auto options = SnapshotOptions::parse (getCommandLineParameterArray(), error);

        if (! options.has_value())
        {
            std::cerr << error << "\n\n" << SnapshotOptions::helpText();
            // Bad options exit with 2, as a bad --set does in render.
            setApplicationReturnValue (2);
        }
        else if (options->helpRequested)
        {
            std::cout << SnapshotOptions::helpText();
        }
        else
        {
            setApplicationReturnValue (render (*options));
        }

        // Quits in every case, because each launch does a single job.
        quit();
    }
};

int main (int argc, char* argv[]) { return ConsoleApplication::run<SnapshotApplication> (argc, argv); }

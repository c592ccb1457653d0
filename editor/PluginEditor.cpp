/*
 * Hosts the panel as one canvas kept at the panel's own size and fitted to the window by a
 * transform, so nothing inside it lays itself out again on a resize. The constructor restores and
 * clamps the stored width and sets a 4:3 size; resized() scales and centres the canvas, sets the
 * knob drag distance and stores the width. buildMainInterface() creates the canvas, keyboard entry
 * and the update checker, whose answers the canvas reads back through the editor's three query
 * methods.
 */
#include "PluginEditor.h"

#include "../processor/PluginProcessor.h"
#include "../update/HolmvaneVersionChecker.h"
#include "OruCanvas.h"
#include "access/TabIntoPanel.h"

namespace
{
constexpr int panelWidth = OruCanvas::panelWidth;
constexpr int panelHeight = OruCanvas::panelHeight;
constexpr int minWidth = AmbrelAcousticAudioProcessor::minEditorWidth;
constexpr int maxWidth = AmbrelAcousticAudioProcessor::maxEditorWidth;
// The window keeps the panel's 4:3 shape, so the height limits follow from the width limits.
constexpr int minHeight = minWidth * 3 / 4, maxHeight = maxWidth * 3 / 4;
constexpr double aspectRatio = 4.0 / 3.0;
constexpr int tooltipDelayMs = 200;

constexpr auto productCode = "ORU";
constexpr auto currentVersion = JucePlugin_VersionString;

// A full-range knob drag takes about 135 screen pixels at any window size, within limits.
constexpr double knobDragPixelsAtUnitScale = 135.41667;
// Below this scale the drag distance is a fixed figure equal to 135.41667 / 0.05, so it joins the
// curve without a step; the clamp in resized() then caps it at 700.
constexpr double smallestUsableScale = 0.05;
constexpr double dragPixelsBelowUsableScale = 2708.3335;
constexpr double minKnobDragPixels = 120.0;
constexpr double maxKnobDragPixels = 700.0;
} // namespace

AmbrelAcousticAudioProcessorEditor::UpdateService AmbrelAcousticAudioProcessorEditor::UpdateService::standard()
{
    return { HolmvaneVersionChecker::getServiceEndpoint(), HolmvaneVersionChecker::getDefaultCacheFolder() };
}

AmbrelAcousticAudioProcessorEditor::AmbrelAcousticAudioProcessorEditor (AmbrelAcousticAudioProcessor& p) :
    AmbrelAcousticAudioProcessorEditor (p, UpdateService::standard())
{
}

AmbrelAcousticAudioProcessorEditor::AmbrelAcousticAudioProcessorEditor (AmbrelAcousticAudioProcessor& p,
                                                                        UpdateService service) :
    AudioProcessorEditor (p),
    audioProcessor (p), updateService (std::move (service)), tooltipWindow (this, tooltipDelayMs)
{
    const auto width = juce::jlimit (minWidth, maxWidth, audioProcessor.editorWidth.load());

    buildMainInterface();

    setTitle ("ORU Ambrel Acoustic");
    setResizable (true, true);

    if (auto* aspectConstrainer = getConstrainer())
        aspectConstrainer->setFixedAspectRatio (aspectRatio);

    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    // Height from the panel's proportions: with a 1200 x 900 panel, a width of 800 gives 800 * 900
    // / 1200 = 600.
    setSize (width, static_cast<int> (width * static_cast<double> (panelHeight) / panelWidth));

    // Until here resized() leaves the stored width alone, so sizes passed through while the window
    // is set up are not saved; from now on each resize saves it.
    sizeRestored = true;
    audioProcessor.editorWidth.store (getWidth());
}

AmbrelAcousticAudioProcessorEditor::~AmbrelAcousticAudioProcessorEditor()
{
    // The checker goes first, so that its completion can never reach a destroyed canvas; closing
    // the window never waits on the network for longer than the checker allows.
    HolmvaneVersionChecker::retire (std::move (versionChecker));
}

void AmbrelAcousticAudioProcessorEditor::buildMainInterface()
{
    if (canvas != nullptr)
        return;

    // The update check reads through the editor at each call, so a checker attached later is seen.
    canvas = std::make_unique<OruCanvas> (
        audioProcessor, [this] { return updateAvailable(); }, [this] { return downloadUrl(); },
        [this] { return availableVersion(); });
    addAndMakeVisible (*canvas);
    tabIntoPanel = std::make_unique<TabIntoPanel> (*canvas);
    // Called here so the new TabIntoPanel starts listening at the current top-level component at
    // once.
    parentHierarchyChanged();

    versionChecker = std::make_unique<HolmvaneVersionChecker> (
        productCode, currentVersion,
        [canvasToRepaint = juce::Component::SafePointer<OruCanvas> (canvas.get())]
        {
            // The check may finish after the canvas is gone; the SafePointer then turns the
            // repaint into nothing.
            if (canvasToRepaint != nullptr)
                canvasToRepaint->repaint();
        },
        updateService.endpoint, updateService.cacheFolder);
    versionChecker->startCheck();

    resized();
}

bool AmbrelAcousticAudioProcessorEditor::updateAvailable() const
{
    return versionChecker != nullptr && versionChecker->isUpdateAvailable();
}

juce::String AmbrelAcousticAudioProcessorEditor::downloadUrl() const
{
    return versionChecker != nullptr ? versionChecker->getDownloadUrl() : juce::String();
}

juce::String AmbrelAcousticAudioProcessorEditor::availableVersion() const
{
    return versionChecker != nullptr ? versionChecker->getAvailableVersion() : juce::String();
}

void AmbrelAcousticAudioProcessorEditor::parentHierarchyChanged()
{
    if (tabIntoPanel != nullptr)
        tabIntoPanel->listenAt (getTopLevelComponent());
}

void AmbrelAcousticAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void AmbrelAcousticAudioProcessorEditor::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    // Skips layout before the canvas exists and for a zero size, where the scale would be zero.
    if (canvas == nullptr || width < 1 || height < 1)
        return;

    canvas->setBounds (0, 0, panelWidth, panelHeight);

    // Uniform scale with the spare space split evenly: a 1000 x 900 window and a 1200 x 900 panel
    // give min (0.833, 1) = 0.833, no side bars and 75 pixels above and below.
    const auto scale = std::min (width / static_cast<double> (panelWidth), height / static_cast<double> (panelHeight));
    const auto offsetX = (width - panelWidth * scale) / 2.0;
    const auto offsetY = (height - panelHeight * scale) / 2.0;
    canvas->setTransform (juce::AffineTransform::scale (static_cast<float> (scale))
                              .translated (static_cast<float> (offsetX), static_cast<float> (offsetY)));

    // Distance in panel pixels, so the screen distance stays near 135: at scale 0.5 it is 270.8;
    // at scale 1.5 it would be 90.3, clamped to 120.
    const auto dragPixels =
        scale > smallestUsableScale ? knobDragPixelsAtUnitScale / scale : dragPixelsBelowUsableScale;
    canvas->setKnobDragDistance (juce::jlimit (minKnobDragPixels, maxKnobDragPixels, dragPixels));

    if (sizeRestored)
        audioProcessor.editorWidth.store (width);
}

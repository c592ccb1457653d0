#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class AmbrelAcousticAudioProcessor;
class HolmvaneVersionChecker;
class OruCanvas;
class TabIntoPanel;

/** The plug-in window: a thin shell that scales the fixed 1200 x 900 panel uniformly to the
    window, keeps the window at 4:3 within its limits and remembers its width with the project. */
class AmbrelAcousticAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    /** Where the update check asks and keeps its answer. */
    struct UpdateService
    {
        juce::URL endpoint;
        juce::File cacheFolder;

        /** The maker's service, and the cache in the user's application-data folder. */
        static UpdateService standard();
    };

    explicit AmbrelAcousticAudioProcessorEditor (AmbrelAcousticAudioProcessor&);

    /** Tests point the update check at a service and a cache folder of their own. */
    AmbrelAcousticAudioProcessorEditor (AmbrelAcousticAudioProcessor&, UpdateService);
    ~AmbrelAcousticAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void parentHierarchyChanged() override;

    /** Builds the panel and starts the update check; does nothing once the panel exists. */
    void buildMainInterface();

    OruCanvas* getCanvas() const noexcept { return canvas.get(); }

private:
    bool updateAvailable() const;
    juce::String downloadUrl() const;
    juce::String availableVersion() const;

    AmbrelAcousticAudioProcessor& audioProcessor;
    const UpdateService updateService;
    juce::TooltipWindow tooltipWindow;
    std::unique_ptr<HolmvaneVersionChecker> versionChecker;
    std::unique_ptr<OruCanvas> canvas;
    std::unique_ptr<TabIntoPanel> tabIntoPanel;
    bool sizeRestored = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbrelAcousticAudioProcessorEditor)
};

#include "../../processor/ParameterIds.h"
#include "EditorTestHelpers.h"
#include "ImageComparison.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
/** A window on screen at the given width, with the tubes dark: nothing but the unlit photograph
    and the controls. */
struct DarkPanel
{
    explicit DarkPanel (int width) :
        open (width, true,
              [] (AmbrelAcousticAudioProcessor& processor) { setParameter (processor, ParameterIds::inGain, -24.0f); })
    {
    }

    void resize (int width, int height)
    {
        open.editor->setSize (width, height);
        open.flushRepaints();
    }

    const juce::Image& picture() const { return open.canvas().getPrescaledFront(); }

    OpenEditor open;
};

TEST (PanelPicture, FollowsTheWindowSizeAndIsKeptBetweenRepaints)
{
    DarkPanel panel (650);

    // 650 x 487: scale 487 / 900, the panel 649.3 wide from a third of a pixel, all 487 high.
    EXPECT_EQ (panel.picture().getBounds(), juce::Rectangle<int> (650, 487));
    const auto* laid = panel.picture().getPixelData();

    // A knob turning and the lamps lighting repaint parts of the panel.
    setParameter (panel.open.processor, ParameterIds::cuerpo, 7.0f);
    panel.open.processor.showMeterValues ({ -18.0f, false, -100.0f, false, 0.0f });
    panel.open.canvas().timerCallback();
    panel.open.flushRepaints();
    EXPECT_EQ (panel.picture().getPixelData(), laid) << "repaints copy the picture laid before";

    for (const auto size :
         { juce::Rectangle<int> (1000, 750), juce::Rectangle<int> (1600, 1200), juce::Rectangle<int> (480, 360) })
    {
        panel.resize (size.getWidth(), size.getHeight());
        EXPECT_EQ (panel.picture().getBounds(), size) << "laid again for " << size.toString();
    }
}

TEST (PanelPicture, WindowShowsThePhotographScaledToItAtEverySize)
{
    const auto photograph =
        juce::ImageCache::getFromMemory (BinaryData::oru_panel_front_off_jpg, BinaryData::oru_panel_front_off_jpgSize);
    ASSERT_TRUE (photograph.isValid());

    // Parts of the panel that no control covers: the printed band above the meters and the tubes.
    const std::vector<juce::Rectangle<int>> bareParts { { 0, 0, 1200, 235 }, { 448, 704, 304, 160 } };

    DarkPanel panel (650);

    for (const auto size : { juce::Rectangle<int> (650, 487), juce::Rectangle<int> (1000, 750),
                             juce::Rectangle<int> (1201, 900), juce::Rectangle<int> (1600, 1200) })
    {
        panel.resize (size.getWidth(), size.getHeight());
        const auto shown = panel.open.editor->createComponentSnapshot (size);

        // The photograph stretched through the canvas's own placement over the editor's black.
        juce::Image expected (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        {
            juce::Graphics g (expected);
            g.fillAll (juce::Colours::black);
            g.addTransform (panel.open.canvas().getTransform());
            g.drawImage (photograph, juce::Rectangle<float> (1200.0f, 900.0f));
        }

        for (const auto part : bareParts)
        {
            // Two pixels short of the window's edge, where the panel's last pixels may be cut.
            const auto area = part.toFloat()
                                  .transformedBy (panel.open.canvas().getTransform())
                                  .getSmallestIntegerContainer()
                                  .getIntersection (size.reduced (2));
            EXPECT_LE (largestDifference (shown.getClippedImage (area), expected.getClippedImage (area)), 1)
                << size.toString() << ", panel part " << part.toString();
        }
    }
}
} // namespace

#include "EditorTestHelpers.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace editor_test;

namespace
{
struct SavedWidthCase
{
    int savedWidth;
    int expectedWidth;
    int expectedHeight;
};

void PrintTo (const SavedWidthCase& c, std::ostream* out)
{
    auto& os = *out;
    os << "saved width " << c.savedWidth;
}

class EditorWindowSize : public testing::TestWithParam<SavedWidthCase>
{
};

TEST_P (EditorWindowSize, OpensAtTheSavedWidthLimitedWithThePanelsProportions)
{
    const auto& c = GetParam();
    OpenEditor open (c.savedWidth);

    EXPECT_EQ (open.editor->getWidth(), c.expectedWidth);
    EXPECT_EQ (open.editor->getHeight(), c.expectedHeight);
    EXPECT_EQ (open.processor.editorWidth.load(), c.expectedWidth) << "the applied width is written back at once";
}

INSTANTIATE_TEST_SUITE_P (SavedWidths, EditorWindowSize,
                          testing::Values (SavedWidthCase { 650, 650, 487 }, SavedWidthCase { 300, 480, 360 },
                                           SavedWidthCase { 2000, 1600, 1200 }, SavedWidthCase { 1201, 1201, 900 },
                                           SavedWidthCase { 1200, 1200, 900 }));

TEST (EditorShell, FirstOpeningUsesTheDefaultWidth)
{
    AmbrelAcousticAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    EXPECT_EQ (editor->getWidth(), 650);
    EXPECT_EQ (editor->getHeight(), 487);
}

TEST (EditorShell, EveryResizeIsWrittenBack)
{
    OpenEditor open (650);

    open.editor->setSize (800, 600);
    EXPECT_EQ (open.processor.editorWidth.load(), 800);

    open.editor->setSize (1000, 900);
    EXPECT_EQ (open.processor.editorWidth.load(), 1000);
}

TEST (EditorShell, ResizingKeepsFourToThreeWithinTheLimits)
{
    OpenEditor open (650);

    // Sizes of the panel's shape within the limits are taken as they are, others are brought to it.
    for (const auto& [asked, exactly] : std::vector<std::pair<juce::Rectangle<int>, bool>> { { { 1000, 750 }, true },
                                                                                             { { 3000, 3000 }, false },
                                                                                             { { 200, 150 }, false },
                                                                                             { { 1000, 900 }, false },
                                                                                             { { 900, 500 }, false },
                                                                                             { { 100, 2000 }, false },
                                                                                             { { 3200, 2400 }, false },
                                                                                             { { 480, 360 }, true } })
    {
        open.editor->setBoundsConstrained (asked);
        const auto given = open.editor->getLocalBounds();

        EXPECT_LE (std::abs (given.getWidth() * 3 - given.getHeight() * 4), 4) << given.toString();
        EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (given.getWidth() - 480, 1600 - 480)) << given.toString();
        if (exactly)
        {
            EXPECT_EQ (given, asked);
        }
    }

    open.editor->setBoundsConstrained ({ 0, 0, 3000, 3000 });
    EXPECT_EQ (open.editor->getLocalBounds(), juce::Rectangle<int> (1600, 1200)) << "the largest size";
    open.editor->setBoundsConstrained ({ 0, 0, 10, 10 });
    EXPECT_EQ (open.editor->getLocalBounds(), juce::Rectangle<int> (480, 360)) << "the smallest size";
}

TEST (EditorShell, ForcedSizeCentresTheScaledPanelBetweenBlackBands)
{
    OpenEditor open (650);
    open.editor->setSize (1000, 900);

    const auto panel = open.canvas().getBoundsInParent();
    EXPECT_EQ (panel, juce::Rectangle<int> (0, 75, 1000, 750)) << "scale 0.8333, bands of 75 above and below";
    EXPECT_EQ (open.canvas().getBounds(), juce::Rectangle<int> (0, 0, 1200, 900)) << "never laid out again";

    const auto snapshot = open.editor->createComponentSnapshot (open.editor->getLocalBounds());

    for (const auto point : { juce::Point<int> { 500, 10 }, juce::Point<int> { 20, 70 }, juce::Point<int> { 500, 890 },
                              juce::Point<int> { 300, 826 } })
        EXPECT_EQ (snapshot.getPixelAt (point.x, point.y), juce::Colours::black) << point.toString();

    for (const auto point :
         { juce::Point<int> { 500, 80 }, juce::Point<int> { 500, 400 }, juce::Point<int> { 300, 820 } })
        EXPECT_NE (snapshot.getPixelAt (point.x, point.y), juce::Colours::black) << point.toString();
}

TEST (EditorShell, PanelIsDrawnOneToOneAt1200)
{
    OpenEditor open (1200);
    EXPECT_EQ (open.canvas().getBoundsInParent(), juce::Rectangle<int> (0, 0, 1200, 900));
}

struct DragDistanceCase
{
    int windowWidth;
    int knobPixels;
    float mirrorPixels;
};

void PrintTo (const DragDistanceCase& c, std::ostream* out)
{
    auto& os = *out;
    os << c.windowWidth << " wide";
}

class KnobDragDistance : public testing::TestWithParam<DragDistanceCase>
{
};

TEST_P (KnobDragDistance, FullRangeTakesAboutTheSameScreenTravelWithinLimits)
{
    const auto& c = GetParam();
    OpenEditor open (c.windowWidth);

    const auto knobs = childrenOfType<juce::Slider> (open.canvas());
    ASSERT_EQ (knobs.size(), 7u);

    for (auto* knob : knobs)
        EXPECT_EQ (knob->getMouseDragSensitivity(), c.knobPixels);

    auto* inputKnob = dynamic_cast<OruMirrorDragKnob*> (knobs.front());
    ASSERT_NE (inputKnob, nullptr);
    EXPECT_NEAR (inputKnob->mirrorDragPixels, c.mirrorPixels, 0.01f);
}

// 135 screen pixels at any scale: 135.41667 / scale panel pixels, at least 120.
INSTANTIATE_TEST_SUITE_P (WindowWidths, KnobDragDistance,
                          testing::Values (DragDistanceCase { 480, 339, 338.54f },
                                           DragDistanceCase { 1200, 135, 135.42f },
                                           DragDistanceCase { 650, 250, 250.26f },
                                           DragDistanceCase { 1600, 120, 120.0f }));

TEST (EditorShell, BuildingTheInterfaceTwiceChangesNothing)
{
    OpenEditor open (650);
    auto* canvas = &open.canvas();
    const auto children = open.editor->getNumChildComponents();

    open.editor->buildMainInterface();

    EXPECT_EQ (&open.canvas(), canvas);
    EXPECT_EQ (open.editor->getNumChildComponents(), children);
}

TEST (EditorShell, WithoutAVersionCheckerAClickOnTheLogoTurnsThePanelOver)
{
    OpenEditor open (1200);
    click (open.canvas(), OruCanvas::logoBounds.getCentre().toFloat());
    EXPECT_TRUE (open.canvas().isShowingBack());
}

TEST (EditorShell, ZeroSizedWindowKeepsThePanelAsItWas)
{
    OpenEditor open (800);
    const auto before = open.canvas().getTransform();

    open.editor->setSize (0, 0);

    EXPECT_TRUE (open.canvas().getTransform() == before);
}

TEST (EditorShell, ClosingWhileOnScreenWithTheTimerRunningIsClean)
{
    AmbrelAcousticAudioProcessor processor;

    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        editor->addToDesktop (0);
        editor->setVisible (true);
        hosting::pumpMessagesFor (80);
    }
}
} // namespace

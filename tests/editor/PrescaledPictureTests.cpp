#include "../../editor/PrescaledPicture.h"
#include "ImageComparison.h"

#include <gtest/gtest.h>

using editor_test::largestDifference;

namespace
{
const juce::Rectangle<int> pictureArea { 0, 0, 240, 180 };
const juce::Colour background { 0xFF203040 };

/** Fine grain in every pixel: any error in where the picture lands shows as large differences. */
juce::Image grainyPhotograph()
{
    juce::Image image (juce::Image::RGB, pictureArea.getWidth(), pictureArea.getHeight(), false);
    juce::Random random (18);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt (x, y, juce::Colour (static_cast<juce::uint32> (random.nextInt()) | 0xFF000000u));

    return image;
}

/** What the window shows: the picture drawn through toDevice over the background. */
juce::Image windowShowing (const juce::AffineTransform& toDevice, float opacity,
                           const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image window (juce::Image::ARGB, 420, 340, true);
    juce::Graphics g (window);
    g.fillAll (background);
    g.addTransform (toDevice);
    g.setOpacity (opacity);
    draw (g);
    return window;
}

struct MappingCase
{
    const char* name;
    juce::AffineTransform toDevice;
};

TEST (PrescaledPicture, CopiesWhatDrawingThePictureThroughTheMappingShows)
{
    const auto photograph = grainyPhotograph();
    const auto drawPhotograph = [&] (juce::Graphics& g) { g.drawImage (photograph, pictureArea.toFloat()); };

    // The window sizes and display scales a panel meets: shrunk with a fraction of a pixel left
    // over, between black bands, enlarged, at a display scale of 1.25, and a half-pixel shift.
    const std::vector<MappingCase> cases {
        { "one to one", {} },
        { "650 wide", juce::AffineTransform::scale (487.0f / 900.0f).translated (1.0f / 3.0f, 0.0f) },
        { "between bands", juce::AffineTransform::scale (0.8333333f).translated (0.0f, 75.0f) },
        { "enlarged", juce::AffineTransform::scale (1.3333334f).translated (10.4f, 7.7f) },
        { "display scale 1.25", juce::AffineTransform::scale (0.6f).translated (0.25f, 0.4f).scaled (1.25f) },
        { "half a pixel", juce::AffineTransform::translation (20.5f, 30.5f) },
    };

    for (const auto opacity : { 1.0f, 0.6f })
    {
        for (const auto& c : cases)
        {
            PrescaledPicture picture;
            const auto drawn = windowShowing (c.toDevice, opacity, drawPhotograph);

            // Rendering at the device origin instead of the window's moves the renderer's sub-pixel
            // steps by up to about 1/256 of a pixel: a few levels on grain of full contrast. The
            // second copy comes from the rendering kept since the first.
            for (const auto* pass : { "rendered", "kept" })
            {
                const auto copied = windowShowing (c.toDevice, opacity,
                                                   [&] (juce::Graphics& g)
                                                   { picture.draw (g, c.toDevice, pictureArea, drawPhotograph); });
                EXPECT_LE (largestDifference (drawn, copied), 3) << c.name << ", " << pass << ", opacity " << opacity;
            }
        }
    }
}

TEST (PrescaledPicture, ShowsOnlyWhatThePainterDrawsWithinTheArea)
{
    PrescaledPicture picture;
    const juce::Rectangle<int> area { 40, 30, 100, 60 };
    const auto toDevice = juce::AffineTransform::scale (0.75f).translated (0.3f, 0.6f);

    const auto window = windowShowing (
        toDevice, 1.0f,
        [&] (juce::Graphics& g)
        { picture.draw (g, toDevice, area, [] (juce::Graphics& pg) { pg.fillAll (juce::Colours::white); }); });

    // Device pixels of the area: 30.3 .. 105.3 across, 23.1 .. 68.1 down.
    EXPECT_EQ (window.getPixelAt (60, 45), juce::Colours::white);
    EXPECT_EQ (window.getPixelAt (29, 45), background);
    EXPECT_EQ (window.getPixelAt (106, 45), background);
    EXPECT_EQ (window.getPixelAt (60, 22), background);
    EXPECT_EQ (window.getPixelAt (60, 69), background);
}

TEST (PrescaledPicture, RendersOnceForEachMappingAndArea)
{
    PrescaledPicture picture;
    auto renders = 0;
    const auto paintCounting = [&renders] (juce::Graphics& g)
    {
        ++renders;
        g.fillAll (juce::Colours::orange);
    };

    const auto shrunk = juce::AffineTransform::scale (487.0f / 900.0f).translated (1.0f / 3.0f, 0.0f);
    const auto grown = juce::AffineTransform::scale (1.25f);
    const auto drawWith = [&] (const juce::AffineTransform& toDevice, juce::Rectangle<int> area)
    { windowShowing (toDevice, 1.0f, [&] (juce::Graphics& g) { picture.draw (g, toDevice, area, paintCounting); }); };

    struct Step
    {
        const char* name;
        std::function<void()> action;
        int renders;
        juce::Rectangle<int> image;
    };

    // The rendering covers the device pixels the area touches: 240 x 180 at 487 / 900 from a
    // third of a pixel is 0.33 .. 130.2 across and 0 .. 97.4 down.
    const std::vector<Step> steps {
        { "first paint", [&] { drawWith (shrunk, pictureArea); }, 1, { 131, 98 } },
        { "repaint", [&] { drawWith (shrunk, pictureArea); }, 1, { 131, 98 } },
        { "resized", [&] { drawWith (grown, pictureArea); }, 2, { 300, 225 } },
        { "repaint after resizing", [&] { drawWith (grown, pictureArea); }, 2, { 300, 225 } },
        { "another area",
          [&] {
              drawWith (grown, { 12, 24, 120, 60 });
          },
          3,
          { 150, 75 } },
        { "cleared", [&] { picture.clear(); }, 3, {} },
        { "painted after clearing",
          [&] {
              drawWith (grown, { 12, 24, 120, 60 });
          },
          4,
          { 150, 75 } },
    };

    for (const auto& step : steps)
    {
        step.action();
        EXPECT_EQ (renders, step.renders) << step.name;
        EXPECT_EQ (picture.getImage().getBounds(), step.image) << step.name;
    }
}

/** Records the mapping it is painted with. */
class MappingProbe final : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { painted = PrescaledPicture::toDevicePixels (*this, g); }
    juce::AffineTransform painted;
};

TEST (PrescaledPicture, MappingFollowsTheComponentIntoTheWindowsPixels)
{
    juce::Component window;
    window.setBounds (0, 0, 400, 300);
    MappingProbe probe;
    window.addAndMakeVisible (probe);
    probe.setBounds (10, 20, 100, 50);
    probe.setTransform (juce::AffineTransform::scale (0.5f).translated (3.25f, 1.5f));

    // At twice the window's pixels: x -> 2 ((x + 10) / 2 + 3.25), y -> 2 ((y + 20) / 2 + 1.5).
    window.createComponentSnapshot (window.getLocalBounds(), true, 2.0f);

    for (const auto point : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (100.0f, 50.0f) })
    {
        const auto device = point.transformedBy (probe.painted);
        EXPECT_NEAR (device.x, point.x + 16.5f, 1.0e-3f) << point.toString();
        EXPECT_NEAR (device.y, point.y + 23.0f, 1.0e-3f) << point.toString();
    }
}
} // namespace

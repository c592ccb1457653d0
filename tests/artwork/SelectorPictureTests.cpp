/*
 * Checks the three selector-knob pictures, with one test instance per case. Each picture must have
 * transparent corners and an opaque centre. The pointer test averages the near-white opaque pixels
 * inside a circle of radius 0.23 times the width around the centre, then turns that centroid into
 * an angle from straight up. MIC must point within 0.1 radian of up, while DI1 and DI2 must lean
 * left and right by between 0.35 and 1.2 radians.
 */
#include <BinaryData.h>

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct SelectorCase
{
    const char* name;
    const char* data;
    int size;
    int expectedSideways; // -1 pointer to the left, 0 straight up, +1 to the right
};

const SelectorCase selectorCases[] = {
    { "MIC", BinaryData::oru_switch_mic_png, BinaryData::oru_switch_mic_pngSize, 0 },
    { "DI1", BinaryData::oru_switch_di1_png, BinaryData::oru_switch_di1_pngSize, -1 },
    { "DI2", BinaryData::oru_switch_di2_png, BinaryData::oru_switch_di2_pngSize, +1 },
};

class SelectorPicture : public testing::TestWithParam<SelectorCase>
{
};

std::string testName (const testing::TestParamInfo<SelectorCase>& info) { return info.param.name; }
} // namespace

TEST_P (SelectorPicture, StandsOnATransparentGround)
{
    const auto image = juce::ImageFileFormat::loadFrom (GetParam().data, (size_t) GetParam().size);
    ASSERT_TRUE (image.isValid());

    const auto w = image.getWidth(), h = image.getHeight();

    for (const auto corner : { juce::Point<int> (0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();

    EXPECT_EQ (image.getPixelAt (w / 2, h / 2).getAlpha(), 255);
}

TEST_P (SelectorPicture, PointerLineShowsTheLeverDirection)
{
    const auto image = juce::ImageFileFormat::loadFrom (GetParam().data, (size_t) GetParam().size);
    ASSERT_TRUE (image.isValid());

    // The white line on the black cap: the centroid of the near-white pixels well inside the
    // chrome rim gives the direction the knob points to.
    const auto centre = image.getBounds().toFloat().getCentre();
    // For a 433-pixel-wide picture this radius is about 99.6 pixels.
    const auto capRadius = 0.23f * (float) image.getWidth();
    juce::Point<double> sum;
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Offsets are measured from pixel centres with y growing downwards, so a pointer above
            // the centre has a negative y.
            const auto offset = juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f) - centre;
            const auto colour = image.getPixelAt (x, y);

            if (offset.getDistanceFromOrigin() < capRadius && colour.getAlpha() == 255
                && colour.getPerceivedBrightness() > 0.75f)
            {
                sum += offset.toDouble();
                ++count;
            }
        }
    }

    // At least 201 pixels are required, so the centroid rests on the line and not on a few
    // highlights.
    ASSERT_GT (count, 200);
    const auto direction = sum / (double) count;
    // atan2(x, -y) is 0 for straight up and grows clockwise; an offset of (10, -10) gives about
    // 0.785 radian, to the right.
    const auto angleFromUp = std::atan2 (direction.x, -direction.y);

    EXPECT_LT (direction.y, 0.0) << "the pointer points upwards";

    if (GetParam().expectedSideways == 0)
    {
        EXPECT_NEAR (angleFromUp, 0.0, 0.1);
    }
    else
    {
        // Multiplying by the expected sign puts both leanings into one positive range; DI1 at -0.5
        // radian gives 0.5.
        EXPECT_GT (angleFromUp * GetParam().expectedSideways, 0.35); // at least 20 degrees aside
        EXPECT_LT (angleFromUp * GetParam().expectedSideways, 1.2); // and still upwards of horizontal
    }
}

INSTANTIATE_TEST_SUITE_P (Artwork, SelectorPicture, testing::ValuesIn (selectorCases), testName);

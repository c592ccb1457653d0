#include "PrescaledPicture.h"

namespace
{
/** The affine map from component's coordinates to its window's, through every transform between. */
juce::AffineTransform toWindow (const juce::Component& component)
{
    auto* window = component.getTopLevelComponent();

    // Far corners rather than unit steps, so that rounding in the points barely touches the axes.
    const auto width = static_cast<float> (juce::jmax (1, component.getWidth()));
    const auto height = static_cast<float> (juce::jmax (1, component.getHeight()));
    const auto origin = window->getLocalPoint (&component, juce::Point<float>());
    const auto xAxis = (window->getLocalPoint (&component, juce::Point<float> (width, 0.0f)) - origin) / width;
    const auto yAxis = (window->getLocalPoint (&component, juce::Point<float> (0.0f, height)) - origin) / height;

    return juce::AffineTransform (xAxis.x, yAxis.x, origin.x, xAxis.y, yAxis.y, origin.y)
        .followedBy (window->getTransform());
}
} // namespace

juce::AffineTransform PrescaledPicture::toDevicePixels (const juce::Component& component, juce::Graphics& g)
{
    const auto mapping = toWindow (component);
    const auto windowScale = std::sqrt (std::abs (mapping.getDeterminant()));
    const auto deviceScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (windowScale <= 0.0f || ! std::isfinite (windowScale))
        return mapping;

    return mapping.scaled (deviceScale / windowScale);
}

void PrescaledPicture::draw (juce::Graphics& g, const juce::AffineTransform& toDevice, juce::Rectangle<int> area,
                             const Painter& painter)
{
    if (area.isEmpty() || toDevice.isSingularity())
        return;

    if (! image.isValid() || toDevice != renderedFor || area != renderedArea)
        render (toDevice, area, painter);

    // Back from device pixels to painter's coordinates: with g's own mapping this leaves a shift by
    // whole pixels, give or take rounding, which the low quality setting turns into a plain copy.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (
        image, juce::AffineTransform::translation (deviceOrigin.toFloat()).followedBy (toDevice.inverted()));
}

void PrescaledPicture::clear() { image = {}; }

void PrescaledPicture::render (const juce::AffineTransform& toDevice, juce::Rectangle<int> area, const Painter& painter)
{
    const auto covered = area.toFloat().transformedBy (toDevice).getSmallestIntegerContainer();

    // Transparent where the picture leaves pixels uncovered, so that a copy shows what lies
    // beneath there, just as drawing the picture itself would.
    image =
        juce::Image (juce::Image::ARGB, juce::jmax (1, covered.getWidth()), juce::jmax (1, covered.getHeight()), true);
    deviceOrigin = covered.getPosition();
    renderedFor = toDevice;
    renderedArea = area;

    juce::Graphics g (image);
    g.addTransform (toDevice.translated (-deviceOrigin.toFloat()));
    g.reduceClipRegion (area);
    painter (g);
}

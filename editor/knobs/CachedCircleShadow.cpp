#include "CachedCircleShadow.h"

namespace
{
/** The circle's size and its position within its pixel grid: what the blurred picture depends on. */
juce::Rectangle<float> shapeKey (juce::Rectangle<float> circle)
{
    const auto container = circle.getSmallestIntegerContainer().toFloat();
    return circle - container.getPosition();
}
} // namespace

CachedCircleShadow::CachedCircleShadow (juce::DropShadow shadowToDraw) : shadow (shadowToDraw) {}

void CachedCircleShadow::draw (juce::Graphics& g, juce::Rectangle<float> circle)
{
    if (shadow.radius <= 0 || circle.isEmpty())
        return;

    if (! blurred.isValid() || shapeKey (circle) != renderedFor)
        render (circle);

    const auto origin = circle.getSmallestIntegerContainer().getPosition() + originFromContainer;
    g.setColour (shadow.colour);
    g.drawImageAt (blurred, origin.x, origin.y, true);
}

void CachedCircleShadow::render (juce::Rectangle<float> circle)
{
    // The area juce::DropShadow::drawForPath gives the shape: its pixel container, moved by the
    // offset and widened by the blur radius. The blurred mask is drawn there in opaque white.
    const auto container = circle.getSmallestIntegerContainer();
    const auto area = (container + shadow.offset).expanded (shadow.radius + 1);

    blurred = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    originFromContainer = area.getPosition() - container.getPosition();
    renderedFor = shapeKey (circle);

    juce::Path shape;
    shape.addEllipse (circle - area.getPosition().toFloat());

    juce::Graphics g (blurred);
    juce::DropShadow (juce::Colours::white, shadow.radius, shadow.offset).drawForPath (g, shape);
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A picture rendered once at the device pixels it covers and copied pixel for pixel at every
    later paint. A panel photograph scaled to the window at each repaint costs a resampling of
    every pixel repainted; a knob under automation repaints at the display's rate. The picture is
    rendered again only when its mapping to the device pixels changes (a resize, another display
    scale) or when clear() is called. */
class PrescaledPicture
{
public:
    using Painter = std::function<void (juce::Graphics&)>;

    /** The mapping from component's coordinates to the device pixels g paints: the transforms
        between the component and its window, scaled to the pixel density g draws at. The
        renderer does not tell its own mapping; this one equals it up to a whole-pixel shift when
        g paints the component's window. */
    static juce::AffineTransform toDevicePixels (const juce::Component& component, juce::Graphics& g);

    /** Draws what painter draws within area (painter's coordinates, which toDevice maps to device
        pixels), at g's current opacity. Renders it first when nothing is cached for this mapping
        and area. */
    void draw (juce::Graphics& g, const juce::AffineTransform& toDevice, juce::Rectangle<int> area,
               const Painter& painter);

    /** Forgets the rendering, for a picture whose content changes. */
    void clear();

    /** The rendering in device pixels; invalid before the first draw and after clear(). */
    const juce::Image& getImage() const noexcept { return image; }

private:
    void render (const juce::AffineTransform& toDevice, juce::Rectangle<int> area, const Painter& painter);

    juce::Image image;
    juce::AffineTransform renderedFor;
    juce::Rectangle<int> renderedArea;
    juce::Point<int> deviceOrigin;
};

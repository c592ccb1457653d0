/*
 * Measures frequency responses and draws them into an image. measure() feeds an impulse through a
 * per-sample function and turns the reply into dB magnitudes per FFT bin, and add() stores named,
 * coloured curves. draw() paints a log-frequency dB grid, the title, each stored curve
 * interpolated between bins, and a legend. The dB range from the constructor clamps every curve.
 * draw() takes each curve's last bin as half the sample rate, which is how measure() lays its bins
 * out.
 */
#include "ResponsePlot.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
// These are the two ends of the frequency axis, which is logarithmic between them.
constexpr float lowestHz = 20.0f;
constexpr float highestHz = 20000.0f;
const juce::Colour background { 0xff15171a };
const juce::Colour gridLine { 0xff2c3036 };
const juce::Colour labelText { 0xffa8adb4 };
} // namespace

ResponsePlot::ResponsePlot (juce::String chartTitle, float minDb, float maxDb) :
    title (std::move (chartTitle)), minimumDb (minDb), maximumDb (maxDb)
{
}

void ResponsePlot::add (Curve curve) { curves.push_back (std::move (curve)); }

std::vector<float> ResponsePlot::measure (const std::function<float (float)>& processSample, int fftOrder)
{
    // A tiny impulse keeps level-dependent parts (the voicings' dynamic band) at rest.
    constexpr float impulse = 1.0e-6f;
    // An fftOrder of 12 gives 4096 samples and 2049 magnitude bins.
    const auto size = 1 << fftOrder;
    // Twice the size, because the frequency-only transform works in place and needs 2 * size
    // floats.
    std::vector<float> data (static_cast<size_t> (2 * size), 0.0f);
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t> (i)] = processSample (i == 0 ? impulse : 0.0f) / impulse;

    juce::dsp::FFT fft (fftOrder);
    fft.performFrequencyOnlyForwardTransform (data.data());

    std::vector<float> magnitudeDb (static_cast<size_t> (size / 2 + 1));
    for (size_t bin = 0; bin < magnitudeDb.size(); ++bin)
        magnitudeDb[bin] = juce::Decibels::gainToDecibels (data[bin], -200.0f);
    return magnitudeDb;
}

juce::Image ResponsePlot::draw (double sampleRate, int width, int height) const
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);

    // Margins are 70 px on the left for dB labels, 50 px at the top for the title, 30 px on the
    // right and 50 px at the bottom for frequency labels.
    const auto plot = juce::Rectangle<float> (70.0f, 50.0f, width - 100.0f, height - 100.0f);
    // 20 Hz maps to the left edge and 20 kHz to the right on a log scale; about 632 Hz, their
    // geometric mean, lands in the middle.
    const auto xFor = [&] (float hz)
    { return plot.getX() + plot.getWidth() * std::log (hz / lowestHz) / std::log (highestHz / lowestHz); };
    // The dB value is clamped to the range first, so a curve beyond it runs along the plot's top
    // or bottom edge.
    const auto yFor = [&] (float db)
    {
        return plot.getY()
               + plot.getHeight() * (maximumDb - juce::jlimit (minimumDb, maximumDb, db)) / (maximumDb - minimumDb);
    };

    g.setFont (juce::Font (14.0f));
    for (const auto hz : { 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f })
    {
        g.setColour (gridLine);
        g.drawVerticalLine (juce::roundToInt (xFor (hz)), plot.getY(), plot.getBottom());
        g.setColour (labelText);
        // From 1 kHz up, the label is in kHz with a k suffix.
        const auto label = hz >= 1000.0f ? juce::String (hz / 1000.0f) + "k" : juce::String (juce::roundToInt (hz));
        g.drawText (label, juce::Rectangle<float> (xFor (hz) - 30.0f, plot.getBottom() + 6.0f, 60.0f, 18.0f),
                    juce::Justification::centred);
    }

    // Grid lines are 6 dB apart over spans wider than 30 dB and 3 dB apart otherwise. For -48 to
    // 12 dB they fall every 6 dB, starting at the first multiple of the step at or above the
    // minimum.
    const auto step = (maximumDb - minimumDb) > 30.0f ? 6.0f : 3.0f;
    for (auto db = std::ceil (minimumDb / step) * step; db <= maximumDb; db += step)
    {
        // The 0 dB line is drawn brighter than the others.
        g.setColour (db == 0.0f ? labelText.withAlpha (0.6f) : gridLine);
        g.drawHorizontalLine (juce::roundToInt (yFor (db)), plot.getX(), plot.getRight());
        g.setColour (labelText);
        g.drawText (juce::String (juce::roundToInt (db)) + " dB",
                    juce::Rectangle<float> (4.0f, yFor (db) - 9.0f, 60.0f, 18.0f), juce::Justification::centredRight);
    }

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (20.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<float> (plot.getX(), 12.0f, plot.getWidth(), 28.0f),
                juce::Justification::centredLeft);

    // The legend sits low in the middle, where high-pass and low-pass curves leave room.
    const auto legendHeight = 22.0f * static_cast<float> (curves.size()) + 12.0f;
    // The box is 240 px wide, centred, and 12 px above the plot's bottom, with 22 px per curve
    // plus 12 px of padding.
    const auto legendBox = juce::Rectangle<float> (plot.getCentreX() - 120.0f, plot.getBottom() - legendHeight - 12.0f,
                                                   240.0f, legendHeight);
    g.setColour (background.withAlpha (0.85f));
    g.fillRoundedRectangle (legendBox, 6.0f);
    auto legend = legendBox.reduced (10.0f, 6.0f).withHeight (22.0f);
    g.setFont (juce::Font (15.0f));
    for (const auto& curve : curves)
    {
        // The last bin is half the sample rate: 2049 bins at 48 kHz give 48000 / 4096 ≈ 11.72 Hz
        // per bin.
        const auto binHz = sampleRate / (2.0 * static_cast<double> (curve.magnitudeDb.size() - 1));
        juce::Path path;
        // One point per pixel column, with the frequency from the same log scale as xFor.
        for (int x = 0; x <= juce::roundToInt (plot.getWidth()); ++x)
        {
            const auto hz = lowestHz * std::pow (highestHz / lowestHz, static_cast<float> (x) / plot.getWidth());
            // Linear interpolation between bins keeps the low end from stepping.
            const auto position = juce::jlimit (0.0, static_cast<double> (curve.magnitudeDb.size() - 2), hz / binHz);
            // The position is clamped to bins - 2, so bin + 1 stays in range. At 1000 Hz with
            // 11.72 Hz bins it is 85.33, which blends bins 85 and 86 by 0.33.
            const auto bin = static_cast<size_t> (position);
            const auto fraction = static_cast<float> (position - static_cast<double> (bin));
            const auto db = curve.magnitudeDb[bin] + fraction * (curve.magnitudeDb[bin + 1] - curve.magnitudeDb[bin]);
            const auto point = juce::Point<float> (plot.getX() + static_cast<float> (x), yFor (db));
            if (x == 0)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }

        g.setColour (curve.colour);
        g.strokePath (path, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        // The legend swatch is an 18 by 4 px bar in the curve's colour, and the name starts 26 px
        // in.
        g.fillRect (legend.withWidth (18.0f).withSizeKeepingCentre (18.0f, 4.0f));
        g.setColour (labelText);
        g.drawText (curve.name, legend.withTrimmedLeft (26.0f), juce::Justification::centredLeft);
        // Each curve's legend row sits 22 px below the one before.
        legend.translate (0.0f, 22.0f);
    }

    return image;
}

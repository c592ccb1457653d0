/*
 * Parameterised tests that open the editor at a width of 1200 and check the assembled canvas in
 * two ways: which component a point on the panel reaches, and what text each knob's tooltip shows
 * for a given parameter value. Each hit case carries a Target, a function resolved against the
 * live canvas when the test runs, so the expected component is found after the editor has built
 * its children rather than stored in advance. Points on the lamp, the meters, the logo and bare
 * wood expect the canvas itself, so those parts take no clicks of their own. Tooltip cases set the
 * parameter on the processor and then read the knob's tooltip.
 */
#include "EditorTestHelpers.h"

#include "../../processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <functional>

using namespace editor_test;

namespace
{
namespace id = ParameterIds;

/** Picks the component a click should reach out of the canvas. */
using Target = std::function<juce::Component*(OruCanvas&)>;

// Captures only the id pointer and finds the knob when a canvas is given, so the lookup happens
// inside the test, against that test's editor.
Target knob (const char* parameterId)
{
    return [parameterId] (OruCanvas& canvas) { return &knobFor (canvas, parameterId); };
}

template <typename Control>
Target control (size_t index = 0)
{
    // The index counts controls of that type in the order childrenOfType returns them; the two
    // toggle switches are told apart only by 0 and 1.
    return [index] (OruCanvas& canvas) { return childrenOfType<Control> (canvas).at (index); };
}

// The canvas itself: its logo, its bare wood, and everything that only displays.
const Target panel = [] (OruCanvas& canvas) { return static_cast<juce::Component*> (&canvas); };

// A point in canvas coordinates at the 1200 width, and the component a click there must reach.
struct HitCase
{
    const char* name;
    juce::Point<int> point;
    Target expected;
};

// Lets gtest print a failing case as its name and point instead of raw bytes.
void PrintTo (const HitCase& c, std::ostream* os) { *os << c.name << " at " << c.point.toString(); }

class PanelHitAreas : public testing::TestWithParam<HitCase>
{
protected:
    // A fresh editor for each case, so cases share no canvas state.
    OpenEditor open { 1200 };
};

TEST_P (PanelHitAreas, ClickReachesTheControlUnderIt)
{
    auto& canvas = open.canvas();
    const auto& c = GetParam();
    // Resolved here because the canvas and its children exist only once the fixture has been
    // built.
    auto* expected = c.expected (canvas);

    // On a mismatch the message names the dynamic type of whatever was hit, or "nothing" when
    // getComponentAt finds no component.
    EXPECT_EQ (canvas.getComponentAt (c.point), expected)
        << "got "
        << (canvas.getComponentAt (c.point) != nullptr ? typeid (*canvas.getComponentAt (c.point)).name() : "nothing");
}

// The last argument turns each case's name into the test name, so names must be unique and usable
// as identifiers.
INSTANTIATE_TEST_SUITE_P (
    Panel, PanelHitAreas,
    testing::Values (HitCase { "InputKnob", { 199, 389 }, knob (id::inGain) },
                     HitCase { "OutputKnob", { 997, 389 }, knob (id::outGain) },
                     HitCase { "BodyKnob", { 334, 588 }, knob (id::cuerpo) },
                     HitCase { "WoodKnob", { 510, 588 }, knob (id::madera) },
                     HitCase { "FocusKnob", { 686, 588 }, knob (id::foco) },
                     HitCase { "ShineKnob", { 863, 588 }, knob (id::brillo) },
                     HitCase { "CompressorKnob", { 687, 389 }, knob (id::compresor) },
                     HitCase { "InputSourceSwitch", { 441, 409 }, control<OruInputSourceSwitch>() },
                     HitCase { "HighPassSwitch", { 122, 587 }, control<OruToggleSwitch> (0) },
                     HitCase { "LowPassSwitch", { 1078, 587 }, control<OruToggleSwitch> (1) },
                     HitCase { "CompRoutingSwitch", { 687, 286 }, control<OruCompRoutingSwitch>() },
                     HitCase { "FootswitchCentre", { 213, 785 }, control<FootswitchButton>() },
                     // The bypass lamp (178, 685, 70, 70) overlaps the footswitch's top 14 pixels.
                     HitCase { "FootswitchTopEdgeUnderTheLamp", { 213, 745 }, control<FootswitchButton>() },
                     HitCase { "FootswitchTopLeftCorner", { 180, 741 }, control<FootswitchButton>() },
                     HitCase { "BypassLamp", { 213, 700 }, panel }, HitCase { "InputMeter", { 202, 282 }, panel },
                     HitCase { "OutputMeter", { 1004, 282 }, panel },
                     HitCase { "GainReductionMeter", { 785, 391 }, panel }, HitCase { "Logo", { 1038, 813 }, panel },
                     HitCase { "BareWood", { 600, 180 }, panel }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// A value in the parameter's own units and the exact tooltip text the knob must show for it.
struct TooltipCase
{
    const char* parameterId;
    float value;
    const char* text;
};

void PrintTo (const TooltipCase& c, std::ostream* os) { *os << c.parameterId << " at " << c.value; }

class KnobTooltips : public testing::TestWithParam<TooltipCase>
{
protected:
    OpenEditor open { 1200 };
};

TEST_P (KnobTooltips, ShowThePrintedScaleWithTwoDecimals)
{
    const auto& c = GetParam();
    // The value goes in through the processor, not the knob, so the tooltip has to follow the
    // parameter.
    setParameter (open.processor, c.parameterId, c.value);

    // An exact string comparison, so the two decimals matter. For example inGain at -8.8 dB maps
    // to -8.8 x 15 / 24 = -5.50, outGain at 1.6 dB to 1.00, brillo at 4.5 dB to 4.5 x 10 / 15 =
    // 3.00, and the compressor at 0.333 to 3.33.
    EXPECT_EQ (knobFor (open.canvas(), c.parameterId).getTooltip(), c.text);
}

// The printed scales: gains -15 .. 15 over -24 .. +24 dB, tone controls -10 .. 10 over
// -12 .. +12 dB (BRILLO over -15 .. +15 dB), the compressor 0 .. 10 over 0 .. 1.
INSTANTIATE_TEST_SUITE_P (
    EveryKnobsRange, KnobTooltips,
    testing::Values (TooltipCase { id::inGain, -24.0f, "-15.00" }, TooltipCase { id::inGain, -8.8f, "-5.50" },
                     TooltipCase { id::inGain, 0.0f, "0.00" }, TooltipCase { id::inGain, 12.0f, "7.50" },
                     TooltipCase { id::inGain, 24.0f, "15.00" }, TooltipCase { id::outGain, -24.0f, "-15.00" },
                     TooltipCase { id::outGain, 1.6f, "1.00" }, TooltipCase { id::outGain, 24.0f, "15.00" },
                     TooltipCase { id::cuerpo, -12.0f, "-10.00" }, TooltipCase { id::cuerpo, 3.0f, "2.50" },
                     TooltipCase { id::cuerpo, 12.0f, "10.00" }, TooltipCase { id::madera, -4.8f, "-4.00" },
                     TooltipCase { id::madera, 12.0f, "10.00" }, TooltipCase { id::foco, -9.0f, "-7.50" },
                     TooltipCase { id::foco, 0.6f, "0.50" }, TooltipCase { id::brillo, -15.0f, "-10.00" },
                     TooltipCase { id::brillo, 4.5f, "3.00" }, TooltipCase { id::brillo, 15.0f, "10.00" },
                     TooltipCase { id::compresor, 0.0f, "0.00" }, TooltipCase { id::compresor, 0.333f, "3.33" },
                     TooltipCase { id::compresor, 0.75f, "7.50" }, TooltipCase { id::compresor, 1.0f, "10.00" }));
} // namespace

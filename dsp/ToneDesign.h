#pragma once

/** The bands behind CUERPO, MADERA, FOCO and BRILLO (ToneControls): each control's own band,
    the companion cuts that keep its boost from piling up next to it, and how deep they cut. */
namespace ToneDesign
{
struct Band
{
    float frequencyHz;
    float q;
};

/** A companion cut that deepens with its control's boost: trimDb for every perBoostDb of boost,
    none while the control cuts. */
struct TrimSlope
{
    float trimDb;
    float perBoostDb;

    float trimFor (float controlDb) const noexcept { return controlDb > 0.0f ? controlDb / perBoostDb * trimDb : 0.0f; }
};

inline constexpr Band cuerpoBell { 120.0f, 0.92f };

inline constexpr Band maderaBell { 400.0f, 0.92f };
// The dynamic band that holds MADERA's boost back when the wood resonance gets loud against its
// own recent level: its side chain's band-pass and timing.
inline constexpr Band maderaSidechain { 400.0f, 1.5f };
inline constexpr double maderaAttackSeconds = 0.03;
inline constexpr double maderaReleaseSeconds = 0.3;
inline constexpr double maderaRmsSeconds = 0.0113;
inline constexpr Band maderaLowTrim { 150.0f, 0.92f };
inline constexpr Band maderaHighTrim { 990.0f, 0.92f };
inline constexpr TrimSlope maderaTrimSlope { -3.5f, 12.0f };

inline constexpr Band focoBell { 4000.0f, 1.41f };
inline constexpr Band focoTrim { 8800.0f, 0.44f };
inline constexpr TrimSlope focoTrimSlope { -3.0f, 12.0f };

/** A high shelf; its q sets the slope of the transition. */
inline constexpr Band brilloShelf { 9000.0f, 0.5f };
inline constexpr Band brilloTrim { 6600.0f, 0.92f };
inline constexpr TrimSlope brilloTrimSlope { -3.0f, 15.0f };
} // namespace ToneDesign

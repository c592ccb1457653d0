/*
 * Describes each of the twelve parameters once, as a constexpr Row holding its ID, name, kind,
 * range, step, default, unit and choice texts. Builder functions fill Rows for switches, symmetric
 * dB levels and choices. textsOf copies the choice texts out of SelectorFilters' row tables at
 * compile time. rows lists them all in host order.
 */
#pragma once

#include "../dsp/SelectorFilters.h"
#include "ParameterIds.h"

#include <array>
#include <cstddef>
#include <iterator>

/** The twelve parameters, each described once, in the order hosts see them. The parameter
    layout, the audio thread's reading of the choices and the factory presets' columns all come
    from here. */
namespace ParameterTable
{
enum class Kind
{
    toggle,
    continuous,
    choice
};

struct ChoiceTexts
{
    // Points at a static array that must outlive the table; operator[] does no bounds check, so
    // the index must be below count.
    const char* const* texts = nullptr;
    int count = 0;

    constexpr const char* operator[] (int index) const { return texts[index]; }
};

struct Row
{
    const char* id;
    const char* name;
    Kind kind;
    float minimum, maximum, step;
    float defaultValue; // in the parameter's own units: dB, the amount, the choice index, 0 or 1
    const char* unitLabel;
    ChoiceTexts choices;

    // The index of the last choice, or -1 for a Row with no choices.
    constexpr int highestChoice() const { return choices.count - 1; }
};

// There are two overloads so that both plain arrays and the std::arrays from textsOf can be
// wrapped; N becomes count.
template <std::size_t N>
constexpr ChoiceTexts choiceTexts (const char* const (&texts)[N])
{
    return { texts, static_cast<int> (N) };
}

template <std::size_t N>
constexpr ChoiceTexts choiceTexts (const std::array<const char*, N>& texts)
{
    return { texts.data(), static_cast<int> (N) };
}

// Collects each SelectorFilters row's choiceText in the same order, so a choice index equals its
// filter row index.
template <std::size_t N>
constexpr std::array<const char*, N> textsOf (const SelectorFilters::Row (&rows)[N])
{
    std::array<const char*, N> texts {};
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = rows[i].choiceText;
    return texts;
}

constexpr Row toggle (const char* id, const char* name)
{
    // A switch: 0..1 in whole steps, off by default, with no unit.
    return { id, name, Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", {} };
}

/** A level in dB, from -limit to +limit in tenths, at 0 by default. */
constexpr Row levelDb (const char* id, const char* name, float limit)
{
    return { id, name, Kind::continuous, -limit, limit, 0.1f, 0.0f, "dB", {} };
}

constexpr Row choice (const char* id, const char* name, ChoiceTexts texts, int defaultIndex)
{
    // The range runs from 0 to count-1 in whole steps, so the maximum is the highest index: three
    // texts give 0..2.
    return {
        id, name, Kind::choice, 0.0f, static_cast<float> (texts.count - 1), 1.0f, static_cast<float> (defaultIndex),
        "", texts
    };
}

inline constexpr const char* inputSourceTexts[] { "MIC", "LINE 1", "LINE 2" };
// These are named arrays with static storage, so the ChoiceTexts pointers into them stay valid.
inline constexpr auto highPassTexts = textsOf (SelectorFilters::highPass);
inline constexpr auto lowPassTexts = textsOf (SelectorFilters::lowPass);
inline constexpr const char* compRoutingTexts[] { "Pre", "Post" };

inline constexpr Row bypass = toggle (ParameterIds::bypass, "Bypass");
inline constexpr Row inGain = levelDb (ParameterIds::inGain, "In Gain", 24.0f);
inline constexpr Row outGain = levelDb (ParameterIds::outGain, "Out Gain", 24.0f);
inline constexpr Row inputSource =
    choice (ParameterIds::inputSource, "Input Source", choiceTexts (inputSourceTexts), 0);
inline constexpr Row hpfState = choice (ParameterIds::hpfState, "HPF", choiceTexts (highPassTexts), 2);
inline constexpr Row lpfState = choice (ParameterIds::lpfState, "LPF", choiceTexts (lowPassTexts), 2);
inline constexpr Row cuerpo = levelDb (ParameterIds::cuerpo, "Cuerpo", 12.0f);
inline constexpr Row madera = levelDb (ParameterIds::madera, "Madera", 12.0f);
inline constexpr Row foco = levelDb (ParameterIds::foco, "Foco", 12.0f);
inline constexpr Row brillo = levelDb (ParameterIds::brillo, "Brillo", 15.0f);
// Written out in full because no builder fits: 0..1 in thousandths, with no unit.
inline constexpr Row compresor {
    ParameterIds::compresor, "Compresor", Kind::continuous, 0.0f, 1.0f, 0.001f, 0.0f, "", {}
};
inline constexpr Row compRouting =
    choice (ParameterIds::compRouting, "Comp Routing", choiceTexts (compRoutingTexts), 1);

/** Host order. */
inline constexpr Row rows[] { bypass, inGain, outGain, inputSource, hpfState,  lpfState,
                              cuerpo, madera, foco,    brillo,      compresor, compRouting };

// Twelve, one for each Row in rows.
inline constexpr auto count = std::size (rows);
} // namespace ParameterTable

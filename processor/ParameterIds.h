#pragma once

/** The parameter IDs, which are also the keys of the saved state. */
namespace ParameterIds
{
inline constexpr auto bypass = "BYPASS";
inline constexpr auto inGain = "IN_GAIN";
inline constexpr auto outGain = "OUT_GAIN";
inline constexpr auto inputSource = "INPUT_SOURCE";
inline constexpr auto hpfState = "HPF_STATE";
inline constexpr auto lpfState = "LPF_STATE";
inline constexpr auto cuerpo = "CUERPO";
inline constexpr auto madera = "MADERA";
inline constexpr auto foco = "FOCO";
inline constexpr auto brillo = "BRILLO";
inline constexpr auto compresor = "COMPRESOR";
inline constexpr auto compRouting = "COMP_ROUTING";
} // namespace ParameterIds

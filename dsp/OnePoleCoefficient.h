#pragma once

#include <cmath>

/** How a one-pole coefficient is worked out. Through expm1 it is exact to the last bit at any time
    constant; as 1 - exp it loses low bits at long ones. The units tuned with 1 - exp keep it, so
    that their output stays the same to the bit. */
enum class OnePoleForm
{
    viaExpm1,
    oneMinusExp
};

/** The smoothing coefficient of a one-pole follower that covers 1 - 1/e of a step in the given
    time, when it moves once every framesPerUpdate frames at the rate:
    1 - exp (-framesPerUpdate / (seconds * rate)), in the precision of the arguments. */
template <OnePoleForm form = OnePoleForm::viaExpm1, typename Real>
Real onePoleCoefficient (Real seconds, Real rate, Real framesPerUpdate = Real (1)) noexcept
{
    const auto exponent = -framesPerUpdate / (seconds * rate);

    if constexpr (form == OnePoleForm::viaExpm1)
        return -std::expm1 (exponent);
    else
        return Real (1) - std::exp (exponent);
}

#pragma once

/** Hot loops that an A/B benchmark shows clearly faster in AVX2 get a second copy compiled for
    AVX2 and FMA, picked when the library loads if the processor has both. Audio code is built
    without contracting multiply-adds, so each lane does exactly the baseline's arithmetic and
    both copies give the same bits. */
namespace WideLoops
{
/** An environment variable read as the plug-in loads: "baseline" keeps the baseline copies even
    where the processor runs the AVX2 ones, so that a test can hold a whole render to the same bits
    both ways. */
inline constexpr const char* widestSwitch = "AMBREL_WIDEST_LOOPS";

/** Whether the AVX2 copies run: the processor has AVX2 and FMA and the switch does not hold them back. */
bool available() noexcept;

/** The copy for this processor; for initialising a loop pointer at load time, so that the audio
    thread never waits on a first-use guard. */
template <typename Function>
Function choose (Function baseline, Function avx2) noexcept
{
    return available() ? avx2 : baseline;
}
} // namespace WideLoops

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    #define AMBREL_HAS_WIDE_LOOPS 1
    #define AMBREL_WIDE_LOOP __attribute__ ((target ("avx2,fma")))
#else
    #define AMBREL_HAS_WIDE_LOOPS 0
    #define AMBREL_WIDE_LOOP
#endif

#pragma once

/** Hot loops get a second copy compiled for AVX2 and FMA, picked when the library loads if the
    processor has both. Audio code is built without contracting multiply-adds, so each lane does
    exactly the baseline's arithmetic and both copies give the same bits; the only fused
    operations are InlineLibraryMaths', which are the C library's own. */
namespace WideLoops
{
/** An environment variable: when it is set as the plug-in loads, the baseline copies run even
    where the processor has AVX2, so that a test can hold a whole render to the same bits both ways. */
inline constexpr const char* baselineSwitch = "AMBREL_BASELINE_LOOPS";

/** Whether this processor runs the AVX2 copies (and the baseline switch is not set). */
bool available() noexcept;

/** The copy for this processor; for initialising a loop pointer at load time, so that the audio
    thread never waits on a first-use guard. */
template <typename Function>
Function choose (Function baseline, Function wide) noexcept
{
    return available() ? wide : baseline;
}
} // namespace WideLoops

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    #define AMBREL_HAS_WIDE_LOOPS 1
    #define AMBREL_WIDE_LOOP __attribute__ ((target ("avx2,fma")))
#else
    #define AMBREL_HAS_WIDE_LOOPS 0
    #define AMBREL_WIDE_LOOP
#endif

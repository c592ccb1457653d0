#pragma once

/** Hot loops get a second copy compiled for AVX2 and FMA, picked when the library loads if the
    processor has both; the two skewed chains of stages get a third, for AVX-512, whose 32 vector
    registers hold all their filter states. Audio code is built without contracting
    multiply-adds, so each lane does exactly the baseline's arithmetic and every copy gives the
    same bits. */
namespace WideLoops
{
enum class Copy
{
    baseline,
    avx2,
    avx512
};

/** An environment variable read as the plug-in loads: "baseline" or "avx2" caps the copies picked
    even where the processor runs wider ones, so that a test can hold a whole render to the same
    bits every way. */
inline constexpr const char* widestSwitch = "AMBREL_WIDEST_LOOPS";

/** The widest copy this processor runs, within the switch's cap. */
Copy widest() noexcept;

/** Whether the AVX2 copies run. */
inline bool available() noexcept { return widest() != Copy::baseline; }

/** The copy for this processor; for initialising a loop pointer at load time, so that the audio
    thread never waits on a first-use guard. */
template <typename Function>
Function choose (Function baseline, Function avx2, Function avx512) noexcept
{
    switch (widest())
    {
        case Copy::avx512:
            return avx512;
        case Copy::avx2:
            return avx2;
        case Copy::baseline:
        default:
            return baseline;
    }
}

/** For a loop without an AVX-512 copy: the AVX2 one serves there too. */
template <typename Function>
Function choose (Function baseline, Function avx2) noexcept
{
    return choose (baseline, avx2, avx2);
}
} // namespace WideLoops

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    #define AMBREL_HAS_WIDE_LOOPS 1
    #define AMBREL_WIDE_LOOP __attribute__ ((target ("avx2,fma")))
    #define AMBREL_AVX512_LOOP __attribute__ ((target ("avx2,fma,avx512f,avx512vl,avx512dq,avx512bw")))
#else
    #define AMBREL_HAS_WIDE_LOOPS 0
    #define AMBREL_WIDE_LOOP
    #define AMBREL_AVX512_LOOP
#endif

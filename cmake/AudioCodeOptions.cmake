# Options for the sources that run on the audio thread. Without floating-point traps (which
# audio code never enables) the compiler may turn branches on samples into selects and
# vectorise them; without errno (which audio code never reads) a square root is one
# instruction instead of a test and a call. Every result stays bit for bit the same. Multiply-adds
# are never fused, so that the copies built for FMA give the baseline's bits.
function(ambrel_audio_code_options)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY AmbrelAcoustic PROPERTIES
        COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-fno-trapping-math;-fno-math-errno;-ffp-contract=off>")
endfunction()

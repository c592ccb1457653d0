# Options for the sources that run on the audio thread. Without floating-point traps (which
# audio code never enables) the compiler may turn branches on samples into selects and
# vectorise them; every result stays bit for bit the same.
function(ambrel_audio_code_options)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY AmbrelAcoustic PROPERTIES
        COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-fno-trapping-math>")
endfunction()

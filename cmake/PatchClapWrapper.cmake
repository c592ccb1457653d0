# FetchContent's patch step for clap-juce-extensions, run in its source folder. A parameter event
# whose value is not a finite number is dropped in the wrapper: NaN passes JUCE's range clamp and
# would reach the processor's parameter, its audio path and its saved state.
set(wrapper "src/wrapper/clap-juce-wrapper.cpp")
set(anchor "        auto nf = paramEvent->value;\n")
set(guard "        if (!std::isfinite(nf)) // dropped: see PatchClapWrapper.cmake in the plug-in's source\n            return;\n")

file(READ "${wrapper}" source)
string(FIND "${source}" "${guard}" already)
if(NOT already EQUAL -1)
    return()
endif()
string(FIND "${source}" "${anchor}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${wrapper} has changed: the place for the finite-value check is gone")
endif()
string(REPLACE "${anchor}" "${anchor}${guard}" source "${source}")
file(WRITE "${wrapper}" "${source}")

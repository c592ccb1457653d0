# FetchContent's patch step for clap-juce-extensions, run in its source folder.
# - A parameter event whose value is not a finite number is dropped: NaN passes JUCE's range clamp
#   and would reach the processor's parameter, its audio path and its saved state.
# - The reminder note the wrapper builds with a string stream on its first process call goes: an
#   allocation on the audio thread.
set(wrapper "src/wrapper/clap-juce-wrapper.cpp")
set(marker "// patched: see PatchClapWrapper.cmake in the plug-in's source")

file(READ "${wrapper}" source)
string(FIND "${source}" "${marker}" already)
if(NOT already EQUAL -1)
    return()
endif()

function(replace_in_wrapper old new)
    string(FIND "${source}" "${old}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${wrapper} has changed: '${old}' is gone")
    endif()
    string(REPLACE "${old}" "${new}" patched "${source}")
    set(source "${patched}" PARENT_SCOPE)
endfunction()

set(event_value "        auto nf = paramEvent->value;\n")
replace_in_wrapper("${event_value}" "${event_value}        if (!std::isfinite(nf)) ${marker}\n            return;\n")
replace_in_wrapper("FIXME(\"Handle bypass and deactivated states\")" "${marker}")
file(WRITE "${wrapper}" "${source}")

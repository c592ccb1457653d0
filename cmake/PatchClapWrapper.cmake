# FetchContent's patch step for clap-juce-extensions, run in its source folder.
# - A parameter event whose value is not a finite number is dropped: NaN passes JUCE's range clamp
#   and would reach the processor's parameter, its audio path and its saved state.
# - A parameter event's value is held to 0..1 (the wrapper hands hosts' values on normalised): JUCE's
#   switch parameter keeps whatever it is given, where its other kinds, and the VST3 and LV2
#   wrappers, clamp.
# - The reminder note the wrapper builds with a string stream on its first process call goes: an
#   allocation on the audio thread.
# - The factory describes its one plug-in at index 0 only and answers null past the count.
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
set(finite_and_held "        if (!std::isfinite(nf)) ${marker}\n            return;\n        nf = std::clamp(nf, 0.0, 1.0);\n")
replace_in_wrapper("${event_value}" "${event_value}${finite_and_held}")
replace_in_wrapper("FIXME(\"Handle bypass and deactivated states\")" "${marker}")
set(any_index "uint32_t)\n{\n    return &ClapJuceWrapper::desc;")
set(index_zero "uint32_t index)\n{\n    ${marker}\n    return index == 0 ? &ClapJuceWrapper::desc : nullptr;")
replace_in_wrapper("${any_index}" "${index_zero}")
file(WRITE "${wrapper}" "${source}")

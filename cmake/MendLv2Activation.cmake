# JUCE 7.0.5's LV2 wrapper leaves activate() and deactivate() empty, so prepareToPlay runs once, at
# instantiation, and an instance carries what its dynamic bands learned from one playback into the
# next export. LV2 asks activate() to reset everything that depends on the instance's history, as a
# VST3 host's setActive(true) does. The LV2 target therefore compiles a copy of JUCE's wrapper in
# which activate() prepares the processor again at the instance's rate and block size, and
# deactivate() releases its resources; nothing else in the copy differs from JUCE's source.

set(lv2_client_wrapper "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp")
set(lv2_client_source "${JUCE_MODULES_DIR}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp")
set(mended_lv2_client "${CMAKE_BINARY_DIR}/mended-juce/juce_LV2_Client.cpp")

function(ambrel_replace_once text_var from to)
    string(FIND "${${text_var}}" "${from}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "MendLv2Activation: '${from}' not found in ${lv2_client_source}; "
                            "check whether this JUCE version still needs the mend")
    endif()
    string(REPLACE "${from}" "${to}" text "${${text_var}}")
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${lv2_client_source}" lv2_client_text)
ambrel_replace_once(lv2_client_text
    "    void activate() {}"
    "    void activate() { prepare (preparedSampleRate, preparedBlockSize); }")
ambrel_replace_once(lv2_client_text
    "    void deactivate() {}"
    "    void deactivate() { processor->releaseResources(); }")
ambrel_replace_once(lv2_client_text
    "        processor->prepareToPlay (sampleRate, maxBlockSize);\n"
    "        processor->prepareToPlay (sampleRate, maxBlockSize);\n        preparedSampleRate = sampleRate;\n        preparedBlockSize = maxBlockSize;\n")
ambrel_replace_once(lv2_client_text
    "    std::atomic<bool> shouldSendStateChange { false };\n"
    "    std::atomic<bool> shouldSendStateChange { false };\n    double preparedSampleRate = 44100.0;\n    int preparedBlockSize = 1;\n")
# Written only when it changes, so that configuring again does not rebuild the wrapper.
file(WRITE "${mended_lv2_client}.new" "${lv2_client_text}")
file(COPY_FILE "${mended_lv2_client}.new" "${mended_lv2_client}" ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${lv2_client_source}")

get_target_property(lv2_wrapper_sources juce_audio_plugin_client_LV2 INTERFACE_SOURCES)
list(FIND lv2_wrapper_sources "${lv2_client_wrapper}" wrapper_index)
if(wrapper_index EQUAL -1)
    message(FATAL_ERROR "MendLv2Activation: ${lv2_client_wrapper} is not a source of JUCE's LV2 wrapper")
endif()
list(REMOVE_AT lv2_wrapper_sources ${wrapper_index})
list(APPEND lv2_wrapper_sources "${mended_lv2_client}")
set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES "${lv2_wrapper_sources}")

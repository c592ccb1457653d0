# cmake -DDESCRIPTION=<bundle>/dsp.ttl -P FixLv2ScalePoints.cmake
# Rewrites the scale points of the plug-in's LV2 description (see Lv2ScalePoints.awk).
execute_process(
    COMMAND awk -f "${CMAKE_CURRENT_LIST_DIR}/Lv2ScalePoints.awk" "${DESCRIPTION}"
    OUTPUT_FILE "${DESCRIPTION}.fixed"
    RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not rewrite the scale points of ${DESCRIPTION}")
endif()

file(RENAME "${DESCRIPTION}.fixed" "${DESCRIPTION}")

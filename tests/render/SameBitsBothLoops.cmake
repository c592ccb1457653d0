# Renders the demo phrase with every stage in use twice, once with the AVX2 copies of the loops
# (where the processor has AVX2) and once with the baseline copies forced, and expects the two
# files to be identical. Called by CTest with RENDER (the command), INPUT and WORK_DIR.
file(MAKE_DIRECTORY "${WORK_DIR}")

foreach(voicing "LINE 1" "LINE 2" "MIC")
    string(REPLACE " " "" name "${voicing}")
    set(settings
        --set "INPUT_SOURCE=${voicing}" --set "HPF_STATE=80 Hz (18 dB/oct)" --set "LPF_STATE=12 kHz (18 dB/oct)"
        --set IN_GAIN=9 --set COMPRESOR=0.7 --set CUERPO=3 --set MADERA=6 --set FOCO=-2.5 --set BRILLO=5
        --bits 32)

    execute_process(COMMAND "${RENDER}" "${INPUT}" "${WORK_DIR}/${name}-wide.wav" ${settings}
                    RESULT_VARIABLE wideResult OUTPUT_QUIET)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env AMBREL_BASELINE_LOOPS=1
                            "${RENDER}" "${INPUT}" "${WORK_DIR}/${name}-baseline.wav" ${settings}
                    RESULT_VARIABLE baselineResult OUTPUT_QUIET)

    if(NOT wideResult EQUAL 0 OR NOT baselineResult EQUAL 0)
        message(FATAL_ERROR "${voicing}: a render failed (${wideResult}, ${baselineResult})")
    endif()

    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                            "${WORK_DIR}/${name}-wide.wav" "${WORK_DIR}/${name}-baseline.wav"
                    RESULT_VARIABLE differ)

    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${voicing}: the AVX2 loops and the baseline loops render different samples")
    endif()
endforeach()

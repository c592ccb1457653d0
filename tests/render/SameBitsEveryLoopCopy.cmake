# Renders the demo phrase with every stage in use two ways: with the AVX2 copies of the loops where
# this processor runs them and with the baseline copies forced, and expects the files to be
# identical. Called by CTest with RENDER (the command), INPUT and WORK_DIR.
file(MAKE_DIRECTORY "${WORK_DIR}")

foreach(voicing "LINE 1" "LINE 2" "MIC")
    string(REPLACE " " "" name "${voicing}")
    set(settings
        --set "INPUT_SOURCE=${voicing}" --set "HPF_STATE=80 Hz (18 dB/oct)" --set "LPF_STATE=12 kHz (18 dB/oct)"
        --set IN_GAIN=9 --set COMPRESOR=0.7 --set CUERPO=3 --set MADERA=6 --set FOCO=-2.5 --set BRILLO=5
        --bits 32)

    foreach(cap "widest" "baseline")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env AMBREL_WIDEST_LOOPS=${cap}
                                "${RENDER}" "${INPUT}" "${WORK_DIR}/${name}-${cap}.wav" ${settings}
                        RESULT_VARIABLE result OUTPUT_QUIET)

        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${voicing}: the render with the loops capped at ${cap} failed (${result})")
        endif()
    endforeach()

    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                            "${WORK_DIR}/${name}-widest.wav" "${WORK_DIR}/${name}-baseline.wav"
                    RESULT_VARIABLE differ)

    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${voicing}: the AVX2 and the baseline loops render different samples")
    endif()
endforeach()

# The CLAP format, through clap-juce-extensions (JUCE 7 has no CLAP wrapper of its own).
#
# The sources come from upstream, pinned by commit, with the CLAP headers and helpers as its
# submodules. A machine that cannot reach upstream takes the archive kept beside the checkout
# instead, pinned by its SHA-256; FETCHCONTENT_SOURCE_DIR_CLAP_JUCE_EXTENSIONS still names an
# extracted copy by hand (taken as it is, without the patch below).
include(FetchContent)

set(AMBREL_CLAP_EXTENSIONS_GIT "https://github.com/free-audio/clap-juce-extensions.git")
set(AMBREL_CLAP_EXTENSIONS_COMMIT "51a9359")
set(AMBREL_CLAP_EXTENSIONS_ARCHIVE "${AMBREL_SHARED_DIR}/vendor/clap-juce-extensions.tar.gz"
    CACHE FILEPATH "clap-juce-extensions with its submodules, for machines that cannot reach upstream")
set(AMBREL_CLAP_EXTENSIONS_ARCHIVE_SHA256 "0f19b56af457e76c8f0c0029b23f69fbfa3f4a468fa3fedf59f601080da30c76")

function(ambrel_declare_clap_extensions)
    if(FETCHCONTENT_SOURCE_DIR_CLAP_JUCE_EXTENSIONS)
        FetchContent_Declare(clap_juce_extensions SOURCE_DIR "${FETCHCONTENT_SOURCE_DIR_CLAP_JUCE_EXTENSIONS}")
        return()
    endif()

    # Asking upstream once fails within seconds where there is no network, so the fallback needs
    # no setting of its own.
    find_package(Git QUIET)
    set(upstream_answers 1)
    if(GIT_EXECUTABLE)
        execute_process(COMMAND "${GIT_EXECUTABLE}" ls-remote --heads "${AMBREL_CLAP_EXTENSIONS_GIT}"
                        RESULT_VARIABLE upstream_answers OUTPUT_QUIET ERROR_QUIET TIMEOUT 20)
    endif()

    # The patch's own hash names the source folder, so that a changed patch starts from a fresh
    # copy: run again on the copy an earlier patch changed, it would find its marker and stop.
    set(patch_script "${PROJECT_SOURCE_DIR}/cmake/PatchClapWrapper.cmake")
    file(MD5 "${patch_script}" patch_hash)
    set(patch SOURCE_DIR "${FETCHCONTENT_BASE_DIR}/clap_juce_extensions-src-${patch_hash}"
              PATCH_COMMAND "${CMAKE_COMMAND}" -P "${patch_script}")
    if(upstream_answers EQUAL 0)
        FetchContent_Declare(clap_juce_extensions
            GIT_REPOSITORY "${AMBREL_CLAP_EXTENSIONS_GIT}"
            GIT_TAG "${AMBREL_CLAP_EXTENSIONS_COMMIT}"
            GIT_SUBMODULES_RECURSE TRUE
            ${patch})
    elseif(EXISTS "${AMBREL_CLAP_EXTENSIONS_ARCHIVE}")
        message(STATUS "clap-juce-extensions: upstream unreachable, using ${AMBREL_CLAP_EXTENSIONS_ARCHIVE}")
        FetchContent_Declare(clap_juce_extensions
            URL "${AMBREL_CLAP_EXTENSIONS_ARCHIVE}"
            URL_HASH SHA256=${AMBREL_CLAP_EXTENSIONS_ARCHIVE_SHA256}
            DOWNLOAD_EXTRACT_TIMESTAMP TRUE
            ${patch})
    else()
        message(FATAL_ERROR "clap-juce-extensions: upstream is unreachable and there is no archive at "
                            "${AMBREL_CLAP_EXTENSIONS_ARCHIVE} (AMBREL_CLAP_EXTENSIONS_ARCHIVE names another)")
    endif()
endfunction()

ambrel_declare_clap_extensions()
set(CLAP_JUCE_EXTENSIONS_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(clap_juce_extensions)

# Debian's JUCE has its bundled codecs stripped and cannot serve a Windows build, which takes the
# complete JUCE of the same version from upstream instead. AMBREL_JUCE_ARCHIVE names a local copy
# of its source archive for machines without internet (scripts/build-windows passes one when it
# finds it); the archive's hash is checked either way.
set(AMBREL_JUCE_ARCHIVE "" CACHE FILEPATH "Local JUCE 7.0.5 source archive; empty fetches the tag from upstream")

include(FetchContent)
if(AMBREL_JUCE_ARCHIVE)
    FetchContent_Declare(juce
        URL "${AMBREL_JUCE_ARCHIVE}"
        URL_HASH SHA256=115cb542b85c6cc18d2369a9af969d7edebf4551ce32c22e33189ea428324057
        DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
else()
    FetchContent_Declare(juce
        GIT_REPOSITORY https://github.com/juce-framework/JUCE.git
        GIT_TAG 7.0.5
        GIT_SHALLOW TRUE)
endif()
FetchContent_MakeAvailable(juce)

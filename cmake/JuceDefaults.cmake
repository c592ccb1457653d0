# JUCE settings shared by the plug-in and by our own hosting code.
# Debian's JUCE ships without its bundled codecs: the system libpng, libjpeg,
# zlib and libcurl stand in for them.
set(AMBREL_JUCE_DEFINITIONS
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# The Windows build's complete JUCE compiles its own codecs and asks the web through WinINet.
if(WIN32)
    list(REMOVE_ITEM AMBREL_JUCE_DEFINITIONS
        JUCE_INCLUDE_PNGLIB_CODE=0
        JUCE_INCLUDE_JPEGLIB_CODE=0
        JUCE_INCLUDE_ZLIB_CODE=0
        JUCE_USE_CURL=1)
endif()

# Debian's clang 22 (packages clang-22 and libclang-rt-22-dev), the compiler of the sanitizer
# and fuzzing builds: it brings RealtimeSanitizer and libFuzzer.
set(CMAKE_C_COMPILER clang-22)
set(CMAKE_CXX_COMPILER clang++-22)

# JUCE 7.0.5's AudioPluginInstance has a template constructor that clang 22 checks eagerly and
# rejects; parsing templates at instantiation, which never happens for that one, lets it through.
set(CMAKE_CXX_FLAGS_INIT "-fdelayed-template-parsing")

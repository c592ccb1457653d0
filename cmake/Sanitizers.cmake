# Sanitizer builds, selected per build directory with -DAMBREL_SANITIZER=<kind> together with
# -DCMAKE_TOOLCHAIN_FILE=cmake/Clang22Toolchain.cmake. The flags reach every target, JUCE's
# modules included: a sanitizer only sees what it instruments. The default build is untouched.
#
#   address   AddressSanitizer and UndefinedBehaviorSanitizer for the unit tests, and the
#             coverage instrumentation that the libFuzzer targets in tests/fuzz need
#   thread    ThreadSanitizer, for the concurrency test
#   realtime  RealtimeSanitizer: any allocation, lock or system call inside the audio callback
#             aborts the test that caused it
set(AMBREL_SANITIZER "" CACHE STRING "Sanitizer build: address, thread, realtime, or empty for none")
set_property(CACHE AMBREL_SANITIZER PROPERTY STRINGS "" address thread realtime)

if(AMBREL_SANITIZER STREQUAL "")
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "AMBREL_SANITIZER needs clang: configure with -DCMAKE_TOOLCHAIN_FILE=cmake/Clang22Toolchain.cmake")
endif()

# Line tables for readable stacks; the build type's optimisation stays, so that the long tests
# still run in minutes. The checkout's path is written into the debug information as ".": with
# debug information and no such mapping, ccache keys every compile by its folder, so that a clone
# elsewhere (each CI run) would compile the sanitizer builds afresh.
add_compile_options(-gline-tables-only -fno-omit-frame-pointer "-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.")

if(AMBREL_SANITIZER STREQUAL "address")
    # UndefinedBehaviorSanitizer stays recoverable, as its suppressions need: the options in
    # UBSAN_OPTIONS (halt_on_error=1, suppressions=cmake/ubsan-suppressions.txt) stop the program
    # at the first report outside JUCE's known faults.
    add_compile_options(-fsanitize=address,undefined -fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=address,undefined)
elseif(AMBREL_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread)
    add_link_options(-fsanitize=thread)
elseif(AMBREL_SANITIZER STREQUAL "realtime")
    # The audio callback is checked at run time; the compile-time effect analysis would want
    # every function it calls annotated, JUCE's included.
    add_compile_options(-fsanitize=realtime -Wno-function-effects)
    add_link_options(-fsanitize=realtime)
else()
    message(FATAL_ERROR "Unknown AMBREL_SANITIZER '${AMBREL_SANITIZER}': use address, thread or realtime")
endif()

#pragma once

/** Marks a function that must never block: no allocation, no lock, no system call.
    RealtimeSanitizer checks every call made inside such a function at run time; compilers
    without the attribute see nothing. */
#if defined(__has_cpp_attribute)
    #if __has_cpp_attribute(clang::nonblocking)
        #define AMBREL_NONBLOCKING [[clang::nonblocking]]
    #endif
#endif

#ifndef AMBREL_NONBLOCKING
    #define AMBREL_NONBLOCKING
#endif

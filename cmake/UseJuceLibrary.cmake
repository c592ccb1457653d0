# Compiles and links a test, benchmark or tool against a static library whose JUCE
# modules are linked privately (the plug-in's shared code, the hosting library), so
# that the modules are compiled once, inside that library, with its settings.
function(ambrel_use_juce_library target library)
    target_link_libraries(${target} PRIVATE ${library})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
endfunction()

# Precompiled headers. Nearly every source of ours includes JuceHeader.h, which pulls in every JUCE
# module the shared code uses (hundreds of thousands of lines); the test sources add GoogleTest on
# top. Parsing that once per target instead of once per source is most of a cold build's time on a
# small machine. Each target gets its own precompiled header, built with its own flags.

# target: a target of our own sources; extra arguments: more headers to precompile (<...> form).
# Sources that include Xlib themselves keep parsing their headers: Xlib's global names (Font,
# Window, ...) clash with JUCE's once JuceHeader.h has said "using namespace juce" before them.
function(tarvo_precompile_juce_header target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source ${sources})
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
        if(path MATCHES "\\.cpp$" AND EXISTS ${path})
            file(STRINGS ${path} xlib_includes REGEX "^#include <X11/")
            if(xlib_includes)
                set_source_files_properties(${path} DIRECTORY ${folder} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endif()
    endforeach()
    target_precompile_headers(${target} PRIVATE <JuceHeader.h> ${ARGN})
endfunction()

# Applied once every target exists (the end of the top-level CMakeLists). Targets of three sources
# or fewer keep parsing their headers: a precompiled header (one full parse, a file of some 350 MB)
# would cost them about what it saves. The shared-code library holds only JUCE's module sources,
# which must see nothing before their own configuration, and the engine's sources parse their
# headers themselves: their per-source -ffp-contract=off must hold for every inline function they
# use, and they include two JUCE modules by name rather than JuceHeader.h.
function(tarvo_precompile_if_worth target)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        list(LENGTH sources count)
        if(count GREATER 3)
            tarvo_precompile_juce_header(${target} ${ARGN})
        endif()
    endif()
endfunction()

foreach(layer parameters base presets processor ui online editor)
    tarvo_precompile_if_worth(tarvo_${layer})
endforeach()
foreach(target tarvo_clap_adapter tarvo_host tarvo-gallery tarvo_fuzz_support)
    if(TARGET ${target})
        tarvo_precompile_juce_header(${target})
    endif()
endforeach()
foreach(target tarvo_unit_tests tarvo_blackbox_tests tarvo_ui_tests)
    if(TARGET ${target})
        tarvo_precompile_juce_header(${target} <gtest/gtest.h>)
    endif()
endforeach()
if(TARGET tarvo_bench)
    tarvo_precompile_juce_header(tarvo_bench <benchmark/benchmark.h>)
endif()

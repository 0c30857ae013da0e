# Precompiled headers. Nearly every source of ours includes JuceHeader.h, which pulls in every JUCE
# module the shared code uses (hundreds of thousands of lines); the test sources add GoogleTest on
# top. Parsing that once per precompiled header instead of once per source is most of a cold build's
# time on a small machine.

# Sources that include Xlib themselves keep parsing their headers: Xlib's global names (Font,
# Window, ...) clash with JUCE's once JuceHeader.h has said "using namespace juce" before them.
function(tarvo_skip_precompile_for_xlib target)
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
endfunction()

# target: a target of our own sources; extra arguments: more headers to precompile (<...> form).
function(tarvo_precompile_juce_header target)
    tarvo_skip_precompile_for_xlib(${target})
    target_precompile_headers(${target} PRIVATE <JuceHeader.h> ${ARGN})
endfunction()

# target uses the precompiled header of donor, which must be compiled with the same code-generation
# options: GCC ignores a header built with another -fPIC/-fPIE setting (and warns, -Winvalid-pch),
# and visibility is fixed in the header when it is parsed. The donor defines no macro that target
# lacks (GCC ignores the header then too); target's own macros (TARVO_...), which JUCE's headers
# never read, do not matter.
function(tarvo_reuse_precompiled_header target donor)
    tarvo_skip_precompile_for_xlib(${target})
    target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# Applied once every target exists (the end of the top-level CMakeLists). A precompiled header is
# one full parse and a file of some 350 MB, so one serves as many targets as its options allow: the
# one made for the base layer serves every layer above it and the host code (static libraries,
# -fPIC); the one made for the black-box tests with GoogleTest, which define no path macros of
# their own, serves the other test executables (-fPIE). The CLAP adapter keeps its own (hidden
# visibility), as do the gallery (an executable without GoogleTest), the fuzz tree's support code
# and the benchmarks. Left out: the shared-code library holds only JUCE's module sources, which
# must see nothing before their own configuration, and the engine's sources parse their headers
# themselves: their per-source -ffp-contract=off must hold for every inline function they use, and
# they include two JUCE modules by name rather than JuceHeader.h.
tarvo_precompile_juce_header(tarvo_base)
foreach(target tarvo_presets tarvo_processor tarvo_ui tarvo_online tarvo_editor tarvo_host)
    tarvo_reuse_precompiled_header(${target} tarvo_base)
endforeach()
foreach(target tarvo_clap_adapter tarvo-gallery tarvo_fuzz_support)
    if(TARGET ${target})
        tarvo_precompile_juce_header(${target})
    endif()
endforeach()
if(TARGET tarvo_blackbox_tests)
    tarvo_precompile_juce_header(tarvo_blackbox_tests <gtest/gtest.h>)
    tarvo_reuse_precompiled_header(tarvo_unit_tests tarvo_blackbox_tests)
    tarvo_reuse_precompiled_header(tarvo_ui_tests tarvo_blackbox_tests)
endif()
if(TARGET tarvo_bench)
    tarvo_precompile_juce_header(tarvo_bench <benchmark/benchmark.h>)
endif()

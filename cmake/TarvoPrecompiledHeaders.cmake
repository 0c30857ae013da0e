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

# The shared-code library also compiles JUCE's module sources, which must see nothing before their
# own configuration; and the engine's sources, whose per-source -ffp-contract=off must hold for
# every inline function they use, so they parse their headers themselves.
function(tarvo_precompile_shared_code target)
    set(skipped "")
    foreach(module juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
                   juce_gui_extra juce_audio_basics juce_audio_formats juce_audio_devices
                   juce_audio_processors juce_audio_utils juce_cryptography juce_dsp
                   juce_audio_plugin_client)
        get_target_property(module_sources juce::${module} INTERFACE_SOURCES)
        if(module_sources)
            list(APPEND skipped ${module_sources})
        endif()
    endforeach()
    file(GLOB_RECURSE engine_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp)
    list(APPEND skipped ${engine_sources})
    set_source_files_properties(${skipped} DIRECTORY ${PROJECT_SOURCE_DIR}
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    tarvo_precompile_juce_header(${target})
endfunction()

# Applied once every target exists (the end of the top-level CMakeLists). Targets of three sources
# or fewer keep parsing their headers: a precompiled header (one full parse, a file of some 350 MB)
# would cost them about what it saves.
# The fuzz tree compiles the shared code's sources with per-source sanitizer options, which a
# header precompiled with the library's own flags would not match, so it keeps parsing there.
if(NOT TARVO_FUZZ)
    tarvo_precompile_shared_code(TARVO20)
endif()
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

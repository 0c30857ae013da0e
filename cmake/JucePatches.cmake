# Builds JUCE's VST3 wrapper against a patched copy of one installed JUCE header (the patch file
# says why). The copy lives in the build tree and shadows the installed header for the wrapper
# target alone; the shared code and the hosting code used by the tools keep the installed one.
find_program(TARVO_PATCH_PROGRAM patch)
if(NOT TARVO_PATCH_PROGRAM)
    message(FATAL_ERROR "The program 'patch' is needed to patch JUCE's VST3 wrapper (Debian package: patch)")
endif()

# Applies patch_file to the copy of JUCE's files in scratch; what names the original in the error.
# Every hunk must match its context exactly (a moved hunk is fine): a changed JUCE fails the
# configure here instead of taking a hunk by fuzz where its code no longer means the same.
function(tarvo_apply_juce_patch scratch patch_file what)
    execute_process(
        COMMAND ${TARVO_PATCH_PROGRAM} --batch --forward --fuzz=0 --silent -p1 -d ${scratch} -i ${patch_file}
        RESULT_VARIABLE failed
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(failed)
        message(FATAL_ERROR "Could not apply ${patch_file} to ${what}:\n${output}")
    endif()
endfunction()

function(tarvo_patch_vst3_wrapper wrapper_target)
    get_target_property(modules juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
    set(header juce_audio_processors/format_types/juce_VST3Common.h)
    set(patch_file ${PROJECT_SOURCE_DIR}/cmake/juce-patches/vst3-input-bus-mapping.patch)
    set(scratch ${CMAKE_BINARY_DIR}/juce-patch-scratch)
    set(patched ${CMAKE_BINARY_DIR}/juce-patched)

    file(REMOVE_RECURSE ${scratch})
    file(MAKE_DIRECTORY ${scratch}/juce_audio_processors/format_types)
    file(COPY_FILE ${modules}/${header} ${scratch}/${header})
    tarvo_apply_juce_patch(${scratch} ${patch_file} ${modules}/${header})

    # Only a changed result touches the build tree's copy, so a new configure rebuilds nothing.
    file(MAKE_DIRECTORY ${patched}/juce_audio_processors/format_types)
    file(COPY_FILE ${scratch}/${header} ${patched}/${header} ONLY_IF_DIFFERENT)
    file(REMOVE_RECURSE ${scratch})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${patch_file} ${modules}/${header})

    target_include_directories(${wrapper_target} BEFORE PRIVATE ${patched})
endfunction()

# Compiles one JUCE module source of an interface target (e.g. juce_events, or the VST3 wrapper's
# juce_audio_plugin_client_VST3) from a patched copy of its module folder in the build tree: JUCE's
# unity sources include their parts by relative paths, so a header or part can only be replaced
# together with the folder around it. Every other user of the module keeps the installed files.
# patch_file may be a list: the patches of one module are applied to one copy, in order.
# A target given as the last argument also includes the module's headers from the copy: needed
# where the sources include some of the module's headers by relative path and others by module
# path, and those headers have no include guard.
function(tarvo_patch_juce_module interface_target module source patch_file)
    set(patched ${CMAKE_BINARY_DIR}/juce-patched-modules)
    tarvo_compile_patched_juce_module(${interface_target} ${module} ${source} "${patch_file}" ${patched})
    if(ARGC GREATER 4)
        target_include_directories(${ARGV4} BEFORE PRIVATE ${patched})
    endif()
endfunction()

# As tarvo_patch_juce_module, for a patch that changes a class every user of the module shares (its
# layout or inline members): the copy lives in a folder of its own, which comes before the installed
# modules in the shared code's include folders, and so for every target that includes JUCE (JUCE's
# plug-in wrappers and tarvo_juce take the shared code's include folders). No code then sees the
# unpatched class; the other patched copies stay visible to their own targets only.
function(tarvo_patch_shared_juce_module shared_code interface_target module source patch_file)
    set(patched ${CMAKE_BINARY_DIR}/juce-patched-${module})
    tarvo_compile_patched_juce_module(${interface_target} ${module} ${source} "${patch_file}" ${patched})
    target_include_directories(${shared_code} BEFORE PRIVATE ${patched})
endfunction()

# The two above: copies the module into the folder patched, applies the patches and compiles source
# from the copy.
function(tarvo_compile_patched_juce_module interface_target module source patch_file patched)
    get_target_property(modules juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
    set(scratch ${CMAKE_BINARY_DIR}/juce-patch-scratch)

    file(REMOVE_RECURSE ${scratch})
    file(MAKE_DIRECTORY ${scratch})
    file(COPY ${modules}/${module} DESTINATION ${scratch})
    foreach(one_patch ${patch_file})
        tarvo_apply_juce_patch(${scratch} ${one_patch} ${modules}/${module})
    endforeach()

    # Only changed files touch the build tree's copy, so a new configure rebuilds nothing.
    file(GLOB_RECURSE files RELATIVE ${scratch} ${scratch}/${module}/*)
    foreach(file ${files})
        get_filename_component(folder ${patched}/${file} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(COPY_FILE ${scratch}/${file} ${patched}/${file} ONLY_IF_DIFFERENT)
    endforeach()
    file(REMOVE_RECURSE ${scratch})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patch_file})

    get_target_property(sources ${interface_target} INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE "^${modules}/${module}/${source}$" "${patched}/${module}/${source}")
    if(NOT "${patched}/${module}/${source}" IN_LIST sources)
        message(FATAL_ERROR "${interface_target} does not compile ${modules}/${module}/${source}")
    endif()
    set_property(TARGET ${interface_target} PROPERTY INTERFACE_SOURCES ${sources})
endfunction()

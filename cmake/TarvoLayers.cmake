# Our code in layers, one static library per source folder. A layer compiles against JUCE's headers
# and configuration (tarvo_juce; JUCE's module code itself is compiled once, in the shared-code
# target) and against an include folder of its own in the build tree that holds links to its own
# source folder and to the folders of the layers it may use, and nothing else. Our includes are
# written "layer/File.h", so an include of a layer that is not listed does not compile.
set(TARVO_LAYER_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/layer-include")

# tarvo_add_layer(NAME [USES layer ...] [JUCE target]): the library tarvo_NAME from NAME/*.cpp.
# USES lists every layer whose headers NAME includes, directly or through another layer's header.
# JUCE names the interface target through which the layer sees JUCE (tarvo_juce by default).
function(tarvo_add_layer name)
    cmake_parse_arguments(LAYER "" "JUCE" "USES" ${ARGN})
    if(NOT LAYER_JUCE)
        set(LAYER_JUCE tarvo_juce)
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
    if(NOT sources)
        # Headers only: nothing to compile, so the layer only passes on what it uses.
        add_library(tarvo_${name} INTERFACE)
        target_link_libraries(tarvo_${name} INTERFACE ${LAYER_JUCE})
        foreach(used ${LAYER_USES})
            target_link_libraries(tarvo_${name} INTERFACE tarvo_${used})
        endforeach()
        return()
    endif()
    add_library(tarvo_${name} STATIC ${sources})
    tarvo_own_warnings("${sources}")

    set(folder "${TARVO_LAYER_INCLUDE_ROOT}/${name}")
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    foreach(visible ${name} ${LAYER_USES})
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${visible}" "${folder}/${visible}" SYMBOLIC)
    endforeach()
    target_include_directories(tarvo_${name} PRIVATE "${folder}")

    target_link_libraries(tarvo_${name} PUBLIC ${LAYER_JUCE})
    foreach(used ${LAYER_USES})
        target_link_libraries(tarvo_${name} PUBLIC tarvo_${used})
    endforeach()
endfunction()

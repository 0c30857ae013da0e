# The eight typefaces come from npm packages pinned in package-lock.json. `npm ci` installs them
# into node_modules at configure time (again whenever the lock file is newer than the install);
# the TTF files are copied under their embedded file names into the build tree and turned into
# built-in data by juce_add_binary_data (namespace FontFiles). BinaryData::getNamedResource and
# friends (resources/BinaryData.cpp) index those arrays.

find_program(TARVO_NPM npm REQUIRED)

set(tarvo_npm_stamp "${CMAKE_SOURCE_DIR}/node_modules/.package-lock.json")
if(NOT EXISTS "${tarvo_npm_stamp}" OR "${CMAKE_SOURCE_DIR}/package-lock.json" IS_NEWER_THAN "${tarvo_npm_stamp}")
    message(STATUS "Installing the typeface packages (npm ci)")
    execute_process(COMMAND "${TARVO_NPM}" ci --ignore-scripts --no-audit --no-fund
                    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                    RESULT_VARIABLE tarvo_npm_result)
    if(NOT tarvo_npm_result EQUAL 0)
        message(FATAL_ERROR "npm ci failed (${tarvo_npm_result}): the typefaces could not be installed")
    endif()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/package-lock.json")

set(tarvo_fonts_in "${CMAKE_SOURCE_DIR}/node_modules/@expo-google-fonts")
set(tarvo_fonts_out "${CMAKE_BINARY_DIR}/typefaces")
# embedded file name | package file (order: the resource list's order)
set(tarvo_typeface_files
    "Barlow-Bold.ttf|barlow/700Bold/Barlow_700Bold.ttf"
    "Barlow-Regular.ttf|barlow/400Regular/Barlow_400Regular.ttf"
    "Barlow-SemiBold.ttf|barlow/600SemiBold/Barlow_600SemiBold.ttf"
    "BarlowCondensed-Black.ttf|barlow-condensed/900Black/BarlowCondensed_900Black.ttf"
    "BarlowCondensed-Bold.ttf|barlow-condensed/700Bold/BarlowCondensed_700Bold.ttf"
    "BarlowCondensed-Regular.ttf|barlow-condensed/400Regular/BarlowCondensed_400Regular.ttf"
    "BarlowCondensed-SemiBold.ttf|barlow-condensed/600SemiBold/BarlowCondensed_600SemiBold.ttf"
    "Marcellus-Regular.ttf|marcellus/400Regular/Marcellus_400Regular.ttf")

set(tarvo_typeface_outputs "")
foreach(entry IN LISTS tarvo_typeface_files)
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 0 embedded_name)
    list(GET pair 1 package_file)
    if(NOT EXISTS "${tarvo_fonts_in}/${package_file}")
        message(FATAL_ERROR "Typeface missing after npm ci: ${tarvo_fonts_in}/${package_file}")
    endif()
    configure_file("${tarvo_fonts_in}/${package_file}" "${tarvo_fonts_out}/${embedded_name}" COPYONLY)
    list(APPEND tarvo_typeface_outputs "${tarvo_fonts_out}/${embedded_name}")
endforeach()

# The families' licence texts travel with the plug-ins (one file, one text per family package).
set(TARVO_FONT_LICENCE "${tarvo_fonts_out}/Typefaces-OFL.txt")
set(tarvo_licence_text "")
foreach(family IN ITEMS barlow barlow-condensed marcellus)
    file(READ "${tarvo_fonts_in}/${family}/LICENSE_FONT" family_licence)
    string(APPEND tarvo_licence_text "==== ${family} ====\n\n${family_licence}\n\n")
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/CMakeFiles/Typefaces-OFL.txt" "${tarvo_licence_text}")
file(COPY_FILE "${CMAKE_BINARY_DIR}/CMakeFiles/Typefaces-OFL.txt" "${TARVO_FONT_LICENCE}" ONLY_IF_DIFFERENT)

juce_add_binary_data(tarvo_typeface_data
    HEADER_NAME FontFiles.h
    NAMESPACE FontFiles
    SOURCES ${tarvo_typeface_outputs})
set_target_properties(tarvo_typeface_data PROPERTIES POSITION_INDEPENDENT_CODE ON)

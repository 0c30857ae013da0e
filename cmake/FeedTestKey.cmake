# TARVO_FEED_TEST_KEY=ON builds this tree with a throw-away update-feed key in place of the
# maker's, so tests can sign feeds that the built plug-ins accept. The pair is made once per build
# tree with openssl (2048 bits, exponent 17, as the maker's); its private half stays in the build
# tree. Plug-ins built this way must never be shipped.

# The key text XOR-ed with the SHA-256 keystream of the seed (digests of "<seed>:<counter>"),
# zero-padded to `length` bytes, as hexadecimal: the form online/FeedKey.cpp unmasks.
function(tarvo_mask_feed_key text seed length out_var)
    string(HEX "${text}" text_hex)
    string(LENGTH "${text_hex}" text_hex_length)
    math(EXPR needed "${length} * 2")
    set(stream "")
    set(counter 0)
    string(LENGTH "${stream}" stream_length)
    while(stream_length LESS needed)
        string(SHA256 block "${seed}:${counter}")
        string(APPEND stream "${block}")
        math(EXPR counter "${counter} + 1")
        string(LENGTH "${stream}" stream_length)
    endwhile()

    set(masked "")
    math(EXPR last "${length} - 1")
    foreach(i RANGE ${last})
        math(EXPR position "${i} * 2")
        string(SUBSTRING "${stream}" ${position} 2 key_byte)
        set(text_byte "00")
        if(position LESS text_hex_length)
            string(SUBSTRING "${text_hex}" ${position} 2 text_byte)
        endif()
        math(EXPR value "0x${key_byte} ^ 0x${text_byte}" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${value}" 2 -1 value)
        string(LENGTH "${value}" value_length)
        if(value_length LESS 2)
            set(value "0${value}")
        endif()
        string(APPEND masked "${value}")
    endforeach()
    set(${out_var} "${masked}" PARENT_SCOPE)
endfunction()

function(tarvo_make_feed_test_key folder)
    set(private_key "${folder}/private.pem")
    set(header "${folder}/FeedTestKeyData.h")
    if(NOT EXISTS "${header}")
        find_program(OPENSSL_PROGRAM openssl REQUIRED)
        file(MAKE_DIRECTORY "${folder}")
        file(REMOVE "${private_key}")
        execute_process(
            COMMAND "${OPENSSL_PROGRAM}" genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048
                    -pkeyopt rsa_keygen_pubexp:17 -out "${private_key}"
            RESULT_VARIABLE generated OUTPUT_QUIET ERROR_QUIET)
        execute_process(
            COMMAND "${OPENSSL_PROGRAM}" rsa -in "${private_key}" -noout -modulus
            OUTPUT_VARIABLE modulus_line RESULT_VARIABLE read_back ERROR_QUIET)
        if(NOT generated EQUAL 0 OR NOT read_back EQUAL 0)
            message(FATAL_ERROR "Could not make the feed test key with ${OPENSSL_PROGRAM}")
        endif()
        string(REGEX REPLACE "^Modulus=0*([0-9A-Fa-f]+).*$" "\\1" modulus "${modulus_line}")
        string(TOLOWER "${modulus}" modulus)
        string(RANDOM LENGTH 24 seed)
        tarvo_mask_feed_key("11,${modulus}" "${seed}" 515 masked)
        file(WRITE "${header}"
             "#pragma once\n// Throw-away feed test key of this build tree (TARVO_FEED_TEST_KEY=ON).\n"
             "namespace tarvo::online\n{\n"
             "inline constexpr const char* kMaskedFeedKey = \"${masked}\";\n"
             "inline constexpr const char* kFeedKeySeed = \"${seed}\";\n"
             "} // namespace tarvo::online\n")
    endif()
    set(TARVO_FEED_TEST_KEY_HEADER "${header}" PARENT_SCOPE)
    set(TARVO_FEED_TEST_PRIVATE_KEY "${private_key}" PARENT_SCOPE)
endfunction()

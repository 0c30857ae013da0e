# The addresses a release talks to: the signed update feed, the maker's site (the about card's web
# key) and the manual's page. Packagers set them at configure time, e.g.
#   cmake -S . -B build -DTARVO_FEED_URL=https://updates.halvikdsp.example/updates/tarvo-20.json
# The defaults are reserved placeholder names (RFC 2606): a build that keeps the feed placeholder
# never asks for updates, and one that keeps the site placeholder shows no web key.
set(TARVO_FEED_URL "https://updates.example.com/updates/tarvo-20.json" CACHE STRING
    "Address of the signed update feed (https)")
set(TARVO_WEB_URL "https://www.example.com" CACHE STRING "Address of the maker's web site (https)")
set(TARVO_MANUAL_URL "https://www.example.com/tarvo-20/manual" CACHE STRING
    "Address of the user manual's page (https)")

# Each goes into a C++ string literal and, from there, to the network or the desktop's opener: only
# https addresses made of the characters an address may hold (no quotes, backslashes or blanks).
foreach(name TARVO_FEED_URL TARVO_WEB_URL TARVO_MANUAL_URL)
    if(NOT "${${name}}" MATCHES "^https://[A-Za-z0-9._~:/?#@!$&'()*+,;=%-]+$")
        message(FATAL_ERROR "${name} must be an https address without blanks or quotes, not '${${name}}'")
    endif()
endforeach()

set(TARVO_ADDRESSES_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/BuildAddressValues.h.in"
               "${TARVO_ADDRESSES_DIR}/online/BuildAddressValues.h" @ONLY)

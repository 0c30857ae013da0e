# Our own sources build with every common warning on; JUCE's module sources keep their own flags.
function(tarvo_own_warnings sources)
    set_property(SOURCE ${sources} APPEND PROPERTY COMPILE_OPTIONS -Wall -Wextra)
endfunction()

# Headless X servers for the tests, one CTest fixture each: the fixture's setup test starts Xvfb
# and notes its display in a state folder, its cleanup test stops it; a test that requires the
# fixture finds the server through TARVO_XVFB_STATE (tools/with-xvfb.sh).

# The fixture `name` (tests `name`_start and `name`_stop) with its state in `state`.
function(tarvo_add_xvfb_fixture name state)
    add_test(NAME ${name}_start COMMAND ${CMAKE_SOURCE_DIR}/tools/xvfb-display.sh start ${state})
    add_test(NAME ${name}_stop COMMAND ${CMAKE_SOURCE_DIR}/tools/xvfb-display.sh stop ${state})
    set_tests_properties(${name}_start PROPERTIES FIXTURES_SETUP ${name} LABELS ui)
    set_tests_properties(${name}_stop PROPERTIES FIXTURES_CLEANUP ${name} LABELS ui)
endfunction()

# Spreads the tests that gtest_discover_tests lists in `test_list` (its TEST_LIST variable) in turn
# over `count` servers of their own, the fixtures `prefix`_1 to `prefix`_`count`. The tests of one
# server run one at a time (the resource lock `lock`_N): they share its keyboard focus. The tests
# are only known when CTest reads the discovered list, so the spreading is a CTest-time script that
# runs after the discovered tests' own.
function(tarvo_spread_over_xvfb_fixtures test_list prefix count lock)
    foreach(server RANGE 1 ${count})
        tarvo_add_xvfb_fixture(${prefix}_${server} "${CMAKE_BINARY_DIR}/xvfb-state-${prefix}-${server}")
    endforeach()
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${test_list}_spread_over_xvfb.cmake")
    file(WRITE "${script}" "\
set(server 1)
foreach(test IN LISTS ${test_list})
    set_tests_properties(\"\${test}\" PROPERTIES
        FIXTURES_REQUIRED ${prefix}_\${server} RESOURCE_LOCK ${lock}_\${server}
        ENVIRONMENT \"TARVO_XVFB_STATE=${CMAKE_BINARY_DIR}/xvfb-state-${prefix}-\${server}\")
    math(EXPR server \"\${server} % ${count} + 1\")
endforeach()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# Runs `test` on a server of its own, started by the fixture `test`_xvfb rather than by
# with-xvfb.sh. CTest starts the tests that a fixture's cleanup waits for before those that nothing
# waits for, whatever their COST: only as a fixture's test does a long one start first.
function(tarvo_run_on_xvfb_of_its_own test)
    set(state "${CMAKE_BINARY_DIR}/xvfb-state-${test}")
    tarvo_add_xvfb_fixture(${test}_xvfb ${state})
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${test}_xvfb ENVIRONMENT "TARVO_XVFB_STATE=${state}")
endfunction()

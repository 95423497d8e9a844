# The three flows end to end: the main dialog in process, driven with
# injected input against simulated access points in a private network. The
# second case runs them on a private Xvfb (not headless) and leaves a picture
# of each page in <build>/screens/<flow>.
if(TARGET pages)
  trellian_netns_test(e2e SOURCES ${CMAKE_CURRENT_LIST_DIR}/e2e_netns_test.cpp
    LIBS pages test_wizard_pages app res skin controls platform_testkit test_support DEPENDS apsim screenshot TIMEOUT 600)
  # Every way out of a flow after its first run, on later showings too.
  trellian_netns_test(leave_flow SOURCES ${CMAKE_CURRENT_LIST_DIR}/leave_flow_netns_test.cpp
    LIBS pages test_wizard_pages app res skin controls platform_testkit test_support DEPENDS apsim TIMEOUT 600)
  # The roads on which a showing used to leave devices open, the modify roads,
  # the create roads and the lost switch-offs side by side, each in its own
  # network with its lab.
  trellian_netns_test(leave_roads SOURCES ${CMAKE_CURRENT_LIST_DIR}/leave_roads_netns_test.cpp
    LIBS pages test_wizard_pages app res skin controls platform_testkit test_support DEPENDS apsim NO_TEST)
  trellian_netns_case(leave_roads_modify leave_roads_tests TIMEOUT 900 ARGS --gtest_filter=Roads.Modify*)
  trellian_netns_case(leave_roads_create leave_roads_tests TIMEOUT 900 ARGS --gtest_filter=Roads.Create*)
  trellian_netns_case(leave_roads_lost_switch_off leave_roads_tests TIMEOUT 900 ARGS --gtest_filter=LostSwitchOff.*)
  # Leaving from the wireless page at several moments of its read and while
  # Next writes, the create and the modify cases side by side, each in its
  # own network with its lab.
  trellian_netns_test(leave_wireless SOURCES ${CMAKE_CURRENT_LIST_DIR}/leave_wireless_netns_test.cpp
    LIBS pages test_wizard_pages app res skin controls platform_testkit test_support DEPENDS apsim NO_TEST)
  trellian_netns_case(leave_wireless_create leave_wireless_tests TIMEOUT 900 ARGS --gtest_filter=LeaveWireless.Create)
  trellian_netns_case(leave_wireless_modify leave_wireless_tests TIMEOUT 900 ARGS --gtest_filter=LeaveWireless.Modify)
  trellian_netns_case(leave_wireless_create_writing leave_wireless_tests TIMEOUT 900
    ARGS --gtest_filter=LeaveWireless.CreateWhileWriting)
  trellian_netns_case(leave_wireless_modify_writing leave_wireless_tests TIMEOUT 900
    ARGS --gtest_filter=LeaveWireless.ModifyWhileWriting)
  # Next on the wireless page while the Master answers, loses or refuses a
  # Set, the create and the modify cases side by side.
  trellian_netns_test(wireless_write SOURCES ${CMAKE_CURRENT_LIST_DIR}/wireless_write_netns_test.cpp
    LIBS pages test_wizard_pages app res skin controls platform_testkit test_support DEPENDS apsim NO_TEST)
  trellian_netns_case(wireless_write_create_ssid wireless_write_tests TIMEOUT 900
    ARGS --gtest_filter=WirelessWrite.CreateSsid)
  trellian_netns_case(wireless_write_create_pass_phrase wireless_write_tests TIMEOUT 900
    ARGS --gtest_filter=WirelessWrite.CreatePassPhrase)
  trellian_netns_case(wireless_write_modify_ssid wireless_write_tests TIMEOUT 900
    ARGS --gtest_filter=WirelessWrite.ModifySsid)
  trellian_netns_case(wireless_write_modify_pass_phrase wireless_write_tests TIMEOUT 900
    ARGS --gtest_filter=WirelessWrite.ModifyPassPhrase)
  foreach(road create_shared_key:CreateSharedKey create_open_system:CreateOpenSystem
               modify_shared_key:ModifySharedKey modify_open_system:ModifyOpenSystem)
    string(REPLACE ":" ";" parts ${road})
    list(GET parts 0 name)
    list(GET parts 1 test)
    trellian_netns_case(wireless_write_wep_${name} wireless_write_tests TIMEOUT 900
      ARGS --gtest_filter=WepWrite.${test})
  endforeach()
  add_test(NAME e2e_x11 COMMAND ${CMAKE_SOURCE_DIR}/tools/netns-run $<TARGET_FILE:e2e_tests>)
  set_tests_properties(e2e_x11 PROPERTIES TIMEOUT 600 LABELS x11 ENVIRONMENT
    "TRELLIAN_SOURCE_DIR=${CMAKE_SOURCE_DIR};TRELLIAN_BINARY_DIR=${CMAKE_BINARY_DIR};TRELLIAN_E2E_XVFB=1;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
endif()

# The three flows through the X server: the program Trellian as a process in
# the lab on a private Xvfb, driven by XTEST, once on the bare server and once
# under openbox. The pictures go to <build>/screens/x11-<manager>.
if(TARGET pages AND TARGET Trellian)
  add_executable(e2e_x_tests ${CMAKE_CURRENT_LIST_DIR}/e2e_x_test.cpp)
  target_link_libraries(e2e_x_tests PRIVATE res platform test_support GTest::gtest GTest::gtest_main)
  target_include_directories(e2e_x_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_dependencies(e2e_x_tests Trellian apsim)
  foreach(manager bare openbox)
    add_test(NAME e2e_x11_${manager} COMMAND $<TARGET_FILE:e2e_x_tests>)
    set_tests_properties(e2e_x11_${manager} PROPERTIES TIMEOUT 600 LABELS x11 RESOURCE_LOCK xvfb_${manager}
      ENVIRONMENT "TRELLIAN_SOURCE_DIR=${CMAKE_SOURCE_DIR};TRELLIAN_BINARY_DIR=${CMAKE_BINARY_DIR};TRELLIAN_X_WM=${manager}")
  endforeach()
  # Every Xvfb of the tests is started on a named display number whose lock
  # file no live server holds (tests/support/Xvfb.h), so a server inside a
  # private network namespace never shares its socket file with one outside.
endif()

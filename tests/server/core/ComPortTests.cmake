qrv_add_test(server_core_comport_tests SANITIZE
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Base64DecodeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComPortTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComPortAccessTest.cpp
  LIBS qrv::core)
target_include_directories(server_core_comport_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/pcomm)

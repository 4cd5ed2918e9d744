qrv_add_test(server_scripting_transaction_tests SANITIZE
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MaskCodecTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessFunctionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransactionChecksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransactionFunctionsTest.cpp
  LIBS qrv::scripting)
target_include_directories(server_scripting_transaction_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/pcomm)
qrv_add_fuzz(server_scripting_mask_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MaskDecoderFuzz.cpp
  LIBS qrv::scripting)

# The tests of tags, history, value conversion and devices: their own
# executable, since it exports the program's plug-in functions and loads a
# test plug-in.
add_library(qrvplugin-callbacks MODULE plugin/CallbackPlugin.c)
target_link_libraries(qrvplugin-callbacks PRIVATE qrv::plugin)
set_target_properties(qrvplugin-callbacks PROPERTIES PREFIX "" SUFFIX ".spl")

qrv_add_test(server_core_device_tests SANITIZE
  SOURCES
    DeviceFixture.cpp
    ModelBuilders.cpp
    DeviceTest.cpp
    Fakes.cpp
    HdaHistoryTest.cpp
    PluginCallbacksTest.cpp
    ScanTimingTest.cpp
    TagValueConversionTest.cpp
    TegTest.cpp
  LIBS qrv::core)
set_target_properties(server_core_device_tests PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(server_core_device_tests qrvplugin-callbacks)
target_compile_definitions(server_core_device_tests PRIVATE
  QRV_CALLBACK_PLUGIN="$<TARGET_FILE:qrvplugin-callbacks>")

# The node thread's read and write paths of plug-in devices, with a test
# plug-in that confirms or refuses writes by tag identifier.
add_library(qrvplugin-paths MODULE paths/PathsPlugin.c)
target_link_libraries(qrvplugin-paths PRIVATE qrv::plugin)
set_target_properties(qrvplugin-paths PROPERTIES PREFIX "" SUFFIX ".spl")

qrv_add_test(server_core_paths_tests SANITIZE
  SOURCES
    Fakes.cpp
    ModelBuilders.cpp
    PathsFixture.cpp
    ReadPathTest.cpp
    ScriptedPathsTest.cpp
    ScriptNotes.cpp
    WritePathTest.cpp
    WriteValueConversionTest.cpp
  LIBS qrv::core qrv::scripting)
target_include_directories(server_core_paths_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(server_core_paths_tests qrvplugin-paths)
target_compile_definitions(server_core_paths_tests PRIVATE
  QRV_PATHS_PLUGIN="$<TARGET_FILE:qrvplugin-paths>")

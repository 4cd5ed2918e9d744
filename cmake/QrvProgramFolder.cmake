# What a program folder holds beside its programs: the libraries and
# programs the server loads or starts by its folder (the OPC UA server
# library, the watchdog's probe, the conversion worker, the tag import
# utilities) and the bundled "SCRIPT" package; the service build also starts
# its installer script from there. The build steps of qrv and qrvsvc and the install rule share this
# list, so a built and an installed folder hold the same.
set(QRV_PROGRAM_FOLDER_TARGETS
  QXOPCUA uaprobe qrvconvert qrvopcservice qrv61850service qrvopchdaservice qrvopcuaservice qrvsiemensservice)
# The package's folder is known once server/drivers is configured.
macro(qrv_program_folder_files out)
  set(${out} ${QRV_SCRIPT_PACKAGE_DIR}/qrvplugin-script.spl ${QRV_SCRIPT_PACKAGE_DIR}/qrvplugin-script.pcf)
endmacro()
set(QRV_SERVICE_FOLDER_PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/install-service.sh)
# The programs of the family and the shared libraries they link, which the
# installed programs find beside themselves.
set(QRV_INSTALLED_PROGRAMS qrv qrvsvc drivercraft drivercraftconvert quietrun)
set(QRV_INSTALLED_LIBRARIES KavroHDAsvr qrv_com qrvPlugin qrvhistlink qrvuaclient)
set(QRV_PROGRAM_FOLDER_DESTINATION lib/qrv CACHE STRING "The program folder below the install prefix")

# After each build the program's folder gets the list (and `extra` files).
function(qrv_program_folder program)
  cmake_parse_arguments(F "" "" "EXTRA" ${ARGN})
  qrv_program_folder_files(files)
  list(APPEND files ${F_EXTRA})
  foreach(target ${QRV_PROGRAM_FOLDER_TARGETS})
    list(APPEND files $<TARGET_FILE:${target}>)
  endforeach()
  add_dependencies(${program} qrv_script_package ${QRV_PROGRAM_FOLDER_TARGETS})
  add_custom_command(TARGET ${program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} $<TARGET_FILE_DIR:${program}>
    VERBATIM)
endfunction()

# `cmake --install` makes one program folder with every program of the
# family in it.
function(qrv_install_program_folder)
  install(TARGETS ${QRV_INSTALLED_PROGRAMS} ${QRV_PROGRAM_FOLDER_TARGETS} ${QRV_INSTALLED_LIBRARIES}
    RUNTIME DESTINATION ${QRV_PROGRAM_FOLDER_DESTINATION}
    LIBRARY DESTINATION ${QRV_PROGRAM_FOLDER_DESTINATION})
  qrv_program_folder_files(files)
  install(FILES ${files} DESTINATION ${QRV_PROGRAM_FOLDER_DESTINATION})
  install(PROGRAMS ${QRV_SERVICE_FOLDER_PROGRAMS} DESTINATION ${QRV_PROGRAM_FOLDER_DESTINATION})
endfunction()

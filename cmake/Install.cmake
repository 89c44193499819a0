# `cmake --install`: the executables in bin/, each program's read-only data in share/<program>.
# The data is laid out afresh from assets/ by the same scripts as the build's program folders
# (never copied from them, which hold a developer's settings and macros). An installed program
# works in the user's own folder, seeded from this data (platform/os/ProgramFolder.h).
include(GNUInstallDirs)

set(TC_INSTALL_KEYBOARD_DATA ${CMAKE_INSTALL_DATADIR}/tessel)
set(TC_INSTALL_MOUSE_DATA ${CMAKE_INSTALL_DATADIR}/caliper)

foreach(program tesselctl caliperctl tessel caliper)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(skingen_define "")
if(TARGET skingen)
  set(skingen_define "-DSKINGEN=$<TARGET_FILE:skingen>")
endif()
set(assets ${PROJECT_SOURCE_DIR}/assets)
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  message(STATUS \"Laying out \${root}/${TC_INSTALL_KEYBOARD_DATA}\")
  execute_process(COMMAND \"${CMAKE_COMMAND}\" -DSOURCE=${assets}/keyboard
                          \"-DDESTINATION=\${root}/${TC_INSTALL_KEYBOARD_DATA}\"
                          \"-DLANGUAGES=${TC_KEYBOARD_LANGUAGES}\" ${skingen_define}
                          -P ${assets}/LayOutKeyboard.cmake
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR \"laying out the keyboard data failed\")
  endif()
  message(STATUS \"Laying out \${root}/${TC_INSTALL_MOUSE_DATA}\")
  execute_process(COMMAND \"${CMAKE_COMMAND}\" -DSOURCE=${assets}/mouse
                          \"-DDESTINATION=\${root}/${TC_INSTALL_MOUSE_DATA}\" ${skingen_define}
                          -P ${assets}/LayOutMouse.cmake
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR \"laying out the mouse data failed\")
  endif()
  # Installed data is read by everyone and written by no one but the package manager.
  execute_process(COMMAND chmod -R u=rwX,go=rX \"\${root}/${TC_INSTALL_KEYBOARD_DATA}\"
                                              \"\${root}/${TC_INSTALL_MOUSE_DATA}\")
")

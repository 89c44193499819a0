# `cmake --install`: the executables in bin/, each program's read-only data in share/<program>,
# its udev rule in lib/udev/rules.d, its desktop entry, AppStream metainfo and icons (drawn by
# skingen) under share/. Each program is its own install component (and package).
# The texts and settings are laid out afresh from assets/ by the same scripts as the build's
# program folders (never copied from them, which hold a developer's settings and macros). An installed program
# works in the user's own folder, seeded from this data (platform/os/ProgramFolder.h).
include(GNUInstallDirs)

set(assets ${PROJECT_SOURCE_DIR}/assets)

# tc_install_program(PROGRAM TOOL SCRIPT SOURCE PROGRAM_FOLDER [LANGUAGES_VARIABLE]): PROGRAM
# and TOOL into bin/; the texts and settings laid out by SCRIPT from assets/SOURCE (with the
# language folders the variable lists) into share/PROGRAM and the pictures drawn for the
# build's PROGRAM_FOLDER beside them; assets/udev/70-PROGRAM.rules for udev.
function(tc_install_program program tool script source program_folder)
  set(language_argument "")
  if(ARGC GREATER 5)
    # One quoted argument: the list's semicolons must reach the script as they are.
    set(language_argument "\"-DLANGUAGES=${${ARGV5}}\"")
  endif()
  foreach(executable ${tool} ${program})
    if(TARGET ${executable})
      install(TARGETS ${executable} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${program})
    endif()
  endforeach()
  # Debian's udev reads /usr/lib/udev/rules.d, whatever libdir a multiarch build uses.
  # caliper's second rule opens /dev/uinput to the session's user, for its button functions.
  file(GLOB rules ${assets}/udev/70-${program}.rules ${assets}/udev/70-${program}-*.rules)
  install(FILES ${rules} DESTINATION lib/udev/rules.d COMPONENT ${program})
  set(data ${CMAKE_INSTALL_DATADIR}/${program})
  string(SUBSTRING ${program} 0 1 first)
  string(SUBSTRING ${program} 1 -1 rest)
  string(TOUPPER ${first} first)
  set(desktop_id org.tesselcaliper.${first}${rest})
  set(icon_code "")
  if(TARGET skingen)
    set(icon_code "
      set(icons \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor\")
      execute_process(COMMAND \"$<TARGET_FILE:skingen>\" --icons ${program} \"\${icons}\"
                      RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR \"drawing the icons of ${program} failed\")
      endif()")
  endif()
  install(CODE "
    set(data \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${data}\")
    message(STATUS \"Laying out \${data}\")
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -DSOURCE=${assets}/${source} ${language_argument}
                            \"-DDESTINATION=\${data}\" -P ${assets}/${script}
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR \"laying out \${data} failed\")
    endif()
    # The pictures skingen drew for the build's program folder, taken as they are: they are
    # build outputs only (the user's own files there are texts and settings, never pictures).
    file(GLOB_RECURSE pictures RELATIVE \"${program_folder}\"
         \"${program_folder}/*.jpg\" \"${program_folder}/*.png\" \"${program_folder}/*.bmp\")
    foreach(picture IN LISTS pictures)
      get_filename_component(folder \"\${data}/\${picture}\" DIRECTORY)
      file(COPY \"${program_folder}/\${picture}\" DESTINATION \"\${folder}\")
    endforeach()
    # Installed data is read by everyone and written by no one but the package manager.
    execute_process(COMMAND chmod -R u=rwX,go=rX \"\${data}\")
    ${icon_code}
  " COMPONENT ${program})
  install(FILES ${assets}/desktop/${desktop_id}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${program})
  install(FILES ${assets}/desktop/${desktop_id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${program})
endfunction()

tc_install_program(tessel tesselctl LayOutKeyboard.cmake keyboard ${TC_KEYBOARD_DIR} TC_KEYBOARD_LANGUAGES)
tc_install_program(caliper caliperctl LayOutMouse.cmake mouse ${TC_MOUSE_DIR})
include(cmake/ManPages.cmake)
include(cmake/Package.cmake)

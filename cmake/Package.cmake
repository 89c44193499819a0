# `make package`: one Debian package per program (tessel with tesselctl, caliper with
# caliperctl), so a user with only the keyboard or only the mouse installs only its program.
# Shared-library dependencies come from dpkg-shlibdeps; what the programs load at run time
# without linking it (Qt's X11 platform plugin, fonts) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The tessel and caliper developers <developers@tesselcaliper.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tessel caliper)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tesselcaliper.org")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(runtime_depends "qt6-qpa-plugins, fonts-dejavu-core")
set(runtime_recommends "fonts-noto-core, fonts-noto-cjk, udev")

set(CPACK_DEBIAN_TESSEL_PACKAGE_NAME tessel)
set(CPACK_DEBIAN_TESSEL_PACKAGE_DEPENDS ${runtime_depends})
set(CPACK_DEBIAN_TESSEL_PACKAGE_RECOMMENDS ${runtime_recommends})
set(CPACK_COMPONENT_TESSEL_DESCRIPTION "configuration program for the gaming keyboard
tessel sets up the gaming keyboard: key assignments, macros stored in the
keyboard, lighting and five named profiles. It lives in the notification
area and can start there at login. tesselctl drives the same code from the
command line. A udev rule gives the logged-in user access to the keyboard.")

set(CPACK_DEBIAN_CALIPER_PACKAGE_NAME caliper)
set(CPACK_DEBIAN_CALIPER_PACKAGE_DEPENDS ${runtime_depends})
set(CPACK_DEBIAN_CALIPER_PACKAGE_RECOMMENDS ${runtime_recommends})
set(CPACK_COMPONENT_CALIPER_DESCRIPTION "configuration program for the gaming mouse
caliper sets up the gaming mouse: button assignments, macros played by the
program, DPI levels, report rate, pointer and wheel speed, lighting and
profiles. It lives in the notification area and can start there at login.
caliperctl drives the same code from the command line. A udev rule gives the
logged-in user access to the mouse.")

# Debian wants a copyright file and a changelog in every package's doc folder.
foreach(component tessel caliper)
  set(PACKAGE ${component})
  set(VERSION ${PROJECT_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/assets/package/changelog.in
                 ${CMAKE_BINARY_DIR}/package/${component}/changelog @ONLY)
  execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/package/${component}/changelog
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/package/${component}/changelog.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/package/copyright
                ${CMAKE_BINARY_DIR}/package/${component}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${component} COMPONENT ${component})
endforeach()

include(CPack)

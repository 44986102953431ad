# `make deb`: the install of cmake/LinuxInstall.cmake under /usr, stripped, as a Debian
# package made by CPack from this build folder:
#   cpack --config <build>/CPackConfig.cmake -B <folder>   makes <folder>/tavren_<version>_<arch>.deb
# Its Depends come from the program's shared libraries (dpkg-shlibdeps); it has no maintainer
# scripts and no configuration files, so removing it takes away all it brought.
set(TAVREN_PACKAGE_MAINTAINER "the Tavren authors <tavren@example.org>"
    CACHE STRING "The Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavren)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TAVREN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "school of fish over a sea floor, a screensaver")
set(CPACK_PACKAGE_DESCRIPTION
    "A 3-D school of skeletally animated fish swims over a sandy sea floor under\n"
    "moving caustic light and blue fog, each fish steered by simple rules of its\n"
    "own. It runs as a hack of XScreenSaver, or on a full-screen window of its own\n"
    "(X11 or Wayland) that an idle daemon such as swayidle can start.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The desktop entry and the manual page are made for the prefix the install runs with, so the
# staging folder goes into DESTDIR and the prefix stays /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

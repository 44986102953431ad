# `make install`: the renderer as an XScreenSaver hack in Debian's layout, with its data, its
# settings description, its desktop entry and its manual page.
#   PREFIX/libexec/xscreensaver/tavren          the program
#   PREFIX/bin/tavren                           a link to it, for idle daemons and users
#   PREFIX/share/tavren/                        the two models and the 35 pictures
#   PREFIX/share/xscreensaver/config/tavren.xml what XScreenSaver's settings show
#   PREFIX/share/applications/screensavers/tavren.desktop
#   PREFIX/share/man/man6/tavren.6
include(GNUInstallDirs)

set(tavren_hack_dir ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(PROGRAMS $<TARGET_FILE:tavren_renderer> DESTINATION ${tavren_hack_dir} RENAME tavren)

# A relative link, so that the tree may be moved (and DESTDIR used).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install/bin)
file(RELATIVE_PATH tavren_hack_from_bin /${CMAKE_INSTALL_BINDIR} /${tavren_hack_dir}/tavren)
file(CREATE_LINK ${tavren_hack_from_bin} ${CMAKE_BINARY_DIR}/install/bin/tavren SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/bin/tavren DESTINATION ${CMAKE_INSTALL_BINDIR})

# The data folder the build lays out (tools/CMakeLists.txt).
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavren
        FILES_MATCHING PATTERN "Tavren.pp[12]" PATTERN "Tavren[0-9][0-9][0-9].bmp")

install(FILES ${PROJECT_SOURCE_DIR}/linux/tavren.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${PROJECT_SOURCE_DIR}/linux/tavren.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The desktop entry names the program by its full path under the prefix of the install.
install(CODE "
  set(TAVREN_HACK_PATH \"\${CMAKE_INSTALL_PREFIX}/${tavren_hack_dir}/tavren\")
  configure_file(\"${PROJECT_SOURCE_DIR}/linux/tavren.desktop\"
                 \"${CMAKE_BINARY_DIR}/install/tavren.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/install/tavren.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/screensavers\")
")

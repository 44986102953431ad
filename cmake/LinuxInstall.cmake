# `make install` and the Debian package: the renderer as an XScreenSaver hack in Debian's layout,
# with its data, its settings description, its desktop entry, its manual page and its papers.
#   PREFIX/libexec/xscreensaver/tavren          the program
#   PREFIX/bin/tavren                           a link to it, for idle daemons and users
#   PREFIX/share/tavren/                        the two models and the 35 pictures
#   PREFIX/share/xscreensaver/config/tavren.xml what XScreenSaver's settings show
#   PREFIX/share/applications/screensavers/tavren.desktop
#   PREFIX/share/man/man6/tavren.6.gz
#   PREFIX/share/doc/tavren/copyright, changelog.gz
# `cmake --install --strip` strips the program.
include(GNUInstallDirs)

set(tavren_hack_dir ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(tavren_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tavren)
set(tavren_install_dir ${CMAKE_BINARY_DIR}/install)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# What an install takes from the build: `cmake --build . --target tavren_installables` builds
# that and nothing else.
add_custom_target(tavren_installables)
add_dependencies(tavren_installables tavren_renderer data_folder)

install(PROGRAMS $<TARGET_FILE:tavren_renderer> DESTINATION ${tavren_hack_dir} RENAME tavren)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${tavren_hack_dir}/tavren\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
")

# A relative link, so that the tree may be moved (and DESTDIR used).
file(MAKE_DIRECTORY ${tavren_install_dir}/bin)
file(RELATIVE_PATH tavren_hack_from_bin /${CMAKE_INSTALL_BINDIR} /${tavren_hack_dir}/tavren)
file(CREATE_LINK ${tavren_hack_from_bin} ${tavren_install_dir}/bin/tavren SYMBOLIC)
install(FILES ${tavren_install_dir}/bin/tavren DESTINATION ${CMAKE_INSTALL_BINDIR})

# The data folder the build lays out (tools/CMakeLists.txt).
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavren
        FILES_MATCHING PATTERN "Tavren.pp[12]" PATTERN "Tavren[0-9][0-9][0-9].bmp")

install(FILES ${PROJECT_SOURCE_DIR}/linux/tavren.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

# The changelog names the release: its first entry must be this version, and its date is the
# manual page's.
file(STRINGS ${PROJECT_SOURCE_DIR}/linux/changelog tavren_changelog_top LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/linux/changelog tavren_changelog_signed REGEX "^ -- ")
list(GET tavren_changelog_signed 0 tavren_changelog_signed)
if(NOT tavren_changelog_top MATCHES "^tavren \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "linux/changelog: its first entry is not version ${PROJECT_VERSION} of "
                      "project(): ${tavren_changelog_top}")
endif()
if(NOT tavren_changelog_signed MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "linux/changelog: no date in its first entry's last line: "
                      "${tavren_changelog_signed}")
endif()
set(tavren_day ${CMAKE_MATCH_1})
set(tavren_month_name ${CMAKE_MATCH_2})
set(tavren_year ${CMAKE_MATCH_3})
set(tavren_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND tavren_months ${tavren_month_name} tavren_month)
math(EXPR tavren_month "${tavren_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" tavren_month ${tavren_month})
string(REGEX REPLACE "^([0-9])$" "0\\1" tavren_day ${tavren_day})
set(TAVREN_DATE ${tavren_year}-${tavren_month}-${tavren_day})
set(TAVREN_VERSION ${PROJECT_VERSION})

# The copyright file in Debian's machine-readable format, around the licence's own text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE tavren_license)
string(REGEX REPLACE "^MIT License\n\n(Copyright \\(c\\) [^\n]*)\n\n" "" tavren_license_terms
       "${tavren_license}")
string(REGEX REPLACE "\n$" "" tavren_license_terms "${tavren_license_terms}")
string(REGEX REPLACE "\n\n" "\n.\n" tavren_license_terms "${tavren_license_terms}")
string(REGEX REPLACE "\n" "\n " tavren_license_terms " ${tavren_license_terms}")
file(WRITE ${tavren_install_dir}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Tavren\n"
     "Comment: The program and its artwork (the models and pictures in share/tavren) are\n"
     " the Tavren authors' own work.\n"
     "\n"
     "Files: *\n"
     "Copyright: 2026 the Tavren authors\n"
     "License: Expat\n"
     "${tavren_license_terms}\n")
configure_file(${PROJECT_SOURCE_DIR}/linux/changelog ${tavren_install_dir}/changelog COPYONLY)
execute_process(COMMAND gzip -9nkf ${tavren_install_dir}/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${tavren_install_dir}/copyright ${tavren_install_dir}/changelog.gz
        DESTINATION ${tavren_doc_dir})

# The desktop entry and the manual page name the program and its files by their full paths
# under the prefix of the install, so they are made when installing, in their place.
install(CODE "
  set(tavren_source \"${PROJECT_SOURCE_DIR}\")
  set(TAVREN_VERSION ${TAVREN_VERSION})
  set(TAVREN_DATE ${TAVREN_DATE})
  set(tavren_hack_dir ${tavren_hack_dir})
  set(tavren_data_dir ${CMAKE_INSTALL_DATADIR})
  set(tavren_man_dir ${CMAKE_INSTALL_MANDIR})
  set(tavren_doc_dir ${tavren_doc_dir})
")
install(CODE [[
  set(TAVREN_HACK_PATH "${CMAKE_INSTALL_PREFIX}/${tavren_hack_dir}/tavren")
  set(TAVREN_DATA_PATH "${CMAKE_INSTALL_PREFIX}/${tavren_data_dir}/tavren")
  set(TAVREN_CONFIG_PATH "${CMAKE_INSTALL_PREFIX}/${tavren_data_dir}/xscreensaver/config/tavren.xml")
  set(TAVREN_DOC_PATH "${CMAKE_INSTALL_PREFIX}/${tavren_doc_dir}")
  foreach(made "linux/tavren.desktop:${tavren_data_dir}/applications/screensavers/tavren.desktop"
               "linux/tavren.6.in:${tavren_man_dir}/man6/tavren.6")
    string(REPLACE ":" ";" made "${made}")
    list(GET made 0 source)
    list(GET made 1 installed)
    set(installed "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${installed}")
    configure_file("${tavren_source}/${source}" "${installed}" @ONLY NO_SOURCE_PERMISSIONS)
    if(installed MATCHES "[.]6$")
      execute_process(COMMAND gzip -9nf "${installed}" COMMAND_ERROR_IS_FATAL ANY)
      string(APPEND installed .gz)
    endif()
    message(STATUS "Installing: ${installed}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
  endforeach()
]])

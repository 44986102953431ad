# Resources of the Windows programs that come from one place: the version information (the
# project's version) and the manifest. Each program's resource script includes the two files
# this writes into its generated folder.
#
#   tavren_program_resources(<generated folder> <file name> <internal name> <description>
#                            <manifest template> [<English description>])
# writes <generated folder>/VersionInfo.rc and <generated folder>/<file name>.manifest. With an
# English description the version information is there in Japanese and in English, and Windows
# shows the user's.
function(tavren_program_resources generated file_name internal_name description manifest)
  set(template "${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${template}")
  file(READ "${template}" version_template)
  set(version_file_name "${file_name}")
  set(version_internal_name "${internal_name}")

  set(version_description "${description}")
  set(version_product "タヴレン")
  set(version_block "041104B0")
  set(version_translation "0x0411")
  set(version_language "")
  if(ARGC GREATER 5)
    set(version_language "LANGUAGE 0x11, 0x01")
  endif()
  string(CONFIGURE "${version_template}" japanese @ONLY)
  set(content "#pragma code_page(65001)\n${japanese}")
  if(ARGC GREATER 5)
    set(version_description "${ARGV5}")
    set(version_product "Tavren")
    set(version_block "040904B0")
    set(version_translation "0x0409")
    # English stays the language of the resources that follow.
    set(version_language "LANGUAGE 0x09, 0x01")
    string(CONFIGURE "${version_template}" english @ONLY)
    string(APPEND content "${english}")
  endif()
  file(CONFIGURE OUTPUT "${generated}/VersionInfo.rc" CONTENT "${content}" @ONLY)
  configure_file("${manifest}" "${generated}/Program.manifest" @ONLY)
endfunction()

# Resources of the Windows programs that come from one place: the version information (the
# project's version) and the manifest. Each program's resource script includes the two files
# this writes into its generated folder.
#
#   tavren_program_resources(<generated folder> <file name> <internal name> <description>
#                            <manifest template>)
# writes <generated folder>/VersionInfo.rc and <generated folder>/<file name>.manifest.
function(tavren_program_resources generated file_name internal_name description manifest)
  set(version_file_name "${file_name}")
  set(version_internal_name "${internal_name}")
  set(version_description "${description}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in" "${generated}/VersionInfo.rc"
                 @ONLY)
  configure_file("${manifest}" "${generated}/Program.manifest" @ONLY)
endfunction()

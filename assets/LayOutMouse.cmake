# Script mode: lays out the mouse program folder. SOURCE: assets/mouse, DESTINATION: the
# program folder. lang/INI_CN and lang/INI_EN go under skins/; config.ini is written only
# when the folder has none yet; everything else is copied as it is.
file(MAKE_DIRECTORY ${DESTINATION}/skins)
file(GLOB entries ${SOURCE}/*)
foreach(entry ${entries})
  get_filename_component(name ${entry} NAME)
  if(name STREQUAL "lang")
    file(GLOB languages ${entry}/*)
    if(languages)
      file(COPY ${languages} DESTINATION ${DESTINATION}/skins)
    endif()
  elseif(name STREQUAL "config.ini" AND EXISTS ${DESTINATION}/config.ini)
    continue()
  else()
    file(COPY ${entry} DESTINATION ${DESTINATION})
  endif()
endforeach()

# Script mode: lays out the keyboard program folder (see CMakeLists.txt).
# SOURCE: assets/keyboard, DESTINATION: the program folder, LANGUAGES: folder names 0 ... 24,
# SKINGEN: the picture generator (optional).

# Settings: the read-only layout and factory files are replaced, the user's config.ini is
# written only when there is none yet, so rebuilding never throws away the user's profiles.
file(MAKE_DIRECTORY ${DESTINATION}/config)
file(GLOB config_files ${SOURCE}/config/*)
foreach(file ${config_files})
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "config.ini" AND EXISTS ${DESTINATION}/config/config.ini)
    continue()
  endif()
  file(COPY ${file} DESTINATION ${DESTINATION}/config)
endforeach()

# Languages: English is the base every language folder starts from; a language's own files
# replace it file by file, so a language that does not (yet) carry a file still works.
list(LENGTH LANGUAGES count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET LANGUAGES ${index} folder)
  set(skins ${DESTINATION}/${index}/skins)
  set(target ${skins}/${folder})
  file(MAKE_DIRECTORY ${target})
  foreach(source_folder ${SOURCE}/lang/1_INI_EN ${SOURCE}/lang/${folder})
    if(IS_DIRECTORY ${source_folder})
      file(GLOB entries ${source_folder}/*)
      if(entries)
        file(COPY ${entries} DESTINATION ${target})
      endif()
    endif()
  endforeach()
  if(SKINGEN)
    execute_process(COMMAND ${SKINGEN} ${target} ${skins} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "skingen failed for ${folder}")
    endif()
  endif()
endforeach()

# Script mode: lays out the keyboard program folder (see CMakeLists.txt).
# SOURCE: assets/keyboard, DESTINATION: the program folder, LANGUAGES: folder names 0 ... 24,
# SKINGEN: the picture generator (optional).

# Settings: the read-only layout and factory files are replaced, the user's config.ini is
# written only when there is none yet, so rebuilding never throws away the user's profiles.
cmake_minimum_required(VERSION 3.25)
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
  # Each file comes from the language's own folder where it has one, from English otherwise.
  # (Copied by content: layering one folder over the other by time stamps misses files
  # written within the same second.)
  file(GLOB english RELATIVE ${SOURCE}/lang/1_INI_EN ${SOURCE}/lang/1_INI_EN/*)
  set(own)
  if(IS_DIRECTORY ${SOURCE}/lang/${folder})
    file(GLOB own RELATIVE ${SOURCE}/lang/${folder} ${SOURCE}/lang/${folder}/*)
  endif()
  set(names ${english} ${own})
  list(REMOVE_DUPLICATES names)
  foreach(name ${names})
    set(source ${SOURCE}/lang/1_INI_EN/${name})
    if(name IN_LIST own)
      set(source ${SOURCE}/lang/${folder}/${name})
    endif()
    if(IS_DIRECTORY ${source})
      file(COPY ${source} DESTINATION ${target})
    else()
      file(COPY_FILE ${source} ${target}/${name} ONLY_IF_DIFFERENT)
    endif()
  endforeach()
  if(SKINGEN)
    execute_process(COMMAND ${SKINGEN} ${target} ${skins} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "skingen failed for ${folder}")
    endif()
  endif()
endforeach()

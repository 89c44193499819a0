# Man pages drawn from each program's own --help at build time (help2man), and the tools'
# bash completion; both installed with their program's component. Without help2man the build
# goes on without man pages (make package requires them).
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
set(TC_MAN_DIR ${CMAKE_BINARY_DIR}/man)

# tc_man_page(PROGRAM COMPONENT "SUMMARY")
function(tc_man_page program component summary)
  if(NOT TARGET ${program} OR NOT HELP2MAN OR NOT GZIP)
    return()
  endif()
  set(page ${TC_MAN_DIR}/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TC_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${HELP2MAN} --no-info --no-discard-stderr --section=1 "--name=${summary}"
            --version-string=${PROJECT_VERSION} --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${program}
    COMMENT "Writing the man page of ${program}"
    VERBATIM)
  add_custom_target(${program}_man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

tc_man_page(tessel tessel "configure the gaming keyboard")
tc_man_page(tesselctl tessel "configure the gaming keyboard from the command line")
tc_man_page(caliper caliper "configure the gaming mouse")
tc_man_page(caliperctl caliper "configure the gaming mouse from the command line")

# tc_completion(TOOL COMPONENT OPTIONS PROFILE_SUBCOMMANDS)
function(tc_completion tool component options profile_subcommands)
  set(TOOL ${tool})
  set(TOOL_ID ${tool}_completion)
  set(OPTIONS ${options})
  set(PROFILE_SUBCOMMANDS ${profile_subcommands})
  configure_file(${PROJECT_SOURCE_DIR}/assets/completion/tool.bash.in
                 ${CMAKE_BINARY_DIR}/completion/${tool} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/completion/${tool}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT ${component})
endfunction()

tc_completion(tesselctl tessel "--dir --simulate --trace --dump-memory --standalone --take-over"
              "list switch new delete rename export import reset")
tc_completion(caliperctl caliper "--dir --simulate --trace --standalone --take-over"
              "switch save discard reset export import")

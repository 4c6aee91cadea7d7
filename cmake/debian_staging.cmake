# Run by CPack on the staging folder before it packs: every manual page
# compressed, and the Debian changelog added beside the documents, both
# with gzip at its highest level and without a time stamp (-n), so that
# the same text always gives the same bytes; and the compilers' notes
# (.comment, .note) taken out of the stripped program, as Debian's own
# packaging tools take them.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man*/*.[1-9]")
file(GLOB docs LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/trivex")
if(NOT pages OR NOT docs)
  message(FATAL_ERROR "no manual page or document folder in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(COPY_FILE ${CPACK_TRIVEX_CHANGELOG} ${docs}/changelog)
foreach(file ${pages} ${docs}/changelog)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/trivex")
if(NOT programs)
  message(FATAL_ERROR "no program in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_TRIVEX_STRIP} --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip ${program} failed")
  endif()
endforeach()

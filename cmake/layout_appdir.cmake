# Copies the shipped application folder next to the executable. Files the user
# changes at run time (the database, Dj_No.txt, template records) are copied only
# when missing, so a rebuild never overwrites the user's work.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
  if(NOT EXISTS ${DST}/${f})
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY ${SRC}/${f} DESTINATION ${dir})
  endif()
endforeach()
file(MAKE_DIRECTORY ${DST}/data)

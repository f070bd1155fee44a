# The build id that round records carry: a hash of what decides how a round plays (the
# sources, the build files, the embedded data and fonts), so every build of one source tree,
# on any processor and with either compiler, has the same id and replays the others' records.
# Included from CMakeLists it sets up the generated file; run with -P at build time it writes it.
if(CMAKE_SCRIPT_MODE_FILE)
  # LIST: lines "NAME|FILE"; only the names and the bytes count, not where the files are.
  file(STRINGS ${LIST} entries)
  set(lines "")
  foreach(entry ${entries})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 path)
    file(SHA256 ${path} h)
    string(APPEND lines "${name} ${h}\n")
  endforeach()
  string(SHA256 id "${lines}")
  string(SUBSTRING ${id} 0 40 id)
  set(text "// Written by cmake/SourceId.cmake.\nnamespace nuxa {\nconst char* SourceId() { return \"${id}\"; }\n}  // namespace nuxa\n")
  set(old "")
  if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
  endif()
  return()
endif()

file(GLOB_RECURSE source_id_files CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/src/* ${CMAKE_SOURCE_DIR}/apps/* ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/cmake/*)
list(APPEND source_id_files CMakeLists.txt)
list(SORT source_id_files)
set(source_id_list "")
set(source_id_depends "")
foreach(f ${source_id_files})
  string(APPEND source_id_list "${f}|${CMAKE_SOURCE_DIR}/${f}\n")
  list(APPEND source_id_depends ${CMAKE_SOURCE_DIR}/${f})
endforeach()
foreach(font Main Fallback)
  string(TOUPPER ${font} upper)
  if(EXISTS "${NUXA_FONT_${upper}}")
    string(APPEND source_id_list "font-${font}|${NUXA_FONT_${upper}}\n")
    list(APPEND source_id_depends ${NUXA_FONT_${upper}})
  endif()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/source-id-files.txt CONTENT "${source_id_list}")
set(source_id_cpp ${CMAKE_BINARY_DIR}/generated/source_id.cpp)
add_custom_command(OUTPUT ${source_id_cpp}
  COMMAND ${CMAKE_COMMAND} -DLIST=${CMAKE_BINARY_DIR}/generated/source-id-files.txt -DOUTPUT=${source_id_cpp}
          -P ${CMAKE_SOURCE_DIR}/cmake/SourceId.cmake
  DEPENDS ${source_id_depends} ${CMAKE_BINARY_DIR}/generated/source-id-files.txt
  COMMENT "Hashing the sources for the build id")
target_sources(nuxa_engine PRIVATE ${source_id_cpp})

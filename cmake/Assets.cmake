# Packaged resources: files compiled into the binary and registered with the engine's
# Resources by name at start-up (an OBJECT library, so the registrars are always linked).
find_file(NUXA_FONT_MAIN Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(NUXA_FONT_FALLBACK DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# name | source file | encode as Base64 first
set(NUXA_ASSETS
  "World|${CMAKE_SOURCE_DIR}/assets/world.json|1"
  "ZelmoraPlanets|${CMAKE_SOURCE_DIR}/assets/planets.json|0"
  "TitleData|${CMAKE_SOURCE_DIR}/assets/title-data.json|0"
  "Settings|${CMAKE_SOURCE_DIR}/assets/settings.json|0"
  "Fonts/Main|${NUXA_FONT_MAIN}|0"
  "Fonts/Fallback|${NUXA_FONT_FALLBACK}|0")

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
set(asset_sources "")
set(index 0)
foreach(entry ${NUXA_ASSETS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 asset_name)
  list(GET parts 1 asset_file)
  list(GET parts 2 asset_base64)
  if(NOT asset_file OR NOT EXISTS "${asset_file}")
    continue()
  endif()
  set(out ${CMAKE_BINARY_DIR}/generated/asset_${index}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${asset_file} -DOUTPUT=${out} -DNAME=${asset_name}
            -DBASE64=${asset_base64} -DINDEX=${index} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${asset_file} ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${asset_name}")
  list(APPEND asset_sources ${out})
  math(EXPR index "${index} + 1")
endforeach()

add_library(nuxa_assets OBJECT ${asset_sources} ${CMAKE_SOURCE_DIR}/cmake/assets_anchor.cpp)
target_link_libraries(nuxa_assets PUBLIC nuxa_engine)

# The browser build: configured by `emcmake cmake -DNUXA_WEB_PREFIX=DIR` where DIR holds the C
# libraries built for WebAssembly (scripts/web-deps.sh prints it). It makes the game only
# (nuxa-star.js + nuxa-star.wasm, with the backend embedded); scripts/web.sh puts them on a page.
set(NUXA_WEB_PREFIX "" CACHE PATH "Folder of the libraries built for the browser (scripts/web-deps.sh)")
if(NOT NUXA_WEB_PREFIX OR NOT EXISTS "${NUXA_WEB_PREFIX}/lib/pkgconfig")
  message(FATAL_ERROR "the browser build needs -DNUXA_WEB_PREFIX=<the folder scripts/web-deps.sh printed>")
endif()

# The same simulation as the desktop's: no fused multiply-adds, no fast maths.
add_compile_options(-Wall -Wextra -ffp-contract=off -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Only the prefix's pkg-config files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${NUXA_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
set(web_modules sdl2 cairo sqlite3 libcrypto freetype2 libpng16 zlib)
if(EXISTS "${NUXA_WEB_PREFIX}/lib/pkgconfig/libutf8proc.pc")
  list(APPEND web_modules libutf8proc)
endif()
pkg_check_modules(WEB REQUIRED ${web_modules})
add_library(nuxa_web_libraries INTERFACE)
# SDL's own libraries install CMake files but not always pkg-config ones: taken by name.
foreach(lib SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT EXISTS ${NUXA_WEB_PREFIX}/lib/lib${lib}.a)
    message(FATAL_ERROR "the browser build needs ${NUXA_WEB_PREFIX}/lib/lib${lib}.a")
  endif()
  target_link_libraries(nuxa_web_libraries INTERFACE ${NUXA_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()
target_include_directories(nuxa_web_libraries SYSTEM INTERFACE ${WEB_STATIC_INCLUDE_DIRS}
                           ${NUXA_WEB_PREFIX}/include/SDL2 ${NUXA_WEB_PREFIX}/include/cairo)
target_compile_options(nuxa_web_libraries INTERFACE ${WEB_STATIC_CFLAGS_OTHER})
target_link_options(nuxa_web_libraries INTERFACE ${WEB_STATIC_LDFLAGS})

# Header-only libraries come from the host, through a folder of their own so that none of the
# host's C headers are seen.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir nlohmann CLI tweeny)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "the browser build needs the host's /usr/include/${dir} (scripts/install-deps.sh)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()
add_library(nuxa_host_headers INTERFACE)
target_include_directories(nuxa_host_headers SYSTEM INTERFACE ${host_headers})
foreach(name nlohmann_json::nlohmann_json CLI11::CLI11 tweeny SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image
        SDL2_mixer::SDL2_mixer PkgConfig::CAIRO SQLite::SQLite3 OpenSSL::Crypto OpenSSL::SSL)
  string(MAKE_C_IDENTIFIER ${name} alias)
  add_library(web_${alias} INTERFACE)
  target_link_libraries(web_${alias} INTERFACE nuxa_web_libraries nuxa_host_headers)
  add_library(${name} ALIAS web_${alias})
endforeach()

include(cmake/NuxaTargets.cmake)
include(cmake/Assets.cmake)

nuxa_library(nuxa_engine src/engine
  SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer
  PkgConfig::CAIRO nlohmann_json::nlohmann_json OpenSSL::Crypto tweeny)
target_compile_definitions(nuxa_engine PUBLIC NUXA_VERSION="${PROJECT_VERSION}")
include(cmake/SourceId.cmake)
nuxa_library(nuxa_server src/server nuxa_engine SQLite::SQLite3 OpenSSL::Crypto nlohmann_json::nlohmann_json)
nuxa_library(nuxa_services src/services nuxa_engine nuxa_server nlohmann_json::nlohmann_json)
nuxa_library(nuxa_game src/game nuxa_engine nuxa_services nlohmann_json::nlohmann_json)

nuxa_app(nuxa-star apps/nuxa-star.cpp nuxa_game nuxa_assets CLI11::CLI11)
target_link_options(nuxa-star PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sDISABLE_EXCEPTION_CATCHING=0 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS']" -sEXIT_RUNTIME=0
  # Called by SDL's sound code, which emscripten's linker does not see.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json)

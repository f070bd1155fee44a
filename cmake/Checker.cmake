# nuxa-check, the checking game the backend re-plays ranked rounds with: the game's own
# libraries, linked without SDL, cairo and the font library. Their archives are linked as files,
# not as targets, so that the window, sound and drawing libraries those targets bring along stay
# out; apps/check/ stands in for the calls into them that linked code holds, none of which a
# check makes.
file(GLOB nuxa_check_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/check/*.cpp)
add_executable(nuxa-check ${CMAKE_SOURCE_DIR}/apps/nuxa-check.cpp ${nuxa_check_sources} $<TARGET_OBJECTS:nuxa_assets>)
add_dependencies(nuxa-check nuxa_game nuxa_services nuxa_server nuxa_engine nuxa_assets)
target_include_directories(nuxa-check PRIVATE ${CMAKE_SOURCE_DIR}/src ${TWEENY_INCLUDE_DIR})
# The headers of the HTTP library only (apps/check/NoNetwork.cpp), never its library.
target_include_directories(nuxa-check SYSTEM PRIVATE ${HTTPLIB_INCLUDE_DIRS})
target_compile_definitions(nuxa-check PRIVATE $<TARGET_PROPERTY:nuxa_engine,INTERFACE_COMPILE_DEFINITIONS>)
target_link_libraries(nuxa-check PRIVATE
  -Wl,--start-group $<TARGET_FILE:nuxa_game> $<TARGET_FILE:nuxa_services> $<TARGET_FILE:nuxa_server>
  $<TARGET_FILE:nuxa_engine> -Wl,--end-group
  nlohmann_json::nlohmann_json CLI11::CLI11 SQLite::SQLite3 OpenSSL::Crypto
  PkgConfig::UTF8PROC ZLIB::ZLIB)

# The web edition's libraries: the same target names as cmake/Dependencies.cmake, made
# from the prefix that scripts/build-web-deps.sh builds (PAWLOR_WEB_PREFIX) and from the
# host's header-only libraries, so that no module's CMakeLists.txt tells the builds apart.
if(NOT PAWLOR_WEB_PREFIX OR NOT EXISTS "${PAWLOR_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "PAWLOR_WEB_PREFIX must name the prefix of scripts/build-web-deps.sh")
endif()
set(P "${PAWLOR_WEB_PREFIX}")

# Header-only libraries of the host (Debian's packages), seen through a folder of their
# own so that the host's C library headers stay out of the web build.
set(host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${host_include}")
foreach(dir nlohmann fmt spdlog)
  if(NOT EXISTS "${host_include}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_include}/${dir}" SYMBOLIC)
  endif()
endforeach()
# mini-gmp answers to the name of GMP's header.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/gmp-include")
file(WRITE "${CMAKE_BINARY_DIR}/gmp-include/gmp.h.tmp" "#pragma once\n#include <minigmp/mini-gmp.h>\n")
file(COPY_FILE "${CMAKE_BINARY_DIR}/gmp-include/gmp.h.tmp" "${CMAKE_BINARY_DIR}/gmp-include/gmp.h" ONLY_IF_DIFFERENT)

function(web_lib name)
  cmake_parse_arguments(WL "" "" "LIBS;INCLUDES;DEFINES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l IN LISTS WL_LIBS)
    list(APPEND libs "${P}/lib/${l}")
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs} ${WL_LINK})
  target_include_directories(${name} SYSTEM BEFORE INTERFACE ${WL_INCLUDES})
  target_compile_definitions(${name} INTERFACE ${WL_DEFINES})
endfunction()

# SDL2 first on the include path: emscripten's sysroot has SDL 1 headers under the same names.
web_lib(SDL2::SDL2 LIBS libSDL2.a INCLUDES "${P}/include/SDL2" "${P}/include")
web_lib(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a libz.a LINK SDL2::SDL2)
web_lib(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a LINK SDL2::SDL2)
web_lib(SDL2_image::SDL2_image LIBS libSDL2_image.a libpng16.a libz.a LINK SDL2::SDL2)
web_lib(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES "${P}/include")
web_lib(PkgConfig::GMP LIBS libminigmp.a INCLUDES "${CMAKE_BINARY_DIR}/gmp-include" "${P}/include")
web_lib(PkgConfig::PLIST LIBS libplist-2.0.a INCLUDES "${P}/include")
web_lib(PkgConfig::MBEDTLS LIBS libmbedcrypto-min.a INCLUDES "${P}/include")
web_lib(nlohmann_json::nlohmann_json INCLUDES "${host_include}")
web_lib(fmt::fmt INCLUDES "${host_include}" DEFINES FMT_HEADER_ONLY)
web_lib(spdlog::spdlog INCLUDES "${host_include}" DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY LINK fmt::fmt)
# Nothing on the web: fonts are bundled files, HTTP is the browser's fetch, and the page
# has one thread. The names stay so that the modules' CMakeLists.txt read the same.
web_lib(PkgConfig::FONTCONFIG)
web_lib(CURL::libcurl)
web_lib(Threads::Threads)
web_lib(OpenSSL::Crypto LINK PkgConfig::MBEDTLS)
web_lib(PkgConfig::HTTPLIB)

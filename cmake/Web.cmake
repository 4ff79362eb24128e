# The web edition (PAWLOR_WEB): configured by `make web` with emcmake and the prefix of
# scripts/build-web-deps.sh. Everything it builds lands in build-web/; the page's files in
# build-web/site/.
include(cmake/WebDependencies.cmake)

set(PAWLOR_SITE_DIR "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${PAWLOR_SITE_DIR}")

# Exceptions as the desktop has them (a failing frame step is logged and skipped), in
# WebAssembly's own form: the smallest and fastest this emscripten offers.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# -O3 only adds size on the web; -O2 is emscripten's recommended speed setting.
add_compile_options($<$<CONFIG:RelWithDebInfo,Release>:-O2>)
add_link_options($<$<CONFIG:RelWithDebInfo,Release>:-O2>)

# The fonts the page bundles (scripts/web-fonts.py).
set(PAWLOR_WEB_FONTS "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE pawlor_text_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*" "${CMAKE_SOURCE_DIR}/assets/*")
add_custom_command(
  OUTPUT "${PAWLOR_WEB_FONTS}/wqy-microhei.ttf" "${PAWLOR_WEB_FONTS}/DejaVuSans.ttf" "${PAWLOR_WEB_FONTS}/DejaVuSans-Bold.ttf"
  COMMAND python3 "${CMAKE_SOURCE_DIR}/scripts/web-fonts.py" "${CMAKE_SOURCE_DIR}" "${PAWLOR_WEB_FONTS}"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/web-fonts.py" ${pawlor_text_sources}
  COMMENT "Making the web fonts (the Chinese one cut to the game's characters)")
add_custom_target(pawlor_web_fonts DEPENDS "${PAWLOR_WEB_FONTS}/wqy-microhei.ttf")

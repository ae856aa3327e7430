# The web page: `destiny` linked as index.html + index.js + index.wasm + index.data in
# ${CMAKE_BINARY_DIR}/site, a folder any static host can serve as it is.
include(${CMAKE_SOURCE_DIR}/cmake/GameFont.cmake)
destiny_add_game_font()
# The page packs the font cut down to the game's characters, and the game reads it there.
set(web_font_path /fonts/game-font.ttf)
target_compile_definitions(engine PUBLIC DESTINY_FONT_PATH="${web_font_path}")
set(DESTINY_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(web_shell "${CMAKE_SOURCE_DIR}/app/web/index.html")

set_target_properties(destiny PROPERTIES
  OUTPUT_NAME index
  SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${DESTINY_WEB_SITE}")
target_link_options(destiny PRIVATE
  -sUSE_SDL=0                      # our SDL2, built from Debian's source, not emscripten's port
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1
  -lidbfs.js                       # the saves folder kept in IndexedDB (see index.html)
  # SDL's browser audio and event code call runtime helpers that are only linked in when asked
  # for (emscripten's own SDL port asks the same way). Their names start with '$', which CMake
  # cannot pass through to the shell intact, so emcc reads the list from a file.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/sdl-runtime-helpers"
  -sENVIRONMENT=web
  -sMINIFY_HTML=0                  # emscripten 3.1.6 calls its HTML minifier wrongly; the page is small
  "--shell-file=${web_shell}"
  # The game's resources where DESTINY_RESOURCES_DIR says, the font where DESTINY_FONT_PATH does.
  "--preload-file=${CMAKE_SOURCE_DIR}/content/Resources@/resources"
  "--preload-file=${DESTINY_GAME_FONT}@${web_font_path}")
add_dependencies(destiny game_font)
# The data file is packed at link time: relink when the shell page, a resource or the font changes.
file(GLOB_RECURSE web_resources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/Resources/*")
set_property(TARGET destiny APPEND PROPERTY LINK_DEPENDS "${web_shell};${DESTINY_GAME_FONT};${web_resources}")

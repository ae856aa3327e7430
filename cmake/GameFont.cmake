# The game's CJK font cut down to the characters its own texts use, for the web page, which
# downloads it (about 170 KB instead of the 5 MB collection): scripts/font-chars.py lists the
# characters from the sources and the content, pyftsubset (Debian's fonttools) keeps only their
# glyphs. The desktop reads the whole font.
include_guard(GLOBAL)

set(DESTINY_FULL_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "The CJK font the game draws with (the first font of a collection)")
find_program(DESTINY_PYFTSUBSET pyftsubset)
find_program(DESTINY_PYTHON3 python3 REQUIRED)

set(DESTINY_GAME_FONT "${CMAKE_BINARY_DIR}/font/game-font.ttf")
set(DESTINY_GAME_FONT_CHARS "${CMAKE_BINARY_DIR}/font/game-font-chars.txt")
# Where the texts that reach the screen live; the collector reads every JSON file and every
# C++ source in them.
set(game_text_folders app game engine content)

# The target `game_font`, which makes DESTINY_GAME_FONT and the character list it was cut to.
function(destiny_add_game_font)
  if(NOT DESTINY_PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset not found: install Debian's fonttools (./web does)")
  endif()
  set(folders "")
  set(texts "")
  foreach(folder IN LISTS game_text_folders)
    list(APPEND folders "${CMAKE_SOURCE_DIR}/${folder}")
    # Every file, so that a new one runs the collector again whatever its kind.
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*")
    list(APPEND texts ${found})
  endforeach()
  set(collector "${CMAKE_SOURCE_DIR}/scripts/font-chars.py")
  add_custom_command(
    OUTPUT "${DESTINY_GAME_FONT_CHARS}"
    COMMAND "${DESTINY_PYTHON3}" "${collector}" "${DESTINY_GAME_FONT_CHARS}" ${folders}
    DEPENDS "${collector}" ${texts}
    COMMENT "Listing the characters of the game's texts"
    VERBATIM)
  # No hinting and no layout tables: stb_truetype reads neither. FFTM is a font editor's stamp.
  add_custom_command(
    OUTPUT "${DESTINY_GAME_FONT}"
    COMMAND "${DESTINY_PYFTSUBSET}" "${DESTINY_FULL_FONT}" --font-number=0
            "--text-file=${DESTINY_GAME_FONT_CHARS}" "--output-file=${DESTINY_GAME_FONT}"
            --no-hinting --layout-features= --drop-tables+=FFTM
    DEPENDS "${DESTINY_GAME_FONT_CHARS}" "${DESTINY_FULL_FONT}"
    COMMENT "Cutting the font down to the game's characters"
    VERBATIM)
  add_custom_target(game_font DEPENDS "${DESTINY_GAME_FONT}")
endfunction()

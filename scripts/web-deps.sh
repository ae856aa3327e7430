#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer, Bullet, Dear ImGui, stb's two
# implementation units) with emcc from Debian's own source packages, into build/web/sysroot.
#
# The sources come from the machine's Debian mirror through an apt configuration of our own
# (build/web/apt): the machine's apt sources and state stay as they are. apt checks every file
# it fetches against the signed Sources index. Each library is built once; a stamp per library
# and recipe version keeps a second run to a few checks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
web=$root/build/web
apt=$web/apt
src=$web/src
sysroot=$web/sysroot
jobs=${WEB_JOBS:-6}
# Raise this when a recipe below changes, so every library is built again.
recipe=1

export NODE_PATH=/usr/share/nodejs  # emscripten's own scripts need Debian's node modules
mkdir -p "$apt"/lists/partial "$apt"/archives/partial "$apt"/sources.list.d "$apt"/preferences.d \
         "$src" "$sysroot"/include "$sysroot"/lib

# The mirror the machine already uses (Debian bookworm), as a source entry of our own.
cat >"$apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
EOF
apt_opts=(
  -o "Dir::Etc::sourcelist=$apt/sources.list"
  -o "Dir::Etc::sourceparts=$apt/sources.list.d"
  -o "Dir::Etc::preferencesparts=$apt/preferences.d"
  -o "Dir::State=$apt"
  -o "Dir::State::status=/var/lib/dpkg/status"
  -o "Dir::Cache=$apt"
  -o "APT::Sandbox::User=root"
)

stamp() { echo "$sysroot/.built-$1-r$recipe"; }
built() { [ -e "$(stamp "$1")" ]; }

update_index() {
  echo "web: reading the Debian source index" >&2
  apt-get "${apt_opts[@]}" -qq update >&2 && touch "$apt/.updated"
}

download_source() {
  (cd "$src" && rm -rf "$1".tmp && mkdir "$1".tmp && cd "$1".tmp &&
     apt-get "${apt_opts[@]}" -qq source "$1" >&2)
}

# Unpacks Debian source package $1 under build/web/src and prints the folder it went to.
fetch_source() {
  local package=$1
  [ -e "$apt/.updated" ] || update_index
  # A kept index may name a version the mirror has since replaced: read it afresh once.
  download_source "$package" || { update_index && download_source "$package"; } ||
    { echo "web: cannot fetch the Debian source of $package" >&2; exit 1; }
  local dir
  dir=$(find "$src/$package.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$dir" ] || { echo "web: no source for $package" >&2; exit 1; }
  echo "$dir"
}

cmake_lib() {
  local package=$1 dir=$2; shift 2
  emcmake cmake -S "$dir" -B "$web/lib-build/$package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$sysroot" -DCMAKE_PREFIX_PATH="$sysroot" -DCMAKE_FIND_ROOT_PATH="$sysroot" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$web/lib-build/$package.log" 2>&1 ||
    { tail -n 30 "$web/lib-build/$package.log"; exit 1; }
  cmake --build "$web/lib-build/$package" -j "$jobs" >>"$web/lib-build/$package.log" 2>&1 ||
    { tail -n 30 "$web/lib-build/$package.log"; exit 1; }
  cmake --install "$web/lib-build/$package" >>"$web/lib-build/$package.log" 2>&1
}

build_one() {
  local package=$1
  built "$package" && return 0
  local start=$SECONDS dir=
  echo "web: building $package with emcc"
  mkdir -p "$web/lib-build"
  [ "$package" = stb ] || dir=$(fetch_source "$package")
  case $package in
    libsdl2)
      # SDL's own emscripten backend: video through the canvas and WebGL, audio through Web Audio.
      cmake_lib "$package" "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
    libsdl2-mixer)
      # The game hands the mixer raw samples of its own; no music decoders.
      cmake_lib "$package" "$dir" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS= -DSDL2MIXER_VENDORED=OFF ;;
    bullet)
      cmake_lib "$package" "$dir" -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
        -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
        -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF ;;
    imgui)
      # As Debian's libimgui: the core files, with stb's rect packer and TrueType from libstb.
      local out=$web/lib-build/imgui
      mkdir -p "$out" "$sysroot/include/imgui"
      local objs=()
      for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
        em++ -O2 -std=c++17 -I"$dir" -I"$sysroot/include" \
          -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION '-DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>' \
          -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION '-DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>' \
          -c "$dir/$f.cpp" -o "$out/$f.o"
        objs+=("$out/$f.o")
      done
      rm -f "$sysroot/lib/libimgui.a"
      emar rcs "$sysroot/lib/libimgui.a" "${objs[@]}"
      cp "$dir"/imgui.h "$dir"/imconfig.h "$dir"/imgui_internal.h "$dir"/imstb_textedit.h "$sysroot/include/imgui/" ;;
    stb)
      # As Debian's libstb, the parts ImGui calls: the rect packer and TrueType (the game's
      # font code keeps a static copy of its own), from the headers in /usr/include/stb.
      local out=$web/lib-build/stb objs=()
      mkdir -p "$out"
      for part in rect_pack truetype; do
        local macro
        macro=STB_$(echo "$part" | tr a-z A-Z)_IMPLEMENTATION
        printf '#define %s\n#include <stb/stb_%s.h>\n' "$macro" "$part" >"$out/stb_$part.c"
        emcc -O2 -I"$sysroot/include" -c "$out/stb_$part.c" -o "$out/stb_$part.o"
        objs+=("$out/stb_$part.o")
      done
      rm -f "$sysroot/lib/libstb.a"
      emar rcs "$sysroot/lib/libstb.a" "${objs[@]}" ;;
  esac
  rm -rf "$src/$package.tmp"
  touch "$(stamp "$package")"
  echo "web: $package built in $((SECONDS - start)) s"
}

# Header-only libraries come from /usr/include as on the desktop; only their own folders are
# linked in, since the rest of /usr/include is the host's C library.
for header in glm nlohmann stb; do
  [ -d "/usr/include/$header" ] || { echo "web: /usr/include/$header is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  ln -sfn "/usr/include/$header" "$sysroot/include/$header"
done

for package in stb libsdl2 libsdl2-mixer bullet imgui; do build_one "$package"; done

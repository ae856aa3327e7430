#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer, Bullet, Dear ImGui, stb's two
# implementation units) with emcc from Debian's own source packages, into build/web/sysroot.
#
# The sources come from the machine's Debian mirror through an apt configuration of our own
# (build/web/apt): the machine's apt sources and state stay as they are. apt checks every file
# it fetches against the signed Sources index.
#
# What gets built is named by a key: the recipe (the build steps below), the emcc version,
# the source packages the index names (their .dsc checksums) and the stb headers' package
# version. A sysroot built for another key is built again. A finished sysroot is also kept in a cache
# outside the tree (DESTINY_WEB_CACHE, default ~/.cache/destiny/web; empty for none), one
# folder per key with every file's checksum, so a fresh clone copies it instead of spending
# minutes on the build; a cached folder whose files do not match their checksums is dropped
# and built again.
#
# Exit status 3: the mirror cannot be reached for the index or a source (no network).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
web=$root/build/web
apt=$web/apt
src=$web/src
sysroot=$web/sysroot
jobs=${WEB_JOBS:-6}
cache=${DESTINY_WEB_CACHE-${XDG_CACHE_HOME:-$HOME/.cache}/destiny/web}
packages=(libsdl2 libsdl2-mixer bullet imgui)

export NODE_PATH=/usr/share/nodejs  # emscripten's own scripts need Debian's node modules
mkdir -p "$apt"/lists/partial "$apt"/archives/partial "$apt"/sources.list.d "$apt"/preferences.d "$src"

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

no_mirror() {
  echo "web: cannot reach the Debian mirror for $1" >&2
  exit 3
}

update_index() {
  echo "web: reading the Debian source index" >&2
  apt-get "${apt_opts[@]}" -qq --error-on=any update >&2 && touch "$apt/.updated"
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
    no_mirror "the source of $package"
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

stamp() { echo "$sysroot/.built-$1"; }
built() { [ -e "$(stamp "$1")" ]; }

key_of() { printf '%s\n' "$1" | sha256sum | cut -c1-32; }
# What the key is made of, one line each; fails when the index names no source for a package.
key_text() {
  declare -f cmake_lib build_one | sha256sum  # the recipe's code, without its comments
  emcc --version 2>/dev/null | head -n 1
  dpkg-query -W -f='${Package} ${Version}\n' libstb-dev
  local package line
  for package in "${packages[@]}"; do
    line=$(apt-get "${apt_opts[@]}" -qq source --print-uris "$package" 2>/dev/null | grep "\.dsc'") || return 1
    echo "$line"
  done
}

# The cache folder, when it is ours alone: a folder others can write to could hand us anything.
cache_usable() {
  [ -n "$cache" ] || return 1
  (umask 077 && mkdir -p "$cache") 2>/dev/null || return 1
  [ -O "$cache" ] && [ -z "$(find "$cache" -maxdepth 0 -perm /022)" ]
}

# A cached folder is trusted only whole: its checksum list sealed, every file in the list and
# on it, each with its checksum.
cache_entry_sound() (
  cd "$1" &&
    [ -f MANIFEST ] && [ "$(sha256sum <MANIFEST | cut -d' ' -f1)" = "$(cat COMPLETE 2>/dev/null)" ] &&
    [ "$(cut -c67- MANIFEST)" = "$(find sysroot ! -type d | LC_ALL=C sort)" ] &&
    sha256sum --quiet --strict -c MANIFEST >/dev/null 2>&1
)

restore_from_cache() {
  local entry=$cache/$key
  [ -d "$entry" ] || return 1
  if ! cache_entry_sound "$entry"; then
    echo "web: the cached libraries in $entry are damaged; building them again" >&2
    rm -rf "$entry"
    return 1
  fi
  rm -rf "$sysroot.incoming"
  cp -a "$entry/sysroot" "$sysroot.incoming" || return 1
  rm -rf "$sysroot"
  mv "$sysroot.incoming" "$sysroot"
  touch "$entry"  # recently used: kept when older entries go
  echo "web: the libraries from the cache ($entry)"
}

# Keeps the finished sysroot (without the header links) under its key; the folder appears
# whole or not at all. The four entries used last are kept.
publish_to_cache() {
  local entry=$cache/$key tmp
  [ -d "$entry" ] && return 0
  tmp=$(mktemp -d "$cache/.incoming-XXXXXX") || return 1
  if cp -a "$sysroot" "$tmp/sysroot" && find "$tmp/sysroot" -type l -delete &&
     (cd "$tmp" && find sysroot -type f | LC_ALL=C sort | while IFS= read -r f; do sha256sum "$f"; done >MANIFEST &&
        sha256sum <MANIFEST | cut -d' ' -f1 >COMPLETE) &&
     mv -T "$tmp" "$entry" 2>/dev/null; then
    echo "web: the libraries kept in $entry for the next build"
  fi
  rm -rf "$tmp"
  find "$cache" -mindepth 1 -maxdepth 1 -type d -name '.incoming-*' -mmin +60 -exec rm -rf {} +
  ls -1dt "$cache"/*/ 2>/dev/null | tail -n +5 | while IFS= read -r old; do rm -rf "$old"; done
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

# The key of what this run would build.
[ -e "$apt/.updated" ] || update_index || no_mirror "the source index"
if ! text=$(key_text); then
  # A kept index may be older than the mirror: read it afresh once.
  update_index || no_mirror "the source index"
  text=$(key_text) || { echo "web: the source index names no source for one of ${packages[*]}" >&2; exit 1; }
fi
key=$(key_of "$text")

done_building() {
  for package in stb "${packages[@]}"; do built "$package" || return 1; done
}
if [ "$(cat "$sysroot/.key" 2>/dev/null)" != "$key" ]; then
  # Built for another recipe or other sources, or never: from the cache or afresh.
  rm -rf "$sysroot" "$web/lib-build"
  if ! cache_usable || ! restore_from_cache; then
    mkdir -p "$sysroot"
    echo "$key" >"$sysroot/.key"
  fi
fi
mkdir -p "$sysroot/include" "$sysroot/lib"

# Header-only libraries come from /usr/include as on the desktop; only their own folders are
# linked in, since the rest of /usr/include is the host's C library.
for header in glm nlohmann stb; do
  [ -d "/usr/include/$header" ] || { echo "web: /usr/include/$header is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  ln -sfn "/usr/include/$header" "$sysroot/include/$header"
done

if ! done_building; then
  for package in stb "${packages[@]}"; do build_one "$package"; done
  # Kept only when what was built is still what the key says (a source fetched after the
  # index was read afresh may be newer than the key).
  if cache_usable && text=$(key_text) && [ "$(key_of "$text")" = "$key" ]; then
    publish_to_cache || echo "web: could not keep the libraries in $cache" >&2
  fi
fi

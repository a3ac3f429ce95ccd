#!/usr/bin/env bash
# Lumora installed and packaged: installs the build into a temporary prefix, checks the files
# a user and the desktop need, starts the installed programs from another folder (help and
# version without a display; the window on a desktop of its own, with a stage file and a
# model named on its command line), and makes the Debian package and checks its file list.
# Every place that shows the version (--version, the manual pages, the package) shows the
# project's.
# usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION MODELS_DIR MODELS_MISSING_MESSAGE
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
version=$3 models=$4 models_missing=$5
work=$(mktemp -d /tmp/lumora-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
installed=(
  bin/lumora bin/lumora-meshinfo bin/lumora-render
  share/lumora/GL/GouraudBasic.vert share/lumora/GL/GouraudBasic.geom share/lumora/GL/GouraudBasic.frag
  share/lumora/Resource/White.png share/lumora/Resource/about.htm share/lumora/Resource/FontList.txt
  share/lumora/locale/ja/LC_MESSAGES/Lumora.mo
  share/applications/lumora.desktop share/mime/packages/lumora.xml
  share/icons/hicolor/scalable/apps/lumora.svg
  share/man/man1/lumora.1 share/man/man1/lumora-meshinfo.1 share/man/man1/lumora-render.1
)
for file in "${installed[@]}"; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
desktop-file-validate "$prefix/share/applications/lumora.desktop" || fail "the desktop entry is not valid"
grep -q '^MimeType=.*text/x-glsl-fragment' "$prefix/share/applications/lumora.desktop" || fail "no stage types"
grep -q 'glob pattern="\*.frag"' "$prefix/share/mime/packages/lumora.xml" || fail "no .frag type"

# Another folder, no display: help and version answer alone.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"
env -u DISPLAY "$prefix/bin/lumora" --help | grep -q '^Usage: lumora' || fail "--help"
[ "$(env -u DISPLAY "$prefix/bin/lumora" --version)" = "lumora $version" ] || fail "--version"
for page in lumora lumora-meshinfo lumora-render; do
  head -1 "$prefix/share/man/man1/$page.1" | grep -qF "\"Lumora $version\"" || fail "the version in $page.1"
done
if env -u DISPLAY "$prefix/bin/lumora" --no-such-option 2>/dev/null; then fail "an unknown option was taken"; fi
if [ -d "$models" ]; then
  "$prefix/bin/lumora-meshinfo" "$models/tinyobjloader/models/cube.obj" | grep -q 'polygons' || fail "lumora-meshinfo"
else
  echo "$models_missing"
fi
# The installed renderer finds the installed default shaders, without a display. (In a
# sanitized build, leak checking is off for it: Mesa's EGL driver keeps a few allocations to
# the end, reported without symbols.)
env -u DISPLAY ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$prefix/bin/lumora-render" --size 64x64 -o "$elsewhere/sphere.png" || fail "lumora-render"
[ -s "$elsewhere/sphere.png" ] || fail "lumora-render wrote nothing"

# The window, started from that folder with files named relative to it. It must work in its
# installed data folder (so the default shaders are found) and show the named files.
cp "$source/GL/Plasma.vert" "$source/GL/Plasma.geom" "$source/GL/Plasma.frag" "$elsewhere/"
printf 'v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n' >"$elsewhere/square.obj"
export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
window() {  # window ARGS...: the title of the installed program's window, and where it works
  "$source/scripts/desktop" 1280x800 bash -c '
    "$0" "$@" 2>"'"$work"'/stderr" &
    pid=$!
    id=$(timeout 60 xdotool search --sync --onlyvisible --name "^Lumora") || { kill $pid; exit 1; }
    sleep 1  # the files named on the command line open on the first turn of the loop
    echo "title=$(xdotool getwindowname "$id")"
    echo "cwd=$(readlink /proc/$pid/cwd)"
    kill -TERM $pid
    wait $pid || true' "$prefix/bin/lumora" "$@"
}
started=$(window) || fail "the installed window did not come up"
echo "$started" | grep -qx "title=Lumora - GouraudBasic.vert - GouraudBasic.geom - GouraudBasic.frag" ||
  fail "default title: $started"
echo "$started" | grep -qx "cwd=$prefix/share/lumora" || fail "not in the data folder: $started"
started=$(window Plasma.frag square.obj) || fail "the window with files did not come up"
echo "$started" | grep -q "^title=Lumora - Plasma.vert - Plasma.geom - Plasma.frag" || fail "named files: $started"
if grep -E "Gtk-CRITICAL|Gtk-WARNING|not found" "$work/stderr"; then fail "warnings on start-up"; fi

# The Debian package of the same layout.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null) || fail "cpack -G DEB"
package=$(ls "$work"/lumora_*.deb)
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "the package's version"
listing=$(dpkg-deb -c "$package" | awk '{print $NF}')
for file in "${installed[@]}"; do
  echo "$listing" | grep -qx "./usr/$file" || fail "the package lacks /usr/$file"
done
echo "installed, started from elsewhere and packaged: all checks passed"

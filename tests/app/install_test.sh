#!/usr/bin/env bash
# Installs the game into a fresh prefix, checks what a desktop reads from it, and plays 60 frames of the
# installed game from outside the source tree with nothing set.
set -euo pipefail
build=$1
source_dir=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/sw-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

# Stripped: the installed copy needs no debugging symbols (and a tenth of the room).
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
id=org.starwright.Starwright
share=$prefix/share

[ -x "$prefix/bin/starwright" ] || fail "no executable in $prefix/bin"
[ -f "$share/starwright/Scene/Main.prefab.json" ] || fail "no assets in $share/starwright"
[ -f "$share/man/man6/starwright.6" ] || fail "no man page"
desktop-file-validate "$share/applications/$id.desktop" || fail "the .desktop file does not validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "the AppStream metadata does not validate: $(appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml")"
grep -q '<release version="[0-9.]*" date=' "$share/metainfo/$id.metainfo.xml" || fail "no release entry"
# Every screenshot it names is one of the README's pictures.
shots=$(grep -o 'docs/[A-Za-z0-9_]*\.png' "$share/metainfo/$id.metainfo.xml" || true)
[ -n "$shots" ] || fail "the metadata names no screenshot"
for shot in $shots; do [ -f "$source_dir/$shot" ] || fail "screenshot $shot is not in the source tree"; done
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 48 64 128 256 512; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size} px icon"
  # The PNG's own width and height (IHDR) are the folder's.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size} px icon is ${w}x${h}"
done
grep -q "^Icon=$id$" "$share/applications/$id.desktop" || fail "the .desktop file names another icon"

# From a folder far from the source tree, with no asset folder named anywhere.
cd /
out=$(env -u SW_ASSETS "$prefix/bin/starwright" --headless --frames 60 --data-dir "$prefix/data" --log-level debug 2>&1) ||
  fail "the installed game failed: $out"
grep -q "Assets from $share/starwright\$" <<<"$out" || fail "the installed game did not read its installed assets: $(grep 'Assets from' <<<"$out")"
grep -q "Launch init complete!" <<<"$out" || fail "the installed game did not start up"
echo "install test: installed, validated and played from $prefix"

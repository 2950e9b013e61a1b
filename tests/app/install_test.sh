#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the story by itself with the installed program,
# which must find the installed resource tree, not the build's.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/morglet-dazer share/applications/morglet-dazer.desktop \
  share/icons/hicolor/256x256/apps/morglet-dazer.png share/morglet-dazer/resources/morglet_ui_sprites.json; do
  [ -e "$prefix/$file" ] || { echo "install_test: $file was not installed"; exit 1; }
done
out=$("$prefix/bin/morglet-dazer" --headless --autoplay --seed 2 --debug --data-dir "$prefix/data")
grep -qx "DEBUG: resources $prefix/share/morglet-dazer/resources" <<<"$out" ||
  { echo "install_test: the installed program did not read the installed resources"; grep "resources" <<<"$out"; exit 1; }
grep -q "autoplay: .* the-end" <<<"$out" || { echo "install_test: the story did not reach its end"; exit 1; }
echo "install_test: installed into $prefix and played to the end"

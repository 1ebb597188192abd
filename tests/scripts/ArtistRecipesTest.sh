#!/bin/sh
# Runs README's recipes for artists as written, from a copy of the repository's
# samples beside the build, and checks what they wrote: six faces named for a
# skybox tool, a tone-mapped sky, a grey alpha channel, and --info's listing.
#   ArtistRecipesTest.sh SOURCE-FOLDER BUILD-FOLDER
set -eu
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The repository's folder as the recipes expect it: samples/ and build/.
cp -r "$source_dir/samples" "$work/samples"
ln -s "$build" "$work/build"
awk '/<!-- recipes: artists -->/ {on=1; next} on && /^```sh/ {inside=1; next}
     inside && /^```/ {exit} inside {print}' "$source_dir/README.md" > "$work/recipes.sh"
[ -s "$work/recipes.sh" ] || { echo "FAIL: no recipes for artists found in README"; exit 1; }
(cd "$work" && sh -eu "$work/recipes.sh" > "$work/out.txt") || { echo "FAIL: a recipe failed"; exit 1; }
status=0
for face in px nx py ny pz nz; do
    [ -s "$work/out/sky/$face.jpg" ] || { echo "FAIL: no face $face"; status=1; }
done
[ "$(ls "$work/out/sky" | wc -l)" -eq 6 ] || { echo "FAIL: six faces wanted"; status=1; }
[ -s "$work/out/sky_hdr.jpg" ] || { echo "FAIL: no tone-mapped sky"; status=1; }
[ -s "$work/out/packed_alpha.jpg" ] || { echo "FAIL: no alpha channel"; status=1; }
grep -q '^  surfaces written: 6 of 6$' "$work/out.txt" || { echo "FAIL: --info lists no faces"; status=1; }
grep -q '^    face nz: 32 x 32$' "$work/out.txt" || { echo "FAIL: --info lists no face sizes"; status=1; }
[ $status -eq 0 ] && echo "artist recipes: ok"
exit $status

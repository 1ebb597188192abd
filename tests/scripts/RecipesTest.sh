#!/bin/sh
# Runs README's recipes for one machine as written, in a home folder of its own
# holding a game folder, and holds their outputs to one folder run's (diff -r).
#   RecipesTest.sh SOURCE-FOLDER BUILD-FOLDER
set -eu
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
command -v parallel >/dev/null || { echo "SKIP: GNU parallel is not installed"; exit 0; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export PATH="$build:$PATH"
# A game folder: textures in subfolders, one name in two folders.
sample="$source_dir/samples/orvella-sample.dds"
for d in walls floor props/small props/large; do
    mkdir -p "$home/game/textures/$d"
    for n in a b c; do cp "$sample" "$home/game/textures/$d/$n.dds"; done
done
# The recipes, extracted from README as they stand there.
awk '/<!-- recipes: one machine -->/ {on=1; next} on && /^```sh/ {inside=1; next}
     inside && /^```/ {exit} inside {print}' "$source_dir/README.md" > "$home/recipes.sh"
[ -s "$home/recipes.sh" ] || { echo "FAIL: no recipes found in README"; exit 1; }
# Each recipe, then the same tree from one plain folder run.
status=0
(cd "$home" && sh -eu "$home/recipes.sh") || { echo "FAIL: a recipe failed"; exit 1; }
mkdir -p "$home/reference"
tarvix -q -i "$home/game/textures" -o "$home/reference"
# A recipe that lost a subfolder or a file (two shards racing for the lock,
# absolute paths losing their folders) shows here.
diff -r "$home/reference" "$home/converted" || status=1
[ "$(find "$home/converted" -name '*.jpg' | wc -l)" -eq 12 ] || { echo "FAIL: 12 pictures wanted"; status=1; }
[ $status -eq 0 ] && echo "recipes: ok"
exit $status

#!/usr/bin/env bash
# The calculation sheets' file type as a desktop meets it: the definition is valid
# shared-mime-info XML, the database built from it with the system's own types gives a sheet
# saved by varenzo-calc its type by its name and, without one, by its content, and leaves other
# JSON alone; the desktop entry is valid and is the application that opens a sheet.
# Usage: check_mime.sh SOURCE_DIR VARENZO_CALC
set -euo pipefail
source_dir=$1
calc=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "check_mime: $*" >&2
    exit 1
}

xmllint --noout "$source_dir/packaging/varenzo-mime.xml"
mkdir -p "$scratch/share/mime/packages"
cp "$source_dir/packaging/varenzo-mime.xml" "$scratch/share/mime/packages/varenzo.xml"
cp /usr/share/mime/packages/freedesktop.org.xml "$scratch/share/mime/packages/"
export XDG_DATA_HOME="$scratch/share" XDG_DATA_DIRS="$scratch/share"
update-mime-database "$scratch/share/mime" 2>"$scratch/errors"
[ ! -s "$scratch/errors" ] || fail "update-mime-database: $(cat "$scratch/errors")"

"$calc" flow --circle-mm 300 --formula manning --coef 0.013 --slope 10 --depth 15 \
    --save-sheet "$scratch/tubo.varenzo" >/dev/null
cp "$scratch/tubo.varenzo" "$scratch/senza-nome"
echo '{"format": "other", "version": 1}' >"$scratch/altro.json"
type_of() {
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
[ "$(type_of "$scratch/tubo.varenzo")" = application/x-varenzo-sheet ] ||
    fail "a sheet is $(type_of "$scratch/tubo.varenzo")"
[ "$(type_of "$scratch/senza-nome")" = application/x-varenzo-sheet ] ||
    fail "a sheet without its extension is $(type_of "$scratch/senza-nome")"
[ "$(type_of "$scratch/altro.json")" = application/json ] ||
    fail "other JSON is $(type_of "$scratch/altro.json")"
desktop-file-validate "$source_dir/packaging/varenzo.desktop"
# the menu entry takes the sheets: a desktop that knows it offers it for a double-click
mkdir -p "$scratch/share/applications"
cp "$source_dir/packaging/varenzo.desktop" "$scratch/share/applications/"
update-desktop-database "$scratch/share/applications"
# an entry whose program is not on the PATH is no application to gio
mkdir "$scratch/bin"
ln -s "$calc" "$scratch/bin/varenzo"
PATH="$scratch/bin:$PATH" gio mime application/x-varenzo-sheet >"$scratch/handlers"
grep -q '^Default application for .*: varenzo.desktop$' "$scratch/handlers" ||
    fail "no application opens a sheet: $(cat "$scratch/handlers")"

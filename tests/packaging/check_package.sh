#!/usr/bin/env bash
# Checks the Debian package as a user meets it: lintian and the desktop validators on it, then
# installs it into this machine, runs the installed programs from elsewhere, saves an archive as
# an ordinary user, and removes the package again. Run as root: `make package-test`.
#   tests/packaging/check_package.sh BUILD_FOLDER
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: check_package.sh BUILD_FOLDER}" && pwd)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "== $*"; }

[ "$(id -u)" -eq 0 ] || fail "run as root: it installs the package into this machine"
debs=("$build"/varenzo_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one package in $build: ${debs[*]}"
fi
deb=${debs[0]}

step "lintian $(basename "$deb")"
lintian --fail-on error --info "$deb"

scratch=$(mktemp -d)
chmod 755 "$scratch"
cleanup() {
    dpkg -r varenzo >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap cleanup EXIT

step "install"
if dpkg-query -W -f='${Status}' varenzo 2>/dev/null | grep -q installed; then
    fail "a varenzo package is installed already; remove it first (dpkg -r varenzo)"
fi
dpkg -i "$deb"
for f in /usr/bin/varenzo /usr/bin/varenzo-calc /usr/bin/varenzo-calc-plot /usr/share/man/man1/varenzo-calc.1.gz \
    /usr/share/icons/hicolor/scalable/apps/varenzo.svg \
    /usr/share/icons/hicolor/48x48/apps/varenzo.png /usr/share/mime/packages/varenzo.xml \
    /usr/share/icons/hicolor/scalable/mimetypes/application-x-varenzo-sheet.svg; do
    [ -f "$f" ] || fail "$f not installed"
done
for f in "$source_dir"/data/*; do
    cmp "$f" "/usr/share/varenzo/$(basename "$f")" || fail "$(basename "$f") not delivered as is"
done
[ "$(dpkg -L varenzo | grep -c '/usr/share/applications/.*\.desktop$')" -eq 1 ] ||
    fail "expected one menu entry"
desktop=$(dpkg -L varenzo | grep '/usr/share/applications/.*\.desktop$')
metainfo=$(dpkg -L varenzo | grep '/usr/share/metainfo/.*\.xml$')
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"

step "varenzo-calc demo from another folder"
cd "$scratch"
/usr/bin/varenzo-calc flow --circle-mm 300 --formula Pvc --slope 10 --depth 15 \
    --save-sheet tubo.varenzo >/dev/null
[ "$(gio info -a standard::content-type tubo.varenzo | sed -n 's/^ *standard::content-type: //p')" \
    = application/x-varenzo-sheet ] || fail "the installed file type does not name a sheet"
/usr/bin/varenzo-calc demo >installed-demo.txt
"$build/bin/varenzo-calc" demo >built-demo.txt
cmp installed-demo.txt built-demo.txt || fail "the installed varenzo-calc computes otherwise"
VARENZO_LANG=en /usr/bin/varenzo-calc demo >installed-demo-en.txt
cmp installed-demo-en.txt "$source_dir/tests/cli/golden/demo_en.txt" ||
    fail "the installed varenzo-calc speaks no English"
# `plot` is drawn by the picture program beside varenzo-calc
/usr/bin/varenzo-calc plot --section pipe:4 --formula manning --coef 0.013 --out curva.png
[ "$(file -b --mime-type curva.png)" = image/png ] || fail "the installed plot drew no PNG"

# An ordinary user with a home of its own in the scratch folder.
user_home=$scratch/home
mkdir "$user_home"
chown nobody:nogroup "$user_home"
as_user() {
    setpriv --reuid nobody --regid nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$user_home" LC_ALL=C.UTF-8 "$@"
}

step "the menu entry's command starts the program, alone and on a sheet"
# The entry's %f stands for the file a double-click opens; the menu gives none.
exec_template=$(sed -n 's/^Exec=//p' "$desktop")
[[ $exec_template == *' %f' ]] || fail "the menu entry's command takes no file: $exec_template"
cp tubo.varenzo "$user_home/"
for file in "" "$user_home/tubo.varenzo"; do
    read -ra exec_line <<<"${exec_template% %f}"
    [ -z "$file" ] || exec_line+=("$file")
    status=0
    as_user env QT_QPA_PLATFORM=offscreen timeout 5 "${exec_line[@]}" >"$scratch/gui.log" 2>&1 ||
        status=$?
    if [ $status -ne 124 ]; then # still running when the time was up
        cat "$scratch/gui.log"
        fail "'${exec_line[*]}' ended with status $status at start"
    fi
done

step "an archive saved as an ordinary user goes to the user's data folder"
rect=(varenzo-calc flow --section rect:1 --formula manning --coef 0.015 --slope 10 --depth 20)
as_user "${rect[@]}" >"$scratch/before.txt"
cp "$build/tests/installed_save_test" "$scratch/"
as_user env QT_QPA_PLATFORM=offscreen "$scratch/installed_save_test"
saved=$user_home/.local/share/varenzo/rettangolari.txt
[ -f "$saved" ] || fail "$saved not written"
[ "$(stat -c %U "$saved")" = nobody ] || fail "$saved not the user's"
[ "$(head -n 1 "$saved")" = $'  77.0\r' ] || fail "$saved does not start with the width saved"
cmp "$source_dir/data/rettangolari.txt" /usr/share/varenzo/rettangolari.txt ||
    fail "the installed archive was changed"

step "the installed varenzo-calc reads the user's copy first"
as_user "${rect[@]}" >"$scratch/after.txt"
mkdir "$scratch/expected"
cp "$source_dir"/data/* "$scratch/expected/"
cp "$saved" "$scratch/expected/"
VARENZO_DATA_DIR="$scratch/expected" "${rect[@]}" >"$scratch/expected.txt"
! cmp -s "$scratch/before.txt" "$scratch/after.txt" || fail "the saved width made no difference"
cmp "$scratch/after.txt" "$scratch/expected.txt" || fail "the user's copy was not the one read"

step "remove"
dpkg -r varenzo
for gone in /usr/share/varenzo /usr/bin/varenzo /usr/bin/varenzo-calc "$desktop" "$metainfo"; do
    [ ! -e "$gone" ] || fail "$gone left behind"
done
[ -f "$saved" ] || fail "removing the package took the user's archive"
echo "package checks passed"

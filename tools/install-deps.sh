#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    # the fuzz targets: libFuzzer and the sanitizers come with clang's runtime
    clang libclang-rt-14-dev
    # libraries
    qt6-base-dev qt6-base-dev-tools libcups2-dev libgtest-dev libgmock-dev libbenchmark-dev
    # the windows' English: lupdate and lrelease, and CMake's Qt6LinguistTools
    qt6-l10n-tools qt6-tools-dev
    # Qt's own dialogs (file, print, message boxes) in the program's language
    qt6-translations-l10n
    # fonts metric-compatible with Courier New, Times New Roman and Arial
    fonts-liberation
    # tools the tests use to check real outputs
    python3 python3-ezdxf python3-aiosmtpd msmtp poppler-utils
    # the Debian package and its checks
    dpkg-dev file lintian desktop-file-utils appstream
    # the calculation sheets' file type: its XML, its database, a desktop's lookup
    libxml2-utils shared-mime-info libglib2.0-bin
    # saving as another user (setpriv), the system calls of a save, a real print queue
    util-linux strace cups cups-client printer-driver-cups-pdf
    # a real X server for looking at the windows
    xvfb xauth imagemagick
    # make bench: the Boost peer of the depth solve, the first-map timing under a window manager
    libboost-dev openbox xdotool
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"

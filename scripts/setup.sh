# Sourced by the run scripts: installs what a fresh Debian 12 machine lacks, then
# configures and builds into build/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RP_BUILD_DIR:-$ROOT/build}"

rp_need_packages() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

# Builds every target, or only those named. RP_WERROR=ON makes warnings errors;
# RP_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# leaves out the benchmarks. Both are off unless asked for, on every run.
rp_build() {
    local sanitize="${RP_SANITIZE:-OFF}" benchmarks=ON
    [ "$sanitize" = OFF ] || benchmarks=OFF
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRP_WERROR="${RP_WERROR:-OFF}" \
        -DRP_SANITIZE="$sanitize" -DRP_BENCHMARKS="$benchmarks" >/dev/null
    cmake --build "$BUILD" ${1:+--target "$@"} --parallel "$(nproc)"
}

RP_BASE_PACKAGES=(cmake g++ make qt6-base-dev libdtl-dev fonts-liberation)
# What the tests check the installed tree with: the desktop entry and the AppStream record;
# the headless compositor and Qt's Wayland platform for the test on Wayland; openbox and
# x11-utils (xprop, xwininfo) for the window's frame under a window manager; xclip for
# what the Edit menu leaves on the clipboard.
RP_TEST_PACKAGES=(xvfb xauth xdotool procps desktop-file-utils appstream weston qt6-wayland openbox x11-utils xclip)
# What scripts/run-ci checks the sources' format with (Debian's, version 14 on Debian 12).
RP_CI_PACKAGES=(clang-format)

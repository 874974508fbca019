# Shared by play.sh and test.sh: installs the Debian packages the game needs and builds it.
# Sourced, not run. Safe to run again: it installs only what is missing.

# What building and playing need; testing adds quorveldan_test_packages.
quorveldan_packages=(g++ cmake make pkg-config libsdl2-dev libx11-dev libxext-dev libwayland-dev
                     libxcb-present-dev libpng-dev zlib1g-dev libfreetype-dev fonts-roboto-unhinted)
# The font tests measure against DejaVu Sans, whatever the game ships; the install and
# package tests add the .deb's tools and validators, the window tests a window manager, a
# window to move the focus to or cover the game with, a Wayland compositor, and Mesa's software
# OpenGL for the renderer's way to the window; the pacing test's probe watches the game's
# window with DAMAGE.
quorveldan_test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils
                          x11-xserver-utils imagemagick fonts-dejavu-core dpkg-dev file lintian
                          desktop-file-utils appstream man-db openbox xterm weston libgl1-mesa-dri
                          libxcb-damage0-dev)

quorveldan_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "quorveldan: need root (or sudo) to install: ${*: -1}" >&2
        return 1
    fi
}

# Package lists older than a day, or none at all, are refreshed before installing.
quorveldan_lists_stale() {
    local lists=/var/lib/apt/lists
    ! compgen -G "$lists/*_Packages*" >/dev/null ||
        [ -z "$(find "$lists" -maxdepth 1 -name '*_Packages*' -mmin -1440 -print -quit)" ]
}

quorveldan_install() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "quorveldan: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if quorveldan_lists_stale; then
        quorveldan_as_root apt-get update -q || return 1
    fi
    # A list that is fresh by date can still name a version the archive no longer has.
    quorveldan_as_root apt-get install -y -q --no-install-recommends "${missing[@]}" ||
        { quorveldan_as_root apt-get update -q &&
          quorveldan_as_root apt-get install -y -q --no-install-recommends "${missing[@]}"; }
}

# quorveldan_build BUILD_DIR [CMAKE_ARGS...] [-- TARGETS...]
# Configures (RelWithDebInfo unless CMAKE_ARGS name another type) and builds the targets named
# after --, or everything. The compiler is CMake's choice from the environment on the first
# configure: CXX=clang++ quorveldan_build ...
quorveldan_build() {
    local dir=$1 args=() targets=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        args+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    targets=("$@")
    cmake -S "$quorveldan_root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" &&
        cmake --build "$dir" -j "$(nproc)" ${targets[@]+--target "${targets[@]}"}
}

quorveldan_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

#!/bin/bash
# `cmake --install` into a staging folder: the layout, the menu entry, metainfo and man page
# pass their validators, and the installed game, started through its link from another
# folder on a private virtual X server, shows the title panel and leaves with status 0 on
# Escape.
# Usage: install_test.sh BUILD_DIR      (exit 77, CTest's skip code, when a tool is missing;
# under CI, with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"

readonly startSeconds=30   # generous: a sanitizer build loads its assets slowly
readonly exitSeconds=10
readonly maxDifferentPixels=480   # 0.1 % of the 800x600 screen; a missing title line is thousands

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build=$(realpath "$1")
requireTools cmake desktop-file-validate appstreamcli man Xvfb xdotool import compare identify
makeWorkFolder

# The prefix is what the .deb uses; DESTDIR stages it where nothing else looks.
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr > "$work/install.log" 2>&1 ||
    fail "cmake --install failed"
usr=$root/usr

# Everything a player's desktop looks for, and links that stay inside the tree.
for file in lib/quorveldan/quorveldan share/games/quorveldan/gothic.ttf \
    share/games/quorveldan/ball.png share/games/quorveldan/icon.png \
    share/applications/org.quorveldan.quorveldan.desktop \
    share/metainfo/org.quorveldan.quorveldan.metainfo.xml \
    share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/quorveldan.png \
    share/icons/hicolor/scalable/apps/quorveldan.svg share/man/man6/quorveldan.6.gz \
    share/doc/quorveldan/copyright share/doc/quorveldan/font-copyright \
    share/doc/quorveldan/changelog.gz; do
    [ -f "$usr/$file" ] || fail "no $file in the installed tree"
done
for link in games/quorveldan lib/quorveldan/data; do
    [ -L "$usr/$link" ] || fail "$link is not a symbolic link"
    case $(readlink "$usr/$link") in
        /*) fail "$link points to the absolute path $(readlink "$usr/$link")" ;;
    esac
    [ -e "$usr/$link" ] || fail "$link points to nothing: $(readlink "$usr/$link")"
done
echo "ok: the program, data, menu entry, icons, man page and docs are in place"

# The build's own helpers stay behind.
strays=$(cd "$root" && find . -name '*test*' -o -name '*bench*' -o -name '*fuzz*' \
                             -o -name 'quorveldan-*' -o -name '*.license')
[ -z "$strays" ] || fail "installed what is not the game's: $strays"
echo "ok: no tests, benchmarks, fuzzers or build tools installed"

for size in 16 32 48 64 128 256; do
    got=$(identify -format '%wx%h %[channels]' \
          "$usr/share/icons/hicolor/${size}x${size}/apps/quorveldan.png")
    [ "$got" = "${size}x${size} srgba" ] || fail "the ${size}px icon is $got"
done
echo "ok: each icon is RGBA at its size"

desktop-file-validate "$usr/share/applications/org.quorveldan.quorveldan.desktop" \
    > "$work/desktop.log" 2>&1 || fail "desktop-file-validate rejects the menu entry"
[ -s "$work/desktop.log" ] && fail "desktop-file-validate has remarks"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.quorveldan.quorveldan.metainfo.xml" \
    > "$work/appstream.log" 2>&1 || fail "appstreamcli rejects the metainfo"
grep -q '^[EWIP]:' "$work/appstream.log" && fail "appstreamcli has remarks"
rm -f "$work/desktop.log" "$work/appstream.log"
MANWIDTH=80 man --warnings -l "$usr/share/man/man6/quorveldan.6.gz" > /dev/null 2> "$work/man.log"
[ -s "$work/man.log" ] && fail "man warns about the man page"
echo "ok: menu entry, metainfo and man page pass their validators"

# The title frame as the replay program draws it, for the screenshot to match.
printf '5 .\n' | "$build/quorveldan-replay" --shot "5:$work/title.png" > /dev/null ||
    fail "the replay program could not draw the title frame"

# A display of our own at the game's own size, so the picture is not scaled.
startXvfb 800x600x24

# From a folder that holds no data/, through the link, as the menu entry starts it.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && exec "$usr/games/quorveldan") > "$work/game.log" 2>&1 &
gamePid=$!
waitForGameWindow "$startSeconds" "the installed game"
sleep 1  # a few frames presented

import -window root "$work/shot.png" 2> "$work/import.log" || fail "screenshot failed"
# On a screen with a 16-bit 800x600 mode the game takes it and each colour loses its low bits;
# the fuzz absorbs that.
different=$(compare -metric AE -fuzz 4% "$work/shot.png" "$work/title.png" null: 2>&1)
[ "$different" -le "$maxDifferentPixels" ] 2> /dev/null ||
    fail "the screen is not the title frame: $different pixels differ"
echo "ok: the installed game shows the title panel ($different pixels differ)"

sendKeys Escape Escape
waitForGameExit "$exitSeconds" Escape
[ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after Escape, expected 0"
echo "ok: Escape ends the installed game with status 0"
echo "PASS"

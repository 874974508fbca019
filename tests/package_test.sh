#!/bin/bash
# The .deb that `cpack -G DEB` makes of the build: its name, its control fields, dependencies
# computed from the program's libraries, exactly the installed files under /usr, and no
# lintian error (its warnings are printed).
# Usage: package_test.sh BUILD_DIR VERSION      (exit 77 when a tool is missing; under CI,
# with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR VERSION" >&2
    exit 2
fi
build=$(realpath "$1")
version=$2
requireTools cpack dpkg-deb dpkg-shlibdeps lintian
# fail prints $work/step.log: what the step that failed had to say.
makeWorkFolder

(cd "$build" && cpack -G DEB -B "$work/out") > "$work/step.log" 2>&1 || fail "cpack failed"
deb=$work/out/quorveldan_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"
echo "ok: cpack made $(basename "$deb"), $(stat -c %s "$deb") bytes"

field()
{
    dpkg-deb -f "$deb" "$1"
}
for expected in Package=quorveldan Version=$version Architecture=amd64 Section=games; do
    [ "$(field "${expected%%=*}")" = "${expected#*=}" ] ||
        fail "${expected%%=*} is '$(field "${expected%%=*}")', expected '${expected#*=}'"
done
[ "$(field Description | wc -l)" -ge 3 ] || fail "no long description"
depends=$(field Depends)
for library in libsdl2-2.0-0 libpng16-16 libfreetype6 libc6; do
    grep -Eq "(^|, )$library( |,|$)" <<< "$depends" || fail "Depends lacks $library: $depends"
done
echo "ok: control fields, and Depends: $depends"

# Every file and link, no more: a stray test, benchmark or build helper would show here.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort > "$work/files"
sort > "$work/expected" << 'END'
./usr/games/quorveldan
./usr/lib/quorveldan/data
./usr/lib/quorveldan/quorveldan
./usr/share/applications/org.quorveldan.quorveldan.desktop
./usr/share/doc/quorveldan/changelog.gz
./usr/share/doc/quorveldan/copyright
./usr/share/doc/quorveldan/font-copyright
./usr/share/games/quorveldan/ball.png
./usr/share/games/quorveldan/ball_collide.png
./usr/share/games/quorveldan/bell.wav
./usr/share/games/quorveldan/enter.wav
./usr/share/games/quorveldan/gothic.ttf
./usr/share/games/quorveldan/hit_edge.wav
./usr/share/games/quorveldan/hole.png
./usr/share/games/quorveldan/hole_collide.png
./usr/share/games/quorveldan/icon.png
./usr/share/games/quorveldan/star.png
./usr/share/icons/hicolor/128x128/apps/quorveldan.png
./usr/share/icons/hicolor/16x16/apps/quorveldan.png
./usr/share/icons/hicolor/256x256/apps/quorveldan.png
./usr/share/icons/hicolor/32x32/apps/quorveldan.png
./usr/share/icons/hicolor/48x48/apps/quorveldan.png
./usr/share/icons/hicolor/64x64/apps/quorveldan.png
./usr/share/icons/hicolor/scalable/apps/quorveldan.svg
./usr/share/man/man6/quorveldan.6.gz
./usr/share/metainfo/org.quorveldan.quorveldan.metainfo.xml
END
diff -u "$work/expected" "$work/files" > "$work/step.log" ||
    fail "the package's files differ (- expected, + packed)"
echo "ok: the package holds exactly the installed game under /usr"

# Lintian refuses to be quiet about running as root; that line is not about the package.
lintian "$deb" 2>&1 | grep -v 'running with root privileges' > "$work/lintian" || true
if grep -q '^E:' "$work/lintian"; then
    cp "$work/lintian" "$work/step.log"
    fail "lintian reports errors"
fi
[ -s "$work/lintian" ] && { echo "lintian's remarks:"; cat "$work/lintian"; }
echo "ok: lintian reports no error"
echo "PASS"

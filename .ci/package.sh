#!/usr/bin/env bash
# CI: the install layout and the Debian package.
#  1. builds the package's optimised tree (scripts/package.sh);
#  2. installs it into a temporary prefix, as an unprivileged user where CI runs as root, and
#     checks that every file went under the prefix and nothing was written anywhere else;
#  3. validates what was installed: the desktop entry, the AppStream metainfo, the icons, the
#     manual pages, the help documents, stripped programs;
#  4. checks the .deb's Depends (the linked libraries with the versions dpkg-shlibdeps found, the
#     runtime packages named by hand) and runs lintian on it.
set -euo pipefail
cd "$(dirname "$0")/.."

checks=0
failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    checks=$((checks + 1))
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

bash scripts/package.sh
build=$(cd "${ZARVO_PACKAGE_BUILD:-build-package}" && pwd)
deb=$(ls "$build"/zarvo_*.deb)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
prefix=$tmp/prefix
mkdir -p "$prefix"
stamp=$tmp/stamp
touch "$stamp"
sleep 1  # so that a file written by the install is strictly newer than the stamp

# As root, install as nobody: it can write the prefix and the install manifest and nothing
# else, so a file meant for /etc or / fails the install. Otherwise the user is unprivileged
# already.
manifest=$build/install_manifest.txt
rm -f "$manifest"
runner=()
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=nobody --regid=nogroup --clear-groups \
    test -r "$build/cmake_install.cmake" -a -r "$PWD/help/zh_CN/index.html"; then
    touch "$manifest"
    chown nobody:nogroup "$prefix" "$manifest"
    runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$tmp")
fi
check "cmake --install into $prefix${runner:+ as nobody}" \
    "${runner[@]}" cmake --install "$build" --prefix "$prefix"

outside=$(grep -v "^$prefix/" "$manifest" || true)
check "the install manifest lists the installed files" test -s "$manifest"
check "every installed file lies under the prefix" test -z "$outside"
listed=$(sort "$manifest")
present=$(find "$prefix" -type f | sort)
check "the prefix holds exactly the installed files" test "$listed" = "$present"
# System folders and the home folder, apart from caches: nothing newer than the install's start.
written=$(find /etc /usr /lib /opt /srv /var/lib "$HOME" -xdev -newer "$stamp" \
    -not -path "$HOME/.cache/*" -not -path "$HOME/.ccache/*" -not -path "$build/*" \
    -not -path "$PWD/*" -print 2>/dev/null | head -n 20 || true)
if [ -n "$written" ]; then echo "written during the install:"; echo "$written"; fi
check "nothing was written outside the prefix" test -z "$written"

id=io.github.lumaro.Zarvo
expect_file() { test -f "$prefix/$1"; }
for f in bin/zarvo bin/zarvo-cli lib/udev/rules.d/70-zarvo-host.rules \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/man/man1/zarvo.1.gz \
    share/man/man1/zarvo-cli.1.gz share/zarvo/help/zh_CN/index.html \
    share/zarvo/help/en/index.html share/doc/zarvo/copyright \
    share/zarvo/translations/zarvo_en.qm; do
    check "installed $f" expect_file "$f"
done
check "installed the bash completion" expect_file share/bash-completion/completions/zarvo-cli
# The installed rule hands the seat's user the host's hidraw node only, never its USB node.
hidraw_only() {
    local rules
    rules=$(grep -v -e '^#' -e '^$' "$prefix/lib/udev/rules.d/70-zarvo-host.rules") || return 1
    test "$rules" = \
        'SUBSYSTEM=="hidraw", ATTRS{idVendor}=="0483", ATTRS{idProduct}=="1234", TAG+="uaccess"'
}
check "the installed udev rule matches the hidraw node only" hidraw_only
# The installed program finds its English catalogue under the prefix.
# The output is taken whole first: grep -q would stop reading at the first match, and the
# program's next line would then end it with SIGPIPE, failing the pipeline.
speaks_english() {
    local out
    out=$(LANG=en_US.UTF-8 LC_ALL= "$prefix/bin/zarvo-cli" --home "$tmp/cli-home" \
        --simulated-host="$tmp/cli-host.json" version) || return 1
    grep -qx '\[Sent\] Data sent!' <<<"$out"
}
check "the installed zarvo-cli speaks English for LANG=en_US.UTF-8" speaks_english
png_size() { file -b "$1" | grep -q "PNG image data, $2 x $2,"; }
for size in 48 128 256; do
    check "hicolor icon ${size}x${size}" \
        png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" "$size"
done
stripped() { file -b "$1" | grep -q ", stripped"; }
check "zarvo is stripped" stripped "$prefix/bin/zarvo"
check "zarvo-cli is stripped" stripped "$prefix/bin/zarvo-cli"
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/$id.desktop"
check "appstreamcli validate --no-net" \
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
man_clean() { test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)"; }
check "zarvo(1) renders without warnings" man_clean "$prefix/share/man/man1/zarvo.1.gz"
check "zarvo-cli(1) renders without warnings" man_clean "$prefix/share/man/man1/zarvo-cli.1.gz"
images_present() {  # every image a help document shows is installed beside it
    local doc=$1 img
    test -f "$doc" || return 1
    for img in $(grep -o 'src="[^"]*"' "$doc" | sed 's/^src="//; s/"$//'); do
        test -f "$(dirname "$doc")/$img" || { echo "missing $img"; return 1; }
    done
}
check "images of the Chinese help" images_present "$prefix/share/zarvo/help/zh_CN/index.html"
check "images of the English help" images_present "$prefix/share/zarvo/help/en/index.html"
check "the installed zarvo-cli runs" "$prefix/bin/zarvo-cli" --version

contents=$(dpkg-deb -c "$deb")
deb_has() { grep -q " \./$1\$" <<<"$contents"; }
check "the .deb holds the udev rule" deb_has usr/lib/udev/rules.d/70-zarvo-host.rules
postinst=$(dpkg-deb -I "$deb" postinst)
check "the .deb reloads udev rules after installing" \
    grep -q "udevadm control --reload-rules" <<<"$postinst"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Named in cmake/Package.cmake: what no link shows.
for p in gstreamer1.0-plugins-good fonts-wqy-microhei qt6-translations-l10n; do
    check "the .deb depends on $p" grep -q "$p" <<<"$depends"
done
# Found by dpkg-shlibdeps in the links of the programs and the audio module: each with the
# least version its symbols need.
depends_versioned() {  # depends_versioned PACKAGE-PREFIX
    local list
    list=$(tr ',' '\n' <<<"$depends")
    grep -Eq "^ *$1[0-9a-z.+-]* \(>= [^)]+\)$" <<<"$list"
}
for p in libsqlcipher libhidapi-hidraw libudev libmpg123 libqt6widgets libqt6multimedia; do
    check "the .deb depends on $p with a version" depends_versioned "$p"
done
# No program of the package loads libcrypto itself: libssl3 comes with libsqlcipher only.
no_libssl() { ! grep -q libssl <<<"$depends"; }
check "the .deb does not name libssl" no_libssl
check "lintian finds no error in $(basename "$deb")" lintian --fail-on error "$deb"

echo "package: $((checks - failures)) passed, $failures failed"
test "$failures" -eq 0

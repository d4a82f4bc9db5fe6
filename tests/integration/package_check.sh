#!/usr/bin/env bash
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the .deb from an already built tree (cpack), unpacks it into a scratch root and checks
# the payload: every file in its place, dependencies computed, each program starts from there
# and prints its version, the desktop entry, the AppStream file and the manual pages validate;
# the super-service password is in no program, neither in clear nor as a plain digest, and
# vexo-cli runs without Qt.
#   package_check.sh BUILD_DIR SCRATCH_DIR VERSION PASSWORD
set -euo pipefail
build=$1 scratch=$2 version=$3 password=$4

fail() { echo "package: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack failed"
fi
debs=("$scratch"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $scratch, found: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6widgets6 libqt6serialport6 libqcustomplot libsodium; do
    [[ $depends == *"$library"* ]] ||
        fail "Depends lacks $library (dpkg-shlibdeps did not run?): $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
doc=usr/share/doc/vexo-control
expected=(
    usr/bin/vexo-control usr/bin/vexo-sim usr/bin/vexo-cli
    usr/share/man/man1/vexo-control.1.gz usr/share/man/man1/vexo-sim.1.gz
    usr/share/man/man1/vexo-cli.1.gz
    usr/bin/vexo-report usr/share/man/man1/vexo-report.1.gz
    usr/share/applications/vexo-control.desktop
    usr/share/metainfo/org.uvvexo.VexoControl.metainfo.xml
    usr/share/icons/hicolor/48x48/apps/vexo-control.png
    usr/share/icons/hicolor/scalable/apps/vexo-control.svg
    "$doc/copyright" "$doc/changelog.gz" "$doc/README.md"
)
# vexo-agent, where this build makes it: the program, its page, its unit and its user.
if [ -x "$build/agent/vexo-agent" ]; then
    expected+=(usr/bin/vexo-agent usr/share/man/man1/vexo-agent.1.gz
               usr/lib/systemd/system/vexo-agent.service usr/lib/sysusers.d/vexo-agent.conf
               "$doc/examples/agent.json")
    dpkg-deb -I "$deb" postinst >/dev/null || fail "the package has no postinst for vexo-agent's user"
fi
for file in "${expected[@]}"; do
    [ -s "$root/$file" ] || fail "$file is missing from the package"
done

# The system's Qt, not the build tree's: the programs must run from the unpacked root alone.
programs=(vexo-control vexo-sim vexo-cli vexo-report)
[ -x "$build/agent/vexo-agent" ] && programs+=(vexo-agent)
for program in "${programs[@]}"; do
    output=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --version 2>&1) ||
        fail "$program --version from the package failed: $output"
    [[ $output == *"$version"* ]] || fail "$program --version printed '$output', not $version"
done

# The password reaches the programs only as its salted argon2id hash.
digest=$(printf '%s' "$password" | sha256sum | cut -d' ' -f1)
for program in vexo-control vexo-sim vexo-cli; do
    binary=$root/usr/bin/$program
    for secret in "$password" "$digest" "${digest^^}"; do
        ! grep -qaF -- "$secret" "$binary" || fail "$program holds the super-service password or its SHA-256"
    done
done
for program in vexo-control vexo-cli; do
    grep -qaF '$argon2id$' "$root/usr/bin/$program" || fail "$program holds no argon2id password hash"
done
if objdump -p "$root/usr/bin/vexo-cli" | grep -q 'NEEDED.*libQt'; then
    fail "vexo-cli links Qt: $(objdump -p "$root/usr/bin/vexo-cli" | grep NEEDED | tr -s ' ')"
fi

desktop-file-validate "$root/usr/share/applications/vexo-control.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.uvvexo.VexoControl.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo file"
# As lintian renders them: any groff or man warning is a fault of the page.
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
echo "package: $deb is good"

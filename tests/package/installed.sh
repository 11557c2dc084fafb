#!/usr/bin/env bash
# The program as `cmake --install` lays it out under /usr, in a scratch root: the files a desktop
# finds it by and nothing else, no search path of the build left in its ELF files, and from
# there it runs: its version-check copy loads the network module from the installed module
# folder, and the program shows its overlay, docks in the tray and opens its settings window
# under the class its menu entry names.
# Usage: tests/package/installed.sh BUILD_DIR      (the program and its modules built there)
build=$(realpath "${1:?usage: installed.sh BUILD_DIR}")
export TIKO_BIN=/nonexistent # set once installed
. "$(dirname "$0")/../e2e/lib.sh"

root="$E2E_DIR/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$E2E_DIR/install.out" 2>&1 ||
    fail "cmake --install failed: $(cat "$E2E_DIR/install.out")"
TIKO_BIN="$root/usr/bin/tiko-mer"

expected="usr/bin/tiko-mer
usr/lib/tiko-mer/libtiko-mer-keys.so
usr/lib/tiko-mer/libtiko-mer-net.so
usr/lib/tiko-mer/libtiko-mer-sound.so
usr/share/applications/com.tiko.mer.desktop
usr/share/doc/tiko-mer/changelog.gz
usr/share/doc/tiko-mer/copyright"
for size in 16 32 48 64 128 256 512; do
    expected+="
usr/share/icons/hicolor/${size}x${size}/apps/com.tiko.mer.png"
done
expected+="
usr/share/man/man1/tiko-mer.1.gz
usr/share/metainfo/com.tiko.mer.metainfo.xml"
installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(LC_ALL=C sort <<<"$expected")" ] ||
    fail "installed files differ from the expected ones:
$(diff <(LC_ALL=C sort <<<"$expected") <(echo "$installed"))"

[ "$(stat -c %a "$TIKO_BIN")" = 755 ] || fail "the program is not executable by everyone"
for f in "$root"/usr/lib/tiko-mer/*.so; do
    [ "$(stat -c %a "$f")" = 644 ] || fail "$(basename "$f") is $(stat -c %a "$f"), not 644"
done
for f in "$TIKO_BIN" "$root"/usr/lib/tiko-mer/*.so; do
    ! readelf -d "$f" | grep -qE '\((RPATH|RUNPATH)\)' ||
        fail "$(basename "$f") keeps a library search path: $(readelf -d "$f" | grep PATH)"
done
gzip -t "$root/usr/share/man/man1/tiko-mer.1.gz" "$root/usr/share/doc/tiko-mer/changelog.gz" ||
    fail "a compressed document does not decompress"

# The version-check copy answers through the network module: from the installed module folder,
# and from nowhere else (without the module the same check fails).
start_version_endpoint "$(program_version)"
check() {
    TIKO_MER_VERSION_ENDPOINT=$VERSION_ENDPOINT "$TIKO_BIN" --version-check
}
answer=$(check 2>&1)
[ "$answer" = '{"newer":false}' ] || fail "the installed version check answered: $answer"
mv "$root/usr/lib/tiko-mer/libtiko-mer-net.so" "$E2E_DIR/"
answer=$(check 2>&1)
grep -q 'libtiko-mer-net.so' <<<"$answer" || fail "without its module the check answered: $answer"
mv "$E2E_DIR/libtiko-mer-net.so" "$root/usr/lib/tiko-mer/"

start_x with-tray
start_app
wait_until 15 overlay_window || fail "the installed program showed no overlay"
wait_until 10 tray_icon_centre || fail "the installed program's icon did not dock in the tray"
# The settings window is the one a task bar shows; it puts it under the menu entry whose
# StartupWMClass names the window's class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/com.tiko.mer.desktop")
open_settings
xprop -id "$SETTINGS" WM_CLASS | grep -qF "\"$wm_class\"" ||
    fail "the settings window's $(xprop -id "$SETTINGS" WM_CLASS) does not name \"$wm_class\""
close_settings
quit_app
e2e_done

#!/usr/bin/env bash
# Makes the .deb of the build folder given, unpacks it with dpkg -x into a temporary root and
# starts lumo-tool and lumo (offscreen) from there.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack did not make the .deb"; }
deb=$(ls "$work"/out/*.deb)

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = education ] || fail "section is '$(field Section)'"
field Depends | grep -q 'libqt[56]widgets' || fail "no Qt in Depends: $(field Depends)"
field Depends | grep -Eq 'qt6-translations-l10n|qttranslations5-l10n' || fail "no Qt translations in Depends"
[ "$(field Recommends)" = xorriso ] || fail "xorriso not recommended"

root=$work/root
dpkg -x "$deb" "$root"
for f in usr/bin/lumo usr/bin/lumo-tool usr/libexec/lumo/pupil usr/libexec/lumo/viewer usr/libexec/lumo/lumo-pdf \
         usr/share/applications/lumo.desktop usr/share/icons/hicolor/scalable/apps/lumo.svg \
         usr/share/man/man1/lumo-tool.1.gz; do
  [ -f "$root/$f" ] || fail "$f is not in the package"
done
file "$root/usr/bin/lumo" | grep -q ', stripped' || fail "lumo is not stripped"
desktop-file-validate "$root/usr/share/applications/lumo.desktop" || fail "the menu entry does not validate"
zcat "$root/usr/share/man/man1/lumo-tool.1.gz" | grep -q '^\.TH LUMO-TOOL 1' || fail "no manual page"

# A working directory of its own, without a config.txt: the built-in configuration answers.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$HOME"
groups=$("$root/usr/bin/lumo-tool" config groups) || fail "lumo-tool config groups failed"
[ "$(printf '%s\n' "$groups" | head -1)" = "Все;Показать участников всех возрастных групп" ] \
  || fail "unexpected groups: $groups"
[ "$(printf '%s\n' "$groups" | wc -l)" -ge 2 ] || fail "no age group listed"

# render --pdf runs the PDF program from where the package puts it.
"$root/usr/bin/lumo-tool" generate "$work/gen" --works 1 >/dev/null || fail "lumo-tool generate failed"
printf '<\xed\xe0\xe7\xe2\xe0\xed\xe8\xe5>\r\n' >"$work/title.txt"
work_file=$(find "$work/gen" -name '*.ldx' ! -name info.ldx | head -1)
env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/lumo-tool" render --template "$work/title.txt" --pdf "$work/one.pdf" \
  "$work_file" || fail "lumo-tool render --pdf failed"
[ "$(head -c 4 "$work/one.pdf")" = "%PDF" ] || fail "render --pdf wrote no PDF"

# Installed where the user may not write, lumo keeps its data in the user's data folder (as
# root every folder is writable, and the unpacked copy is then a program folder like a USB stick's).
chmod a-w "$root/usr/bin"
if [ -w "$root/usr/bin" ]; then data=$root/usr/bin; else data=$XDG_DATA_HOME/lumo; fi
set +e
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/lumo" >"$work/lumo.log" 2>&1
rc=$?
set -e
[ $rc = 124 ] || { cat "$work/lumo.log"; fail "lumo ended by itself (status $rc) instead of showing its window"; }
[ -d "$data/base" ] || fail "no database folder in $data"
[ -x "$data/pupil.exe" ] || fail "no data-entry program in $data"
echo "package: $(basename "$deb") unpacked and started; data in $data"

#!/usr/bin/env bash
# The README's pictures: the coordinator's program (start page, school page, database), the
# data-entry program and the viewer, on a demonstration base, under a virtual X display.
# Usage: tools/screenshots.sh BIN_FOLDER OUT_FOLDER
set -euo pipefail
bin=$(realpath "$1")
out=$(realpath "$2")
if [ -z "${LUMO_SCREENSHOTS_DISPLAY:-}" ]; then
  export LUMO_SCREENSHOTS_DISPLAY=1
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi
for tool in xdotool import; do
  command -v $tool >/dev/null || { echo "screenshots: $tool is missing (make setup-test installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A copy of the program that keeps its data beside itself, on a base of generated works.
mkdir -p "$work/lumo"
cp "$bin/lumo" "$work/lumo/"
"$bin/lumo-tool" generate "$work/lumo/base" --works 24 --seed 11 >/dev/null
cd "$work/lumo"

window() { # NAME: the id of the first visible window whose title is NAME
  local id
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.2
  done
  echo "screenshots: no window \"$1\"" >&2; exit 1
}
shot() { # WINDOW FILE
  sleep 1
  import -window "$1" "$out/$2"
  echo "$out/$2"
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; }
click() { # WINDOW X Y
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

./lumo & pid=$!
main=$(window 'Люмо')
shot "$main" start-page.png
click "$main" 170 167          # «Информация об учебном заведении»
shot "$main" school-page.png
click "$main" 557 525          # «Назад»
sleep 0.5
click "$main" 120 283          # «Работа с базой данных»
shot "$main" database-page.png
stop

# The modules: the data-entry program as lumo writes it out beside itself, the viewer as the
# export carries it.
./pupil.exe & pid=$!
entry=$(window 'Регистрация участника конференции "Люмо"')
shot "$entry" data-entry.png
stop

work_file=$(ls "$work"/lumo/base/1/*.ldx | head -1)
cp "$bin/viewer" ./viewer.exe
./viewer.exe "$work_file" & pid=$!
viewer=$(window 'Люмо - Просмотр работы')
shot "$viewer" viewer.png
stop

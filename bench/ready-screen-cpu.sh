#!/usr/bin/env bash
# What the installer's screens cost to draw beside a bare Qt Quick window
# animating one rectangle, on one virtual display (without a GPU: Mesa's
# llvmpipe). The programs run one after the other, never together: three
# rounds of the installer's ready screen, the bare window, and the demo's
# working screen and done screen's ripple, each round's CPU divided by that
# round's bare window, and the median of the rounds' ratios. Then five
# interleaved starts of each to a visible window. A benchmark, run by hand.
#   bench/ready-screen-cpu.sh [build folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-9}
rounds=3
starts=5

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build" "$seconds"
fi

installer="$build/bin/InstallKorvane"
demo="$build/bin/InstallKorvaneDemo"
bare=(/usr/lib/qt6/bin/qml bench/bare-window.qml)
# The bare window caches its QML and shaders as any Qt Quick program does:
# in a folder of the run's own, removed at the end.
XDG_CACHE_HOME=$(mktemp -d)
export XDG_CACHE_HOME
pid=
trap 'kill $pid 2>/dev/null || true; rm -rf "$XDG_CACHE_HOME"' EXIT

hz=$(getconf CLK_TCK)
# user + system time of the process, all its threads, in clock ticks
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# proportional set size in KiB
pss() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
# per cent of one core used by process $1 over the next $2 seconds
cpu() {
  local t0 t1
  t0=$(ticks "$1")
  sleep "$2"
  t1=$(ticks "$1")
  awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
window_of() { xdotool search --sync --onlyvisible --pid "$1" | head -1; }
# The pixel at x, y of window $1 as "r,g,b".
pixel() {
  import -window "$1" -crop "1x1+$2+$3" txt:- 2>/dev/null |
    sed -n 's/^0,0: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "machine: $(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
echo "load average at the start: $(load)"
declare -a ready_ratio working_ratio done_ratio
for round in $(seq "$rounds"); do
  # The ready screen, after the intro.
  "$installer" &
  pid=$!
  sleep 4
  ready=$(cpu "$pid" "$seconds") ready_pss=$(pss "$pid")
  stop

  "${bare[@]}" &
  pid=$!
  sleep 2
  plain=$(cpu "$pid" "$seconds") plain_pss=$(pss "$pid")
  stop

  # The demo's install: Install pressed, the working screen while its agent
  # takes its three seconds, then the done screen's ripple, from when the
  # bar's right end lights up until the ripple is nearly over.
  "$demo" &
  pid=$!
  window=$(window_of "$pid")
  sleep 4
  xdotool mousemove --window "$window" 92 283 click 1
  sleep 1
  working=$(cpu "$pid" 3) working_pss=$(pss "$pid")
  for _ in $(seq 100); do
    [ "$(pixel "$window" 310 85)" = "255,255,255" ] && break
    sleep 0.05
  done
  ripple=$(cpu "$pid" 2.5)
  stop

  ready_ratio+=("$(awk -v a="$ready" -v b="$plain" 'BEGIN { printf "%.3f", a / b }')")
  working_ratio+=("$(awk -v a="$working" -v b="$plain" 'BEGIN { printf "%.3f", a / b }')")
  done_ratio+=("$(awk -v a="$ripple" -v b="$plain" 'BEGIN { printf "%.3f", a / b }')")
  printf 'round %d: ready %5s %%, %6.1f MiB PSS | bare %5s %%, %6.1f MiB PSS | working %5s %%, %6.1f MiB PSS | ripple %5s %%\n' \
    "$round" "$ready" "$(awk -v k="$ready_pss" 'BEGIN { print k / 1024 }')" \
    "$plain" "$(awk -v k="$plain_pss" 'BEGIN { print k / 1024 }')" \
    "$working" "$(awk -v k="$working_pss" 'BEGIN { print k / 1024 }')" "$ripple"
done
echo "median of the rounds' ratios to the bare window:" \
  "ready $(printf '%s\n' "${ready_ratio[@]}" | median)," \
  "working $(printf '%s\n' "${working_ratio[@]}" | median)," \
  "done's ripple $(printf '%s\n' "${done_ratio[@]}" | median)"

# Start to a visible window: from the program's start until its window is
# mapped on the display.
started() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" &
  pid=$!
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do :; done
  t1=$(date +%s%N)
  stop
  echo $(((t1 - t0) / 1000000))
}
declare -a installer_ms bare_ms
for _ in $(seq "$starts"); do
  installer_ms+=("$(started "$installer")")
  bare_ms+=("$(started "${bare[@]}")")
done
installer_start=$(printf '%s\n' "${installer_ms[@]}" | median)
bare_start=$(printf '%s\n' "${bare_ms[@]}" | median)
echo "start to a visible window, median of $starts: installer $installer_start ms" \
  "(${installer_ms[*]}), bare window $bare_start ms (${bare_ms[*]}), ratio" \
  "$(awk -v a="$installer_start" -v b="$bare_start" 'BEGIN { printf "%.2f", a / b }')"
echo "load average at the end: $(load)"

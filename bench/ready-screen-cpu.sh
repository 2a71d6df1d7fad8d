#!/usr/bin/env bash
# What the installer's screens cost to draw beside two yardsticks, on one
# virtual display (without a GPU: Mesa's llvmpipe), at scale factor 1 and 2
# (QT_SCALE_FACTOR=2, a Retina Mac's density): a bare Qt Quick window
# animating one rectangle, and the lean floor, the same window started with
# the installer's own drawing settings (one llvmpipe thread, no depth buffer).
# The programs run one after the other, never together, in interleaved
# rounds: at each scale the installer's ready screen, the bare window, the
# lean floor, and the demo's working screen and done screen's ripple. Each
# screen's CPU is divided by that round's yardsticks, and the medians of the
# rounds' ratios are given, with how often the ready screen's and the bare
# window's GUI thread wakes. Then the frames a second each draws, each wake
# count against them, and five interleaved starts of the installer and the
# bare window to a visible window. A benchmark, run by hand.
#   bench/ready-screen-cpu.sh [build folder] [seconds] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-9}
rounds=${3:-3}
starts=5
scales=(1 2)

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1280x24" "$0" "$build" "$seconds" "$rounds"
fi

installer="$build/bin/InstallKorvane"
demo="$build/bin/InstallKorvaneDemo"
bare=(/usr/lib/qt6/bin/qml bench/bare-window.qml)
# The lean floor: the bare window with the settings the installer starts
# llvmpipe with (and gives GPU drivers, which ignore them).
lean=(env LP_NUM_THREADS=1 QSG_NO_DEPTH_BUFFER=1 "${bare[@]}")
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
# times the main (GUI) thread of process $1 has gone to sleep and been woken
sleeps() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/task/$1/status"; }
# Over the next $2 seconds of process $1: $usage, per cent of one core, and
# $wakes, its GUI thread's wakes a second.
cpu() {
  local t0 t1 w0 w1
  t0=$(ticks "$1") w0=$(sleeps "$1")
  sleep "$2"
  t1=$(ticks "$1") w1=$(sleeps "$1")
  usage=$(awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f", 100 * t / hz / s }')
  wakes=$(awk -v w=$((w1 - w0)) -v s="$2" 'BEGIN { printf "%.1f", w / s }')
}
window_of() { xdotool search --sync --onlyvisible --pid "$1" | head -1; }
# The pixel at x, y of window $1 as "r,g,b".
pixel() {
  import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# The ready screen, after the intro.
measure_ready() {
  "$installer" &
  pid=$!
  sleep 4
  cpu "$pid" "$seconds"
  ready=$usage ready_wakes=$wakes ready_pss=$(pss "$pid")
  stop
}
# A yardstick, "${bare[@]}" or "${lean[@]}".
measure_yardstick() {
  "$@" &
  pid=$!
  sleep 2
  cpu "$pid" "$seconds"
  yardstick=$usage yardstick_wakes=$wakes yardstick_pss=$(pss "$pid")
  stop
}
# The demo's install: Install pressed, the working screen while its agent
# takes its three seconds, then the done screen's ripple, from when the bar's
# right end lights up until the ripple is nearly over. Points are $1 pixels;
# the pixel looked at is in the R's right leg, below the caret's reach.
measure_demo() {
  local window
  "$demo" &
  pid=$!
  window=$(window_of "$pid")
  sleep 4
  xdotool mousemove --window "$window" $((92 * $1)) $((283 * $1)) click 1
  sleep 1
  cpu "$pid" 3
  working=$usage working_pss=$(pss "$pid")
  for _ in $(seq 100); do
    [ "$(pixel "$window" $((314 * $1)) $((158 * $1)))" = "255,255,255" ] && break
    sleep 0.05
  done
  cpu "$pid" 2.5
  ripple=$usage
  stop
}

echo "machine: $(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
echo "load average at the start: $(load)"
declare -A ratios
for round in $(seq "$rounds"); do
  for scale in "${scales[@]}"; do
    export QT_SCALE_FACTOR=$scale
    measure_ready
    measure_yardstick "${bare[@]}"
    plain=$yardstick plain_pss=$yardstick_pss plain_wakes=$yardstick_wakes
    ratios[$scale,plain,wakes]+="$plain_wakes "
    measure_yardstick "${lean[@]}"
    floor=$yardstick
    measure_demo "$scale"
    unset QT_SCALE_FACTOR
    for screen in ready working ripple plain; do
      ratios[$scale,$screen,bare]+="$(ratio "${!screen}" "$plain") "
      ratios[$scale,$screen,lean]+="$(ratio "${!screen}" "$floor") "
    done
    ratios[$scale,floor,cpu]+="$floor "
    ratios[$scale,ready,wakes]+="$ready_wakes "
    ratios[$scale,plain,cpu]+="$plain "
    printf '%dx round %d: ready %5s %% (%s MiB, %s wakes/s) | bare %5s %% (%s MiB, %s wakes/s) | lean floor %5s %% | working %5s %% (%s MiB) | ripple %5s %% | load %s\n' \
      "$scale" "$round" "$ready" "$(mib "$ready_pss")" "$ready_wakes" "$plain" "$(mib "$plain_pss")" \
      "$plain_wakes" "$floor" \
      "$working" "$(mib "$working_pss")" "$ripple" "$(load)"
  done
done
for scale in "${scales[@]}"; do
  for yardstick in bare lean; do
    line=""
    for screen in ready working ripple; do
      line+="$screen $(printf '%s\n' ${ratios[$scale,$screen,$yardstick]} | median), "
    done
    name=$([ "$yardstick" = bare ] && echo "the bare window" || echo "the lean floor")
    echo "${scale}x, median of the rounds' ratios to $name: ${line%, }"
  done
  echo "${scale}x, the bare window against the lean floor: median $(printf '%s\n' ${ratios[$scale,plain,lean]} | median);" \
    "CPU per round, bare window ${ratios[$scale,plain,cpu]}% and lean floor ${ratios[$scale,floor,cpu]}%"
done

# Frames a second from 4 s to 9 s after the start, after the intro: Qt's own
# count of the frames it renders, in one run of each, so that its printing
# stays out of the CPU figures above.
frames() {
  # timeout ends the program: its status, 124, is no failure here
  { QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" QT_MESSAGE_PATTERN="%{time process} %{message}" \
    timeout 9 "$@" 2>&1 || true; } |
    awk '/frame rendered/ && $1 >= 4 && $1 < 9 { n++ } END { printf "%.1f", n / 5 }'
}
# The GUI thread's wakes (median of the rounds) against those frames: the
# ready screen should wake at most 3 times a frame plus 5 times a second.
per_frame() { awk -v w="$1" -v f="$2" 'BEGIN { printf "%.2f", (f > 0 ? w / f : 0) }'; }
for scale in "${scales[@]}"; do
  ready_frames=$(QT_SCALE_FACTOR=$scale frames "$installer")
  bare_frames=$(QT_SCALE_FACTOR=$scale frames "${bare[@]}")
  ready_wakes=$(printf '%s\n' ${ratios[$scale,ready,wakes]} | median)
  bare_wakes=$(printf '%s\n' ${ratios[$scale,plain,wakes]} | median)
  echo "${scale}x frames a second: ready screen $ready_frames, bare window $bare_frames"
  echo "${scale}x GUI thread wakes a second: ready screen $ready_wakes" \
    "($(per_frame "$ready_wakes" "$ready_frames") a frame; at most" \
    "$(awk -v f="$ready_frames" 'BEGIN { printf "%.1f", 3 * f + 5 }') allowed)," \
    "bare window $bare_wakes ($(per_frame "$bare_wakes" "$bare_frames") a frame)"
done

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

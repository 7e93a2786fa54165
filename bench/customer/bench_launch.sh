#!/usr/bin/env bash
# Launch of BriloPro until its main window is on screen, from outside, on the
# test desktop: on empty tables and on a data folder, taking turns with the
# sqlite3 shell reading the list (SELECT Id, Isim) from that folder's Veri.db.
# What the list adds to the launch is the difference of the two launches.
# Processor time (user + system) is printed beside the wall clock: a busy
# machine disturbs it less.
#   tests/with-desktop.sh bench/customer/bench_launch.sh build/bin/BriloPro EMPTY FOLDER [ROUNDS]
# Each folder should hold today's copy in Yedek/, or the day's copy starts,
# and remind of no one today (Ayar's Gun pointing at a day without birthdays),
# or a reminder waits for an answer.
set -euo pipefail

program=$(realpath "$1")
empty=$2
folder=$3
rounds=${4:-5}
ticks=$(getconf CLK_TCK)

now_ms() { date +%s%3N; }

# Processor milliseconds of a process so far (user + system).
cpu_ms() { awk -v t="$ticks" '{ print int(($14 + $15) * 1000 / t) }' "/proc/$1/stat"; }

# Starts the program in a folder and prints "wall cpu" in ms once its main
# window (not its tray icon) is mapped.
launch() {
  local start pid wall cpu
  start=$(now_ms)
  (cd "$1" && exec "$program") &
  pid=$!
  until xdotool search --onlyvisible --pid "$pid" --name '^BriloPro [0-9.]+$' >/dev/null 2>&1; do sleep 0.01; done
  wall=$(($(now_ms) - start))
  cpu=$(cpu_ms "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$wall $cpu"
}

shell_list() {
  local start
  start=$(now_ms)
  /usr/bin/time -f '%U %S' -o /tmp/bench_launch.$$ sqlite3 -readonly "$folder/Veri.db" 'SELECT Id, Isim FROM Veri' >/dev/null
  echo "$(($(now_ms) - start)) $(awk '{ print int(($1 + $2) * 1000) }' /tmp/bench_launch.$$)"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -a empty_wall empty_cpu full_wall full_cpu shell_wall shell_cpu
for _ in $(seq "$rounds"); do
  read -r w c < <(launch "$empty"); empty_wall+=("$w"); empty_cpu+=("$c")
  read -r w c < <(launch "$folder"); full_wall+=("$w"); full_cpu+=("$c")
  read -r w c < <(shell_list); shell_wall+=("$w"); shell_cpu+=("$c")
done
rm -f /tmp/bench_launch.$$

m() { printf '%s\n' "$@" | median; }
ew=$(m "${empty_wall[@]}"); ec=$(m "${empty_cpu[@]}")
fw=$(m "${full_wall[@]}"); fc=$(m "${full_cpu[@]}")
sw=$(m "${shell_wall[@]}"); sc=$(m "${shell_cpu[@]}")
echo "launch to the window, medians of $rounds, ms wall (processor):"
echo "  empty tables        $ew ($ec)"
echo "  $folder  $fw ($fc)"
echo "  the list adds       $((fw - ew)) ($((fc - ec)))"
echo "  shell SELECT Id, Isim  $sw ($sc)   target: the list adds <= the shell"

#!/usr/bin/env bash
# Set-up, build and run of the game program.
#   ./build.sh test                 the whole test suite, normal and sanitizer builds
#   ./build.sh play [ARGS]          the bundled sample game
#   ./build.sh play --game DIR [ARGS]   a game folder of one's own
#   ./build.sh bench                the benchmarks
#   ./build.sh fuzz [SECONDS]       every fuzz harness for SECONDS (60) each
# ARGS are the game's own arguments (a stage file to test-play).
set -euo pipefail
CALLER_DIR=$PWD
cd "$(dirname "$0")"
ROOT=$PWD

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libvorbis-dev libfluidsynth-dev timgm6mb-soundfont libboost-dev
  libgtest-dev libbenchmark-dev python3 python3-mido time
)

# The fuzz harnesses only: never needed to play or to run the tests.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

install_missing() { # extra packages...
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

JOBS=$(nproc)
# What the play command builds: the game and the sample game, no test.
PLAY_TARGETS=(quorvel sample)

configure() { # dir, cmake options...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

run_tests() { # dir
  local dir=$1
  # Sanitizer reports fail the run; leaks of threads ended at exit are not reports.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --timeout 120
}

cmd=${1:-}
shift || true
case "$cmd" in
  test)
    install_missing
    configure build
    configure build-asan -DQUORVEL_SANITIZE=ON
    cmake --build build -j "$JOBS"
    cmake --build build-asan -j "$JOBS"
    status=0
    echo "== sanitizer build"
    run_tests build-asan || status=1
    echo "== normal build"
    run_tests build || status=1
    exit $status
    ;;
  play)
    game=""
    if [[ ${1:-} == --game ]]; then
      [[ $# -ge 2 ]] || { echo "usage: $0 play --game DIR [game arguments]" >&2; exit 2; }
      game=$(cd "$CALLER_DIR" && cd "$2" 2>/dev/null && pwd) || { echo "No folder $2" >&2; exit 2; }
      shift 2
      if [[ ! -d $game/data && ! -d $game/default ]]; then
        echo "$game holds neither data/ nor default/: it is no game folder" >&2
        exit 2
      fi
    fi
    install_missing
    configure build
    if [[ -n $game ]]; then
      cmake --build build -j "$JOBS" --target quorvel
      cd "$game"
    else
      cmake --build build -j "$JOBS" --target "${PLAY_TARGETS[@]}"
      # The build writes the sample game into build/sample (its project,
      # bitmaps, sounds and music); the game runs there, and its first start
      # copies the project from default\ to data\.
      cd build/sample
    fi
    if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
      echo "No display: the game runs headless for 600 frames."
      export QUORVEL_HEADLESS=1 QUORVEL_FRAMES=${QUORVEL_FRAMES:-600}
    fi
    exec "$ROOT/build/quorvel" "$@"
    ;;
  bench)
    install_missing
    configure build-bench -DQUORVEL_BENCH=ON -DCMAKE_BUILD_TYPE=Release
    cmake --build build-bench -j "$JOBS"
    for b in build-bench/tests/bench/bench_*; do
      [[ -x $b ]] && "$b"
    done
    # The frame machinery of the whole program: pacing, poll, run and present.
    mkdir -p build-bench/game
    frames=10000
    start=$(date +%s%N)
    (cd build-bench/game && QUORVEL_HEADLESS=1 QUORVEL_CLOCK=virtual QUORVEL_FRAMES=$frames ../quorvel)
    end=$(date +%s%N)
    echo "headless binary, empty scene: $(( (end - start) / frames )) ns a frame over $frames frames"
    # Start-up: process start to the first presented frame (and the close),
    # and the resident memory at the first scene.
    rm -rf build-bench/startup && mkdir -p build-bench/startup
    if [[ -d build-bench/sample ]]; then cp -r build-bench/sample/. build-bench/startup/
    else /usr/bin/python3 tests/reference/game_folder.py build-bench/startup; fi
    (cd build-bench/startup && QUORVEL_HEADLESS=1 QUORVEL_FRAMES=1 ../quorvel >/dev/null 2>&1)  # first start copies the data
    start=$(date +%s%N)
    (cd build-bench/startup && QUORVEL_HEADLESS=1 QUORVEL_FRAMES=1 /usr/bin/time -f "%M" -o ../startup.rss ../quorvel >/dev/null 2>&1)
    end=$(date +%s%N)
    echo "start-up to the first frame and close: $(( (end - start) / 1000000 )) ms, resident $(( $(cat build-bench/startup.rss) / 1024 )) MB"
    # A replay played back headless from the title, against real time.
    if [[ -d build-bench/sample ]]; then /usr/bin/python3 tools/replays.py time Stage01 --build build-bench; fi
    ;;
  fuzz)
    seconds=${1:-60}
    [[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: $0 fuzz [SECONDS]" >&2; exit 2; }
    install_missing "${FUZZ_PACKAGES[@]}"
    # Seeds come from the sample game of the normal build.
    configure build
    cmake --build build -j "$JOBS" --target sample
    # Clang writes narrow literals in UTF-8 only: it builds a copy of the tree
    # whose literals are the code page 932 bytes GCC makes of them.
    /usr/bin/python3 tests/fuzz/cp932_tree.py . build-fuzz/tree CMakeLists.txt src tests/fuzz
    CC=clang CXX=clang++ cmake -S build-fuzz/tree -B build-fuzz/out -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF >/dev/null
    cmake --build build-fuzz/out -j "$JOBS"
    status=0
    summary=()
    for harness in build-fuzz/out/tests/fuzz/fuzz_*; do
      [[ -x $harness ]] || continue
      name=${harness##*/fuzz_}
      # Absolute: a harness works in a scratch folder of its own.
      corpus=$ROOT/build-fuzz/corpus/$name
      findings=$ROOT/build-fuzz/findings/$name
      mkdir -p "$corpus" "$findings"
      echo "== $name, $seconds s"
      # A crash, a sanitizer report, a time-out (10 s an input) or more than
      # 2 GB fail the harness and leave the input in $findings.
      if ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
         QUORVEL_FUZZ_PROJECT=$ROOT/build/sample QUORVEL_FUZZ_CORPUS=$corpus \
         "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
           -detect_leaks=0 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" \
           >"build-fuzz/$name.log" 2>&1; then
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "build-fuzz/$name.log")
        summary+=("$(printf '%-16s %8s inputs a second' "$name" "${rate:-?}")")
      else
        status=1
        tail -n 40 "build-fuzz/$name.log"
        input=$(ls -t "$findings" | head -n 1)
        summary+=("$(printf '%-16s FAILED, see build-fuzz/%s.log %s' "$name" "$name" "${input:+and $findings/$input}")")
        [[ -n $input ]] && echo "Reproduce: QUORVEL_FUZZ_PROJECT=$ROOT/build/sample $harness $findings/$input"
      fi
    done
    printf '%s\n' "${summary[@]}"
    # A mended input joins tests/fuzz/regressions/NAME/, which every test run replays.
    exit $status
    ;;
  *)
    echo "usage: $0 test|play [--game DIR] [game arguments]|bench|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac

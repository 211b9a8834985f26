#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz for SECONDS each, from the seed corpus
# and the inputs that once found a fault. Fails when any target reports a
# finding. Whatever a target writes (crash-, leak-, timeout-, oom-,
# slow-unit-) is kept in BUILD_DIR/findings/<target>/ and its path printed;
# a run without findings leaves nothing behind.
#   fuzz/run.sh [SECONDS] [BUILD_DIR]
#   SKINLINT_FUZZ_JOBS=N  targets run at once (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}
jobs=${SKINLINT_FUZZ_JOBS:-$(nproc)}
case $jobs in
  '' | *[!0-9]* | 0) echo "SKINLINT_FUZZ_JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;;
esac
[ -d "$build/fuzz" ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }
findings="$(cd "$build" && pwd)/findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

targets=$(find "$build/fuzz" -maxdepth 1 -type f -executable -name '*_fuzzer-t*' | sort)
[ -n "$targets" ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }

# Moves what the target wrote into its findings folder and prints the kept
# paths, space-separated; prints nothing when it wrote nothing.
keep_artifacts() {
  local artifacts=$1 kept=$2
  local file paths=()
  for file in "$artifacts"/*; do
    [ -e "$file" ] || continue
    mkdir -p "$kept"
    mv -f "$file" "$kept/"
    paths+=("$kept/$(basename "$file")")
  done
  [ ${#paths[@]} -eq 0 ] || printf '%s\n' "${paths[*]}"
}

run_one() {
  local exe=$1 seconds=$2 work=$3 findings=$4
  local name kind corpus dict artifacts kept status=0
  name=$(basename "$exe")
  kind=${name%%_fuzzer-*}
  case $kind in
    theme_text|theme_load) dict=fuzz/dict/wps.dict ;;
    bmp) dict=fuzz/dict/bmp.dict ;;
  esac
  corpus="$work/$name"
  artifacts="$work/artifacts-$name"
  mkdir -p "$corpus" "$artifacts"
  cp fuzz/corpus/"$kind"/* "$corpus"/ 2>/dev/null || true
  cp fuzz/regressions/"$kind"/* "$corpus"/ 2>/dev/null || true
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -dict="$dict" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" \
    >"$work/$name.log" 2>&1 || status=$?
  kept=$(keep_artifacts "$artifacts" "$findings/$name")
  if [ "$status" -eq 0 ]; then
    printf '%-28s ok   %s%s\n' "$name" \
      "$(grep -E 'stat::number_of_executed_units' "$work/$name.log" | awk '{print $2}') runs" \
      "${kept:+; kept $kept}"
  else
    tail -n 60 "$work/$name.log"
    printf '%-28s FAIL %s\n' "$name" "${kept:-(the target wrote no input)}"
    return 1
  fi
}
export -f run_one keep_artifacts

echo "$targets" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$work" "$findings"

#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz for SECONDS each, as many at once as
# there are cores, from the seed corpus and the inputs that once found a
# fault. Fails when any target reports a finding.
#   fuzz/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

targets=$(find "$build/fuzz" -maxdepth 1 -type f -executable -name '*_fuzzer-t*' | sort)
[ -n "$targets" ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }

run_one() {
  local exe=$1 seconds=$2 work=$3
  local name kind corpus dict
  name=$(basename "$exe")
  kind=${name%%_fuzzer-*}
  case $kind in
    theme_text|theme_load) dict=fuzz/dict/wps.dict ;;
    bmp) dict=fuzz/dict/bmp.dict ;;
  esac
  corpus="$work/$name"
  mkdir -p "$corpus" "$work/artifacts-$name"
  cp fuzz/corpus/"$kind"/* "$corpus"/ 2>/dev/null || true
  cp fuzz/regressions/"$kind"/* "$corpus"/ 2>/dev/null || true
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -dict="$dict" \
       -print_final_stats=1 -artifact_prefix="$work/artifacts-$name/" "$corpus" \
       >"$work/$name.log" 2>&1; then
    printf '%-28s ok   %s\n' "$name" "$(grep -E 'stat::number_of_executed_units' "$work/$name.log" | awk '{print $2}') runs"
  else
    printf '%-28s FAIL\n' "$name"
    tail -n 60 "$work/$name.log"
    ls "$work/artifacts-$name" || true
    return 1
  fi
}
export -f run_one

jobs=$(nproc)
echo "$targets" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$work"

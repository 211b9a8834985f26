#!/usr/bin/env bash
# fuzz/run.sh with stand-in targets: a finding is kept on disk at the path
# its FAIL line prints and fails the run; a clean run leaves nothing behind;
# the number of targets at once can be set and is checked.
#   tests/tools/fuzz_run_test.sh
set -uo pipefail
run_sh="$(cd "$(dirname "$0")/../.." && pwd)/fuzz/run.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# A stand-in for a libFuzzer target: writes the named artifacts under its
# -artifact_prefix, reports a run count and exits with the given status.
stand_in() {
  local path=$1 status=$2
  shift 2
  {
    echo '#!/usr/bin/env bash'
    echo 'for a; do case $a in -artifact_prefix=*) p=${a#-artifact_prefix=} ;; esac; done'
    for artifact in "$@"; do echo "printf 'input of $artifact' >\"\${p}$artifact\""; done
    echo 'echo "stat::number_of_executed_units: 42"'
    echo "exit $status"
  } >"$path"
  chmod +x "$path"
}

# Runs fuzz/run.sh on the build folder $1 with its own TMPDIR; sets out and
# status, and checks that its scratch folder is gone.
run() {
  local build=$1
  shift
  mkdir -p "$scratch/tmp"
  out=$(env TMPDIR="$scratch/tmp" "$@" bash "$run_sh" 1 "$build" 2>&1)
  status=$?
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "run.sh left $(ls -A "$scratch/tmp") in TMPDIR"
}

# A crash and a leak from one target, a clean run of another.
build="$scratch/found"
mkdir -p "$build/fuzz"
stand_in "$build/fuzz/bmp_fuzzer-t01" 1 crash-0123abcd leak-4567ef
stand_in "$build/fuzz/theme_text_fuzzer-t01" 0
run "$build"
[ "$status" -ne 0 ] || fail "a finding left status 0"
crash="$build/findings/bmp_fuzzer-t01/crash-0123abcd"
leak="$build/findings/bmp_fuzzer-t01/leak-4567ef"
grep -qxF "bmp_fuzzer-t01               FAIL $crash $leak" <<<"$out" ||
  fail "no FAIL line naming both kept inputs in: $out"
[ "$(cat "$crash" 2>/dev/null)" = "input of crash-0123abcd" ] || fail "$crash not kept"
[ "$(cat "$leak" 2>/dev/null)" = "input of leak-4567ef" ] || fail "$leak not kept"
grep -qxF "theme_text_fuzzer-t01        ok   42 runs" <<<"$out" || fail "no ok line in: $out"
[ ! -e "$build/findings/theme_text_fuzzer-t01" ] || fail "a clean target got a findings folder"

# A failure that wrote nothing still fails, and says so.
build="$scratch/nothing"
mkdir -p "$build/fuzz"
stand_in "$build/fuzz/bmp_fuzzer-t06" 1
run "$build"
[ "$status" -ne 0 ] || fail "a failing target left status 0"
grep -qxF "bmp_fuzzer-t06               FAIL (the target wrote no input)" <<<"$out" ||
  fail "no FAIL line for a target that wrote nothing in: $out"

# A slow unit does not fail the run, but it is kept and named.
build="$scratch/slow"
mkdir -p "$build/fuzz"
stand_in "$build/fuzz/theme_load_fuzzer-t13" 0 slow-unit-89ab
run "$build"
[ "$status" -eq 0 ] || fail "a slow unit failed the run: $out"
grep -qxF "theme_load_fuzzer-t13        ok   42 runs; kept $build/findings/theme_load_fuzzer-t13/slow-unit-89ab" <<<"$out" ||
  fail "slow unit not named in: $out"

# Clean targets, one at a time: status 0 and no findings folder at all.
build="$scratch/clean"
mkdir -p "$build/fuzz"
stand_in "$build/fuzz/bmp_fuzzer-t01" 0
stand_in "$build/fuzz/bmp_fuzzer-t21" 0
run "$build" SKINLINT_FUZZ_JOBS=1
[ "$status" -eq 0 ] || fail "clean run failed: $out"
[ "$(grep -c ' ok ' <<<"$out")" -eq 2 ] || fail "not two ok lines in: $out"
[ ! -e "$build/findings" ] || fail "a clean run left $build/findings"

# The number of targets at once must be a positive number.
for jobs in 0 -1 x 2x; do
  run "$build" SKINLINT_FUZZ_JOBS="$jobs"
  [ "$status" -eq 2 ] || fail "SKINLINT_FUZZ_JOBS='$jobs' gave status $status"
  grep -qF "SKINLINT_FUZZ_JOBS must be a positive number, not '$jobs'" <<<"$out" ||
    fail "SKINLINT_FUZZ_JOBS='$jobs' not refused: $out"
done

[ "$failures" -eq 0 ] && echo "fuzz/run.sh: all checks passed"
exit $((failures > 0))

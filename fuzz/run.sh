#!/usr/bin/env bash
# Runs every fuzz target side by side for a bounded time, each from its seed
# corpus (fuzz/corpus/<target>, never written to: what the run finds goes to
# a working corpus in the build tree), and fails on any finding. A finding's
# input is kept as <build>/fuzz/findings/<target>-crash-*; replay it with
# `<build>/fuzz/fuzz_<target> FILE` and turn it into a regression test.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?build folder}"
seconds="${2:-60}"
targets=(stage1 edit_image listing transfer0 transfer1 transfer2)
out="$build/fuzz/runs"
findings="$build/fuzz/findings"
rm -rf "$out" "$findings"
mkdir -p "$out" "$findings"

# A run spends most of its time handing keys between two threads, so a target
# keeps about half a core busy: with cores to spare each target gets workers.
workers=$(( $(nproc) / 3 ))
fork=()
(( workers > 1 )) && fork=(-fork="$workers")

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/$t.corpus"
  "$build/fuzz/fuzz_$t" "$out/$t.corpus" "$here/corpus/$t" "${fork[@]}" \
    -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" >"$out/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}" && ! ls "$findings" | grep -q "^$t-"; then
    runs="$(sed -n -e 's/^stat::number_of_executed_units: *//p' -e 's/^#\([0-9]*\): cov:.*/\1/p' "$out/$t.log" | tail -1)"
    echo "fuzz $t: ${runs:-?} executions in ${seconds} s, no finding"
  else
    failed=1
    echo "fuzz $t: FINDING (log $out/$t.log)"
    grep -E -A3 "^==[0-9]+==ERROR|runtime error|not as expected|changed outside|shortened|anomaly|did not end|closing screen|expected" \
      "$out/$t.log" | head -20
    ls "$findings" | grep "^$t-" | sed 's/^/  input: /'
  fi
done
exit "$failed"

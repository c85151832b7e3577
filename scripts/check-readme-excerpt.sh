#!/usr/bin/env bash
# Checks that the main job's excerpt in the README is its real output: the fenced block after the
# "<!-- main-job excerpt -->" marker is cut into runs of lines at each "..." line, and every run must appear in
# the output as consecutive lines, the runs in order. The sample's temporary project folder reads "<project>"
# and line ends are compared without a carriage return (a build-rules file of CRLF lines keeps them).
# Usage: scripts/check-readme-excerpt.sh <quorify-demo> <README.md>
set -euo pipefail
demo=$1
readme=$2
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$demo" | sed -E -e 's/\r$//' -e 's#/[^ "]*/quorify-project-[A-Za-z0-9]{6}#<project>#g' >"$output"
awk '
  FNR == NR { out[++n] = $0; next }
  /^<!-- main-job excerpt -->$/ { armed = 1; next }
  armed && /^```/ { if (inside) { flush(); found = 1; armed = 0 } inside = !inside; next }
  inside { if ($0 == "...") flush(); else run[++m] = $0 }
  function flush(    i, j, ok) {
    if (m == 0) return
    for (i = pos + 1; i + m - 1 <= n; i++) {
      ok = 1
      for (j = 1; j <= m; j++) if (out[i + j - 1] != run[j]) { ok = 0; break }
      if (ok) { pos = i + m - 1; m = 0; checked++; return }
    }
    printf "The main job does not print these lines (after line %d of its output):\n", pos
    for (j = 1; j <= m; j++) print "  " run[j]
    failed = 1; exit 1
  }
  END {
    if (failed) exit 1
    if (!found) { print "No main-job excerpt in the README"; exit 1 }
    printf "The README excerpt is the main job'"'"'s output (%d runs of lines, in order).\n", checked
  }
' "$output" "$readme"

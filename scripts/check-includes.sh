#!/usr/bin/env bash
# Checks that each room of the core includes only from its own floor or below, so that no folder cycle can form.
# Every include is read, "..." and <...> alike: an include in angle brackets that names a file of the core (or starts
# with one of its folders) is checked as a quoted one; any other is a system or library header and is left alone.
# Usage: scripts/check-includes.sh [core folder]   (default Source/QuorifyCore)
# Tests/Module/CheckIncludesPlanted.sh runs it over small planted trees (the test Module.IncludeCheckCatchesPlanted).
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-Source/QuorifyCore}

# The rooms, bottom up. "Public" is every exported header; "Module" is the files at the root of Private/, where the
# module is put together. A new room takes its place in this list.
floors="Public Foundation Settings Dependencies Parsing Contexts CodeGen Backup RunState Utilities ValuePass
        ReferenceUpdating PostProcessing Run Module"

cd "$core"
files=$(find Public Private -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
{
  printf '%s\n' "$files"
  echo "--"
  # file:line:text of every include, quoted or in angle brackets
  printf '%s\n' "$files" | xargs grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' /dev/null || true
} | awk -v floors="$floors" '
  function room(path,   parts, n) {
    n = split(path, parts, "/")
    if (parts[1] == "Public") return "Public"
    return n == 2 ? "Module" : parts[2]
  }
  function dirname(path) { sub(/\/[^\/]*$/, "", path); return path }
  BEGIN { n = split(floors, list, /[ \t\n]+/); for (i = 1; i <= n; i++) if (list[i] != "") level[list[i]] = i }
  !listed && $0 == "--" { listed = 1; next }
  !listed { exists[$0] = 1; split($0, parts, "/"); folder[parts[1]] = 1; if (parts[3] != "") folder[parts[2]] = 1; next }
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
    text = rest; sub(/^[^:]*:/, "", text)
    angled = text ~ /^[ \t]*#[ \t]*include[ \t]*</
    name = text
    if (angled) { sub(/^[^<]*</, "", name); sub(/>.*/, "", name) } else { sub(/^[^"]*"/, "", name); sub(/".*/, "", name) }
    from = room(file)
    if (!(from in level)) { printf "%s: room \"%s\" is not in the list of floors\n", file, from; bad++; next }
    # Includes resolve as the compiler does: a quoted one beside the file first, then Private/, then Public/.
    target = ""
    if (!angled && (dirname(file) "/" name) in exists) target = dirname(file) "/" name
    else if (("Private/" name) in exists) target = "Private/" name
    else if (("Public/" name) in exists) target = "Public/" name
    first = name; sub(/\/.*/, "", first)
    if (target == "" && angled && !(name ~ /\// && first in folder)) next
    if (target == "") { printf "%s:%s: \"%s\" is not a file of the core\n", file, line, name; bad++; next }
    to = room(target)
    if (!(to in level) || level[to] > level[from]) {
      printf "%s:%s: %s includes \"%s\" from %s, a room above it\n", file, line, from, name, to; bad++
    }
  }
  END {
    if (bad) { printf "%d include(s) reach a room above their own.\n", bad; exit 1 }
    print "Every include of the core reaches its own room or one below."
  }' >&2

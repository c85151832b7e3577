#!/usr/bin/env bash
# Runs scripts/check-includes.sh over small planted cores: each case adds one include to a file of a two-room core
# (Foundation below Run) and names the outcome the check must give. Usage: CheckIncludesPlanted.sh <check-includes.sh>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# case <name> <file that gets the include> <include line> <pass|fail> [text the check must print]
case_() {
  local name=$1 file=$2 include=$3 expect=$4 text=${5:-}
  local core=$work/$name
  mkdir -p "$core/Public" "$core/Private/Foundation" "$core/Private/Run"
  printf '#pragma once\n' >"$core/Public/Api.h"
  printf '#pragma once\n#include "Api.h"\n' >"$core/Private/Foundation/Text.h"
  printf '#include "Foundation/Text.h"\n' >"$core/Private/Run/Run.cpp"
  printf '#pragma once\n' >"$core/Private/Run/Stage.h"
  printf '%s\n' "$include" >>"$core/$file"
  local output status
  output=$(bash "$check" "$core" 2>&1); status=$?
  if [[ $expect == pass && $status -ne 0 ]] || [[ $expect == fail && $status -eq 0 ]] ||
     [[ -n $text && $output != *"$text"* ]]; then
    printf 'case %s: expected %s%s, got status %d:\n%s\n' "$name" "$expect" "${text:+ with \"$text\"}" "$status" "$output"
    failed=1
  fi
}

case_ quoted-up    Private/Foundation/Text.h '#include "Run/Stage.h"'    fail 'Foundation includes "Run/Stage.h" from Run'
case_ angled-up    Private/Foundation/Text.h '#include <Run/Stage.h>'    fail 'Foundation includes "Run/Stage.h" from Run'
case_ angled-space Private/Foundation/Text.h '  #  include  <Run/Stage.h>' fail 'from Run, a room above it'
case_ angled-gone  Private/Foundation/Text.h '#include <Run/Missing.h>'  fail '"Run/Missing.h" is not a file of the core'
case_ angled-down  Private/Run/Stage.h       '#include <Foundation/Text.h>' pass
case_ angled-api   Private/Run/Stage.h       '#include <Api.h>'          pass
case_ system       Private/Foundation/Text.h '#include <string>'         pass
case_ library      Private/Foundation/Text.h '#include <nlohmann/json.hpp>' pass
exit $failed

#!/usr/bin/env bash
# Checks that built programs carry their hardening in the ELF headers:
#   check_elf.sh C_COMPILER EXPECT_FORTIFY(0|1) PROGRAM...
# Full RELRO (GNU_RELRO segment and BIND_NOW), a position-independent executable,
# fortified calls (_chk symbols) where fortify is on, and the IBT/SHSTK property note
# where this toolchain puts it on a program built with -fcf-protection at all (the
# note survives only when every linked object, C runtime start files included, has it).
set -uo pipefail
cc="$1"
expect_fortify="$2"
shift 2

failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

probe_dir="$(mktemp -d)"
trap 'rm -rf "$probe_dir"' EXIT
printf 'int main(void) { return 0; }\n' >"$probe_dir/probe.c"
expect_cet=0
if "$cc" -fcf-protection -o "$probe_dir/probe" "$probe_dir/probe.c" &&
  grep -q 'x86 feature:.*IBT.*SHSTK' <<<"$(readelf -nW "$probe_dir/probe")"; then
  expect_cet=1
fi

for program in "$@"; do
  name="$(basename "$program")"
  header="$(readelf -hW "$program")" || { fail "$name: not an ELF file"; continue; }
  dynamic="$(readelf -dW "$program")"
  segments="$(readelf -lW "$program")"
  symbols="$(readelf --dyn-syms -W "$program")"
  notes="$(readelf -nW "$program")"

  grep -q 'Type:[[:space:]]*DYN' <<<"$header" || fail "$name: not a position-independent executable (type is not DYN)"
  grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$name: no PIE flag in FLAGS_1"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$name: no GNU_RELRO segment"
  grep -Eq '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "$name: not bound at start (no BIND_NOW / NOW)"
  if [ "$expect_fortify" = 1 ]; then
    grep -Eq '__[a-z0-9_]+_chk@' <<<"$symbols" || fail "$name: no fortified (_chk) calls"
  fi
  if [ "$expect_cet" = 1 ]; then
    grep -q 'x86 feature:.*IBT.*SHSTK' <<<"$notes" || fail "$name: no IBT/SHSTK property note"
  fi
done
[ "$expect_cet" = 1 ] || echo "note: this toolchain's start files carry no IBT/SHSTK property, so no program gets the note"

if [ "$failures" -ne 0 ]; then
  echo "$failures hardening check(s) failed"
  exit 1
fi
echo "hardening checks passed for: $*"

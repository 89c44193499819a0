#!/usr/bin/env bash
# The man pages carry each program's --help, and the tools' bash completion offers their
# options, their commands (as the tool lists them) and the profile subcommands.
#   check-man-and-completion.sh BUILD_DIR TESSELCTL CALIPERCTL
set -uo pipefail
build=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for program in tessel tesselctl caliper caliperctl; do
  page=$build/man/$program.1.gz
  [ -f "$page" ] || { fail "$page is missing (is help2man installed?)"; continue; }
  zcat "$page" | grep -q '^\.SH NAME' || fail "$page has no NAME section"
  zcat "$page" | grep -q 'simulate' || fail "$page lacks the options of --help"
done

# complete TOOL_PATH WORD... : what bash would offer for the last word.
complete_words() {
  local tool=$1
  shift
  COMP_WORDS=("$tool" "$@")
  COMP_CWORD=$(($# ))
  COMPREPLY=()
  "_$(basename "$tool")_completion"
  echo "${COMPREPLY[*]}"
}
expect() {
  local got=$1 want=$2 what=$3
  for word in $want; do
    [[ " $got " == *" $word "* ]] || fail "$what: '$word' not offered (got: $got)"
  done
}

tesselctl=$2
caliperctl=$3
source "$build/completion/tesselctl" || fail "cannot load the tesselctl completion"
source "$build/completion/caliperctl" || fail "cannot load the caliperctl completion"
expect "$(complete_words "$tesselctl" "")" "devices read macro apply profile assign keys" "tesselctl commands"
expect "$(complete_words "$tesselctl" --simulate "")" "devices apply" "tesselctl after an option"
expect "$(complete_words "$tesselctl" --d)" "--dir --dump-memory" "tesselctl options"
expect "$(complete_words "$tesselctl" --dir /tmp profile "")" "list switch export import" "tesselctl profile"
expect "$(complete_words "$caliperctl" "")" "devices apply profile assign serve press macro" "caliperctl commands"
expect "$(complete_words "$caliperctl" profile "")" "switch save discard" "caliperctl profile"
[ "$failures" -eq 0 ] && echo "man pages and completion: all as expected"
exit $((failures > 0))

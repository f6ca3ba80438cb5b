#!/usr/bin/env bash
# Checks that the sources of a build made in batches (-DCURVELLA_UNITY=ON) also compile on their own:
# a source that builds only because a neighbour of its batch includes what it uses breaks the default
# configuration, which compiles each source apart. Each source checked is compiled alone with its
# batch's own command (the batch's precompiled header included), syntax only.
#
# Usage: check-sources-alone.sh [--all] <build folder>   (configured with -DCURVELLA_UNITY=ON, built)
#
# A parse of every source alone costs about what the batches save, so by default only the sources that
# can have changed in this respect are checked: those that differ from the commit named in
# scripts/sources-alone-base (at which every source compiled on its own), uncommitted changes and new
# files included, and those that reach a file that differs through the project's own includes, directly
# or through any chain of headers. Each source checked is listed with the reason. With --all, or when
# that commit is not in this checkout's history, every batched source is checked; after a full check
# passes on a commit, that commit may become the base.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

all=false
if [ "${1:-}" = "--all" ]; then
  all=true
  shift
fi
folder=$(cd "${1:?usage: check-sources-alone.sh [--all] <build folder>}" && pwd)
commands="$folder/compile_commands.json"
[ -f "$commands" ] || { echo "no $commands: configure and build $folder first" >&2; exit 1; }

# The files (relative to the root) that differ from the base commit; "all" when there is no base.
changed_files() {
  local base
  base=$(sed -n 's/^\([0-9a-f]\{7,40\}\).*/\1/p' scripts/sources-alone-base 2>/dev/null | head -n 1)
  if [ -z "$base" ] || ! git rev-parse -q --verify "$base^{commit}" >/dev/null 2>&1; then
    echo all
    return
  fi
  git diff --name-only "$base" --
  git ls-files --others --exclude-standard
}

declare -A changed=()
if ! $all; then
  while IFS= read -r file; do
    if [ "$file" = all ]; then
      all=true
      echo "No base commit in this checkout's history: every batched source is checked."
      break
    fi
    changed[$file]=1
  done < <(changed_files)
fi

# The project's include graph, read from the sources and headers of the checkout: a quoted include
# names a file beside the including one or, as the project writes them, from the root (the build
# puts the root on the include path).
declare -A includers=() # includers[f]: the files that include f, one a line
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
read_include_graph() {
  local line file name folder
  while IFS= read -r line; do
    file=${line%%:*}
    [[ "${line#*:}" =~ $include_pattern ]] || continue
    name=${BASH_REMATCH[1]}
    folder=.
    [[ "$file" == */* ]] && folder=${file%/*}
    [ "$folder" != . ] && [ -f "$folder/$name" ] && name=$folder/$name
    includers[$name]+=$file$'\n'
  done < <(git ls-files -z -c -o --exclude-standard -- \
             '*.h' '*.hh' '*.hpp' '*.hxx' '*.inc' '*.ipp' '*.cpp' '*.cc' '*.cxx' |
           xargs -0 -r grep -s -H -E "$include_pattern" --)
}

# Every file that reaches a changed one, found backwards from the changed files along the includes:
# reaches[f] is the file f includes on its shortest way to a changed one, empty for a changed file.
declare -A reaches=()
find_reaching() {
  local queue=("${!changed[@]}") i=0 file includer
  for file in "${queue[@]}"; do reaches[$file]=""; done
  while [ "$i" -lt "${#queue[@]}" ]; do
    file=${queue[i]}
    i=$((i + 1))
    while IFS= read -r includer; do
      if [ -z "$includer" ] || [ -n "${reaches[$includer]+set}" ]; then continue; fi
      reaches[$includer]=$file
      queue+=("$includer")
    done <<<"${includers[$file]:-}"
  done
}

if ! $all; then
  read_include_graph
  find_reaching
  echo "Checked alone, for what differs from $(sed -n '1s/^\([0-9a-f]\{7,12\}\).*/\1/p' scripts/sources-alone-base):"
fi

# True when the source is to be checked: it changed, or reaches a file that did; the reason is printed.
wanted() {
  local source=${1#"$root"/} file reason
  $all && return 0
  [ -n "${reaches[$source]+set}" ] || return 1
  file=${reaches[$source]}
  if [ -z "$file" ]; then
    reason="changed"
  else
    reason="includes $file"
    while [ -n "${reaches[$file]}" ]; do
      file=${reaches[$file]}
      reason+=" > $file"
    done
    reason+=", which changed"
  fi
  echo "  $source: $reason"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The build's compile commands list one entry a batch, its "directory", "command" and "file" on lines
# of their own. Each source checked gets a script of its own: the batch's command with the batch's
# file and object output replaced by the source, syntax only.
count=0
batched=0
directory=""
command=""
while IFS= read -r line; do
  case "$line" in
    *'"directory": "'*) directory=${line#*\"directory\": \"}; directory=${directory%\",} ;;
    *'"command": "'*)
      command=${line#*\"command\": \"}
      command=${command%\",}
      command=${command//\\\"/\"}
      command=${command//\\\\/\\}
      ;;
    *'"file": "'*)
      batch=${line#*\"file\": \"}
      batch=${batch%\"*}
      [[ "$batch" =~ /Unity/unity_[0-9]+_cxx\.cxx$ ]] || continue
      # The object output and the batch's file leave the command (without a process a batch: the
      # selection costs next to nothing beside the compilations).
      alone=${command% -c *}
      [[ "$alone" =~ \ -o\ [^\ ]+ ]] && alone=${alone/"${BASH_REMATCH[0]}"/}
      while IFS= read -r source; do
        [[ "$source" =~ ^#include\ \"(.*)\"$ ]] || continue
        source=${BASH_REMATCH[1]}
        batched=$((batched + 1))
        wanted "$source" || continue
        count=$((count + 1))
        printf 'cd %q && %s -fsyntax-only %q\n' "$directory" "$alone" "$source" >"$work/$count.sh"
        echo "$source" >"$work/$count.source"
      done <"$batch"
      ;;
  esac
done <"$commands"
[ "$batched" -gt 0 ] || { echo "no batched sources in $commands (configure with -DCURVELLA_UNITY=ON)" >&2; exit 1; }

# All at once, as many at a time as there are processors; a source that fails keeps its messages.
if [ "$count" -gt 0 ]; then
  seq 1 "$count" | xargs -P "$(nproc)" -I{} sh -c \
    'sh "$0/{}.sh" >"$0/{}.log" 2>&1 && rm -f "$0/{}.log" || true' "$work"
fi

failed=0
for log in "$work"/*.log; do
  [ -e "$log" ] || continue
  failed=$((failed + 1))
  echo "---- $(cat "${log%.log}.source") does not compile on its own:"
  head -n 40 "$log"
done
if [ "$failed" -gt 0 ]; then
  echo "$failed of the $count sources checked compile only beside the others of their batch: each must include what it uses." >&2
  exit 1
fi
echo "$count of $batched batched sources checked: each compiles on its own."

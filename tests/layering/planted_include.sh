#!/usr/bin/env bash
# The layering check must fail on an include against the layers: plants one in a copy
# of the source tree for each kind of arrow and expects the check to name it.
#   planted_include.sh CHECK_LAYERS SRC_DIR
set -euo pipefail
check=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$src" || { echo "the tree itself fails the check"; exit 1; }

# file to plant into | header it must not include
plants=(
  "loading/load_files.cpp|criteria/criteria_screen.hpp"  # siblings
  "models/student.cpp|textui/ui.hpp"            # the student model knows no screen
  "models/selection.cpp|dialogs/dialogs.hpp"    # nor does the selection model
  "textui/menu.cpp|shell/app.hpp"             # the kit below every subsystem
  "tables/table_engine.cpp|histograms/chart_engine.hpp"  # siblings
  "platform/key_decoder.cpp|textui/ui.hpp"    # the platform below the kit
)
for plant in "${plants[@]}"; do
  file=${plant%%|*}
  header=${plant##*|}
  rm -rf "$work/src"
  cp -r "$src" "$work/src"
  printf '#include "%s"\n' "$header" >>"$work/src/$file"
  if out=$("$check" "$work/src" 2>&1); then
    echo "not caught: $file including $header"
    exit 1
  fi
  grep -q "$file includes \"$header\"" <<<"$out" || { echo "wrong message: $out"; exit 1; }
done
echo "every planted include was caught"

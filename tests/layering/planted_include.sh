#!/usr/bin/env bash
# The layering check must fail on an include against the layers: plants one in a copy of
# the source tree in each kind of layer and expects the check to name it; the same for a
# system header outside platform/, a folder with no layer and an arrow no include uses.
#   planted_include.sh CHECK_LAYERS SRC_DIR
set -euo pipefail
check=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$src" || { echo "the tree itself fails the check"; exit 1; }
"$check" --unused "$src" || { echo "the table holds an arrow the tree does not use"; exit 1; }

fresh_copy() {
  rm -rf "$work/src"
  cp -r "$src" "$work/src"
}

# expect_failure WHAT MESSAGE [--unused]: the check of the copy fails, saying MESSAGE.
expect_failure() {
  local what=$1 message=$2
  shift 2
  local out
  if out=$("$check" "$@" "$work/src" 2>&1); then
    echo "not caught: $what"
    exit 1
  fi
  grep -qF -- "$message" <<<"$out" || { echo "wrong message for $what: $out"; exit 1; }
}

# file to plant into | header it must not include
plants=(
  'codepage/cp850.cpp|"platform/terminal/cells.hpp"'            # code page 850 below all
  'platform/system/system_error_text.cpp|"platform/terminal/cells.hpp"'
  'platform/terminal/key_decoder.cpp|"textui/ui.hpp"'           # the platform below the kit
  'platform/processes/child_process.cpp|"platform/files/disk.hpp"'
  'platform/files/disk.cpp|"platform/documents/program_module.hpp"'
  'platform/documents/pdf_module.cpp|"report/printer_port.hpp"'
  'models/student.cpp|"textui/ui.hpp"'                          # the models know no screen
  'models/selection.cpp|"dialogs/dialogs.hpp"'
  'textui/menu.cpp|"shell/app.hpp"'                             # the kit below every subsystem
  'dialogs/help.cpp|"report/pager.hpp"'
  'loading/load_files.cpp|"criteria/criteria_screen.hpp"'       # siblings
  'criteria/criteria_screen.cpp|"loading/load_files.hpp"'
  'report/pager.cpp|"criteria/criteria_context.hpp"'              # reports read the models only
  'tables/table_engine.cpp|"histograms/chart_engine.hpp"'       # siblings
  'histograms/chart_engine.cpp|"tables/table_engine.hpp"'
  'export/export_command.cpp|"shell/app.hpp"'                   # the export below the shell
  'shell/main_loop.cpp|"modules/pdf_module_entry.cpp"'          # the modules beside the program
  'report/destination.cpp|<sys/stat.h>'                         # system calls in platform/
  'models/result_file.cpp|<fstream>'
  'shell/lists.cpp|<unistd.h>'
)
for plant in "${plants[@]}"; do
  file=${plant%%|*}
  header=${plant#*|}
  fresh_copy
  printf '#include %s\n' "$header" >>"$work/src/$file"
  expect_failure "$file including $header" "$file includes $header"
done

fresh_copy
mkdir "$work/src/newfolder"
printf '#include "models/student.hpp"\n' >"$work/src/newfolder/thing.cpp"
expect_failure "a folder with no layer" "its folder newfolder has no layer"

# The modules include the export only in the workbook module's entry point.
fresh_copy
sed -i '/#include "export\//d' "$work/src/modules/workbook_module_entry.cpp"
expect_failure "an arrow no include uses" "layer modules never includes layer export" --unused

echo "every planted include was caught"

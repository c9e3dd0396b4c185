#!/usr/bin/env bash
# The picture of the layers in ARCHITECTURE.md is the table of tools/check-layers: the
# block after the line "<!-- tools/check-layers --picture -->" is what --picture prints.
#   architecture_picture.sh CHECK_LAYERS ARCHITECTURE_MD
set -euo pipefail
check=$1
architecture=$2
shown=$(awk '/^<!-- tools\/check-layers --picture -->$/ { start = NR + 2 }
             start && NR >= start { if ($0 == "```") exit; print }' "$architecture")
if ! diff <("$check" --picture) <(printf '%s\n' "$shown"); then
  echo "ARCHITECTURE.md's picture is not the table (< the table, > the picture): paste"
  echo "tools/check-layers --picture after its marker"
  exit 1
fi
echo "the picture is the table"

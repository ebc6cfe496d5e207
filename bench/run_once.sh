#!/usr/bin/env bash
# The smallest run of a benchmark program that needs files of its own, in a scratch folder: the
# detector read writes three numors and reads them both ways, the 3D view draws 100 spots both
# ways. Fails when any step does.   bench/run_once.sh PROGRAM
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
case "$(basename "$program")" in
  detector_read_bench)
    "$program" write "$work/tree" 3
    "$program" plain "$work/tree" 3
    "$program" window "$work/tree" 3
    ;;
  space_view_bench)
    "$program" view 100 1 "$work/view.bmp"
    "$program" painter 100 1 "$work/painter.bmp"
    ;;
  *)
    echo "run_once.sh: no smallest run for $program" >&2
    exit 2
    ;;
esac

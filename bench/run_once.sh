#!/usr/bin/env bash
# The smallest run of a benchmark program that needs files of its own, in a scratch folder: the
# detector read writes three numors and reads them both ways, the 3D view draws 100 spots both
# ways, the control-file reader reads the NaCl example and a file of 50 atoms it writes. Fails
# when any step does.   bench/run_once.sh PROGRAM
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
  control_file_read_bench)
    cp "$(dirname "$0")/../examples/nacl/nacl.pcr" "$work/nacl.pcr"
    "$program" write "$work/large.pcr" 50
    cd "$work"
    "$program" read nacl 2
    "$program" read large 2
    ;;
  *)
    echo "run_once.sh: no smallest run for $program" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Sets up a fresh machine, builds the suite and runs it.
#   ./build.sh        build the programs and libraries and refine the shipped examples
#   ./build.sh test   build everything (tests, fuzz targets, benchmarks) and run every test
# Optional: BUILD_DIR (default build), BREMTOK_SANITIZE=ON for an AddressSanitizer/UBSan build
# (with CC=clang CXX=clang++ it holds the libFuzzer targets too), BREMTOK_WERROR=ON to fail on
# any compiler warning.
set -euo pipefail
cd "$(dirname "$0")"

mode="${1:-run}"
build_dir="${BUILD_DIR:-build}"
sanitize="${BREMTOK_SANITIZE:-OFF}"
werror="${BREMTOK_WERROR:-OFF}"

# Debian packages the build and the tests need.
packages=(cmake g++ make googletest libgtest-dev libgmock-dev libbenchmark-dev liblapack-dev libfftw3-dev libcminpack-dev
          ncompress p7zip-full tmux libxy-bin
          qt6-base-dev qt6-svg-dev fonts-dejavu-core libqt6opengl6-dev libglu1-mesa-dev libgl1-mesa-dri xvfb xauth xdotool x11-utils openbox
          imagemagick ghostscript librsvg2-bin emf2svg)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

jobs="$(nproc)"
status=0
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBREMTOK_SANITIZE="$sanitize" -DBREMTOK_WERROR="$werror" >/dev/null
build_start=$SECONDS
if [[ "$mode" == test ]]; then
  cmake --build "$build_dir" -j "$jobs"
else
  cmake --build "$build_dir" -j "$jobs" --target bremtok_programs
fi

case "$mode" in
  test)
    # The window tests get a private runtime directory, not the user's session.
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    # A failing test still ends with the folder's lines below, then with ctest's status.
    echo "== the build took $(((SECONDS - build_start) / 60)) min $(((SECONDS - build_start) % 60)) s"
    test_start=$SECONDS
    ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 600 || status=$?
    echo "== the tests took $(((SECONDS - test_start) / 60)) min $(((SECONDS - test_start) % 60)) s"
    ;;
  run)
    # The shipped examples are refined in a copy, so the originals stay as shipped.
    run_dir="$build_dir/examples-run"
    brk2k="$(pwd)/$build_dir/bin/brk2k"
    rm -rf "$run_dir"
    mkdir -p "$run_dir"
    cp -r examples/nacl examples/pbso4 examples/tof "$run_dir"/
    chmod -R u+w "$run_dir"
    for job in nacl/nacl pbso4/pbso4 pbso4/pbso4_xn tof/nacl_tof; do
      dir="$run_dir/$(dirname "$job")"
      name="$(basename "$job")"
      echo "== brk2k $name (in $dir)"
      (cd "$dir" && "$brk2k" "$name")
      echo "   results (summary):     $dir/$name.sum"
      echo "   listing:               $dir/$name.out"
      echo "   refined control file:  $dir/$name.pcr"
      echo "   profile file:          $dir/$name.prf"
    done
    ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

# Every program of the build stands in one folder, where each finds the others.
bin_dir="$(cd "$build_dir/bin" && pwd)"
echo
echo "The programs are in $bin_dir; to run them by name:"
echo "  export PATH=\"$bin_dir:\$PATH\""
exit "$status"

#!/usr/bin/env bash
# Builds the clang fuzz build and runs every fuzz target for a while, keeping what it finds.
#   scripts/fuzz.sh [seconds] [target ...]    (300 s per target by default, every target)
# Targets run JOBS at a time (default 6). Each one restarts after a finding until its time is
# up (at most 5 findings a target). New failing inputs are copied into
# fuzz/regressions/<target>/, where the replay tests pick them up (they are not fed back as
# seeds: one not mended yet would stop every restart at once). The corpus each run grows
# stays out of git in $BUILD_DIR/corpus/<target>/ and seeds the next run; to keep some of it,
# minimise it into the seed corpus by hand:
#   $BUILD_DIR/fuzz/fuzz_<target> -merge=1 fuzz/corpus/<target> $BUILD_DIR/corpus/<target>
# Optional: BUILD_DIR (default build-fuzz), JOBS, BUILD_JOBS (default 6).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-300}"
shift || true
build_dir="${BUILD_DIR:-build-fuzz}"
jobs="${JOBS:-6}"

# Longest input per target: short for the format engine, whose run time grows with the
# repeat counts a short text can hold; whole stored records for the record readers.
declare -A max_len=(
  [format_write]=128 [normix_red]=4096 [normix_hkl]=8192 [format_read]=192 [list_directed]=256
  [spacegroup_record]=12000 [cell_record]=2048 [atom_record]=4096
  [findfmt]=512 [words]=512 [keywords]=1024 [set_spacegroup]=512
  [cif_reader]=8192 [cif_atom_types]=8192 [shx_reader]=8192 [kvf_reader]=4096 [pcr_phase_reader]=8192 [molecule_blocks]=4096 [structure_blocks]=4096
  [control_file]=4096 [dimension_file]=1024 [gsas_reader]=16384 [xydata_reader]=8192 [resolution_file]=8192
  [step_scan_formats]=16384 [vendor_formats]=16384 [reflection_file]=4096 [integrated_data]=4096 [param_names]=512 [numerical_profile]=8192 [laue_histogram]=8192 [variance_file]=8192 [temperature_file]=4096 [frame_line]=80
  [profile_intensity_file]=8192 [laue_block]=4096 [correction_file]=4096 [structure_file_dispatch]=8192 [magnetic_cif_file]=16384 [counter_rescaling]=4096
  [magnetic_database]=16384 [magnetic_cache]=16384 [magnetic_group_lines]=4096
  [magnetic_block]=4096 [magnetic_cif]=16384
  [pattern_free_reader]=16384 [pattern_xysigma_reader]=8192 [pattern_gr_reader]=8192 [pattern_w4k_reader]=16384
  [pattern_w4k_old_reader]=8192 [pattern_r7m_reader]=8192 [pattern_h97_reader]=16384 [pattern_dmc_reader]=16384
  [pattern_nls_reader]=8192 [pattern_gsas_reader]=16384 [pattern_gsas_tof_reader]=8192 [pattern_banks_reader]=8192
  [pattern_background_file]=2048
  [numor_sxtal_reader]=16384 [numor_v24_reader]=16384 [numor_instrument_update]=8192
  [scattering_lines]=4096
  [annealing_conditions]=2048
  [refinement_codes]=2048 [molecule_codes]=2048
  [nonatomic_codes]=2048
  [fourier_inputs]=8192
  [chemical_formula]=512 [split_tokens]=512 [text_to_value]=256 [read_data_line]=4096 [pdf_kvf_reader]=8192 [checked_data_file]=8192
  [pdfgui_reader]=8192 [pdf_xysigma_reader]=8192
  [sfc_file]=8192
  [lfit_input]=4096 [lfit_background_pattern]=4096 [lfit_reflection_file]=4096 [cif_template]=8192
  [keltam_console]=4096
  [bodygen_input]=4096
  [linkval_input]=8192
  [castplate_inst]=4096
  [optimiser_observed_reflections]=4096 [optimiser_observation_groups]=4096 [optimiser_profile_points]=8192
  [optimiser_cost_lines]=2048
)

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBREMTOK_FUZZ=ON -DBREMTOK_TESTS=OFF -DBREMTOK_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "${BUILD_JOBS:-6}" >/dev/null

# Absolute paths: a target may change its working directory (the engine readers work in a
# scratch directory of their own), and libFuzzer goes on writing into these folders.
root="$(pwd)"
build_dir="$(cd "$build_dir" && pwd)"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in "$build_dir"/fuzz/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

run_target() {
  local t="$1"
  local bin="$build_dir/fuzz/fuzz_$t"
  local work="$build_dir/corpus/$t" art="$build_dir/artifacts/$t/" log="$build_dir/logs/$t.log"
  local found=0 deadline=$((SECONDS + seconds))
  rm -rf "$art"  # what earlier runs found is in fuzz/regressions already
  mkdir -p "$work" "$art" "$(dirname "$log")" "$root/fuzz/regressions/$t"
  : >"$log"
  while ((SECONDS < deadline && found < 5)); do
    local left=$((deadline - SECONDS))
    if "$bin" -max_total_time="$left" -rss_limit_mb=2048 -timeout=10 -max_len="${max_len[$t]:-256}" \
        -artifact_prefix="$art" -print_final_stats=1 "$work" "$root/fuzz/corpus/$t" >>"$log" 2>&1; then
      break
    fi
    found=$((found + 1))
    # Each failing input the run left is kept for the replay tests.
    while IFS= read -r a; do
      cp -n "$a" "$root/fuzz/regressions/$t/"
      mv "$a" "$a.seen"
    done < <(find "$art" -maxdepth 1 -type f ! -name '*.seen')
  done
}

export -f run_target
export build_dir seconds root
export max_len_decl="$(declare -p max_len)"
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'eval "$max_len_decl"; run_target "$1"' _ {}

# One line a target: executions, time, coverage and features at the end, findings kept.
printf '%-18s %12s %6s %7s %8s %8s\n' target executions secs cov features findings
for t in "${targets[@]}"; do
  log="$build_dir/logs/$t.log"
  execs=$( (grep -o 'stat::number_of_executed_units: [0-9]*' "$log" || true) | awk '{s += $2} END {print s + 0}')
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  n=$(find "$build_dir/artifacts/$t" -name '*.seen' | wc -l)
  printf '%-18s %12s %6s %7s %8s %8s\n' "$t" "$execs" "$seconds" "${cov:--}" "${ft:--}" "$n"
done

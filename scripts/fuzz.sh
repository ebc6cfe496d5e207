#!/usr/bin/env bash
# Builds the clang fuzz build and runs every fuzz target for a while, keeping what it finds.
#   scripts/fuzz.sh [seconds] [target ...]    (300 s per target by default, every target)
#   scripts/fuzz.sh --replay [target ...]     (CI: replay the seeds and regressions once)
# Targets run JOBS at a time (default 6; nproc for a replay). Each one restarts after a finding
# until its time is up (at most 5 findings a target). New failing inputs are copied into
# fuzz/regressions/<target>/, where the replay tests pick them up (they are not fed back as
# seeds: one not mended yet would stop every restart at once). The corpus each run grows
# stays out of git in $BUILD_DIR/corpus/<target>/ and seeds the next run; to keep some of it,
# minimise it into the seed corpus by hand:
#   $BUILD_DIR/fuzz/fuzz_<target> -merge=1 fuzz/corpus/<target> $BUILD_DIR/corpus/<target>
# A replay builds the fuzz targets in clang's sanitizer build (build.sh's, with CC=clang
# CXX=clang++ and BREMTOK_SANITIZE=ON: -O1, no coverage), whose tests CI runs in the same tree,
# and fails when any input of any target fails.
# Optional: BUILD_DIR (default build-fuzz, build-fuzz-replay for a replay), JOBS, BUILD_JOBS
# (default 6; nproc for a replay).
set -euo pipefail
cd "$(dirname "$0")/.."

replay=false
if [[ "${1:-}" == --replay ]]; then
  replay=true
  shift
  build_dir="${BUILD_DIR:-build-fuzz-replay}"
  jobs="${JOBS:-$(nproc)}"
  build_jobs="${BUILD_JOBS:-$(nproc)}"
else
  seconds="${1:-300}"
  shift || true
  build_dir="${BUILD_DIR:-build-fuzz}"
  jobs="${JOBS:-6}"
  build_jobs="${BUILD_JOBS:-6}"
fi

# Longest input per target: short for the format engine, whose run time grows with the
# repeat counts a short text can hold; whole stored records for the record readers.
declare -A max_len=(
  [format_write]=128 [normix_red]=4096 [normix_hkl]=8192 [gnormix_red]=4096 [format_read]=192 [list_directed]=256
  [spacegroup_record]=12000 [cell_record]=2048 [atom_record]=4096
  [findfmt]=512 [words]=512 [keywords]=1024 [set_spacegroup]=512
  [value_sigma]=256 [string_basics]=256 [fractions]=256 [operator_text]=256 [hall_symbol]=256 [hm_symbol]=256
  [chemical_symbol]=256
  [cif_reader]=8192 [cif_atom_types]=8192 [shx_reader]=8192 [kvf_reader]=4096 [pcr_phase_reader]=8192 [molecule_blocks]=4096 [structure_blocks]=4096
  [control_file]=8192 [dimension_file]=1024 [gsas_reader]=16384 [xydata_reader]=8192 [resolution_file]=8192
  [step_scan_formats]=65536 [vendor_formats]=65536 [reflection_file]=4096 [integrated_data]=4096 [param_names]=512 [numerical_profile]=8192 [laue_histogram]=8192 [laue_data]=4096 [variance_file]=8192 [temperature_file]=4096 [frame_line]=80
  [profile_intensity_file]=8192 [laue_block]=4096 [correction_file]=4096 [structure_file_dispatch]=8192 [magnetic_cif_file]=16384 [counter_rescaling]=4096
  [bac_file]=4096 [background_profiles]=4096 [hkl_file_head]=4096
  [magnetic_database]=16384 [magnetic_cache]=16384 [magnetic_group_lines]=4096
  [magnetic_block]=4096 [magnetic_cif]=16384
  [pattern_free_reader]=16384 [pattern_xysigma_reader]=8192 [pattern_gr_reader]=8192 [pattern_w4k_reader]=16384
  [pattern_w4k_old_reader]=8192 [pattern_r7m_reader]=8192 [pattern_h97_reader]=32768 [pattern_dmc_reader]=65536
  [pattern_nls_reader]=8192 [pattern_gsas_reader]=32768 [pattern_gsas_tof_reader]=8192 [pattern_banks_reader]=8192
  [pattern_background_file]=2048 [pattern_uxd_reader]=32768 [pattern_time_variable_reader]=4096
  [pattern_csv_reader]=4096 [pattern_udf_reader]=4096 [pattern_jcp_reader]=4096 [pattern_xrdml_reader]=8192
  [numor_blocks]=4096 [numor_w4k_reader]=4096 [numor_r7m_reader]=4096 [numor_h6w_reader]=4096 [numor_v6_reader]=8192
  [numor_m73_reader]=8192 [numor_m73_groups]=4096 [numor_calibration]=65536 [numor_instrument_file]=2048
  [numor_sxtal_reader]=16384 [numor_v24_reader]=16384 [numor_instrument_update]=8192
  [bv_user_lines]=1024
  [scattering_lines]=4096
  [annealing_conditions]=2048
  [refinement_codes]=2048 [molecule_codes]=2048
  [nonatomic_codes]=2048
  [fourier_inputs]=16384 [fourier_density]=8192
  [chemical_formula]=512 [split_tokens]=512 [text_to_value]=256 [read_data_line]=4096 [pdf_kvf_reader]=8192 [checked_data_file]=8192
  [pdfgui_reader]=8192 [pdf_xysigma_reader]=8192 [pdf_refinement_setup]=4096 [pdf_restraint_file]=4096
  [sfc_file]=8192 [stacking_dialogues]=1024
  [lfit_input]=4096 [lfit_background_pattern]=4096 [lfit_reflection_file]=4096 [cif_template]=8192
  [keltam_console]=4096 [keltam_unlisted_tools]=1024
  [bodygen_input]=4096
  [linkval_input]=8192
  [glinkval_kvf]=8192
  [castplate_inst]=4096
  [modegen_input]=4096 [propfind_sat]=4096 [phasemill_arguments]=1024 [pullscan_args]=4096
  [optimiser_observed_reflections]=4096 [optimiser_observation_groups]=4096 [optimiser_profile_points]=8192
  [optimiser_cost_lines]=2048 [optimiser_restraint_file]=4096
  [wbrk2k_job_scan]=8192 [sequential_args]=512 [wbrk2k_last_directory]=1024 [lodsen_settings]=2048 [free_format_import]=4096
  [kit_editor_file]=8192 [kit_hardcopy_text]=8192 [tvk_settings]=4096 [quenmap_maps]=16384 [quenmap_command]=8192
  [quenmap_cluster]=4096
  [convex_hull]=4096
  [sgprobe_input]=8192
  [gransim_job]=4096
  [plotter_start_files]=4096 [prf_reader]=8192 [raw_two_axis]=4096 [pdrk_eff]=4096 [pdrk_detect]=4096
  [pdrk_preferences]=8192 [recent_files]=2048 [buffer_file]=4096
  [pdrk_pcr_probe]=4096 [pdrk_atoms_panel]=16384
  [pdrk_pik]=8192
  [pdrk_irf]=4096
  [gdf_reader]=8192 [seq_reader]=8192
  [vsr_reader]=8192
  [latview_input]=8192 [latview_settings]=2048
  [latview_ed_block]=4096
)

if $replay; then
  # As build.sh configures it, so that its test run reuses the tree (the flags are reset for a
  # tree an earlier replay configured otherwise).
  config=(-DCMAKE_BUILD_TYPE=Release -DBREMTOK_SANITIZE=ON -DBREMTOK_WERROR=OFF -DBREMTOK_FUZZ=OFF
          -DCMAKE_CXX_FLAGS= -DCMAKE_C_FLAGS=)
else
  config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREMTOK_FUZZ=ON -DBREMTOK_TESTS=OFF -DBREMTOK_BENCH=OFF)
fi
cmake -S . -B "$build_dir" "${config[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# The build's output is shown only when it fails (clang warns where g++ does not).
mkdir -p "$build_dir/logs"
if ! cmake --build "$build_dir" -j "$build_jobs" --target bremtok_fuzz_targets >"$build_dir/logs/build.log" 2>&1; then
  grep -E -B2 -A6 "error|Error" "$build_dir/logs/build.log" | tail -n 80
  echo "the clang fuzz build failed: $build_dir/logs/build.log"
  exit 1
fi

# Absolute paths: a target may change its working directory (the engine readers work in a
# scratch directory of their own), and libFuzzer goes on writing into these folders.
root="$(pwd)"
build_dir="$(cd "$build_dir" && pwd)"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in "$build_dir"/fuzz/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

# A target's longest input: its entry above (256 when it has none), raised to a power of two
# that holds its longest seed, so that no seed is cut.
limit_of() {
  local t="$1" n="${max_len[$1]:-256}" big
  big=$(find "$root/fuzz/corpus/$t" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -1)
  if ((${big:-0} > n)); then
    local m=256
    while ((m < big)); do m=$((m * 2)); done
    echo "note: $t has a seed of $big bytes; its limit is $m, not $n" >&2
    n=$m
  fi
  echo "$n"
}

# One pass over a target's seeds and regressions, each input once, as files (libFuzzer then
# runs them without fuzzing). The target fails on its first failing input.
replay_target() {
  local t="$1"
  local log="$build_dir/logs/$t.log"
  mkdir -p "$(dirname "$log")" "$build_dir/work/$t"
  # Some readers write files beside the job: in a folder of the target's own. The magnetic
  # targets read the build's suite directory, not one a user's BREMTOK names.
  cd "$build_dir/work/$t"
  unset BREMTOK
  local inputs=()
  while IFS= read -r f; do inputs+=("$f"); done < <(find "$root/fuzz/corpus/$t" "$root/fuzz/regressions/$t" -type f 2>/dev/null | sort)
  if ((${#inputs[@]} == 0)); then
    echo "no seeds in fuzz/corpus/$t" >"$log"
  elif "$build_dir/fuzz/fuzz_$t" -rss_limit_mb=2048 -timeout=120 "${inputs[@]}" >"$log" 2>&1; then
    echo "$t ${#inputs[@]}"
    return 0
  fi
  echo "FAILED $t"
  return 1
}

run_target() {
  local t="$1"
  local bin="$build_dir/fuzz/fuzz_$t"
  local work="$build_dir/corpus/$t" art="$build_dir/artifacts/$t/" log="$build_dir/logs/$t.log"
  local found=0 deadline=$((SECONDS + seconds))
  rm -rf "$art"  # what earlier runs found is in fuzz/regressions already
  mkdir -p "$work" "$art" "$(dirname "$log")" "$root/fuzz/regressions/$t" "$build_dir/work/$t"
  cd "$build_dir/work/$t"
  : >"$log"
  while ((SECONDS < deadline && found < 5)); do
    local left=$((deadline - SECONDS))
    if "$bin" -max_total_time="$left" -rss_limit_mb=2048 -timeout=10 -max_len="$(limit_of "$t")" \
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

export -f run_target replay_target limit_of
export build_dir root
export max_len_decl="$(declare -p max_len)"

if $replay; then
  # Every target over its inputs, nproc at a time; one line a target, the failures' logs after.
  set +e
  results=$(printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'replay_target "$1"' _ {})
  set -e
  failed=()
  inputs=0
  while IFS= read -r line; do
    if [[ "$line" == FAILED\ * ]]; then
      failed+=("${line#FAILED }")
    elif [[ -n "$line" ]]; then
      inputs=$((inputs + ${line##* }))
    fi
  done <<<"$results"
  echo "fuzz replay: $inputs inputs of $(( ${#targets[@]} - ${#failed[@]} )) targets ran clean"
  for t in "${failed[@]}"; do
    echo "== fuzz replay of $t failed:"
    tail -n 40 "$build_dir/logs/$t.log"
  done
  echo "fuzz_replay: $(( ${#targets[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
  ((${#failed[@]} == 0))
  exit
fi

export seconds
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'eval "$max_len_decl"; run_target "$1"' _ {}

# One line a target: executions, time, coverage and features at the end, findings kept.
printf '%-18s %12s %6s %7s %8s %8s\n' target executions secs cov features findings
for t in "${targets[@]}"; do
  log="$build_dir/logs/$t.log"
  execs=$( (grep -ao 'stat::number_of_executed_units: [0-9]*' "$log" || true) | awk '{s += $2} END {print s + 0}')
  last=$(grep -aE '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  n=$(find "$build_dir/artifacts/$t" -name '*.seen' | wc -l)
  printf '%-18s %12s %6s %7s %8s %8s\n' "$t" "$execs" "$seconds" "${cov:--}" "${ft:--}" "$n"
done

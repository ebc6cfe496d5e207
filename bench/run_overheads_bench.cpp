// What a run costs around its cycles, on the shipped NaCl and PbSO4 jobs: a new job model,
// reading the control file into it (the reset and the job arrays included), writing the refined
// control file with its read-back, the records of the profile CIF, and the whole end of the run
// after the shipped refinement (every file the job writes after its last cycle). No peer program
// does these steps; refinement_cycle_bench gives the cycle they are weighed against
// (bench/run_overheads_bench.sh runs both).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/cycle/refinement_cycles.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/final_output.h"
#include "refinement/engine/output/phase_reflection_pass.h"
#include "refinement/engine/output/profile_cif.h"
#include "refinement/engine/setup/setup_run.h"
#include "refinement/engine/shell/standard_cycles.h"
#include "refinement/engine/writer/control_file_writer.h"
#include "bench/quiet_units.h"
#include "bench/benchmark_main.h"

#ifndef BREMTOK_EXAMPLES
#error "BREMTOK_EXAMPLES names the examples folder"
#endif

namespace {

using namespace bremtok::engine;
namespace fs = std::filesystem;
namespace io = halvane::io;

using bench::Quiet_Units;

// The example's control file and data in a scratch folder of their own, made current.
void Enter_Example(const std::string& code)
{
    const fs::path dir = fs::temp_directory_path() / ("run_overheads_" + code);
    fs::create_directories(dir);
    for (const char* ext : {".pcr", ".dat"})
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / code / (code + ext), dir / (code + ext),
                      fs::copy_options::overwrite_existing);
    fs::current_path(dir);
    Quiet_Units();
}

// The control file read into the process model; false on a reading error.
bool Read_Job(const std::string& code)
{
    io::Close_Unit(Pcr_Unit);
    if (io::Open_Unit(Pcr_Unit, code + ".pcr", {io::Open_Status::Old, io::Open_Action::Read}) != 0) return false;
    Job_Model& m = Job();
    m.Patterns.Data_File_Name(0) = code;
    m.Patterns.Data_File_Name(1) = code;
    Read_Control_File();
    return m.Error.Read_Error_Code == 0;
}

void Read(benchmark::State& state, const std::string& code)
{
    Enter_Example(code);
    New_Job_Model();
    for (auto _ : state)
        if (!Read_Job(code)) state.SkipWithError("the control file does not read");
    io::Close_Unit(Pcr_Unit);
}

// Into code.new, so that every round writes the same file from the same model.
void Write(benchmark::State& state, const std::string& code)
{
    Enter_Example(code);
    New_Job_Model();
    if (!Read_Job(code)) {
        state.SkipWithError("the control file does not read");
        return;
    }
    Job().Flags.Pcr = 2;
    for (auto _ : state)
        if (!Write_Control_File()) state.SkipWithError("the refined file was not written");
    io::Close_Unit(Pcr_Unit);
}

// The example read and set up in its scratch folder; false (the benchmark skipped) on a failure.
bool Set_Up_Job(benchmark::State& state, const std::string& code)
{
    Enter_Example(code);
    New_Job_Model();
    if (!Read_Job(code)) {
        state.SkipWithError("the control file does not read");
        return false;
    }
    io::Close_Unit(Pcr_Unit);
    Setup_Run();
    if (Setup_Failed()) state.SkipWithError("the set-up failed");
    return !Setup_Failed();
}

void Profile_Cif(benchmark::State& state, const std::string& code)
{
    if (!Set_Up_Job(state, code)) return;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto records = Profile_CIF_Records(1);
        rows = records.size();
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["records"] = static_cast<double>(rows);
}

// What the read-back of a single run's refined file builds once on top of the job's own model.
void BM_New_Job_Model(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(&New_Job_Model());
}

void No_Plot(Integer&) {}
void No_Stop(Integer&) {}

// Opens a unit on a file of the scratch folder, as the run has it.
bool Open_Output(int unit, const std::string& name)
{
    io::Close_Unit(unit);
    return io::Open_Unit(unit, name, {io::Open_Status::Replace, io::Open_Action::Write}) == 0;
}

// The example set up and refined as shipped; false (the benchmark skipped) on a failure.
bool Refine_Job(benchmark::State& state, const std::string& code)
{
    if (!Set_Up_Job(state, code)) return false;
    Cycle_Routines r = Standard_Cycle_Routines();
    r.Plot = No_Plot;
    r.Stop_Request = No_Stop;
    Integer abort = 0;
    Run_Refinement_Cycles(abort, Job().Flags.NCY, r);
    if (abort != 0) state.SkipWithError("the refinement ended abnormally");
    return abort == 0;
}

// The end of the run after the shipped refinement, its files written into the scratch folder
// each round from the same model: the calculated profile is put back, and the listing, the
// summary and the control file are opened as the run leaves them. After the first round the
// read-back model is the one kept between writes (BM_New_Job_Model is what a single run adds).
void End_Of_Run(benchmark::State& state, const std::string& code)
{
    if (!Refine_Job(state, code)) return;
    const auto calculated = Job().Points.YC;
    for (auto _ : state) {
        state.PauseTiming();
        Job().Points.YC = calculated;
        const bool open = Open_Output(Listing_Unit, code + ".out") && Open_Output(Summary_Unit, code + ".sum") &&
                          io::Open_Unit(Pcr_Unit, code + ".pcr", {io::Open_Status::Old, io::Open_Action::Read}) == 0;
        if (!open) {
            state.SkipWithError("the run's files do not open");
            break;
        }
        state.ResumeTiming();
        Final_Output(16);
        io::Close_Unit(Listing_Unit);
        io::Close_Unit(Summary_Unit);
    }
    Quiet_Units();
}

// The observed-intensity pass of the end of the run over the reflections of phase 1 of pattern
// 1 after the shipped refinement, the point terms included: the part of the end of the run that
// evaluates profiles.
void Observed_Intensities(benchmark::State& state, const std::string& code)
{
    if (!Refine_Job(state, code)) return;
    Job_Model& m = Job();
    const Integer nref = std::min(m.Reflections.Nref_Phase(1, 1), m.Dimensions.MaxREFLX);
    m.Profile_Args.ETA_CUR(1, 1) = m.Phase_Params.Phase_Par(1, 17, 1);
    Integer kept = 0;
    Real iobs = 0.0f;
    for (auto _ : state) {
        const Observed_Point_Terms terms = Observed_Terms(1);
        Phase_Reflection_Sums sums;
        kept = 0;
        for (Integer v = 1; v <= nref; ++v) kept += Extract_Observed_Intensity(v, 1, 1, sums, &terms).kept ? 1 : 0;
        iobs = sums.Iobs;
    }
    if (kept == 0 || !(iobs > 0.0f)) state.SkipWithError("no reflection was partitioned: nothing measured");
    state.counters["reflections"] = static_cast<double>(kept);
    Quiet_Units();
}

void BM_Read_Control_File_NaCl(benchmark::State& s) { Read(s, "nacl"); }
void BM_Read_Control_File_PbSO4(benchmark::State& s) { Read(s, "pbso4"); }
void BM_Write_Control_File_NaCl(benchmark::State& s) { Write(s, "nacl"); }
void BM_Write_Control_File_PbSO4(benchmark::State& s) { Write(s, "pbso4"); }
void BM_Profile_CIF_NaCl(benchmark::State& s) { Profile_Cif(s, "nacl"); }
void BM_Profile_CIF_PbSO4(benchmark::State& s) { Profile_Cif(s, "pbso4"); }
void BM_End_Of_Run_NaCl(benchmark::State& s) { End_Of_Run(s, "nacl"); }
void BM_End_Of_Run_PbSO4(benchmark::State& s) { End_Of_Run(s, "pbso4"); }
void BM_Observed_Intensities_PbSO4(benchmark::State& s) { Observed_Intensities(s, "pbso4"); }

}  // namespace

BENCHMARK(BM_New_Job_Model)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Control_File_NaCl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Control_File_PbSO4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Control_File_NaCl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Control_File_PbSO4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Profile_CIF_NaCl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Profile_CIF_PbSO4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_End_Of_Run_NaCl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_End_Of_Run_PbSO4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Observed_Intensities_PbSO4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }

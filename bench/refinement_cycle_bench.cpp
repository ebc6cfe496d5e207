// One least-squares cycle of a constant-wavelength job: the shipped PbSO4 X-ray example (6001
// points, 30 parameters, TCH with axial divergence) as the program runs it, results stage
// included, and without it and synthetic jobs of 6,000 points and 30
// parameters (codes 5 and 7 with asymmetry), a synthetic time-of-flight bank of 6,001 points
// and 30 parameters (back-to-back exponentials, code 9), a synthetic energy pattern (6,001
// points, TCH), and PbSO4 in the pseudo-Voigt calculation mode (routed to the general pair),
// with the evaluation counts of the cycle and each stage's share of it; the shipped example
// also after its refinement (its widths as refined), without the results stage; beside
// them a plain reference of the same points, each reflection's profile evaluated again at every
// point and its derivatives distributed by the per-parameter search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <x86intrin.h>

#include "common/cw_job.h"
#include "structure_text.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/cycle/cw_pattern.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/energy_pattern.h"
#include "refinement/engine/cycle/profile_derivatives.h"
#include "refinement/engine/cycle/profile_function.h"
#include "refinement/engine/cycle/tof_pattern.h"
#include "refinement/engine/setup/setup_run.h"
#include "refinement/engine/shell/standard_cycles.h"
#include "bench/quiet_units.h"

#ifndef BREMTOK_EXAMPLES
#error "BREMTOK_EXAMPLES names the examples folder"
#endif
#ifndef BREMTOK_BENCH_DIR
#error "BREMTOK_BENCH_DIR names the benchmarks' folder"
#endif

namespace {

using namespace bremtok::engine;
namespace fs = std::filesystem;
namespace io = halvane::io;

using bench::Quiet_Units;

// A PbSO4 job read and set up in a scratch folder of its own (the set-up writes beside the data):
// the control file given, the shipped data.
bool Load_PbSO4_Job(const fs::path& pcr, const char* folder)
{
    const fs::path dir = fs::temp_directory_path() / folder;
    fs::create_directories(dir);
    fs::copy_file(pcr, dir / "pbso4.pcr", fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat", dir / "pbso4.dat",
                  fs::copy_options::overwrite_existing);
    fs::current_path(dir);
    Quiet_Units();
    io::Close_Unit(Pcr_Unit);
    if (io::Open_Unit(Pcr_Unit, "pbso4.pcr", {io::Open_Status::Old, io::Open_Action::Read}) != 0) return false;
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "pbso4";
    m.Patterns.Data_File_Name(1) = "pbso4";
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    if (m.Error.Read_Error_Code != 0) return false;
    Setup_Run();
    return !Setup_Failed() && m.Error.Read_Error_Code == 0;
}

// The shipped example.
bool Load_PbSO4()
{
    return Load_PbSO4_Job(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.pcr", "bremtok_cycle_bench");
}

// The shipped example after its refinement, as brk2k leaves it at its last cycle: the widths
// grown from the control file's narrow start to the refined ones, so that every peak's window
// holds nearly twice the points (159k profile points a cycle against the start's 89k).
bool Load_PbSO4_Refined()
{
    if (!Load_PbSO4()) return false;
    Cycle_Routines r = Standard_Cycle_Routines();
    r.Plot = [](Integer&) {};
    r.Stop_Request = [](Integer&) {};
    Integer abort = 0;
    Run_Refinement_Cycles(abort, Job().Flags.NCY, r);
    return abort == 0;
}

// The same model, data and 21 of its parameters with a plain pseudo-Voigt of fixed mixing and no
// asymmetry (bench/pbso4_pv.pcr), the job pyobjcryst is timed on beside this.
bool Load_PbSO4_PV()
{
    return Load_PbSO4_Job(fs::path(BREMTOK_BENCH_DIR) / "pbso4_pv.pcr", "bremtok_cycle_bench_pv");
}

// A synthetic anglesite job: 20 to 98 degrees by 0.013 (6001 points, about 200 reflections), Cu
// Ka1, 30 parameters.
bremtok_test::CW_Description Synthetic_Spec(int npr)
{
    using bremtok_test::Atom_Param;
    using bremtok_test::Cell_Param;
    using bremtok_test::Global_Param;
    using bremtok_test::Slot_Param;
    bremtok_test::CW_Description s;
    s.atoms = bremtok_test::Anglesite_Atoms();
    s.npr = npr;
    s.thmin = 20.0f;
    s.step = 0.013f;
    s.thmax = 98.0f;
    s.wdt = 12.0f;
    s.asylim = 50.0f;
    s.globals = {{1, 0.01f}, {14, 40.0f}, {15, 4.0f}};
    s.slots = {{1, 1e-5f}, {2, 0.3f}, {3, 0.02f}, {4, -0.01f}, {5, 0.012f}, {15, 0.02f}, {16, 0.01f}, {17, 0.3f},
               {14, 0.03f}, {35, 0.01f}, {36, 0.01f}, {37, 0.005f}, {41, 0.02f}, {42, 0.03f}};
    // Zero with SyCos and SySin is singular over this range: the two places go to the third
    // background coefficient and the O3 displacement.
    s.refined = {Slot_Param("Scale", 1, 0),      Cell_Param("Cell_A", 1, 0),     Cell_Param("Cell_B", 2, 0),
                 Cell_Param("Cell_C", 3, 0),     Global_Param("Zero", 1, 0),     Global_Param("Bck_2", 16, 0),
                 Atom_Param("O3_B", 5, 4, 0),
                 Slot_Param("U", 3, 0),          Slot_Param("V", 4, 0),          Slot_Param("W", 5, 0),
                 Slot_Param("X", 15, 0),         Slot_Param("Y", 16, 0),         Atom_Param("Pb_x", 1, 1, 0),
                 Atom_Param("Pb_z", 1, 3, 0),    Atom_Param("Pb_B", 1, 4, 0),    Atom_Param("S_x", 2, 1, 0),
                 Atom_Param("S_z", 2, 3, 0),     Atom_Param("S_B", 2, 4, 0),     Atom_Param("O1_x", 3, 1, 0),
                 Atom_Param("O1_z", 3, 3, 0),    Atom_Param("O2_x", 4, 1, 0),    Atom_Param("O2_z", 4, 3, 0),
                 Atom_Param("O3_x", 5, 1, 0),    Atom_Param("O3_y", 5, 2, 0),    Atom_Param("O3_z", 5, 3, 0),
                 Atom_Param("O_B", 3, 4, 0),     Global_Param("Bck_0", 14, 0),   Global_Param("Bck_1", 15, 0)};
    if (npr == 7) {
        s.refined.push_back(Slot_Param("S_L", 41, 0));
        s.refined.push_back(Slot_Param("D_L", 42, 0));
    } else {
        // Y-cos has no part in a pseudo-Voigt: its place goes to LorStr.
        s.refined[11] = Slot_Param("LorStr", 33, 0);
        s.refined.push_back(Slot_Param("EtaPV", 17, 0));
        s.refined.push_back(Slot_Param("Asym1", 14, 0));
    }
    s.max_reflx = 3000;
    s.max_overl = 400;
    return s;
}

// A synthetic anglesite bank: 7,000 to 19,000 microseconds by 2 (6001 points), d from 1 to 2.7 A,
// back-to-back exponentials on a TCH pseudo-Voigt, 30 parameters.
bremtok_test::CW_Description Synthetic_Tof_Spec()
{
    using bremtok_test::Atom_Param;
    using bremtok_test::Cell_Param;
    using bremtok_test::Global_Param;
    using bremtok_test::Slot_Param;
    bremtok_test::CW_Description s;
    s.uni = 1;
    s.job = 1;
    s.atoms = bremtok_test::Anglesite_Atoms();
    s.npr = 9;
    s.thmin = 7000.0f;
    s.step = 2.0f;
    s.thmax = 19000.0f;
    s.wdt = 8.0f;
    s.bkpos = 12000.0f;
    s.globals = {{1, 5.0f}, {2, 7000.0f}, {3, -2.0f}, {9, 1.9074f}, {14, 40.0f}, {15, 4.0f}};
    s.slots = {{1, 1.0f}, {3, 1.0f}, {4, 20.0f}, {5, 10.0f}, {47, 2.0f}, {48, 0.5f},
               {36, 0.6f}, {35, 0.03f}, {37, 0.004f}};
    // Dtt1 scales every d as the three cell lengths together do: Dtt2 takes its place.
    s.refined = {Slot_Param("Scale", 1, 0),   Cell_Param("Cell_A", 1, 0),  Cell_Param("Cell_B", 2, 0),
                 Cell_Param("Cell_C", 3, 0),  Global_Param("Zero", 1, 0),  Global_Param("Dtt2", 3, 0),
                 Slot_Param("Sig-1", 4, 0),   Slot_Param("Sig-0", 5, 0),   Slot_Param("Gam-1", 47, 0),
                 Slot_Param("Alpha1", 36, 0), Slot_Param("Beta0", 35, 0),  Slot_Param("Beta1", 37, 0),
                 Atom_Param("Pb_x", 1, 1, 0), Atom_Param("Pb_z", 1, 3, 0), Atom_Param("Pb_B", 1, 4, 0),
                 Atom_Param("S_x", 2, 1, 0),  Atom_Param("S_z", 2, 3, 0),  Atom_Param("S_B", 2, 4, 0),
                 Atom_Param("O1_x", 3, 1, 0), Atom_Param("O1_z", 3, 3, 0), Atom_Param("O2_x", 4, 1, 0),
                 Atom_Param("O2_z", 4, 3, 0), Atom_Param("O3_x", 5, 1, 0), Atom_Param("O3_y", 5, 2, 0),
                 Atom_Param("O3_z", 5, 3, 0), Atom_Param("O_B", 3, 4, 0),  Atom_Param("O3_B", 5, 4, 0),
                 Slot_Param("Gam-0", 48, 0),  Global_Param("Bck_0", 14, 0), Global_Param("Bck_1", 15, 0)};
    s.max_reflx = 3000;
    s.max_overl = 400;
    return s;
}

void Load_Synthetic(int npr)
{
    Quiet_Units();
    bremtok_test::Build_CW_Job(Synthetic_Spec(npr));
}

void No_Results(Integer, Integer) {}
void No_Plot(Integer&) {}
void No_Stop(Integer&) {}

Cycle_Routines One_Cycle_Routines()
{
    Cycle_Routines r = Standard_Cycle_Routines();
    r.Results = No_Results;
    r.Plot = No_Plot;
    r.Stop_Request = No_Stop;
    return r;
}

// The counters of every pair, and an error where the cycles measured nothing: no profile
// evaluated, or no derivative formed although parameters are refined.
void Report(benchmark::State& state, CW_Counts c)
{
    for (const TOF_Counts& t : {TOF_Pattern_Counts(), Energy_Pattern_Counts()}) {
        c.reflections += t.reflections;
        c.profile_points += t.profile_points;
        c.derivative_points += t.derivative_points;
    }
    const double cycles = static_cast<double>(state.iterations());
    const Job_Model& m = Job();
    state.counters["points"] = static_cast<double>(m.Patterns.NPTS(1));
    state.counters["reflections"] = static_cast<double>(m.Reflections.Nref_Phase(1, 1));
    state.counters["params"] = static_cast<double>(m.Flags.N_Refined_Params);
    state.counters["prepared/cycle"] = static_cast<double>(c.reflections) / cycles;
    state.counters["profiles/cycle"] = static_cast<double>(c.profile_points) / cycles;
    state.counters["derivs/cycle"] = static_cast<double>(c.derivative_points) / cycles;
    const bool refines = m.Flags.N_Refined_Params > 0 && std::abs(m.Patterns.Job(1)) < 2;
    if (c.profile_points == 0)
        state.SkipWithError("no profile was evaluated: the benchmark measures no pattern");
    else if (refines && c.derivative_points == 0)
        state.SkipWithError("parameters are refined but no derivative was formed: the benchmark measures no refinement");
}

// Where a cycle's time goes, by the stages the driver calls through its routines: each routine
// wrapped by a clock of the time-stamp counter (a few nanoseconds a call, next to a point's
// microsecond), the rest (structure-factor tables, chi2, the solution, the headers) what the
// cycle took beyond them.
struct Stage_Ticks {
    std::uint64_t order = 0, background = 0, prepare = 0, points = 0, results = 0;
};
Stage_Ticks& Ticks()
{
    static Stage_Ticks t;
    return t;
}
Cycle_Routines& Timed_Inner()
{
    static Cycle_Routines r;
    return r;
}
struct Tick_Scope {
    std::uint64_t& sum;
    std::uint64_t start = __rdtsc();
    ~Tick_Scope() { sum += __rdtsc() - start; }
};
template <Cycle_Routines::Prepare Cycle_Routines::*M>
void Timed_Prepare(Integer k, Integer n, bool& g, bool& l)
{
    const Tick_Scope t{Ticks().prepare};
    (Timed_Inner().*M)(k, n, g, l);
}
template <Cycle_Routines::Accumulate Cycle_Routines::*M>
void Timed_Accumulate(Integer i, Integer n, Real x)
{
    const Tick_Scope t{Ticks().points};
    (Timed_Inner().*M)(i, n, x);
}
void Timed_Order(Integer n, Integer npts)
{
    const Tick_Scope t{Ticks().order};
    Timed_Inner().Order(n, npts);
}
void Timed_Background(Integer n)
{
    const Tick_Scope t{Ticks().background};
    Timed_Inner().Background(n);
}
void Timed_Results(Integer cycle, Integer status)
{
    const Tick_Scope t{Ticks().results};
    Timed_Inner().Results(cycle, status);
}

// A cycle that stopped fails the benchmark with the job's last words.
bool Ended_Abnormally(benchmark::State& state, Integer abort)
{
    if (abort == 0) return false;
    state.SkipWithError(("the cycle ended abnormally: " + bench::Console_Tail()).c_str());
    return true;
}

// Ten more cycles with the routines under the clocks, after the timed ones: each stage's share
// of the cycle in percent, as counters. A cycle among them that stops fails the benchmark too.
void Stage_Shares(benchmark::State& state, const Cycle_Routines& r)
{
    using R = Cycle_Routines;
    Timed_Inner() = r;
    Cycle_Routines t = r;
    t.Prepare_CW = Timed_Prepare<&R::Prepare_CW>;
    t.Prepare_Fast = Timed_Prepare<&R::Prepare_Fast>;
    t.Prepare_PV = Timed_Prepare<&R::Prepare_PV>;
    t.Prepare_TOF = Timed_Prepare<&R::Prepare_TOF>;
    t.Prepare_Energy = Timed_Prepare<&R::Prepare_Energy>;
    t.Accumulate_CW = Timed_Accumulate<&R::Accumulate_CW>;
    t.Accumulate_Fast = Timed_Accumulate<&R::Accumulate_Fast>;
    t.Accumulate_PV = Timed_Accumulate<&R::Accumulate_PV>;
    t.Accumulate_TOF = Timed_Accumulate<&R::Accumulate_TOF>;
    t.Accumulate_Energy = Timed_Accumulate<&R::Accumulate_Energy>;
    t.Order = Timed_Order;
    t.Background = Timed_Background;
    t.Results = Timed_Results;
    Ticks() = Stage_Ticks{};
    Integer abort = 0;
    const std::uint64_t start = __rdtsc();
    for (int c = 0; c < 10 && abort == 0; ++c) Run_Refinement_Cycles(abort, 1, t);
    const double total = static_cast<double>(__rdtsc() - start);
    if (Ended_Abnormally(state, abort)) return;
    const Stage_Ticks& k = Ticks();
    auto share = [&](std::uint64_t v) { return 100.0 * static_cast<double>(v) / total; };
    state.counters["%order"] = share(k.order);
    state.counters["%background"] = share(k.background);
    state.counters["%prepare"] = share(k.prepare);
    state.counters["%points"] = share(k.points);
    state.counters["%results"] = share(k.results);
    state.counters["%rest"] = 100.0 - share(k.order + k.background + k.prepare + k.points + k.results);
}

// Cycles run one per iteration with the given routines after a first cycle, which orders the
// reflections.
void Run_Cycles(benchmark::State& state, bool (*load)(), const Cycle_Routines& r, Integer ncy)
{
    if (!load()) {
        state.SkipWithError("the job could not be set up");
        return;
    }
    Job().Flags.NCY = ncy;
    Integer abort = 0;
    Run_Refinement_Cycles(abort, 1, r);
    if (Ended_Abnormally(state, abort)) return;
    CW_Pattern_Counts() = CW_Counts{};
    TOF_Pattern_Counts() = TOF_Counts{};
    Energy_Pattern_Counts() = TOF_Counts{};
    for (auto _ : state) {
        Run_Refinement_Cycles(abort, 1, r);
        if (Ended_Abnormally(state, abort)) return;
    }
    Report(state, CW_Pattern_Counts());
    Stage_Shares(state, r);
}

// One cycle as the driver runs it: ordering (first cycle only), background, lazy preparation,
// the points and their observations, global chi2, the solution; the update is left out so that
// every cycle sees the same model.
void Cycle(benchmark::State& state, bool (*load)()) { Run_Cycles(state, load, One_Cycle_Routines(), 1); }

// Cycles as the program runs them, the results stage included (shifts applied and listed, the
// Bragg R-factors): a cycle count no run reaches, so no cycle is the last.
void Whole_Cycle(benchmark::State& state, bool (*load)())
{
    Cycle_Routines r = Standard_Cycle_Routines();
    r.Plot = No_Plot;
    r.Stop_Request = No_Stop;
    Run_Cycles(state, load, r, 1000000);
}

// The points of one cycle the plain way, after the preparation of every reflection: at each
// point each reflection in its range has its peak shape set and its profile evaluated again,
// the derivatives distributed through the search of the parameter's kind, and the observation
// added by the plain loop over the upper triangle.
void Reference_Points(Integer n, std::int64_t& profiles)
{
    Job_Model& m = Job();
    const Integer npts = m.Patterns.NPTS(n), npar = m.Flags.N_Refined_Params, mr = m.Dimensions.MaxREFLX;
    const Integer maxoverl = m.Dimensions.MaxOVERL;
    Clear_Normal_Equations(npar);
    Build_Parameter_Roles();
    if (m.Patterns.Bk_All_Points(n)) Fill_Background(n);
    bool neg_g = false, neg_l = false;
    for (Integer k = 1; k <= m.Reflections.Nref_Phase(1, n); ++k) Prepare_Reflection_CW(k, n, neg_g, neg_l);
    Profile_Arguments& a = m.Profile_Args;
    auto& D = m.Refined.DERIV;
    const Real wdt2 = m.Patterns.Wdt(n) * m.Patterns.Wdt(n);
    for (Integer i = 1; i <= npts; ++i) {
        const Integer v = m.Points.KR(i, n);
        if (v == mr) continue;
        const Integer first = v % mr, last = (v / mr) % mr;
        const Real x = m.Points.TXV(i, n);
        for (Integer q = 1; q <= npar; ++q) D(q) = 0.0f;
        Real yc = 0.0f;
        for (Integer k = first; first != 0 && k <= last; ++k) {
            const Integer s = k % maxoverl + 1;
            const Integer p = Irefs_Phase(m.Reflections.IREFS(k, n));
            const CW_Peak_Shape shape = Set_CW_Peak_Shape(k, n, m.Refined.TANN(s), m.Refined.TANN2(s));
            const Real delta = x - shape.pos, H = shape.H;
            const Real xr = delta * delta / (H * H);
            if (xr > wdt2) continue;
            a.Prof_Delta = delta;
            a.Prof_X = x;
            const Real omega = Profile_Function(n, shape.code, xr, shape.pos);
            ++profiles;
            const Asymmetry_Terms as = CW_Asymmetry(shape, delta);
            const Real c = omega * as.a * m.Reflections.REFS(k, 3, n);
            yc += m.Reflections.FF(k, n) * m.Reflections.CORR(k, n) * m.Phase_Params.Phase_Par(p, 1, n) * c;
            const Integer K = m.Reflections.SPEC_REF(k, n) ? m.Reflections.ICOD(k, n) : 0;
            if (shape.code == 7) Distribute_Derivs_TCH(n, k, s, K, c, omega, as.a);
            else Distribute_Derivs_PV(n, k, s, K, c, omega, as.a);
        }
        Add_Background_Derivatives(i, n, x, &D(1));
        m.Points.YC(i, n) = yc;
        const Real r = m.Points.Y(i, n) - yc - Background_At_Point(i, n);
        const Real w = m.Flags.W_PAT(n) / m.Points.VAR(i, n);
        if (!(w > 0.0f) || !std::isfinite(w)) continue;
        for (Integer q = 1; q <= npar; ++q) {
            const Real d = D(q) * w;
            m.Refined.VX(q) += r * d;
            for (Integer l = q; l <= npar; ++l) m.Refined.RJAC(q, l) += d * D(l);
        }
    }
}

void Reference(benchmark::State& state, bool (*load)())
{
    if (!load()) {
        state.SkipWithError("the job could not be set up");
        return;
    }
    Job().Flags.NCY = 1;
    Integer abort = 0;
    Run_Refinement_Cycles(abort, 1, One_Cycle_Routines());  // ordering and the first background
    if (Ended_Abnormally(state, abort)) return;
    // The calculated pattern of the cycle, which the reference has to give again.
    Job_Model& m = Job();
    std::vector<Real> yc(static_cast<std::size_t>(m.Patterns.NPTS(1)));
    for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) yc[static_cast<std::size_t>(i - 1)] = m.Points.YC(i, 1);
    std::int64_t profiles = 0;
    for (auto _ : state) {
        Reference_Points(1, profiles);
        std::vector<Real> previous(static_cast<std::size_t>(m.Flags.N_Refined_Params));
        benchmark::DoNotOptimize(Solve_Normal_Equations(1.0f, previous, false));
    }
    double worst = 0.0, top = 0.0;
    for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) {
        const double a = yc[static_cast<std::size_t>(i - 1)], b = m.Points.YC(i, 1);
        worst = std::max(worst, std::abs(a - b));
        top = std::max(top, std::abs(a));
    }
    state.counters["profiles/cycle"] = static_cast<double>(profiles) / static_cast<double>(state.iterations());
    state.counters["yc_rel_diff"] = top > 0.0 ? worst / top : 0.0;
}

// One whole calculated pattern and nothing else: the pseudo-Voigt job as a simulation with no
// refined parameters (reflections ordered, background, every reflection prepared, every point
// summed, no derivative formed), what a full recalculation costs.
bool PbSO4_PV_Pattern_Only()
{
    if (!Load_PbSO4_PV()) return false;
    Job().Patterns.Job(1) = 2;
    Job().Flags.N_Refined_Params = 0;
    return true;
}

// The same pattern with windows of 21.25 widths instead of 12: 92k profile points instead of 52k,
// the wider job timed against pyobjcryst with its background.
bool PbSO4_PV_Wide_Pattern_Only()
{
    if (!PbSO4_PV_Pattern_Only()) return false;
    Job().Patterns.Wdt(1) = 21.25f;
    return true;
}

void Pattern(benchmark::State& state, bool (*load)())
{
    Run_Cycles(state, load, One_Cycle_Routines(), 1);
}

bool Synthetic_5()
{
    Load_Synthetic(5);
    return true;
}
bool Synthetic_7()
{
    Load_Synthetic(7);
    return true;
}

// The synthetic anglesite job as an energy pattern at 2theta = 10 degrees: 20 to 80 keV by 0.01.
bool Synthetic_Energy()
{
    Quiet_Units();
    bremtok_test::CW_Description s = Synthetic_Spec(7);
    s.uni = 2;
    s.thmin = 20.0f;
    s.step = 0.01f;
    s.thmax = 80.0f;
    s.bkpos = 50.0f;
    s.globals = {{1, 0.02f}, {2, 71.1f}, {3, 0.05f}, {14, 40.0f}, {15, 4.0f}};
    s.slots = {{1, 1e-4f}, {2, 0.3f}, {3, 2e-5f}, {4, 1e-3f}, {5, 0.01f}, {15, 2e-3f}, {16, 0.05f}};
    s.refined.erase(s.refined.end() - 2, s.refined.end());  // S_L and D_L have no part here
    // Dtt1 scales the energies as the cell lengths do: Dtt2 alone.
    s.refined[6] = bremtok_test::Global_Param("Dtt2", 3, 0);
    bremtok_test::Build_CW_Job(s);
    return true;
}

bool PbSO4_PV_Mode()
{
    if (!Load_PbSO4()) return false;
    Job().Patterns.Calc_Mode(1) = 15;
    return true;
}

bool Synthetic_Tof()
{
    Quiet_Units();
    bremtok_test::Build_CW_Job(Synthetic_Tof_Spec());
    return true;
}

void BM_Whole_Cycle_PbSO4(benchmark::State& s) { Whole_Cycle(s, Load_PbSO4); }
void BM_Whole_Cycle_PbSO4_PV_Mode(benchmark::State& s) { Whole_Cycle(s, PbSO4_PV_Mode); }
void BM_Whole_Cycle_PbSO4_PV(benchmark::State& s) { Whole_Cycle(s, Load_PbSO4_PV); }
void BM_Pattern_PbSO4_PV(benchmark::State& s) { Pattern(s, PbSO4_PV_Pattern_Only); }
void BM_Pattern_PbSO4_PV_Wide(benchmark::State& s) { Pattern(s, PbSO4_PV_Wide_Pattern_Only); }
void BM_Cycle_PbSO4(benchmark::State& s) { Cycle(s, Load_PbSO4); }
void BM_Cycle_PbSO4_Refined(benchmark::State& s) { Cycle(s, Load_PbSO4_Refined); }
void BM_Cycle_Synthetic_TOF(benchmark::State& s) { Cycle(s, Synthetic_Tof); }
void BM_Cycle_Synthetic_Energy(benchmark::State& s) { Cycle(s, Synthetic_Energy); }
void BM_Cycle_PbSO4_PV_Mode(benchmark::State& s) { Cycle(s, PbSO4_PV_Mode); }
void BM_Cycle_Synthetic_PV(benchmark::State& s) { Cycle(s, Synthetic_5); }
void BM_Cycle_Synthetic_TCH(benchmark::State& s) { Cycle(s, Synthetic_7); }
void BM_Reference_PbSO4(benchmark::State& s) { Reference(s, Load_PbSO4); }
void BM_Reference_Synthetic_PV(benchmark::State& s) { Reference(s, Synthetic_5); }
void BM_Reference_Synthetic_TCH(benchmark::State& s) { Reference(s, Synthetic_7); }

BENCHMARK(BM_Whole_Cycle_PbSO4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole_Cycle_PbSO4_PV_Mode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole_Cycle_PbSO4_PV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pattern_PbSO4_PV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pattern_PbSO4_PV_Wide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cycle_PbSO4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cycle_PbSO4_Refined)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cycle_PbSO4_PV_Mode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_PbSO4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cycle_Synthetic_PV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_Synthetic_PV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cycle_Synthetic_TCH)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_Synthetic_TCH)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cycle_Synthetic_TOF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cycle_Synthetic_Energy)->Unit(benchmark::kMillisecond);

// The pseudo-Voigt job's calculated Bragg pattern, "2theta y" a line, for the pyobjcryst script.
void Dump_PV_Pattern(const std::string& path)
{
    if (!PbSO4_PV_Pattern_Only()) return;
    Integer abort = 0;
    Job().Flags.NCY = 1;
    Run_Refinement_Cycles(abort, 1, One_Cycle_Routines());
    const Job_Model& m = Job();
    std::ofstream out(path);
    out.precision(9);
    for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) out << m.Points.TXV(i, 1) << " " << m.Points.YC(i, 1) << "\n";
}

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv, Dump_PV_Pattern); }

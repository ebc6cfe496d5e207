// Test and benchmark helper: a synthetic constant-wavelength powder job (one pattern, one phase)
// set up as the reader and the run set-up leave it: cell and metric, atoms and scattering tables,
// reflections (intensity factor times multiplicity), profile and background values, refined
// parameters with their multipliers; the shift of a parameter as the parameter update applies
// it, and the calculation of one cycle's pattern the way the cycle driver walks the points.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine_phases.h"
#include "tube_lines.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/reflections/generate_reflections.h"
#include "refinement/engine/reflections/reflection_entry.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/control_file/cell_constraints.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/cycle/normal_equations.h"
#include "refinement/engine/cycle/parameter_roles.h"
#include "refinement/engine/cycle/refinement_cycles.h"
#include "refinement/engine/cycle/reflection_ordering.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace bremtok_test {

// Where a refined quantity sits: a slot of the phase in the pattern, a global slot of the
// pattern, an atom column (row, column), a propagation-vector component (vector, component);
// Lambda is global slot 9 with both wavelengths following it, Ratio global slot 13 with the
// intensity ratio of the second wavelength following it, Cell direct value a (1 to 6: a, b, c,
// alpha, beta, gamma) refined in slot 5 + a with the metric coefficients following it.
struct CW_Place {
    enum Kind { Slot, Global, Atom, Kvec, Lambda, Ratio, Cell } kind = Slot;
    int a = 0, b = 0;
    float mult = 1.0f;
};

struct CW_Parameter {
    std::string name;
    std::vector<CW_Place> places;
    float step = 1e-3f;  // finite-difference step of the tests
};

inline CW_Parameter Slot_Param(const std::string& name, int slot, float step, float mult = 1.0f)
{
    return {name, {{CW_Place::Slot, slot, 0, mult}}, step};
}
inline CW_Parameter Global_Param(const std::string& name, int slot, float step, float mult = 1.0f)
{
    return {name, {{CW_Place::Global, slot, 0, mult}}, step};
}
inline CW_Parameter Cell_Param(const std::string& name, int value, float step, float mult = 1.0f)
{
    return {name, {{CW_Place::Cell, value, 0, mult}}, step};
}
inline CW_Parameter Atom_Param(const std::string& name, int row, int column, float step, float mult = 1.0f)
{
    return {name, {{CW_Place::Atom, row, column, mult}}, step};
}

struct CW_Description {
    // The pattern: range, wavelengths (lambda2 0: one wavelength), kind of radiation (Job 0
    // X-rays, 1 neutrons), weighting, window, asymmetry limit, background model and globals.
    float thmin = 20.0f, step = 0.02f, thmax = 70.0f;
    float lambda1 = 1.5406f, lambda2 = 0.0f, ratio = 0.5f;
    int job = 0, iwg = 0;
    float wdt = 10.0f, asylim = 0.0f;
    int nba = 0, nba_sign = 1;
    float bkpos = 45.0f;
    bool lambda2_uvw = false;
    std::vector<std::pair<int, float>> globals;
    // The phase: group, cell, atoms, profile code, kind, propagation vector, microstructure
    // models, orientation model, slot values.
    std::string group = "P n m a";
    std::array<float, 6> cell{8.48f, 5.398f, 6.958f, 90.0f, 90.0f, 90.0f};
    std::vector<Atom_Row> atoms;
    int npr = 5, jbt = 0, nor = 0;
    int nvk = 0;
    std::array<float, 3> kvec{};
    int str = 0, strain_model = 0, size_model = 0, mods = 0;
    std::vector<std::pair<int, float>> slots;
    std::vector<CW_Parameter> refined;
    int max_reflx = 3000, max_overl = 400;
    // A time-of-flight pattern (uni 1): the range is in microseconds, Dtt1 and Dtt2 are global
    // slots 2 and 3, the bank factor 2 sin(theta) global slot 9. An energy pattern (uni 2): keV,
    // Dtt1 and Dtt2 the same slots.
    int uni = 0;
};

// The conversion constants of a time-of-flight or energy pattern follow its refined globals.
inline void Refresh_Tof_Constants()
{
    namespace eng = bremtok::engine;
    eng::Job_Model& m = eng::Job();
    if (m.Patterns.Uni(1) != 1 && m.Patterns.Uni(1) != 2) return;
    m.Patterns.Dtt1_Total(1) = m.Globals.Pattern_Par(2, 1) + m.Resolution.Dtt1_i(1);
    m.Patterns.Dtt2_Total(1) = m.Globals.Pattern_Par(3, 1) + m.Resolution.Dtt2_i(1);
    m.Patterns.Dtt1t_Total(1) = m.Globals.Pattern_Par(5, 1) + m.Resolution.Dtt1t_i(1);
    m.Patterns.Dtt2t_Total(1) = m.Globals.Pattern_Par(6, 1) + m.Resolution.Dtt2t_i(1);
}

// PbSO4-like atoms of P n m a (x, y, z, Biso, Occ).
inline std::vector<Atom_Row> Anglesite_Atoms()
{
    return {{"Pb", "PB", {0.1882f, 0.25f, 0.167f, 1.4f, 0.5f}, {}},
            {"S", "S", {0.063f, 0.25f, 0.686f, 0.8f, 0.5f}, {}},
            {"O1", "O", {-0.095f, 0.25f, 0.600f, 1.5f, 0.5f}, {}},
            {"O2", "O", {0.181f, 0.25f, 0.543f, 1.5f, 0.5f}, {}},
            {"O3", "O", {0.085f, 0.026f, 0.806f, 1.5f, 1.0f}, {}}};
}

// An anglesite job of profile npr (5 pseudo-Voigt, 7 Thompson-Cox-Hastings) with asymmetry below
// 40 degrees, refining scale, cell, zero, U, X, a position, the background and an asymmetry term.
inline CW_Description Anglesite_Profile_Job(int npr)
{
    CW_Description s;
    s.atoms = Anglesite_Atoms();
    s.npr = npr;
    s.thmax = 50.0f;
    s.asylim = 40.0f;
    s.globals = {{1, 0.02f}, {14, 40.0f}};
    s.slots = {{1, 1e-5f}, {2, 0.3f}, {3, 0.02f}, {4, -0.01f}, {5, 0.012f}, {15, 0.02f}, {16, 0.01f},
               {17, 0.3f}, {14, 0.03f}, {41, 0.02f}, {42, 0.03f}};
    s.refined = {Slot_Param("Scale", 1, 0), Cell_Param("Cell_A", 1, 0), Global_Param("Zero", 1, 0),
                 Slot_Param("U", 3, 0),     Slot_Param("X", 15, 0),     Atom_Param("Pb_x", 1, 1, 0),
                 Global_Param("Bck_0", 14, 0)};
    s.refined.push_back(npr == 7 ? Slot_Param("S_L", 41, 0) : Slot_Param("Asym1", 14, 0));
    return s;
}

inline void Set_Place(const CW_Place& pl, int number)
{
    namespace eng = bremtok::engine;
    eng::Job_Model& m = eng::Job();
    switch (pl.kind) {
        case CW_Place::Slot:
        case CW_Place::Cell: {
            const int slot = pl.kind == CW_Place::Cell ? 5 + pl.a : pl.a;
            m.Phase_Params.Phase_Par_Number(1, slot, 1) = number;
            m.Phase_Params.Phase_Par_Code(1, slot, 1) = pl.mult;
            break;
        }
        case CW_Place::Global:
        case CW_Place::Lambda:
        case CW_Place::Ratio: {
            const int slot = pl.kind == CW_Place::Lambda ? 9 : pl.kind == CW_Place::Ratio ? 13 : pl.a;
            m.Globals.Pattern_Par_Number(slot, 1) = number;
            m.Globals.Pattern_Par_Code(slot, 1) = pl.mult;
            break;
        }
        case CW_Place::Atom:
            m.Atoms.Atom_Par_Number(pl.a, pl.b) = number;
            m.Atoms.Atom_Code(pl.a, pl.b) = pl.mult;
            break;
        case CW_Place::Kvec:
            m.Phases.Kvec_Number(1, pl.a, pl.b) = number;
            m.Phases.Kvec_Code(1, pl.a, pl.b) = pl.mult;
            break;
    }
}

// The quantity of a place.
inline float& Place_Value(const CW_Place& pl)
{
    namespace eng = bremtok::engine;
    eng::Job_Model& m = eng::Job();
    switch (pl.kind) {
        case CW_Place::Slot: return m.Phase_Params.Phase_Par(1, pl.a, 1);
        case CW_Place::Global: return m.Globals.Pattern_Par(pl.a, 1);
        case CW_Place::Lambda: return m.Globals.Pattern_Par(9, 1);
        case CW_Place::Ratio: return m.Globals.Pattern_Par(13, 1);
        case CW_Place::Atom: return m.Atoms.Atom_Par(pl.a, pl.b);
        case CW_Place::Kvec: return m.Phases.Kvec(1, pl.a, pl.b);
        case CW_Place::Cell: return m.Phase_Params.Cell_Pattern(pl.a, 1, 1);
    }
    return m.Globals.Pattern_Par(1, 1);
}

// Moves the parameter by delta: every place by its multiplier times delta, as the update does
// (the refined wavelength becomes both wavelengths of the pattern).
inline void Shift_Parameter(const CW_Parameter& p, float delta)
{
    namespace eng = bremtok::engine;
    for (const CW_Place& pl : p.places) {
        Place_Value(pl) += pl.mult * delta;
        if (pl.kind == CW_Place::Lambda) {
            eng::Job().Patterns.Lambda1(1) = eng::Job().Globals.Pattern_Par(9, 1);
            eng::Job().Patterns.Lambda2(1) = eng::Job().Globals.Pattern_Par(9, 1);
        }
        if (pl.kind == CW_Place::Ratio) eng::Job().Patterns.Lambda_Weight(2, 1) = eng::Job().Globals.Pattern_Par(13, 1);
        if (pl.kind == CW_Place::Cell) eng::Set_Cell_Metric(1, 1);
    }
    Refresh_Tof_Constants();
}

// The job the description sets out, with its reflections generated and their intensity
// factors times the multiplicities, the flags the cycle driver derives before its first cycle, and the asymmetry
// quadrature ready. Y is 0 and VAR 1 at every point.
inline bremtok::engine::Job_Model& Build_CW_Job(const CW_Description& s)
{
    namespace eng = bremtok::engine;
    const int npts = static_cast<int>(std::lround((s.thmax - s.thmin) / s.step)) + 1;
    eng::Job_Model& m = eng::New_Job_Model();
    m.Dimensions.MaxPOINT = npts + 2;
    m.Dimensions.MaxREFLX = s.max_reflx;
    m.Dimensions.MaxPARAM = std::max<int>(static_cast<int>(s.refined.size()), 1);
    m.Dimensions.MaxOVERL = s.max_overl;
    m.Flags.N_Patterns = 1;
    eng::Allocate_Job_Arrays();
    eng::Init_Job();
    m.Flags.Pattern_Flag(1) = 1;
    m.Flags.W_PAT(1) = 1.0f;
    m.Flags.Nph = 1;
    m.Flags.N_Refined_Params = static_cast<eng::Integer>(s.refined.size());
    m.Flags.Codes_Decoded = true;
    m.Flags.NCY = 1;
    m.Flags.Eps = 0.1f;

    eng::Pattern_Setup& p = m.Patterns;
    p.Uni(1) = s.uni;
    p.Job(1) = s.job;
    p.Iwg(1) = s.iwg;
    p.Lambda1(1) = s.lambda1;
    p.Lambda2(1) = s.lambda2 > 0.0f ? s.lambda2 : s.lambda1;
    p.Lambda_Weight(1, 1) = 1.0f;
    p.Lambda_Weight(2, 1) = s.ratio;
    p.Ratio_Negative(1) = s.lambda2_uvw ? 1 : 0;
    p.Thmin(1) = s.thmin;
    p.Step(1) = s.step;
    p.Thmax(1) = s.thmin + s.step * static_cast<float>(npts - 1);
    p.NPTS(1) = npts;
    p.Constant_Step(1) = 1;
    p.Wdt(1) = s.wdt;
    p.AsyLim(1) = s.asylim;
    p.Nba(1) = s.nba;
    p.Bkg_Sign(1) = s.nba_sign;
    p.Bkpos(1) = s.bkpos;
    p.Nor(1) = s.nor;
    p.Npr(1) = s.npr;
    p.Ymax(1) = 1.0e9f;
    for (int i = 1; i <= npts + 1; ++i) {
        m.Points.TXV(i, 1) = s.thmin + s.step * static_cast<float>(i - 1);
        m.Points.VAR(i, 1) = 1.0f;
        m.Points.IWW(i, 1) = 1;
    }
    m.Globals.Pattern_Par(9, 1) = s.lambda1;
    m.Globals.Pattern_Par(13, 1) = s.ratio;
    for (auto [slot, v] : s.globals) m.Globals.Pattern_Par(slot, 1) = v;
    Refresh_Tof_Constants();

    eng::Phase_Setup& ph = m.Phases;
    halvane::symmetry::Space_Group_Type g;
    halvane::symmetry::Set_SpaceGroup(s.group, g);
    Set_Phase_Group(m, 1, g);
    ph.Spg_Symbol(1) = s.group;
    Set_Phase_Cell(m, 1, s.cell);
    ph.Cell_Volume(1, 1) = ph.Phase_Cell(1).Volume;
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 1) = s.cell[static_cast<std::size_t>(i)];
    const auto& G = ph.Phase_Cell(1).GR;
    const float metric[] = {G[0][0], G[1][1], G[2][2], 2 * G[1][2], 2 * G[0][2], 2 * G[0][1]};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(1, 6 + i, 1) = metric[i];
    ph.Contributes(1, 1) = 1;
    ph.Npr(1, 1) = s.npr;
    ph.Jbt(1) = s.jbt;
    ph.Jtyp(1, 1) = s.job == 1 ? 1 : 0;
    ph.Str(1) = s.str;
    m.Phase_Params.Strain_Model(1) = s.strain_model;
    m.Phase_Params.Size_Model(1) = s.size_model;
    m.Phase_Params.ModS(1) = s.mods;
    ph.Laue(1) = 3;
    ph.Nvk(1) = s.nvk;
    for (int c = 0; c < 3; ++c) ph.Kvec(1, 1, c + 1) = s.kvec[static_cast<std::size_t>(c)];
    ph.Nat(1) = static_cast<eng::Integer>(s.atoms.size());
    for (std::size_t i = 0; i < s.atoms.size(); ++i) Set_Atom(m, static_cast<int>(i + 1), s.atoms[i], 0);
    for (auto [slot, v] : s.slots) m.Phase_Params.Phase_Par(1, slot, 1) = v;
    if (ph.Nat(1) > 0) eng::Set_Scattering_Factors(1, 1, ph.Nat(1), 0, Cu_Kalpha1(), ph.Jtyp(1, 1));

    for (std::size_t q = 0; q < s.refined.size(); ++q)
        for (const CW_Place& pl : s.refined[q].places) Set_Place(pl, static_cast<int>(q + 1));

    eng::Generate_Reflections(1, s.max_reflx, 1);
    const int nref = m.Reflections.Nref_Phase(1, 1);
    eng::Scale_By_Multiplicity(1, 0, nref);
    eng::Init_Asymmetry_Quadrature();

    // The flags the driver derives before its first cycle.
    const int nba = p.Nba(1), sign = p.Bkg_Sign(1);
    p.Bk_All_Points(1) = nba == 0 || (sign == -1 && (nba == 1 || nba == 3 || nba == 4 || nba == 5)) ||
                         static_cast<bool>(p.Bkg_Refined(1));
    p.Bkg_File(1) = nba == 1 && sign == 1;
    return m;
}

// One cycle's pattern as the driver walks it (roles, background, lazy preparation, the points
// in order), the ordering kept as it is; total (when given) receives YC + background of every
// point and derivs (when given) DERIV(1..NPAR) of every point, point after point. The normal
// equations are cleared first and hold the cycle's observations after.
inline void Calculate_CW_Pattern(std::vector<float>* total = nullptr, std::vector<float>* derivs = nullptr)
{
    namespace eng = bremtok::engine;
    eng::Job_Model& m = eng::Job();
    const int npts = m.Patterns.NPTS(1), npar = m.Flags.N_Refined_Params, mr = m.Dimensions.MaxREFLX;
    eng::Clear_Normal_Equations(npar);
    eng::Build_Parameter_Roles();
    if (m.Patterns.Bk_All_Points(1)) eng::Fill_Background(1);
    if (total) total->assign(static_cast<std::size_t>(npts), 0.0f);
    if (derivs) derivs->assign(static_cast<std::size_t>(npts) * static_cast<std::size_t>(npar), 0.0f);
    bool neg_g = false, neg_l = false;
    const bool tof = m.Patterns.Uni(1) == 1;
    const bool energy = m.Patterns.Uni(1) == 2;
    int next = 1;
    for (int i = 1; i <= npts; ++i) {
        const int v = m.Points.KR(i, 1);
        if (v == mr) continue;
        const int first = v % mr, last = (v / mr) % mr;
        m.Statistics.Refl_First_Cur = first;
        m.Statistics.Refl_Last_Cur = last;
        m.Points.YC(i, 1) = 0.0f;
        if (first != 0 && last != 0) {
            for (; next <= last; ++next) {
                if (tof) eng::Prepare_Reflection_TOF(next, 1, neg_g, neg_l);
                else if (energy) eng::Prepare_Reflection_Energy(next, 1, neg_g, neg_l);
                else eng::Prepare_Reflection_CW(next, 1, neg_g, neg_l);
            }
        } else if (!m.Patterns.Bk_All_Points(1)) {
            continue;
        }
        if (tof) eng::Accumulate_Point_TOF(i, 1, m.Points.TXV(i, 1));
        else if (energy) eng::Accumulate_Point_Energy(i, 1, m.Points.TXV(i, 1));
        else eng::Accumulate_Point_CW(i, 1, m.Points.TXV(i, 1));
        if (total) (*total)[static_cast<std::size_t>(i - 1)] = m.Points.YC(i, 1) + eng::Background_At_Point(i, 1);
        if (derivs)
            for (int q = 1; q <= npar; ++q)
                (*derivs)[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(npar) + static_cast<std::size_t>(q - 1)] =
                    m.Refined.DERIV(q);
    }
}

}  // namespace bremtok_test

// Every derivative column of the calculated constant-wavelength pattern against central
// differences of the pattern itself, the parameters moved as the update moves them (multipliers
// other than 1 among them): the cell, zero and displacement terms, the wavelength, U V W X Y,
// mixing and Pearson VII exponents, the split and three-peak shapes, asymmetry and axial
// divergence, scale, atoms, orientation, strain, size and shift models, special reflections,
// propagation vectors, and every background model, over the profile codes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/cw_job.h"
#include "engine/pattern_derivative_check.h"
#include "halvane/base/arrays.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

using P = CW_Place;

// Steps of the background parameters: a linear coefficient moves the pattern by its basis times
// the step, which has to stand out of the rounding of the peaks; the Debye distances are not linear.
float Background_Step(int nba, int sign, int slot)
{
    if (nba == 1 && sign == -1 && slot >= 32) return 1e-3f;
    if (nba == 1 && sign == -1 && slot >= 26) return 1.0f;
    // About 5 counts where the basis is largest (the background is 40: never cleared).
    if (nba == 0 || nba == 1 || nba == 3) {
        if (slot == 23) return 100.0f;
        if (slot == 24) return 2.0e3f;
        if (slot == 25) return 4.0e4f;
        return 5.0f * std::pow(1.8f, static_cast<float>(slot - 14));
    }
    return 5.0f;
}

// The slots of a phase's profile: scale, temperature factor, widths, cell left to the metric.
std::vector<std::pair<int, float>> Profile_Slots(std::initializer_list<std::pair<int, float>> more)
{
    std::vector<std::pair<int, float>> s = {{1, 1e-5f}, {2, 0.3f}, {3, 0.02f}, {4, -0.01f}, {5, 0.012f}};
    s.insert(s.end(), more.begin(), more.end());
    return s;
}

// Parameters every shape has: scale, cell (b with a multiplier), zero and displacement, widths,
// an atom coordinate with multiplier -1 and a temperature factor.
std::vector<CW_Parameter> Common_Parameters()
{
    return {Slot_Param("Scale", 1, 1e-6f),
            Cell_Param("Cell_A", 1, 1.2e-3f),
            Cell_Param("Cell_B", 2, 1.2e-3f, 0.5f),
            Cell_Param("Cell_C", 3, 7e-4f),
            Global_Param("Zero", 1, 5e-3f),
            Global_Param("SyCos", 2, 5e-3f),
            Global_Param("SySin", 3, 5e-3f),
            Slot_Param("U", 3, 2e-4f),
            Slot_Param("V", 4, 2e-4f),
            Slot_Param("W", 5, 2e-4f),
            Atom_Param("Pb_x", 1, 1, 2e-4f, -1.0f),
            Atom_Param("O3_y", 5, 2, 2e-4f),
            Atom_Param("Pb_B", 1, 4, 1e-2f)};
}

std::vector<CW_Parameter> With(std::vector<CW_Parameter> a, std::initializer_list<CW_Parameter> b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

CW_Description Anglesite(int npr, std::vector<std::pair<int, float>> slots, std::vector<CW_Parameter> refined)
{
    CW_Description s;
    s.atoms = Anglesite_Atoms();
    s.npr = npr;
    s.slots = std::move(slots);
    s.refined = std::move(refined);
    s.globals = {{1, 0.02f}, {2, 0.03f}, {3, -0.02f}, {14, 40.0f}, {15, 4.0f}};
    // A window that holds every point: the cut at its ends would make the pattern jump as the
    // widths and positions move.
    s.thmax = 50.0f;
    s.step = 0.05f;
    s.wdt = 400.0f;
    return s;
}

}  // namespace

TEST(CWPatternDerivatives, PseudoVoigtWithAsymmetryOrientationAndWavelength)
{
    Derivative_Case c;
    c.name = "code5";
    c.desc = Anglesite(5,
                       Profile_Slots({{15, 0.002f}, {17, 0.3f}, {33, 0.5f}, {12, 0.85f}, {13, 0.1f}, {14, 0.05f},
                                      {35, 0.02f}, {36, 0.03f}, {37, 0.01f}, {95, 0.01f}, {96, 0.02f}, {97, 0.01f}}),
                       With(Common_Parameters(),
                            {Slot_Param("Bover", 2, 1e-2f), Slot_Param("EtaPV", 17, 1e-3f), Slot_Param("X-tan", 15, 1e-5f),
                             Slot_Param("LorStr", 33, 1e-2f), Slot_Param("Or1", 12, 2e-3f, 0.5f),
                             Slot_Param("Or2", 13, 2e-3f), Slot_Param("Asym1", 14, 1e-3f), Slot_Param("Asym2", 35, 1e-3f),
                             Slot_Param("Asym3", 36, 1e-3f), Slot_Param("Asym4", 37, 1e-3f),
                             Slot_Param("phZero", 95, 2e-3f), Slot_Param("phSyCos", 96, 2e-3f),
                             Slot_Param("phSySin", 97, 2e-3f), CW_Parameter{"Lambda", {{P::Lambda}}, 2e-4f},
                             Global_Param("Bck_0", 14, 1.0f), Global_Param("Bck_1", 15, 1.0f)}));
    c.desc.nor = 1;
    c.desc.asylim = 45.0f;
    // The orientation factor follows the angle between h and the axis, which the cell moves:
    // that dependence is held at its value in the cell columns (c is the axis here).
    c.loose["Cell_C"] = 7e-3;
    c.prepare = [](Job_Model& m) {
        auto& d = m.Phase_Params.PO_Direction;
        d(3, 1, 1, 1) = 1.0f;
        d(4, 1, 1, 1) = m.Phase_Params.Phase_Par(1, 8, 1);
    };
    Run_Case(c);
}

TEST(CWPatternDerivatives, ThompsonCoxHastingsWithAxialDivergenceStrainSizeAndShift)
{
    for (bool asym : {false, true}) {
        Derivative_Case c;
        c.name = asym ? "code7_axial" : "code7";
        // The strain, size and shift models follow the metric as well as the angle: those
        // dependences are held at their values in the cell columns (see below without them).
        for (const char* cell : {"Cell_A", "Cell_B", "Cell_C"}) c.loose[cell] = 7e-3;
        std::vector<std::pair<int, float>> slots = {{15, 0.03f}, {16, 0.02f}, {34, 0.002f}, {33, 0.3f}, {41, 0.02f},
                                                    {42, 0.03f}, {18, 2e-3f}, {19, 1e-3f}, {20, 1.5e-3f}, {21, 1.5e-3f},
                                                    {51, 0.05f}, {52, 0.03f}, {53, 0.04f}, {64, 2e-3f}, {65, -1e-3f},
                                                    {70, 1e-5f}};
        c.desc = Anglesite(7, Profile_Slots(std::initializer_list<std::pair<int, float>>{}),
                           With(Common_Parameters(),
                                {Slot_Param("X-tan", 15, 1e-3f), Slot_Param("Y-cos", 16, 1e-3f),
                                 Slot_Param("G-Size", 34, 2e-4f), Slot_Param("LorStr", 33, 1e-2f),
                                 Slot_Param("Str1", 18, 2.5e-4f), Slot_Param("Str2", 19, 5e-4f, 0.5f),
                                 Slot_Param("Str3", 20, 2.5e-4f), Slot_Param("Str4", 21, 2.5e-4f),
                                 Slot_Param("Size1", 51, 2e-3f), Slot_Param("Size3", 53, 2e-3f),
                                 Slot_Param("Shift64", 64, 2e-2f), Slot_Param("Shift65", 65, 2e-2f),
                                 Slot_Param("Shift70", 70, 8e-4f), CW_Parameter{"Lambda", {{P::Lambda}}, 2e-4f}}));
        c.desc.slots.insert(c.desc.slots.end(), slots.begin(), slots.end());
        c.desc.str = 1;
        c.desc.strain_model = 3;
        c.desc.size_model = 30;
        c.desc.mods = 103;
        if (asym) {
            c.desc.asylim = 45.0f;
            c.desc.refined.push_back(Slot_Param("S_L", 41, 1e-3f));
            c.desc.refined.push_back(Slot_Param("D_L", 42, 1e-3f));
            // The axial-divergence shape jumps where S_L or D_L changes the number of its quadrature
            // nodes (the rule follows the width of the tail): smaller steps disagree more.
            c.loose["S_L"] = c.loose["D_L"] = 3e-2;
        }
        Run_Case(c);
    }
    // Without the microstructure models the cell acts through the angle alone: position, both
    // widths, mixing, the axial-divergence shape and F^2.
    Derivative_Case plain;
    plain.name = "code7_cell";
    plain.desc = Anglesite(7, Profile_Slots({{15, 0.03f}, {16, 0.02f}, {34, 0.002f}, {41, 0.02f}, {42, 0.03f}}),
                           With(Common_Parameters(), {CW_Parameter{"Lambda", {{P::Lambda}}, 2e-4f}}));
    plain.desc.asylim = 45.0f;
    Run_Case(plain);
}

TEST(CWPatternDerivatives, PseudoVoigtOfCagliotiWidthWithAxialDivergence)
{
    Derivative_Case c;
    c.name = "code12";
    c.desc = Anglesite(12, Profile_Slots({{15, 0.002f}, {17, 0.3f}, {33, 0.4f}, {41, 0.02f}, {42, 0.025f}, {14, 0.03f}}),
                       With(Common_Parameters(),
                            {Slot_Param("EtaPV", 17, 1e-3f), Slot_Param("X-tan", 15, 1e-5f),
                             Slot_Param("LorStr", 33, 1e-2f), Slot_Param("S_L", 41, 1e-3f), Slot_Param("D_L", 42, 1e-3f),
                             Slot_Param("Asym1", 14, 1e-3f)}));
    c.desc.asylim = 45.0f;
    c.loose["S_L"] = c.loose["D_L"] = 3e-2;  // the jumps of the axial-divergence shape, as for code 7
    Run_Case(c);
}

TEST(CWPatternDerivatives, PearsonVIIThreePeaksAndSplitPseudoVoigt)
{
    Derivative_Case pvii;
    pvii.name = "code6";
    pvii.desc = Anglesite(6, Profile_Slots({{17, 1.2f}, {15, 0.2f}, {16, 0.05f}}),
                          With(Common_Parameters(), {Slot_Param("MPears", 17, 1e-2f), Slot_Param("X-tan", 15, 1e-2f),
                                                     Slot_Param("Y-cos", 16, 1e-2f)}));
    Run_Case(pvii);

    Derivative_Case three;
    three.name = "code4";
    three.desc = Anglesite(4, Profile_Slots({{17, 0.3f}, {15, 0.1f}, {16, 0.05f}, {41, 0.002f}, {42, 0.1f}}),
                           With(Common_Parameters(), {Slot_Param("EtaPV", 17, 1e-3f), Slot_Param("W+", 15, 1e-3f),
                                                      Slot_Param("W-", 16, 1e-3f), Slot_Param("Offset", 41, 2e-5f),
                                                      Slot_Param("W-slope", 42, 1e-3f)}));
    Run_Case(three);

    Derivative_Case split;
    split.name = "code11";
    split.desc = Anglesite(11,
                           Profile_Slots({{17, 0.3f}, {15, 0.002f}, {33, 0.3f}, {46, 0.03f}, {47, -0.01f}, {48, 0.02f},
                                          {49, 0.5f}, {50, 0.003f}, {41, 0.001f}, {34, 0.002f}}),
                           With(Common_Parameters(),
                                {Slot_Param("EtaPV", 17, 1e-3f), Slot_Param("X-tan", 15, 1e-5f),
                                 Slot_Param("LorStr", 33, 1e-2f), Slot_Param("U-Rght", 46, 2e-4f),
                                 Slot_Param("V-Rght", 47, 2e-4f), Slot_Param("W-Rght", 48, 2e-4f),
                                 Slot_Param("EtaRght0", 49, 1e-3f), Slot_Param("X-Rght", 50, 1e-5f),
                                 Slot_Param("Shp1", 41, 1e-4f), Slot_Param("G-Size", 34, 2e-4f)}));
    Run_Case(split);
}

TEST(CWPatternDerivatives, GaussianLorentzianAndModifiedLorentzians)
{
    for (int code : {0, 1, 2, 3}) {
        Derivative_Case c;
        c.name = "code" + std::to_string(code);
        c.desc = Anglesite(code, Profile_Slots({}), Common_Parameters());
        Run_Case(c);
    }
}

TEST(CWPatternDerivatives, SecondWavelengthNeutronsAndSpecialReflections)
{
    Derivative_Case two;
    two.name = "lambda2";
    two.desc = Anglesite(5, Profile_Slots({{17, 0.3f}, {43, 0.025f}, {44, -0.012f}, {45, 0.014f}}),
                         With(Common_Parameters(), {Slot_Param("U-Lam2", 43, 2e-4f), Slot_Param("V-Lam2", 44, 2e-4f),
                                                    Slot_Param("W-Lam2", 45, 2e-4f),
                                                    CW_Parameter{"Lambda_rat", {{P::Ratio}}, 1e-3f}}));
    two.desc.lambda2 = 1.5444f;
    two.desc.lambda2_uvw = true;
    two.desc.max_overl = 1200;  // every reflection reaches every point, twice
    Run_Case(two);

    Derivative_Case neutron;
    neutron.name = "neutron";
    neutron.desc = Anglesite(5, Profile_Slots({{17, 0.3f}}), Common_Parameters());
    neutron.desc.job = 1;  // the displacement term goes with cos(2theta)
    neutron.desc.lambda1 = 1.909f;
    neutron.desc.slots[0].second = 10.0f;  // peaks of some thousand counts, as the X-ray ones
    neutron.desc.refined[0].step = 1e-3f;
    neutron.desc.refined[2].step = 1.6e-3f;  // b's peaks move less: a smaller step drowns in the rounding
    Run_Case(neutron);

    for (int code : {7, 5}) {
        Derivative_Case sp;
        sp.name = "special" + std::to_string(code);
        sp.desc = Anglesite(code, Profile_Slots({{17, 0.3f}, {15, 0.03f}, {16, 0.02f}, {200, 0.002f}, {201, 0.02f},
                                                 {202, 0.01f}, {203, 0.01f}, {204, 0.01f}}),
                            {Slot_Param("D-HG2", 200, 2e-4f), Slot_Param("D-HL", 201, 2e-3f),
                             Slot_Param("Shift", 202, 2e-3f), Slot_Param("Del_U", 203, 2e-4f),
                             Slot_Param("Del_Y", 204, 2e-3f), Slot_Param("Scale", 1, 1e-6f)});
        if (code == 5) {
            // D-HL, Del_U and Del_Y have no part in the shape: the columns stay zero.
            sp.desc.refined.erase(sp.desc.refined.begin() + 3, sp.desc.refined.begin() + 5);
            sp.desc.refined.erase(sp.desc.refined.begin() + 1);
        }
        sp.prepare = [](Job_Model& m) {
            for (int k = 1; k <= m.Reflections.Nref_Phase(1, 1); ++k) {
                const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(k, 1));
                if (f.h == 1 && f.k == 1 && f.l == 1) {
                    m.Reflections.SPEC_REF(k, 1) = true;
                    m.Reflections.ICOD(k, 1) = 200;
                }
            }
        };
        Run_Case(sp);
    }
}

TEST(CWPatternDerivatives, PropagationVectorOfAProfileMatchingPhase)
{
    Derivative_Case c;
    c.name = "satellites";
    c.desc = Anglesite(5, Profile_Slots({{17, 0.3f}}),
                       {Cell_Param("Cell_A", 1, 1.2e-3f), Cell_Param("Cell_C", 3, 7e-4f),
                        CW_Parameter{"Kz", {{P::Kvec, 1, 3}}, 1e-4f}, CW_Parameter{"Kx", {{P::Kvec, 1, 1, 2.0f}}, 1e-4f},
                        Slot_Param("U", 3, 2e-4f)});
    c.desc.atoms.clear();
    c.desc.jbt = 2;
    c.desc.nvk = 1;
    c.desc.kvec = {0.1f, 0.0f, 0.3f};
    c.desc.slots[0].second = 0.01f;
    c.prepare = [](Job_Model& m) {
        for (int k = 1; k <= m.Reflections.Nref_Phase(1, 1); ++k) m.Reflections.FF(k, 1) = 1000.0f;
    };
    Run_Case(c);
}

TEST(CWPatternDerivatives, EveryBackgroundModel)
{
    struct Model {
        const char* name;
        int nba, sign;
        std::vector<std::pair<int, float>> globals;
        std::vector<int> refined;
    };
    const std::vector<Model> models = {
        {"polynomial", 0, 1, {{14, 40}, {15, 5}, {16, -3}, {17, 1}, {23, 30}, {24, 20}, {25, 10}}, {14, 15, 16, 17, 23, 24, 25}},
        {"debye", 1, -1, {{14, 40}, {15, 2}, {26, 30}, {27, 10}, {32, 2.5f}, {33, 4.0f}}, {14, 15, 26, 27, 32, 33}},
        {"inverse", 3, -1, {{14, 40}, {22, 2}, {23, 25}, {25, 8}}, {14, 22, 23, 25}},
        {"cosine", 4, -1, {{14, 40}, {15, 5}, {16, -3}, {20, 2}}, {14, 15, 16, 20}},
        {"chebyshev", 5, -1, {{14, 40}, {15, 5}, {16, -3}, {30, 2}}, {14, 15, 16, 30}},
    };
    for (const Model& mo : models) {
        Derivative_Case c;
        c.name = mo.name;
        c.desc = Anglesite(5, Profile_Slots({{17, 0.3f}}), {Slot_Param("Scale", 1, 1e-6f)});
        c.desc.nba = mo.nba;
        c.desc.nba_sign = mo.sign;
        c.desc.globals = mo.globals;
        for (int g : mo.refined)
            c.desc.refined.push_back(Global_Param("Bck" + std::to_string(g), g, Background_Step(mo.nba, mo.sign, g),
                                                  g == 15 ? -1.0f : 1.0f));
        Run_Case(c);
    }

    // Refined points, the last below Thmax: the appended point follows the last height.
    Derivative_Case points;
    points.name = "points";
    points.desc = Anglesite(5, Profile_Slots({{17, 0.3f}}), {Slot_Param("Scale", 1, 1e-6f)});
    points.desc.nba = 5;
    points.desc.globals = {{14, 40}, {15, 45}, {16, 38}, {17, 50}, {18, 42}};
    for (int j = 1; j <= 5; ++j) points.desc.refined.push_back(Global_Param("Height" + std::to_string(j), 13 + j, 1.0f));
    points.prepare = [](Job_Model& m) {
        const float x[] = {23.0f, 30.0f, 37.3f, 44.0f, 49.0f};
        for (int j = 1; j <= 5; ++j) m.Patterns.Bkg_Pos(j, 1) = x[j - 1];
        m.Patterns.Bkg_Refined(1) = true;
        m.Patterns.Bk_All_Points(1) = true;
    };
    Run_Case(points);

    // A background pattern with scale, offset, stretch and shift, and two extra profiles.
    Derivative_Case file;
    file.name = "file+profiles";
    file.desc = Anglesite(5, Profile_Slots({{17, 0.3f}}),
                          {Slot_Param("Scale", 1, 1e-6f), Global_Param("S", 14, 1e-2f), Global_Param("O", 15, 1.0f),
                           Global_Param("E", 16, 1e-4f), Global_Param("Z", 17, 2e-3f)});
    file.desc.nba = 1;
    file.desc.globals = {{14, 1.2f}, {15, 3.0f}, {16, 0.001f}, {17, 0.02f}};
    file.prepare = [](Job_Model& m) {
        for (int i = 1; i <= m.Patterns.NPTS(1) + 1; ++i) {
            const float x = m.Points.TXV(i, 1);
            m.Points.BK(i, 1) = 50.0f + 10.0f * std::sin(x / 7.0f) + 0.05f * x * x;
        }
    };
    Run_Case(file);

    Derivative_Case extra;
    extra.name = "profiles";
    extra.desc = Anglesite(5, Profile_Slots({{17, 0.3f}}),
                           {Slot_Param("Scale", 1, 1e-6f), Global_Param("Prof1", 291, 0.1f),
                            Global_Param("Prof2", 292, 0.1f, 0.5f), Global_Param("Bck_0", 14, 1.0f)});
    extra.desc.globals = {{14, 30.0f}, {291, 0.5f}, {292, 2.0f}};
    extra.prepare = [](Job_Model& m) {
        m.Patterns.MORE(1) = 2;
        m.Patterns.N_Bkg_Profiles(1) = 2;
        auto& a = m.Setup_Work.Add_Back_Profiles;
        a.deallocate();
        a.allocate(m.Patterns.NPTS(1), 2, 1);
        for (int i = 1; i <= m.Patterns.NPTS(1); ++i) {
            a(i, 1, 1) = 20.0f + 0.3f * static_cast<float>(i % 17);
            a(i, 2, 1) = 5.0f * std::cos(0.01f * static_cast<float>(i));
        }
    };
    Run_Case(extra);
}


TEST(CWPatternDerivatives, PositionOfPeaksOfFixedIntensity)
{
    // Profile matching with fixed F^2 and a width that does not follow the angle: the cell moves
    // the positions alone, and its columns are exact.
    Derivative_Case c;
    c.name = "fixed_F2";
    c.desc = Anglesite(0, {{1, 0.01f}, {5, 0.012f}},
                       {Cell_Param("Cell_A", 1, 1.2e-3f), Cell_Param("Cell_B", 2, 1.2e-3f, 0.5f), Cell_Param("Cell_C", 3, 7e-4f),
                        Slot_Param("W", 5, 2e-4f)});
    c.desc.atoms.clear();
    c.desc.jbt = 2;
    c.prepare = [](Job_Model& m) {
        for (int k = 1; k <= m.Reflections.Nref_Phase(1, 1); ++k) m.Reflections.FF(k, 1) = 1000.0f;
    };
    for (const char* n : {"Cell_A", "Cell_B", "Cell_C"}) c.loose[n] = Exact;
    Run_Case(c);
}

TEST(CWPatternDerivatives, TriclinicCellByItsDirectValues)
{
    // Every length and angle of a cell of no symmetry moves the peaks through all six metric
    // coefficients at once; gamma with a multiplier.
    Derivative_Case c;
    c.name = "triclinic";
    c.desc = Anglesite(5, Profile_Slots({{17, 0.3f}}),
                       {Cell_Param("Cell_A", 1, 1.2e-3f), Cell_Param("Cell_B", 2, 8e-4f), Cell_Param("Cell_C", 3, 7e-4f),
                        Cell_Param("alpha", 4, 1e-2f), Cell_Param("beta", 5, 1e-2f), Cell_Param("gamma", 6, 2e-2f, 0.5f),
                        Slot_Param("Scale", 1, 1e-6f)});
    c.desc.group = "P -1";
    c.desc.cell = {5.1f, 4.3f, 4.7f, 86.0f, 97.0f, 92.5f};
    c.desc.max_overl = 1000;
    Run_Case(c);
}

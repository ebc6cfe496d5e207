// Every derivative column of the calculated time-of-flight pattern against central differences
// of the pattern itself: the conversion constants and zero, the Gaussian and Lorentzian width
// terms, the rise and decay coefficients (and the moderator constant of the Ikeda-Carpenter
// shape), strain, the cell through d, scale and atoms, over the profile codes 7, 9, 10 and 13.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cw_job.h"
#include "engine/pattern_derivative_check.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

// A bank at 2theta = 145 degrees over d from 1.3 to 2.1 A, neutrons.
CW_Description Tof_Bank(int npr, std::vector<std::pair<int, float>> slots, std::vector<CW_Parameter> refined)
{
    CW_Description s;
    s.uni = 1;
    s.job = 1;
    s.atoms = Anglesite_Atoms();
    s.npr = npr;
    s.thmin = 7800.0f;
    s.thmax = 12600.0f;
    s.step = 10.0f;
    // Windows far out in the tails: the cut at their ends would make the pattern jump as the
    // peaks move.
    s.wdt = 20.0f;
    s.globals = {{1, 5.0f}, {2, 6000.0f}, {3, -2.0f}, {9, 1.9074f}};
    s.slots = {{1, 1.0f}, {3, 1.0f}, {4, 20.0f}, {5, 10.0f}, {47, 2.0f}, {48, 0.5f}};
    s.slots.insert(s.slots.end(), slots.begin(), slots.end());
    s.refined = {Slot_Param("Scale", 1, 1e-3f),
                 Global_Param("Zero", 1, 0.2f),
                 Global_Param("Dtt1", 2, 0.1f),
                 Global_Param("Dtt2", 3, 0.05f, 0.5f),
                 Slot_Param("Sig-2", 3, 0.05f),
                 Slot_Param("Sig-1", 4, 0.2f),
                 Slot_Param("Sig-0", 5, 0.2f),
                 Slot_Param("Gam-1", 47, 0.02f),
                 Slot_Param("Gam-0", 48, 0.02f),
                 Cell_Param("Cell_A", 1, 1.2e-3f),
                 Cell_Param("Cell_B", 2, 1.2e-3f, 0.5f),
                 Cell_Param("Cell_C", 3, 7e-4f),
                 Atom_Param("Pb_x", 1, 1, 2e-4f, -1.0f),
                 Atom_Param("Pb_B", 1, 4, 1e-2f)};
    s.refined.insert(s.refined.end(), refined.begin(), refined.end());
    return s;
}

}  // namespace

TEST(TOFPatternDerivatives, BackToBackExponentials)
{
    Derivative_Case c;
    c.name = "tof9";
    c.desc = Tof_Bank(9, {{14, 0.0f}, {36, 0.6f}, {35, 0.03f}, {37, 0.004f}, {33, 0.3f}, {46, 0.3f}},
                      {Slot_Param("Alpha0", 14, 2e-3f), Slot_Param("Alpha1", 36, 3e-3f), Slot_Param("Beta0", 35, 2e-4f),
                       Slot_Param("Beta1", 37, 5e-5f), Slot_Param("Gam-2", 46, 0.02f)});
    Run_Case(c);
}

TEST(TOFPatternDerivatives, IkedaCarpenter)
{
    Derivative_Case c;
    c.name = "tof13";
    c.desc = Tof_Bank(13, {{14, 2.0f}, {36, 0.5f}, {35, 30.0f}, {37, 6.0f}},
                      {Slot_Param("Alpha0", 14, 1e-2f), Slot_Param("Alpha1", 36, 5e-3f), Slot_Param("Beta0", 35, 0.2f),
                       Slot_Param("Kappa", 37, 0.05f)});
    Run_Case(c);
}

TEST(TOFPatternDerivatives, PseudoVoigtWithStrain)
{
    Derivative_Case c;
    c.name = "tof7";
    c.desc = Tof_Bank(7, {{18, 2e-3f}, {19, 1e-3f}, {20, 1.5e-3f}, {21, 1.5e-3f}, {33, 0.3f}, {49, 0.5f}},
                      {Slot_Param("Str1", 18, 2.5e-4f), Slot_Param("Str2", 19, 5e-4f, 0.5f), Slot_Param("LorStr", 33, 1e-2f),
                       Slot_Param("LStr", 49, 2e-2f)});
    c.desc.str = 1;
    c.desc.strain_model = 3;
    Run_Case(c);
}

TEST(TOFPatternDerivatives, EpithermalThermalCrossover)
{
    Derivative_Case c;
    c.name = "tof10";
    c.desc = Tof_Bank(10, {{14, 0.0f}, {36, 3.0f}, {35, 20.0f}, {37, 5.0f}, {60, 1.5f}, {62, 0.2f}, {61, 30.0f}, {63, 2.0f}},
                      {Global_Param("Zerot", 4, 0.2f), Global_Param("Dtt1t", 5, 0.1f), Global_Param("Dtt2t", 6, 0.05f),
                       Global_Param("Xcross", 7, 2e-3f), Global_Param("Wcross", 8, 0.02f), Slot_Param("Alpha1", 36, 2e-2f),
                       Slot_Param("Beta0", 35, 0.1f), Slot_Param("Alph0t", 60, 1e-2f), Slot_Param("Beta1t", 63, 1e-2f)});
    c.desc.globals.insert(c.desc.globals.end(), {{4, 3.0f}, {5, 5990.0f}, {6, 4.0f}, {7, 0.6f}, {8, 6.0f}});
    // The position of code 10 has no Dtt2 term.
    c.desc.refined.erase(c.desc.refined.begin() + 3);
    // Each constant moves only its own part of the crossover: larger steps stand out of the
    // rounding of the pattern.
    for (CW_Parameter& q : c.desc.refined) {
        if (q.name == "Zero" || q.name == "Zerot") q.step = 1.0f;
        if (q.name == "Dtt1" || q.name == "Dtt1t") q.step = 0.5f;
        if (q.name == "Dtt2t") q.step = 1.0f;
        if (q.name == "Xcross") q.step = 1e-2f;
        if (q.name == "Wcross") q.step = 0.2f;
    }
    Run_Case(c);
}

TEST(TOFPatternDerivatives, BackgroundsInTimeOfFlight)
{
    // The polynomial with its inverse terms 1/T, 1/T^2, 1/T^3 and the cosine series over
    // 180/Thmax, both on the time of flight itself.
    struct Model {
        const char* name;
        int nba;
        std::vector<std::pair<int, float>> globals;
        std::vector<std::pair<int, float>> refined;  // slot, step
    };
    const std::vector<Model> models = {
        {"tof_inverse", 3, {{14, 40}, {15, 5}, {16, -3}, {23, 1e5f}, {24, 1e9f}, {25, 1e13f}},
         {{14, 1.0f}, {15, 1.0f}, {16, 1.0f}, {23, 5e3f}, {24, 5e7f}, {25, 5e11f}}},
        {"tof_cosine", 4, {{14, 40}, {15, 5}, {16, -3}, {20, 2}}, {{14, 1.0f}, {15, 1.0f}, {16, 1.0f}, {20, 1.0f}}},
    };
    for (const Model& mo : models) {
        Derivative_Case c;
        c.name = mo.name;
        c.desc = Tof_Bank(7, {}, {});
        c.desc.refined = {Slot_Param("Scale", 1, 1e-3f)};
        c.desc.nba = mo.nba;
        c.desc.nba_sign = -1;
        c.desc.bkpos = 10000.0f;
        c.desc.globals.insert(c.desc.globals.end(), mo.globals.begin(), mo.globals.end());
        for (auto [slot, step] : mo.refined) c.desc.refined.push_back(Global_Param("Bck" + std::to_string(slot), slot, step));
        Run_Case(c);
    }
}

TEST(TOFPattern, CrossoverWeightLimits)
{
    // Wcross 0 weighs the epithermal and thermal forms equally for every reflection; a steep
    // crossover takes the epithermal form well above 1/d = Xcross and the thermal one below.
    for (float wcross : {0.0f, 200.0f}) {
        CW_Description s = Tof_Bank(10, {{14, 0.0f}, {36, 3.0f}, {35, 20.0f}, {37, 5.0f}, {60, 1.5f}, {62, 0.2f},
                                          {61, 30.0f}, {63, 2.0f}},
                                    {});
        s.globals.insert(s.globals.end(), {{4, 3.0f}, {5, 5990.0f}, {6, 4.0f}, {7, 0.6f}, {8, wcross}});
        Job_Model& m = Build_CW_Job(s);
        bool g = false, l = false;
        for (int k = 1; k <= m.Reflections.Nref_Phase(1, 1); ++k) {
            Prepare_Reflection_TOF(k, 1, g, l);
            const double d = m.Reflections.REFS(k, 4, 1);
            const double te = 5.0 + 6000.0 * d, tt = 3.0 + 5990.0 * d - 4.0 / d;
            const double nc = wcross == 0.0f ? 0.5 : (1.0 / d > 0.62 ? 1.0 : 1.0 / d < 0.58 ? 0.0 : -1.0);
            if (nc < 0.0) continue;
            EXPECT_NEAR(m.Reflections.REFS(k, 2, 1), nc * te + (1.0 - nc) * tt, 1e-5 * te) << "d " << d;
        }
    }
}

// The NaCl bank of docs/tutorial.md, section 8, at the states where refinements of all its
// parameters at once from the cell 0.05 % off turned away: after the first cycle from above
// (Alpha1 1.12, Sig-0 4.1) and from below (Sig-1 36.9, Sig-0 18.5), and with the rise steep
// (Alpha1 2.69, where one run had climbed cycle by cycle).
TEST(TOFPatternDerivatives, NaclBankWhereRoughStartsTurnAway)
{
    struct State {
        const char* name;
        float a, zero, sig1, sig0, alpha1, beta0, beta1;
    };
    const State states[] = {{"truth", 5.6402f, 5.0f, 20.0f, 10.0f, 0.6f, 0.03f, 0.004f},
                            {"above_cycle1", 5.6395f, 4.56f, 28.46f, 4.13f, 1.124f, 0.0301f, 0.00401f},
                            {"below_cycle1", 5.6406f, 3.38f, 36.9f, 18.5f, 0.697f, 0.03f, 0.004f},
                            {"steep_rise", 5.6402f, 5.0f, 20.0f, 10.0f, 2.69f, 0.03f, 0.004f}};
    for (const State& st : states) {
        Derivative_Case c;
        c.name = st.name;
        CW_Description& s = c.desc;
        s.uni = 1;
        s.job = 1;
        s.npr = 9;
        s.group = "F m -3 m";
        s.cell = {st.a, st.a, st.a, 90.0f, 90.0f, 90.0f};
        s.atoms = {{"Na", "NA", {0.0f, 0.0f, 0.0f, 1.1f, 0.02083f}, {}}, {"Cl", "CL", {0.5f, 0.5f, 0.5f, 0.9f, 0.02083f}, {}}};
        s.thmin = 5000.0f;
        s.thmax = 18200.0f;
        s.step = 4.0f;
        s.wdt = 20.0f;
        s.globals = {{1, st.zero}, {2, 6000.0f}, {3, -2.0f}, {9, 1.9074f}};
        s.slots = {{1, 30.0f}, {3, 1.0f}, {4, st.sig1}, {5, st.sig0}, {36, st.alpha1}, {35, st.beta0}, {37, st.beta1}};
        // Steps large enough to stand out of the single-precision rounding of the pattern.
        s.refined = {Slot_Param("Scale", 1, 4e-2f),   Global_Param("Zero", 1, 0.8f),   Cell_Param("Cell_A", 1, 4e-4f),
                     Slot_Param("Sig-1", 4, 0.8f),    Slot_Param("Sig-0", 5, 0.8f),    Slot_Param("Alpha1", 36, 1.2e-2f),
                     Slot_Param("Beta0", 35, 8e-4f),  Slot_Param("Beta1", 37, 2e-4f),  Atom_Param("Na_B", 1, 4, 4e-2f),
                     Atom_Param("Cl_B", 2, 4, 4e-2f)};
        Run_Case(c);
    }
}

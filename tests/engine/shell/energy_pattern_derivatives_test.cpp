// Every derivative column of the calculated energy-dispersive pattern against central
// differences of the pattern itself: zero and the two energy constants, the Gaussian terms, the
// Lorentzian and mixing terms of codes 7 and 5, strain, the cell through 1/d^2, scale and atoms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cw_job.h"
#include "engine/pattern_derivative_check.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

// A detector at 2theta = 10 degrees, 20 to 60 keV (d from about 1.2 to 3.6 A).
CW_Description Energy_Pattern(int npr, std::vector<std::pair<int, float>> slots, std::vector<CW_Parameter> refined)
{
    CW_Description s;
    s.uni = 2;
    s.atoms = Anglesite_Atoms();
    s.npr = npr;
    s.thmin = 20.0f;
    s.thmax = 60.0f;
    s.step = 0.02f;
    s.wdt = 400.0f;  // a window that holds every point: its ends would make the pattern jump
    s.globals = {{1, 0.02f}, {2, 71.1f}, {3, 0.05f}};
    s.slots = {{1, 1e-4f}, {3, 2e-5f}, {4, 1e-3f}, {5, 0.01f}, {34, 0.002f}};
    s.slots.insert(s.slots.end(), slots.begin(), slots.end());
    s.refined = {Slot_Param("Scale", 1, 1e-7f),   Global_Param("Zero", 1, 2e-3f),  Global_Param("Dtt1", 2, 2e-2f),
                 Global_Param("Dtt2", 3, 1e-2f),  Slot_Param("U", 3, 2e-6f),       Slot_Param("V", 4, 5e-5f),
                 Slot_Param("W", 5, 5e-4f),       Slot_Param("GauSiz", 34, 5e-4f), Cell_Param("Cell_A", 1, 1.2e-3f),
                 Cell_Param("Cell_B", 2, 1.2e-3f, 0.5f), Cell_Param("Cell_C", 3, 7e-4f),
                 Atom_Param("Pb_x", 1, 1, 2e-4f, -1.0f), Atom_Param("Pb_B", 1, 4, 1e-2f)};
    s.refined.insert(s.refined.end(), refined.begin(), refined.end());
    return s;
}

}  // namespace

TEST(EnergyPatternDerivatives, ThompsonCoxHastingsWithStrain)
{
    Derivative_Case c;
    c.name = "ed7";
    c.desc = Energy_Pattern(7, {{15, 2e-3f}, {16, 0.05f}, {33, 0.3f}, {18, 0.005f}, {19, 0.0025f}, {20, 0.004f}},
                            {Slot_Param("X", 15, 2e-4f), Slot_Param("Y", 16, 2e-3f), Slot_Param("LorStr", 33, 3e-3f),
                             Slot_Param("Str1", 18, 2.5e-4f), Slot_Param("Str2", 19, 2.5e-4f, 0.5f)});
    c.desc.str = 1;
    c.desc.strain_model = 3;
    Run_Case(c);
}

TEST(EnergyPatternDerivatives, PseudoVoigtAndGaussian)
{
    Derivative_Case pv;
    pv.name = "ed5";
    pv.desc = Energy_Pattern(5, {{15, 0.004f}, {17, 0.2f}},
                             {Slot_Param("X", 15, 2e-4f), Slot_Param("Shape1", 17, 1e-3f)});
    Run_Case(pv);
    Derivative_Case gauss;
    gauss.name = "ed0";
    gauss.desc = Energy_Pattern(0, {}, {});
    Run_Case(gauss);
}

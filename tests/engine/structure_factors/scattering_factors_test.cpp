// Scattering-factor tables of a job: species from the element, X-ray, dispersion and magnetic
// tables per radiation, reuse across phases, objects, user entries, the listing lines, the
// stops, and the interpolation of tabulated form factors.
#include "refinement/engine/structure_factors/scattering_factors.h"

#include <limits>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/engine_phases.h"
#include "common/tube_lines.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/crystal/anomalous_dispersion.h"
#include "halvane/crystal/dispersion_curves.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/crystal/xray_form_factors.h"

namespace {

using namespace bremtok::engine;
namespace sc = halvane::scattering;

// Atoms of phase `phase` (rows after those of the earlier phases), each a label and a type.
Job_Model& Phase_Atoms(int phase, std::vector<std::pair<std::string, std::string>> atoms, int jbt = 0,
                       bool fresh = true)
{
    Job_Model& m = fresh ? New_Job_Model() : Job();
    m.Phases.Nat(phase) = static_cast<Integer>(atoms.size());
    m.Phases.Jbt(phase) = jbt;
    int offset = 0;
    for (int i = 1; i < phase; ++i) offset += m.Phases.Nat(i);
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        m.Atoms.Atom(offset + static_cast<int>(i) + 1) = atoms[i].first;
        m.Atoms.Typ(offset + static_cast<int>(i) + 1) = atoms[i].second;
    }
    return m;
}

// The listing lines written while `body` runs (unit 7 on a file).
template <class F>
std::vector<std::string> Listing_Of(const std::string& dir, F body)
{
    bremtok_test::Work_Dir wd(dir);
    EXPECT_EQ(halvane::io::Open_Unit(7, "job.out", {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    body();
    halvane::io::Close_Unit(7);
    std::vector<std::string> lines;
    std::istringstream in(bremtok_test::Read_File("job.out"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

bool Has_Line(const std::vector<std::string>& lines, const std::string& l)
{
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST(ScatteringFactors, XraySpeciesFromTheTables)
{
    Job_Model& m = Phase_Atoms(1, {{"Fe1", "Fe"}, {"O1", "O"}, {"Fe2", "FE"}, {"Fe3", "Fe+3"}});
    const auto lines = Listing_Of("sf_xray", [] { Set_Scattering_Factors(1, 1, 4, 0, bremtok_test::Cu_Kalpha1(), 0); });
    const auto& t = m.Scattering;
    EXPECT_EQ(t.Species_Count(1), 3);
    EXPECT_EQ(t.Atom_Species(1, 1), 1);
    EXPECT_EQ(t.Atom_Species(2, 1), 2);
    EXPECT_EQ(t.Atom_Species(3, 1), 1);  // lower-cased: the same species
    EXPECT_EQ(t.Atom_Species(4, 1), 3);
    EXPECT_EQ(t.Species_Name(3, 1), "fe+3");
    const std::size_t r = sc::Find_Xray_Coeff_Row("fe");
    const auto& row = sc::Xray_Coeff_Row(r);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(t.Form_Coeff(2 * k + 1, 1, 1), row.a[static_cast<std::size_t>(k)]);
        EXPECT_EQ(t.Form_Coeff(2 * k + 2, 1, 1), row.b[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(t.Form_Coeff(9, 1, 1), row.c);
    EXPECT_EQ(t.Form_Coeff(10, 1, 1), row.a[1] + row.a[0] + row.a[2] + row.a[3] + row.c);
    EXPECT_EQ(t.Form_Coeff(11, 1, 1), 26.0f);
    // Cu K-alpha1: iron's f' and f'' from its dispersion curve, and the line naming their source.
    const sc::Dispersion_Value fe = sc::Dispersion_At_Wavelength(26, bremtok_test::Cu_Kalpha1());
    EXPECT_EQ(t.Scatt_Real(1, 1), fe.Fp);
    EXPECT_EQ(t.Scatt_Imag(1, 1), fe.Fpp);
    EXPECT_NEAR(fe.Fp, -1.179f, 0.02f);
    EXPECT_NEAR(fe.Fpp, 3.204f, 0.02f);
    EXPECT_TRUE(Has_Line(lines, "    Dfp, Dfpp of FE   at lambda = 1.54056 A: Sasaki (1989), Cromer-Liberman"));
    EXPECT_TRUE(Has_Line(lines, " => Scattering coefficients from internal table"));
    EXPECT_TRUE(Has_Line(lines, " => X-ray scattering coeff. (A1, B1, A2,...C, f(0), Z, Dfp,Dfpp)"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind(" FE  ", 0) == 0; }), 1);
}

TEST(ScatteringFactors, ElectronsHaveNoDispersionTerms)
{
    Job_Model& m = Phase_Atoms(1, {{"Si1", "Si"}});
    const auto lines = Listing_Of("sf_electrons", [] { Set_Scattering_Factors(1, 1, 1, 0, bremtok_test::Cu_Kalpha1(), 4); });
    EXPECT_EQ(m.Scattering.Scatt_Real(1, 1), 0.0f);
    EXPECT_EQ(m.Scattering.Scatt_Imag(1, 1), 0.0f);
    EXPECT_TRUE(Has_Line(lines, "    for calculating Electron Diffraction Scattering Factors."));
}

TEST(ScatteringFactors, NeutronKeysAndLengths)
{
    Job_Model& m = Phase_Atoms(1, {{"Fe1", "Fe"}, {"Fe2", "FE"}, {"Fe3", "FE3+"}, {"H1", "H"}});
    Listing_Of("sf_neutron", [] { Set_Scattering_Factors(1, 1, 4, 0, std::nullopt, 1); });
    const auto& t = m.Scattering;
    float fe = 0.0f, h = 0.0f;
    sc::Get_Neutron_Scattering_Length("FE", fe);
    sc::Get_Neutron_Scattering_Length("H", h);
    EXPECT_EQ(t.Atom_Species(1, 1), 1);
    EXPECT_EQ(t.Atom_Species(2, 1), 2);  // case-sensitive names: a second species
    EXPECT_EQ(t.Atom_Species(3, 1), 3);  // the charge is ignored in the look-up
    EXPECT_EQ(t.Scatt_Real(1, 1), fe);
    EXPECT_EQ(t.Scatt_Real(2, 1), fe);
    EXPECT_EQ(t.Scatt_Real(3, 1), fe);
    EXPECT_EQ(t.Scatt_Real(4, 1), h);
    EXPECT_FLOAT_EQ(h, -0.3739f);
    EXPECT_EQ(t.Species_Name(3, 1), "FE3+");
}

TEST(ScatteringFactors, UserEntriesComeFirstAndPhasesShareSpecies)
{
    Job_Model& m = Phase_Atoms(1, {{"O1", "O"}, {"Fe1", "Fe"}});
    m.Patterns.Nsc(1) = 1;
    m.Patterns.Scat_Name(1, 1) = "Fe";
    m.Patterns.Scat_Value(1, 1, 1) = 0.9f;
    m.Patterns.Scat_Value(2, 1, 1) = 0.01f;
    Set_User_Scattering_Entries(1);
    EXPECT_EQ(m.Scattering.Species_Name(1, 1), "Fe");
    Listing_Of("sf_user", [&] {
        Set_Scattering_Factors(1, 1, 2, 1, std::nullopt, 1);
        Phase_Atoms(2, {{"O2", "O"}, {"Mn1", "Mn"}}, 0, false);
        Set_Scattering_Factors(1, 2, 2, 1, std::nullopt, 1);
    });
    const auto& t = m.Scattering;
    EXPECT_EQ(t.Atom_Species(1, 1), 2);  // O after the user entry
    EXPECT_EQ(t.Atom_Species(2, 1), 1);  // Fe: the user's length
    EXPECT_EQ(t.Scatt_Real(1, 1), 0.9f);
    EXPECT_EQ(t.Atom_Species(3, 1), 2);  // phase 2 reuses O
    EXPECT_EQ(t.Atom_Species(4, 1), 3);
    EXPECT_EQ(t.Species_Count(1), 3);
    // Phase 1 set up again starts from the user entries.
    Listing_Of("sf_user2", [] { Set_Scattering_Factors(1, 1, 2, 1, std::nullopt, 1); });
    EXPECT_EQ(t.Species_Count(1), 2);
}

TEST(ScatteringFactors, Objects)
{
    // Neutrons: the digit of the label is blanked (C1 gives carbon); X-rays look for "c1" and
    // make a nameless species with Scatt_Real 1; "Ca1" finds calcium.
    {
        Job_Model& m = Phase_Atoms(1, {{"C1", "SPHS"}, {"C2", "ELLI"}});
        const auto lines = Listing_Of("sf_obj_n", [] { Set_Scattering_Factors(1, 1, 2, 0, std::nullopt, 1); });
        float c = 0.0f;
        sc::Get_Neutron_Scattering_Length("C", c);
        EXPECT_EQ(m.Scattering.Atom_Species(1, 1), -1);
        EXPECT_EQ(m.Scattering.Atom_Species(2, 1), -1);
        EXPECT_EQ(m.Scattering.Scatt_Real(1, 1), c);
        EXPECT_EQ(m.Scattering.Species_Name(1, 1), "C");
        EXPECT_TRUE(Has_Line(lines, " C1       SPHS   Form-factor of an user-supplied object"));
    }
    {
        Job_Model& m = Phase_Atoms(1, {{"C1", "SPHS"}, {"Ca1", "PARA"}});
        Listing_Of("sf_obj_x", [] { Set_Scattering_Factors(1, 1, 2, 0, bremtok_test::Cu_Kalpha1(), 0); });
        const auto& t = m.Scattering;
        EXPECT_EQ(t.Atom_Species(1, 1), -1);
        EXPECT_EQ(t.Scatt_Real(1, 1), 1.0f);
        EXPECT_EQ(t.Form_Coeff(9, 1, 1), 0.0f);
        EXPECT_TRUE(t.Species_Name(1, 1).blank());
        EXPECT_EQ(t.Atom_Species(2, 1), -2);
        EXPECT_EQ(t.Species_Name(2, 1), "ca");
        EXPECT_EQ(t.Form_Coeff(11, 2, 1), 20.0f);
    }
}

TEST(ScatteringFactors, MagneticSpecies)
{
    // A magnetic phase: MFE3 from the <j0> table; MPOL on Ho3 takes <j0> to <j6> of MHO3, on Fe3
    // <j0> to <j4> of MFE3 and nothing in 22 to 28.
    Job_Model& m = Phase_Atoms(1, {{"Fe1", "MFE3"}, {"Ho3", "MPOL"}, {"Fe3", "MPOL"}, {"Co1", "DIPO"}}, 1);
    Listing_Of("sf_mag", [] { Set_Scattering_Factors(1, 1, 4, 0, std::nullopt, 1); });
    const auto& t = m.Scattering;
    const std::size_t r = sc::Find_Magnetic_J0_Row("MFE3");
    EXPECT_EQ(t.Atom_Mag_Species(1, 1), 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t.Form_Coeff(i + 1, 1, 1), sc::Magnetic_J0_Row(r).Coeff[static_cast<std::size_t>(i)]);
    EXPECT_EQ(t.Atom_Mag_Species(2, 1), -2);
    const std::size_t ho = sc::Find_Magnetic_J0_Row("MHO3");
    ASSERT_GT(ho, sc::Magnetic_J6_Row_Offset);
    EXPECT_EQ(t.Form_Coeff(22, 2, 1), sc::Magnetic_J6_Row(ho - sc::Magnetic_J6_Row_Offset).Coeff[0]);
    EXPECT_EQ(t.Form_Coeff(8, 2, 1), sc::Magnetic_J2_Row(ho).Coeff[0]);
    EXPECT_EQ(t.Atom_Mag_Species(3, 1), -1);  // MFE3 is already species 1
    EXPECT_EQ(t.Atom_Mag_Species(4, 1), 0);   // orbital codes get no species
    // A phase with nuclear and magnetic atoms: the moment-carrying atom scatters as its element.
    Job_Model& n = Phase_Atoms(1, {{"Fe1", "MFE3"}, {"O1", "O"}}, 10);
    n.Atoms.N_t(1) = 1;
    Listing_Of("sf_mag2", [] { Set_Scattering_Factors(1, 1, 2, 0, std::nullopt, 1); });
    EXPECT_EQ(n.Scattering.Species_Name(1, 1), "FE");
    EXPECT_EQ(n.Scattering.Atom_Species(1, 1), 1);
    EXPECT_EQ(n.Scattering.Atom_Mag_Species(1, 1), 3);
    EXPECT_EQ(n.Scattering.Atom_Mag_Species(2, 1), 2);  // O finds its nuclear species
}

// Runs `body`, which must stop the run; returns the console text.
template <class F>
std::string Stops(F body)
{
    bremtok_test::Console_Capture cap;
    try {
        body();
        ADD_FAILURE() << "no stop";
    } catch (const halvane::program::Program_Stop& stop) {
        EXPECT_NE(stop.status, 0);
    }
    return cap.text();
}

TEST(ScatteringFactors, MissingSpeciesStopTheRun)
{
    Phase_Atoms(1, {{"Q1", "QQ"}});
    std::vector<std::string> lines;
    std::string out;
    lines = Listing_Of("sf_stop_n", [&] { out = Stops([] { Set_Scattering_Factors(1, 1, 1, 0, std::nullopt, 1); }); });
    EXPECT_EQ(out, " => Scattering length NOT FOUND for *QQ   *\n =>  Some scattering length NOT FOUND\n");
    EXPECT_TRUE(Has_Line(lines, " => Scattering length NOT FOUND for *QQ   *"));
    Phase_Atoms(1, {{"Fe1", "Fe3+"}});
    Listing_Of("sf_stop_x", [&] { out = Stops([] { Set_Scattering_Factors(1, 1, 1, 0, bremtok_test::Cu_Kalpha1(), 0); }); });
    EXPECT_EQ(out, " => Scattering coefficients NOT FOUND for * Fe3+ *\n =>  Some scattering coefficients NOT FOUND\n");
    // The 17th species.
    std::vector<std::pair<std::string, std::string>> atoms;
    const char* el[] = {"H", "He", "Li", "Be", "B", "C", "N", "O", "F", "Ne", "Na", "Mg", "Al", "Si", "P", "S", "Cl"};
    for (const char* e : el) atoms.push_back({e, e});
    Phase_Atoms(1, atoms);
    Listing_Of("sf_stop_17", [&] { out = Stops([] { Set_Scattering_Factors(1, 1, 17, 0, bremtok_test::Cu_Kalpha1(), 0); }); });
    EXPECT_EQ(out, " => Maximum number of chemical species: 16\n =>  Too many chemical species\n");
    // A user entry whose name is not in the X-ray table.
    Job_Model& m = New_Job_Model();
    m.Scattering.Species_Name(1, 1) = "Zz";
    Listing_Of("sf_stop_user", [&] { out = Stops([] { Set_Xray_Form_Factor(1, 1); }); });
    EXPECT_EQ(out, " => Scattering coefficients NOT FOUND for * Zz *\n =>  Some scattering coefficients NOT FOUND\n");
}

TEST(ScatteringFactors, UserEntryCompletedFromTheXrayTable)
{
    Job_Model& m = New_Job_Model();
    m.Scattering.Species_Name(1, 1) = "Mn+2";
    m.Scattering.Scatt_Real(1, 1) = -3.5f;
    m.Scattering.Scatt_Imag(1, 1) = 0.6f;
    Set_Xray_Form_Factor(1, 1);
    const auto& row = sc::Xray_Coeff_Row(sc::Find_Xray_Coeff_Row("mn+2"));
    EXPECT_EQ(m.Scattering.Species_Name(1, 1).value, "mn+2");
    EXPECT_EQ(m.Scattering.Form_Coeff(1, 1, 1), row.a[0]);
    EXPECT_EQ(m.Scattering.Form_Coeff(11, 1, 1), 25.0f);
    EXPECT_EQ(m.Scattering.Scatt_Real(1, 1), -3.5f);  // the user's f' and f'' stay
    EXPECT_EQ(m.Scattering.Scatt_Imag(1, 1), 0.6f);
}

TEST(ScatteringFactors, Interpolation)
{
    Job_Model& m = New_Job_Model();
    auto& t = m.Scattering;
    const float X[] = {0.0f, 100.0f, 300.0f}, F[] = {8.0f, 6.0f, 2.0f};
    t.Form_Table_Count(1, 1) = 3;
    for (int i = 0; i < 3; ++i) t.Form_Table_X(i + 1, 1, 1) = X[i], t.Form_Coeff(i + 1, 1, 1) = F[i];
    const std::pair<float, float> cases[] = {{-5.0f, 8.0f}, {0.0f, 8.0f}, {50.0f, 7.0f}, {100.0f, 6.0f},
                                             {200.0f, 4.0f}, {300.0f, 2.0f}, {1e4f, 2.0f}};
    for (auto [x, want] : cases) {
        float f = 1.0f;
        Interpolate_Form_Factor(1, x, 1, f);
        EXPECT_FLOAT_EQ(f, want) << x;
    }
    t.Form_Table_Count(1, 1) = 1;
    float f = 1.0f;
    Interpolate_Form_Factor(1, 55.0f, 1, f);
    EXPECT_EQ(f, 8.0f);
    // No interval brackets x (only a NaN escapes all three rules): f keeps its value.
    t.Form_Table_Count(1, 1) = 3;
    f = -1.0f;
    Interpolate_Form_Factor(1, std::numeric_limits<float>::quiet_NaN(), 1, f);
    EXPECT_EQ(f, -1.0f);
}

}  // namespace

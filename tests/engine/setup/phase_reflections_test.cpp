// The last steps of a phase in each pattern: the reflections of the examples against cctbx's
// unique sets, the Irf and Cry choices with their refusals, the instrumental terms, the plot
// range, the scattering tables of the examples against the tables' own rows, the reflection
// listing with its headers and the multiplicities, and the second decoding of the codes.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/crystal/anomalous_dispersion.h"
#include "halvane/crystal/dispersion_curves.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/crystal/xray_form_factors.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/setup/setup_phase.h"

using namespace bremtok::engine;
using namespace bremtok_test;
namespace io = halvane::io;
namespace sc = halvane::scattering;

namespace {

using Lines = std::vector<std::string>;
using Hkl = std::array<int, 3>;

// One row of the fixture: the wavelength number G, the multiplicity, and every h k l that counts
// as the same reflection. The generator may list a different member of the orbit than cctbx does,
// so a match is membership in the set, not equality with one triple.
struct Fixture_Ref {
    int G = 0, mult = 0;
    std::set<Hkl> orbit;
};

// The cctbx lists of the examples by "<control file> <pattern>".
std::map<std::string, std::vector<Fixture_Ref>> Example_Lists()
{
    std::map<std::string, std::vector<Fixture_Ref>> lists;
    std::string key;
    for (const std::string& line : Fixture_Lines("setup_example_reflections.txt")) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        // A ref row belongs to the last example row read before it, so the order of rows in the
        // fixture matters. Rows that start with another word are passed over.
        if (word == "example") {
            std::string path, pattern;
            in >> path >> pattern;
            key = path + " " + pattern;
            // Naming the key is enough to create its entry, so an example without ref rows still
            // stands in the map with an empty list.
            lists[key];
        } else if (word == "ref") {
            Fixture_Ref r;
            in >> r.G >> r.mult;
            // The orbit stands after the bar, its members parted by semicolons. A row "ref 1 8 | 1
            // 1 1; -1 1 1" would give G 1, multiplicity 8 and an orbit of two triples.
            std::istringstream orbit(line.substr(line.find('|') + 1));
            std::string item;
            while (std::getline(orbit, item, ';')) {
                std::istringstream h(item);
                Hkl v{};
                h >> v[0] >> v[1] >> v[2];
                r.orbit.insert(v);
            }
            lists[key].push_back(r);
        }
    }
    return Expect_Cases(lists, 4, "setup_example_reflections.txt");
}

// The reflections of phase 1 in pattern p against the cctbx list: each entry once, with its
// wavelength and multiplicity.
void Expect_Same_List(const Job_Model& m, Integer p, const std::vector<Fixture_Ref>& refs, const std::string& what)
{
    // The equal counts are one half of the one-to-one match; the tally in seen is the other. A
    // failed ASSERT leaves only this helper, and the calling test goes on with its next step.
    ASSERT_EQ(m.Reflections.Nref_Phase(1, p), static_cast<Integer>(refs.size())) << what;
    std::vector<int> seen(refs.size(), 0);
    for (Integer c = 1; c <= m.Reflections.Nref_Phase(1, p); ++c) {
        // One integer of IREFS packs the indices, the wavelength number and the phase. Phase 1
        // fills the slots from 1 on, so c serves as the slot itself; a later phase would need the
        // offset of the phases before it.
        const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(c, p));
        bool found = false;
        for (std::size_t i = 0; i < refs.size() && !found; ++i) {
            // The wavelength must agree as well as the indices. The same h k l can be listed once
            // for each wavelength, and each copy has to find its own row.
            if (refs[i].G != f.Wavelength || !refs[i].orbit.count({f.h, f.k, f.l})) continue;
            found = true;
            ++seen[i];
            EXPECT_EQ(m.Reflections.MLT(c, p), refs[i].mult) << what << " " << f.h << f.k << f.l;
        }
        EXPECT_TRUE(found) << what << ": " << f.h << " " << f.k << " " << f.l << " G" << f.Wavelength;
    }
    // If two equivalents of one orbit were both generated in place of another reflection, the
    // total would still agree, but one row would be seen twice and another not at all.
    for (std::size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(seen[i], 1) << what << " fixture row " << i;
}

TEST(PhaseReflections, ExampleListsAgainstCctbx)
{
    const auto lists = Example_Lists();
    struct Case {
        std::string path;
        Integer patterns;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"nacl/nacl.pcr", 1, {"nacl/nacl.pcr 1"}},
        {"pbso4/pbso4.pcr", 1, {"pbso4/pbso4.pcr 1"}},
        {"pbso4/pbso4_xn.pcr", 2, {"pbso4/pbso4_xn.pcr 1", "pbso4/pbso4_xn.pcr 2"}},
    };
    for (const Case& c : cases) {
        // The capture opens after the example has been read, so the text compared below is that of
        // the reflection generation alone.
        Job_Model& m = Read_Example(c.path, "reflections_examples");
        Console_Capture console;
        for (Integer p = 1; p <= c.patterns; ++p) {
            // The patterns are generated in rising order and each is checked straight after its
            // own call. The keys follow the same order, pattern p at index p - 1.
            Obtain_Phase_Reflections(1, p);
            ASSERT_EQ(m.Error.Read_Error_Code, 0);
            Expect_Same_List(m, p, lists.at(c.keys[static_cast<std::size_t>(p - 1)]), c.path);
        }
        // Each pattern gives one pair of lines, so the joint job of two patterns gives four, in
        // the order of the calls.
        std::string expected;
        for (Integer p = 1; p <= c.patterns; ++p)
            expected += " => Generating reflections for pattern:       " + std::to_string(p) +
                        "\n =>                       Phase number:       1\n";
        EXPECT_EQ(console.text(), expected);

        // The listing's intensity factor then carries the multiplicity.
        std::vector<Real> before;
        // The scaling multiplies column 3 of REFS in place, so the old factors are copied first. A
        // factor of 2.5 with multiplicity 8 must come back as 20, and the comparison is exact
        // because both sides do the same single multiplication.
        for (Integer r = 1; r <= m.Reflections.Nref_Phase(1, 1); ++r) before.push_back(m.Reflections.REFS(r, 3, 1));
        List_And_Scale_Phase_Reflections(1, 1);
        for (Integer r = 1; r <= m.Reflections.Nref_Phase(1, 1); ++r)
            EXPECT_EQ(m.Reflections.REFS(r, 3, 1), before[static_cast<std::size_t>(r - 1)] *
                                                       static_cast<Real>(m.Reflections.MLT(r, 1)));
    }
}

TEST(PhaseReflections, ExampleScatteringTables)
{
    // The species are looked up in these tables, and the expected values below are read from them
    // too, so they are filled before the job is set up.
    sc::Set_Element_Table();
    sc::Set_Dispersion_Table();
    sc::Set_Xray_Form_Factor_Table();
    sc::Set_Magnetic_Form_Factor_Tables();

    Job_Model& m = Read_Example("nacl/nacl.pcr", "tables_nacl");
    m.Patterns.Anode_Index(1) = 3;  // an X-ray pattern: f' and f'' at its Lambda1
    // The tables are built by this call without any reflections having been generated for the
    // phase.
    Set_Phase_Plot_Range_And_Tables(1, 1);
    const Scattering_Tables& t = m.Scattering;
    ASSERT_EQ(t.Species_Count(1), 2);
    const char* codes[] = {"na+1", "cl-1"};
    // The two atoms are of different species, so species are numbered in the order of the atoms:
    // atom 1 is species 1, na+1, and atom 2 is species 2, cl-1.
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(t.Atom_Species(s, 1), s);
        EXPECT_EQ(t.Species_Name(s, 1), codes[s - 1]);
        const auto& row = sc::Xray_Coeff_Row(sc::Find_Xray_Coeff_Row(codes[s - 1]));
        // The coefficients are stored in pairs, a before b, counted from 1: k = 0 fills places 1
        // and 2, k = 3 fills 7 and 8, and the constant c takes place 9.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(t.Form_Coeff(2 * k + 1, s, 1), row.a[static_cast<std::size_t>(k)]);
            EXPECT_EQ(t.Form_Coeff(2 * k + 2, s, 1), row.b[static_cast<std::size_t>(k)]);
        }
        EXPECT_EQ(t.Form_Coeff(9, s, 1), row.c);
        // The dispersion terms are found by atomic number, not by the ion's name, so na+1 takes
        // those of Z 11.
        const sc::Dispersion_Value d = sc::Dispersion_At_Wavelength(row.Z, m.Patterns.Lambda1(1));
        EXPECT_EQ(t.Scatt_Real(s, 1), d.Fp);
        EXPECT_EQ(t.Scatt_Imag(s, 1), d.Fpp);
    }
    // The loop reads its expected rows through a lookup by name, so a lookup that went wrong could
    // agree with itself. This ties one row to a plain number, 11 for sodium.
    EXPECT_EQ(sc::Xray_Coeff_Row(sc::Find_Xray_Coeff_Row("na+1")).Z, 11);

    // The neutron pattern of the joint job: the elements' scattering lengths.
    Job_Model& n = Read_Example("pbso4/pbso4_xn.pcr", "tables_pbso4_xn");
    // Phase 1 again, but in pattern 2. The tables have a pattern index, so the values are read
    // back with 2 as the last index.
    Set_Phase_Plot_Range_And_Tables(1, 2);
    const char* elements[] = {"PB", "S", "O", "O", "O"};
    // The five atoms are reached through Atom_Species, since the three oxygens share one species.
    // That leaves lead, sulphur and oxygen, the count of 3 checked below.
    for (int a = 1; a <= 5; ++a) {
        float b = 0.0f;
        sc::Get_Neutron_Scattering_Length(elements[a - 1], b);
        EXPECT_EQ(n.Scattering.Scatt_Real(n.Scattering.Atom_Species(a, 2), 2), b) << a;
    }
    EXPECT_EQ(n.Scattering.Species_Count(2), 3);
}

Job_Model& Small_Job(const std::string& dir, int phases = 1)
{
    // The directory outlives the call, so a test can still read the listing after the set-up has
    // run. The old one is released before the new one is made: with the assignment alone, the new
    // directory would be set up first and the old one's destructor would run afterwards, possibly
    // on the same path.
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    work = std::make_unique<Work_Dir>(dir);
    // One pattern with 200 reflection slots. The set-up functions take only phase and pattern
    // numbers and act on the current job, so a test finishes with one job before it asks for the
    // next.
    Job_Model& m = Setup_Job(1, phases, 200);
    for (int ph = 1; ph <= phases; ++ph) m.Phases.Contributes(ph, 1) = 1;
    m.Flags.Pattern_Flag(1) = 1;
    return m;
}

TEST(PhaseReflections, IrfChoicesAndRefusals)
{
    struct Case {
        Integer irf, refined, cry;
        std::string first;  // the first error line, "" for none
    };
    // With the pattern's flag at 0, Irf 2 and Irf 0 both leave the phase without reflections and
    // without an error. Irf 5 with the flag at 1 is refused.
    const Case cases[] = {
        {2, 0, 0, ""},
        {0, 0, 0, ""},
        {5, 1, 0, " Illegal IRF value "},
    };
    for (const Case& c : cases) {
        // Each case starts from a new job, so an error or a reflection count from the case before
        // cannot carry over.
        Job_Model& m = Small_Job("reflections_irf");
        m.Phases.Irf(1, 1) = c.irf;
        m.Flags.Pattern_Flag(1) = c.refined;
        m.Flags.Cry = c.cry;
        Console_Capture console;
        Obtain_Phase_Reflections(1, 1);
        // An illegal Irf is reported through the error lines and the code. The console stays
        // silent for the refused case as well as for the accepted ones.
        EXPECT_EQ(console.text(), "") << c.irf;
        EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), 0);
        if (c.first.empty()) {
            EXPECT_EQ(m.Error.Read_Error_Code, 0) << c.irf;
            continue;
        }
        EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error) << c.irf;
        EXPECT_EQ(m.Error.Error_Lines(1), c.first) << c.irf;
    }
    // The second error line tells the user where to look. It is checked apart from the table, with
    // the value, the phase and the pattern in their fixed columns.
    Job_Model& m = Small_Job("reflections_irf_illegal");
    m.Phases.Irf(1, 1) = 5;
    Obtain_Phase_Reflections(1, 1);
    EXPECT_EQ(m.Error.Error_Lines(2), " => Irf:     5 -> Phase#  1 -> Pattern#  1");
    Job_Model& l = Small_Job("reflections_laue");
    l.Phases.Irf(1, 1) = 4;
    l.Patterns.Uni(1) = 10;
    // Laue data are read into the slots' point columns (KR, IWW): a job whose points are fewer
    // than its reflection slots is refused.
    l.Dimensions.MaxPOINT = l.Dimensions.MaxREFLX - 1;
    Console_Capture console;
    // This refusal ends the run by an exception and puts its message on the console, unlike the
    // illegal Irf above, which sets the error code and returns. 199 points against 200 slots is
    // the nearest case that fails.
    EXPECT_THROW(Obtain_Phase_Reflections(1, 1), halvane::program::Program_Stop);
    EXPECT_NE(console.text().find(" => Laue data need MaxPOINT >= MaxREFLX"), std::string::npos) << console.text();
}

TEST(PhaseReflections, InstrumentalTermsOfThePhase)
{
    // Ratio_Negative at 1 gives the second wavelength a U, V, W of its own from slots 43 to 45. At
    // 0 both wavelengths share slots 3 to 5.
    for (Integer second : {0, 1}) {
        Job_Model& m = Small_Job("reflections_uvw");
        m.Patterns.Ratio_Negative(1) = second;
        m.Phases.Npr(1, 1) = 7;
        // Each slot holds a hundredth of its own number, so a result names the slot it came from:
        // 0.43 can only be slot 43.
        for (int s = 1; s <= 50; ++s) m.Phase_Params.Phase_Par(1, s, 1) = 0.01f * static_cast<float>(s);
        Set_Phase_Instrument_Terms(1, 1);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_FLOAT_EQ(m.Patterns.Halfwidth_UVW(k, 1, 1), 0.01f * static_cast<float>(2 + k));
            // For k = 1 this expects 0.43 with a separate second set and 0.03 without one.
            EXPECT_FLOAT_EQ(m.Patterns.Halfwidth_UVW(k, 2, 1), 0.01f * static_cast<float>((second ? 42 : 2) + k));
        }
        // X and Y come from slots 15 and 16, whatever the second wavelength does.
        EXPECT_FLOAT_EQ(m.Patterns.Shape_XY(1, 1), 0.15f);
        EXPECT_FLOAT_EQ(m.Patterns.Shape_XY(2, 1), 0.16f);
    }
    Job_Model& m = Small_Job("reflections_uvw_npr5");
    m.Phases.Npr(1, 1) = 5;
    // The slot is given a value other than zero, so the zero expected below shows that it was not
    // copied.
    m.Phase_Params.Phase_Par(1, 15, 1) = 0.3f;
    Set_Phase_Instrument_Terms(1, 1);
    EXPECT_EQ(m.Patterns.Shape_XY(1, 1), 0.0f);  // X and Y belong to profile 7 only
}

TEST(PhaseReflections, PlotRangeClampedToTheData)
{
    struct Case {
        float start, end;
        int nex;
        float want_start, want_end;
    };
    // The data run from 10 to 120, so a tenth of their range is 11. The range 30 to 35 is only 5
    // wide and gives way to the whole range, while 30 to 50 is 20 wide and stands. A start of -5
    // is raised to 10 and its end of 100 is kept.
    const Case cases[] = {
        {0.0f, 0.0f, 2, 12.0f, 115.0f},    // excluded ends cut the data range
        {5.0f, 200.0f, 0, 10.0f, 120.0f},  // beyond the data on both sides
        {30.0f, 50.0f, 2, 30.0f, 50.0f},   // a range of its own within the data
        {30.0f, 35.0f, 0, 10.0f, 120.0f},  // narrower than a tenth of the range
        {-5.0f, 100.0f, 0, 10.0f, 100.0f},
    };
    for (const Case& c : cases) {
        Job_Model& m = Small_Job("reflections_plot");
        m.Phases.Jbt(1) = 3;  // no scattering tables
        Pattern_Setup& ps = m.Patterns;
        ps.Thmin(1) = 10.0f;
        ps.Thmax(1) = 120.0f;
        // Both excluded regions are filled in for every case, but only the first Nex of them
        // count. With Nex 0 the limits 12 and 115 play no part, and the range ends at 10 and 120.
        ps.Nex(1) = c.nex;
        ps.Excl_Low(1, 1) = 0.0f;
        ps.Excl_High(1, 1) = 12.0f;
        ps.Excl_Low(2, 1) = 115.0f;
        ps.Excl_High(2, 1) = 180.0f;
        // Plot_Min and Plot_Max are both the request and the result: the set-up overwrites them in
        // place.
        ps.Plot_Min(1) = c.start;
        ps.Plot_Max(1) = c.end;
        Set_Phase_Plot_Range_And_Tables(1, 1);
        EXPECT_FLOAT_EQ(ps.Plot_Min(1), c.want_start) << c.start << " " << c.end;
        EXPECT_FLOAT_EQ(ps.Plot_Max(1), c.want_end) << c.start << " " << c.end;
        EXPECT_EQ(m.Scattering.Species_Count(1), 0);
    }
    Job_Model& m = Small_Job("reflections_plot_refused");
    // IEXCL is the highest number of regions allowed, 30, so this is the first value refused.
    m.Patterns.Nex(1) = IEXCL + 1;
    Set_Phase_Plot_Range_And_Tables(1, 1);
    EXPECT_EQ(m.Error.Error_Lines(1), " => Number of excluded regions (Nex):      31  (0 to 30) -> Pattern#  1");
}

TEST(PhaseReflections, TablesSkippedForProfileMatchingAndRefusedForOrbitalAtoms)
{
    // Jbt -2 without atoms needs no scattering tables, so the call must succeed with no species.
    Job_Model& m = Small_Job("reflections_tables_pm");
    m.Phases.Jbt(1) = -2;
    m.Phases.Nat(1) = 0;
    Set_Phase_Plot_Range_And_Tables(1, 1);
    EXPECT_EQ(m.Scattering.Species_Count(1), 0);
    EXPECT_EQ(m.Error.Read_Error_Code, 0);

    Job_Model& n = Small_Job("reflections_tables_nsc");
    n.Phases.Nat(1) = 1;
    // Nsc may be negative, so the limit applies on both sides of zero. N_SPE is 16, and -17 is the
    // first value below the range.
    n.Patterns.Nsc(1) = -(N_SPE + 1);
    Set_Phase_Plot_Range_And_Tables(1, 1);
    EXPECT_EQ(n.Error.Error_Lines(1), " => Number of supplied scattering factors (Nsc):     -17  (-16 to 16) -> Pattern#  1");

    sc::Set_Element_Table();
    sc::Set_Magnetic_Form_Factor_Tables();
    // This phase leaves Irf as the job was made. The next test gives a like phase Irf 4 and is
    // accepted, so the refusal depends on the kind of data as well as on the atom type.
    Job_Model& o = Small_Job("reflections_tables_orbital");
    o.Phases.Jbt(1) = 10;
    o.Phases.Nat(1) = 1;
    o.Phases.Jtyp(1, 1) = 1;
    o.Patterns.Job(1) = 1;
    o.Atoms.Atom(1) = "Co1";
    o.Atoms.Typ(1) = "MPOL";
    o.Atoms.N_t(1) = 4;  // with N_t 1 the type's letters 2-3 ("PO") would name its element
    Set_Phase_Plot_Range_And_Tables(1, 1);
    EXPECT_EQ(o.Error.Read_Error_Code, Pcr_Reader_Error);
    EXPECT_EQ(o.Error.Error_Lines(1),
              " => Magnetic form factors of atom Co1 (MPOL) are not available in this version -> Phase#  1 -> Pattern#  1");
}

// Flipping-ratio (integrated) phases use the orbital and multipole form factors: the set-up
// lists the starting one, 100 values on 10 lines; with W0 = 1 it is 0.269542 <j0>, <j0> being 1
// in the forward direction and falling off with s.
TEST(PhaseReflections, OrbitalAtomsOfIntegratedPhasesListTheirStartingFormFactor)
{
    sc::Set_Element_Table();
    sc::Set_Magnetic_Form_Factor_Tables();
    Job_Model& o = Small_Job("reflections_tables_orbital_int");
    o.Phases.Jbt(1) = 10;
    o.Phases.Irf(1, 1) = 4;
    o.Phases.Nat(1) = 1;
    o.Phases.Jtyp(1, 1) = 1;
    o.Patterns.Job(1) = 1;
    o.Atoms.Atom(1) = "Co1";
    o.Atoms.Typ(1) = "MPOL";
    o.Atoms.N_t(1) = 4;
    // This is the W0 of 1 on which the expected 0.269542 rests.
    o.Atoms.Atom_Par(1, 19) = 1.0f;
    Set_Phase_Plot_Range_And_Tables(1, 1);
    EXPECT_EQ(o.Error.Read_Error_Code, 0) << o.Error.Error_Lines(1).value;
    const std::vector<std::string> lines = Unit_Lines(7);
    // The listing may hold other lines before the atom's title, so the title is searched for. If
    // it is missing, at ends at the size of the listing and the next check fails.
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind(" => Initial magnetic form-factor for atom: Co1", 0) != 0) ++at;
    // The title is at place at, the values fill at + 2 to at + 11, ten to a line, and one more
    // line must follow them. The bound also keeps the reads below inside the listing.
    ASSERT_LT(at + 12, lines.size());
    std::vector<double> f;
    for (std::size_t i = at + 2; i < lines.size() && f.size() < 100; ++i) {
        std::istringstream w(lines[i]);
        for (double v; w >> v;) f.push_back(v);
    }
    ASSERT_EQ(f.size(), 100u);
    EXPECT_NEAR(f[0], 0.269542, 1e-3);
    // A steady fall is asked of the first 40 values only. <j0> need not keep falling over the
    // whole range of s.
    for (std::size_t i = 1; i < 40; ++i) EXPECT_LT(f[i], f[i - 1]);
}

// Magnetic inputs the structure factors would skip or zero stop the set-up with their line.
TEST(PhaseReflections, MagneticInputsRefused)
{
    sc::Set_Element_Table();
    sc::Set_Magnetic_Form_Factor_Tables();
    struct Case {
        std::string name;
        std::string typ;
        Integer isy, nbas, mag, code2;
        std::string error;  // "" for none
    };
    // Each refused row breaks one rule and keeps the others. The accepted rows use a negative
    // code, -26, and the highest allowed number of basis functions, 9. Codes 37 and -40 lie
    // outside the two ranges, and 0 lies in the gap between them.
    const Case cases[] = {
        {"accepted", "MMN2", 0, 0, 1, -26, ""},
        {"accepted basis", "MMN2", -2, 9, 1, 2, ""},
        {"no magnetic species", "OCTU", 0, 0, 1, 2,
         " => The magnetic atom Mn1 (OCTU) has no magnetic species -> Phase#  1 -> Pattern#  1"},
        {"code above 36", "MMN2", 0, 0, 1, 37,
         " => Magnetic matrix code (MSYM):    37  (-36 to -1, 1 to 36) of set 1, operator   2 -> Phase#  1"},
        {"code below -36", "MMN2", 0, 0, 1, -40,
         " => Magnetic matrix code (MSYM):   -40  (-36 to -1, 1 to 36) of set 1, operator   2 -> Phase#  1"},
        {"code zero", "MMN2", 0, 0, 1, 0,
         " => Magnetic matrix code (MSYM):     0  (-36 to -1, 1 to 36) of set 1, operator   2 -> Phase#  1"},
        {"ten basis functions", "MMN2", -2, 10, 1, 2,
         " => Number of basis functions (N_Bas):    10  (0 to 9) -> Phase#  1"},
        {"basis set beyond nine", "MMN2", -2, 6, 10, 2,
         " => The basis set  10 of atom Mn1 lies beyond the 9 sets of the job -> Phase#  1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Small_Job("reflections_magnetic_refusals");
        m.Phases.Jbt(1) = 1;
        m.Phases.Nat(1) = 1;
        m.Phases.Jtyp(1, 1) = 1;
        m.Patterns.Job(1) = 1;
        m.Phases.Isy(1) = c.isy;
        m.Phases.N_Bas(1) = c.nbas;
        m.Phases.MagMat(1) = 1;
        m.Phases.Nsym(1) = 2;
        // The first operator has a valid code and the case's code goes to the second, so the
        // message must name operator 2. That shows that the check runs beyond the first operator
        // of the set.
        m.Phases.Mag_Rot_Index(1, 1, 1) = 1;
        m.Phases.Mag_Rot_Index(1, 1, 2) = c.code2;
        m.Atoms.Atom(1) = "Mn1";
        m.Atoms.Typ(1) = c.typ;
        // With N_t 1, letters 2 and 3 of the type name the element: MMN2 gives MN.
        m.Atoms.N_t(1) = 1;
        m.Atoms.Mag(1) = c.mag;
        Set_Phase_Plot_Range_And_Tables(1, 1);
        if (c.error.empty()) {
            EXPECT_EQ(m.Error.Read_Error_Code, 0);
            continue;
        }
        EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
        EXPECT_EQ(m.Error.Error_Lines(1), c.error);
    }
}

// Reflections of phase ph in pattern 1: (h, k, 0) for h = 1.. n, wavelength 2 for even h.
void Fill_Reflections(Job_Model& m, Integer ph, Integer first, Integer n)
{
    // The reflections go to slots first + 1 to first + n. The phases lie one after another in the
    // tables, so first must be the sum of the counts of the phases before: 3 for phase 2 when
    // phase 1 has 3.
    Pattern_Reflections& r = m.Reflections;
    r.Nref_Phase(ph, 1) = n;
    for (Integer i = 1; i <= n; ++i) {
        const Integer c = first + i;
        Integer code = 0;
        // The minus binds before the remainder, so k is -1 for i = 1, 0 for i = 7 and -1 again for
        // i = 8. l is 3 throughout, and the phase number is packed in as well.
        ASSERT_TRUE(Pack_Irefs({i, -i % 7, 3, i % 2 == 0 ? 2 : 1, ph}, code));
        r.IREFS(c, 1) = code;
        // The multiplicities run 3, 4, 2 and then repeat, so neighbouring slots differ and a
        // factor taken from the wrong slot shows.
        r.MLT(c, 1) = 2 + i % 3;
        r.IHKL(c, 1) = i % 4;
        // The column gives the half units and the reflection the thousandths: column 3 of the
        // second reflection holds 1.502.
        for (int k = 1; k <= 6; ++k) r.REFS(c, k, 1) = 0.5f * static_cast<float>(k) + 0.001f * static_cast<float>(i);
        r.HALFL(c, 1) = 0.125f;
        r.HALFG(c, 1) = 0.25f;
        r.GAM(c, 1) = 0.5f;
    }
}

TEST(PhaseReflections, ListingWithHeadersEverySixtyLines)
{
    Job_Model& m = Small_Job("reflections_listing", 2);
    m.Patterns.Ls1(1) = 1;
    m.Phases.Npr(2, 1) = 5;
    Fill_Reflections(m, 1, 0, 3);
    // Phase 1 takes slots 1 to 3, so phase 2 takes 4 to 64. Its 61 reflections are one more than a
    // page of sixty holds.
    Fill_Reflections(m, 2, 3, 61);
    List_And_Scale_Phase_Reflections(2, 1);
    const Lines lines = Unit_Lines(7);
    const std::string header = "1No.  Code    H   K   L   Mult       Hw     2theta/TOF       L-factor    d-spacing      TOF_alpha"
                               "      TOF_Beta";
    // Each header is followed by an empty line: places 0 and 1, sixty rows in 2 to 61, the second
    // header in 62 and 63, and the last row in 64.
    ASSERT_EQ(lines.size(), 61u + 4u);
    EXPECT_EQ(lines[0], header);
    EXPECT_EQ(lines[1], "");
    // The rows are numbered from 1 within the phase, and Code is the wavelength number. The
    // L-factor is printed as 1.5010, before it is multiplied by the multiplicity of 3; the product
    // is checked in the table further down.
    EXPECT_EQ(lines[2], "    1   1      1  -1   3     3       0.501       1.001        1.5010        2.0010        2.5010"
                        "        3.0010");
    EXPECT_EQ(lines[3], "    2   2      2  -2   3     4       0.502       1.002        1.5020        2.0020        2.5020"
                        "        3.0020");
    EXPECT_EQ(lines[62], header);
    EXPECT_EQ(lines[63], "");
    EXPECT_EQ(lines[64].substr(0, 9), "   61   1");
    // The stretch of phase 2 starts after phase 1's: its intensity factors times MLT, not phase 1's.
    EXPECT_FLOAT_EQ(m.Reflections.REFS(4, 3, 1), (1.5f + 0.001f) * 3.0f);
    EXPECT_FLOAT_EQ(m.Reflections.REFS(1, 3, 1), 1.5f + 0.001f);
}

TEST(PhaseReflections, ListingLayoutsByProfileAndVectors)
{
    struct Case {
        Integer npr, nvk;
        std::string header, line;
    };
    // Profile 7 prints HWL, HWG and ETA from HALFL, HALFG and GAM, where profile 9 prints columns
    // 4 to 6 of REFS. A phase with propagation vectors, Nvk above 0, gets the extra column IVK,
    // filled from IHKL.
    const Case cases[] = {
        {7, 0,
         "1No.  Code    H   K   L   Mult      Hw    2theta/TOF       L-factor       HWL       HWG     ETA ",
         "    1   1      1  -1   3     3       0.501       1.001        1.5010   0.125   0.250   0.500"},
        {7, 2,
         "1No.  Code    H   K   L  IVK    Mult     Hw     2theta/TOF       L-factor       HwL       HwG     ETA ",
         "    1   1      1  -1   3    1     3       0.501       1.001        1.5010   0.125   0.250   0.500"},
        {9, 1,
         "1No.  Code    H   K   L  IVK    Mult      Hw      2theta/TOF       L-factor    d-spacing      TOF_alpha      TOF_Beta",
         "    1   1      1  -1   3    1     3       0.501       1.001        1.5010        2.0010        2.5010        3.0010"},
    };
    for (const Case& c : cases) {
        Job_Model& m = Small_Job("reflections_layouts");
        m.Patterns.Ls1(1) = 1;
        m.Phases.Npr(1, 1) = c.npr;
        m.Phases.Nvk(1) = c.nvk;
        Fill_Reflections(m, 1, 0, 1);
        List_And_Scale_Phase_Reflections(1, 1);
        EXPECT_EQ(Unit_Lines(7), (Lines{c.header, "", c.line})) << c.npr << " " << c.nvk;
    }
    Job_Model& m = Small_Job("reflections_no_list");
    m.Patterns.Ls1(1) = 1;
    List_And_Scale_Phase_Reflections(1, 1);  // no reflections: not even a header
    EXPECT_TRUE(Unit_Lines(7).empty());
    Job_Model& q = Small_Job("reflections_quiet");
    Fill_Reflections(q, 1, 0, 2);
    List_And_Scale_Phase_Reflections(1, 1);  // Ls1 0: no list, the factors still scaled
    EXPECT_TRUE(Unit_Lines(7).empty());
    // The second reflection has multiplicity 4, so its 1.502 becomes 6.008 even though nothing was
    // listed.
    EXPECT_FLOAT_EQ(q.Reflections.REFS(2, 3, 1), (1.5f + 0.002f) * 4.0f);
}

TEST(PhaseReflections, StretchBeyondTheTablesIsRefused)
{
    Job_Model& m = Small_Job("reflections_beyond");
    // The job has 200 slots, so 201 is the first count that cannot fit. No slot needs filling,
    // since the refusal comes from the count alone.
    m.Reflections.Nref_Phase(1, 1) = 201;
    List_And_Scale_Phase_Reflections(1, 1);
    EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
    EXPECT_EQ(m.Error.Error_Lines(1), " => The reflections of a phase lie beyond the reflection tables -> Phase#  1 -> Pattern#  1");
    EXPECT_EQ(m.Error.Error_Lines(2), " => First:        1  count:      201  MaxREFLX:      200");
}

TEST(PhaseReflections, SecondDecodingOfTheCodes)
{
    Job_Model& m = Small_Job("reflections_decode");
    m.Phases.Nat(1) = 1;
    // A codeword is ten times the parameter number plus the multiplier: 21 is parameter 2 with
    // multiplier 1. The number must lie within the refined parameters, of which there are 2 here.
    m.Atoms.Atom_Code(1, 1) = 21.0f;
    m.Flags.N_Refined_Params = 2;
    EXPECT_TRUE(Decode_Codes_After_Phases());
    EXPECT_EQ(m.Atoms.Atom_Par_Number(1, 1), 2);

    Job_Model& e = Small_Job("reflections_decode_error");
    e.Phases.Nat(1) = 1;
    // This codeword points to the parameter just beyond MaxPARAM. Decoding returns false, warns on
    // the console and leaves an error code.
    e.Atoms.Atom_Code(1, 1) = 10.0f * static_cast<float>(e.Dimensions.MaxPARAM + 1) + 1.0f;
    Console_Capture console;
    EXPECT_FALSE(Decode_Codes_After_Phases());
    EXPECT_EQ(console.text(), " => W A R N I N G : error after modifying codes!\n");
    EXPECT_GT(e.Error.Read_Error_Code, 0);

    // A Laue pattern gets its wavelength statistics there, which stop nothing.
    Job_Model& l = Small_Job("reflections_decode_laue");
    l.Patterns.Uni(1) = 10;
    // The statistics are caught to keep them off the console, and their text is not compared. This
    // capture opens while the earlier one is still in scope.
    Console_Capture laue;
    EXPECT_TRUE(Decode_Codes_After_Phases());
    EXPECT_EQ(l.Error.Read_Error_Code, 0);
}

}  // namespace

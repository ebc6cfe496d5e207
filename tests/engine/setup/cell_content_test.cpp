// Cell content of a phase: the mass sum, ATZ and density of the shipped examples against pymatgen
// with periodictable masses; reference sites, special positions, mixed sites, the element of
// each atom kind, the ATZ rules and the layered coordinates.
#include "refinement/engine/setup/cell_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "engine/setup_listing.h"
#include "halvane/crystal/elements.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

// Takes the mass from the library's own table, so the expected sums below do not depend on masses
// typed into the test. A symbol that is not found would leave w at zero, which the check reports
// by name.
Real Mass(const std::string& symbol)
{
    Real w = 0.0f;
    halvane::scattering::Get_Atomic_Mass(symbol, w);
    EXPECT_GT(w, 0.0f) << symbol;
    return w;
}

// x, y, z and occ go to slots 1, 2, 3 and 5 of Atom_Par. The last two members matter only for
// atoms whose kind is not a plain chemical species, so most cases leave them out.
struct Atom {
    std::string label, typ;
    Real x, y, z, occ;
    Integer n_t = 0;
    Real slot20 = 0.0f;
};

// Phase 1 of a fresh job: group, cell and atoms, with the atom tables' Occ_Ratio.
Job_Model& Phase_Job(const std::string& group, const std::array<float, 6>& cell, const std::vector<Atom>& atoms)
{
    // One pattern and one phase, so the atoms of the phase start at index 1 of the atom tables.
    // Symmetry and cell are set first and the atoms are then filled in around them.
    Job_Model& m = Setup_Job(1, 1);
    Set_Phase_Symmetry_And_Cell(1, group, cell);
    m.Phases.Nat(1) = static_cast<Integer>(atoms.size());
    Integer a = 0;
    for (const Atom& t : atoms) {
        ++a;
        m.Atoms.Atom(a) = t.label;
        m.Atoms.Typ(a) = t.typ;
        m.Atoms.N_t(a) = t.n_t;
        m.Atoms.Atom_Par(a, 1) = t.x;
        m.Atoms.Atom_Par(a, 2) = t.y;
        m.Atoms.Atom_Par(a, 3) = t.z;
        m.Atoms.Atom_Par(a, 5) = t.occ;
        m.Atoms.Atom_Par(a, 20) = t.slot20;
        m.Setup_Work.Occ_Ratio(a) = t.occ;  // as the atom tables leave it for full general sites
    }
    return m;
}

// The first listing line that starts with head, or "".
std::string Line_Starting(const std::vector<std::string>& lines, const std::string& head)
{
    // rfind with start position 0 can match only at the beginning of the string, so this is a
    // prefix test that does not scan the whole line.
    for (const std::string& l : lines)
        if (l.rfind(head, 0) == 0) return l;
    return {};
}

}  // namespace

TEST(CellContent, ExamplesAgainstPymatgenDensities)
{
    // Each fixture line gives a name, the mass sum of the cell and two densities, one for each
    // source of atomic masses.
    std::map<std::string, std::vector<double>> ref;
    for (const std::string& line : Fixture_Lines("cell_content.txt")) {
        std::istringstream in(line);
        std::string name;
        double s = 0, d = 0, dp = 0;
        in >> name >> s >> d >> dp;
        ref[name] = {s, d, dp};
    }
    // Without both keys, ref[c.key] below would create an empty vector and r[0] would read past
    // its end.
    ASSERT_EQ(ref.count("nacl") + ref.count("pbso4"), 2u);
    struct Case {
        const char* path;
        const char* key;
        Real atz_given;
    };
    for (const Case c : {Case{"nacl/nacl.pcr", "nacl", 233.771f}, Case{"pbso4/pbso4.pcr", "pbso4", 1213.04f}}) {
        Job_Model& m = Read_Example(c.path, "cell_content_examples");
        Real s = 0.0f, atz = 0.0f;
        // The first output is the mass sum from the site multiplicities, the second the ATZ that
        // follows from the given occupancies. They are compared separately because the rounding of
        // the occupancies affects only the second.
        ASSERT_TRUE(List_Atomic_Masses(1, s, atz, false)) << c.path;
        const auto& r = ref[c.key];
        EXPECT_NEAR(s, r[0], 2e-5 * r[0]) << c.path;
        // The control files give full special sites as m / M to five figures.
        EXPECT_NEAR(atz, r[0], 1e-3 * r[0]) << c.path;
        List_Cell_Content(1);
        EXPECT_FLOAT_EQ(m.Phases.ATZ(1), c.atz_given) << c.path;  // 2 or more: kept
        const std::string head = " => The density (volumic mass) of the compound is: ";
        // The density is read back from the eight characters after the heading, the width of its
        // f8.3 field. The tolerance of 0.0015 leaves room for the rounding to three decimals.
        const std::string density = Line_Starting(Unit_Lines(7), head);
        ASSERT_FALSE(density.empty()) << c.path;
        EXPECT_NEAR(std::stod(density.substr(head.size(), 8)), r[1], 0.0015) << c.path;
        // Checks the fixture against itself: the densities from the two mass tables must agree, so
        // that a mismatch above points at the listing and not at the choice of masses.
        EXPECT_NEAR(r[1], r[2], 1e-6 * r[1]) << "periodictable and pymatgen masses differ";
        // The same result must also reach the summary on unit 8, where the line names the phase.
        const std::string summary = Line_Starting(Unit_Lines(8), " => The density (volumic mass) of phase 1 is: ");
        EXPECT_FALSE(summary.empty()) << c.path;
    }
}

TEST(CellContent, ReferenceSitesAndElements)
{
    Work_Dir dir("cell_content_referencesitesandelements");
    const Real fe = Mass("FE"), co = Mass("CO"), o = Mass("O"), cu = Mass("CU");
    const std::array<float, 6> cell = {5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f};
    struct Case {
        const char* name;
        std::vector<Atom> atoms;
        Real occ_factor, mass_sum, atz;
        std::vector<Integer> mult;
    };
    // The general position of this group has multiplicity 4 and the inversion centres have 2, so a
    // full special site is entered as 2 / 4 = 0.5. Entered as 0.25 it is half full: the factor is
    // 0.25 / 0.5 = 0.5, the mass sum still counts two whole atoms, and ATZ is that sum times 0.5
    // squared. In the mixed case the first two atoms share a position, and 0.6 + 0.4 together make
    // the full reference site. In the last case MULT counts as one Cu whatever slot 20 holds,
    // while GRP1 is multiplied by its 2.5.
    const Case cases[] = {
        {"general position, full", {{"Fe1", "FE+3", 0.1f, 0.2f, 0.3f, 1.0f}}, 1.0f, 4 * fe, 4 * fe, {4}},
        {"special position at m/M", {{"Fe1", "FE", 0.0f, 0.0f, 0.0f, 0.5f}}, 1.0f, 2 * fe, 2 * fe, {2}},
        {"special position half full", {{"Fe1", "FE", 0.0f, 0.0f, 0.0f, 0.25f}}, 0.5f, 2 * fe, 0.25f * 2 * fe, {2}},
        {"mixed first site",
         {{"Fe1", "FE", 0.1f, 0.2f, 0.3f, 0.6f}, {"Co1", "CO", 0.1f, 0.2f, 0.3f, 0.4f},
          {"O1", "O-2", 0.0f, 0.0f, 0.5f, 0.5f}},
         1.0f, 4 * (0.6f * fe + 0.4f * co) + 2 * o, 4 * (0.6f * fe + 0.4f * co) + 2 * o, {4, 4, 2}},
        {"magnetic atom and multiplied atoms",
         {{"Fe1", "MFE3", 0.1f, 0.2f, 0.3f, 1.0f, 1}, {"Cu1", "MULT", 0.3f, 0.1f, 0.2f, 1.0f, 4, 9.0f},
          {"Cu2", "GRP1", 0.4f, 0.1f, 0.2f, 1.0f, 4, 2.5f}},
         1.0f, 4 * fe + 4 * cu + 4 * 2.5f * cu, 4 * fe + 4 * cu + 4 * 2.5f * cu, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        Job_Model& m = Phase_Job("P 1 21/c 1", cell, c.atoms);
        Real s = 0.0f, atz = 0.0f;
        EXPECT_TRUE(List_Atomic_Masses(1, s, atz, true)) << c.name;
        EXPECT_NEAR(m.Phases.Occ_Factor(1), c.occ_factor, 1e-6f) << c.name;
        EXPECT_NEAR(s, c.mass_sum, 1e-5f * c.mass_sum) << c.name;
        EXPECT_NEAR(atz, c.atz, 1e-5f * c.atz) << c.name;
        for (std::size_t i = 0; i < c.mult.size(); ++i)
            EXPECT_EQ(m.Atoms.Atom_Mult(static_cast<Integer>(i + 1)), c.mult[i]) << c.name << " atom " << i + 1;
        const auto lines = Unit_Lines(7);
        // The listing has one line for each atom; the check also guards lines[0].
        ASSERT_EQ(lines.size(), c.atoms.size()) << c.name;
        EXPECT_EQ(lines[0].substr(0, 15), "      -> Atom: ") << c.name;
    }
    // The element of each kind, as listed.
    Phase_Job("P 1 21/c 1", cell, cases[4].atoms);
    // The element comes from different places: MFE3 gives it through its type, while MULT and GRP1
    // name no element there and take Cu from the labels Cu1 and Cu2.
    Real s = 0.0f, atz = 0.0f;
    List_Atomic_Masses(1, s, atz, true);
    const auto lines = Unit_Lines(7);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 42), "      -> Atom: MFE3,  Chemical element: FE");
    EXPECT_EQ(lines[1].substr(0, 42), "      -> Atom: MULT,  Chemical element: CU");
    EXPECT_EQ(lines[2].substr(0, 42), "      -> Atom: GRP1,  Chemical element: CU");
    // A type with a charge is listed as written, but the element and its mass are those of plain
    // O.
    Phase_Job("P 1 21/c 1", cell, {{"O1", "O-2", 0.1f, 0.2f, 0.3f, 1.0f}});
    List_Atomic_Masses(1, s, atz, true);
    EXPECT_EQ(Unit_Lines(7)[0], "      -> Atom: O-2 ,  Chemical element: O   Atomic Mass:    " +
                                    std::string(halvane::io::Format("(f7.4)", {o})));
}

TEST(CellContent, NoAtomsAndZeroReference)
{
    Work_Dir dir("cell_content_noatomsandzeroreference");
    const std::array<float, 6> cell = {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f};
    // A phase with no atoms reads nothing of the next phase's atoms.
    Job_Model& m = Phase_Job("P m -3 m", cell, {{"Fe1", "FE", 0.0f, 0.0f, 0.0f, 1.0f}});
    // Atom 1 stays in the tables while the phase claims none, so a loop that ran at least once
    // would pick it up and list it.
    m.Phases.Nat(1) = 0;
    // Starting from -1 shows that the call itself sets both results to zero.
    Real s = -1.0f, atz = -1.0f;
    // An empty phase counts as success, unlike the zero reference below, which returns false.
    EXPECT_TRUE(List_Atomic_Masses(1, s, atz, true));
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(atz, 0.0f);
    EXPECT_TRUE(Unit_Lines(7).empty());

    // A first site of occupancy zero is no reference: nothing is divided by it, ATZ is kept.
    Job_Model& z = Phase_Job("P m -3 m", cell, {{"Fe1", "FE", 0.0f, 0.0f, 0.0f, 0.0f}, {"O1", "O", 0.5f, 0.5f, 0.5f, 1.0f}});
    // A value below 2 would normally be replaced by the calculated one, so finding 1.0 still there
    // proves that the missing reference blocks the replacement.
    z.Phases.ATZ(1) = 1.0f;
    EXPECT_FALSE(List_Atomic_Masses(1, s, atz, false));
    EXPECT_TRUE(std::isfinite(z.Setup_Work.Occ_Ratio(2)));
    // The phase is built again because the direct call above has already worked on the first job;
    // List_Cell_Content must meet the atoms as they were entered.
    Phase_Job("P m -3 m", cell, {{"Fe1", "FE", 0.0f, 0.0f, 0.0f, 0.0f}, {"O1", "O", 0.5f, 0.5f, 0.5f, 1.0f}});
    Job().Phases.ATZ(1) = 1.0f;
    List_Cell_Content(1);
    EXPECT_EQ(Job().Phases.ATZ(1), 1.0f);
    const auto lines = Unit_Lines(7);
    EXPECT_FALSE(
        Line_Starting(lines, " => The occupancy of the first site is zero: no reference for the content").empty());
    // The message replaces the suggestion: no ATZ may be offered when there is nothing to scale it
    // by.
    EXPECT_TRUE(Line_Starting(lines, " => The suggested value of ATZ").empty());
}

TEST(CellContent, AtzKeptOrReplaced)
{
    Work_Dir dir("cell_content_atzkeptorreplaced");
    const std::array<float, 6> cell = {5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f};
    const Real fe = Mass("FE");
    struct Case {
        Real given;
        Integer seq;
        bool kept;
    };
    // A given ATZ is kept from 2 upwards, with 2.0 itself included, and only when Seq_Mode is 0.
    // With Seq_Mode 1 even 300 is replaced by the calculated value.
    for (const Case c : {Case{300.0f, 0, true}, Case{1.5f, 0, false}, Case{1.5f, 1, false}, Case{300.0f, 1, false},
                         Case{2.0f, 0, true}}) {
        // One full Fe atom on the general position of multiplicity 4 makes the calculated ATZ 4 *
        // fe in each case.
        Job_Model& m = Phase_Job("P 1 21/c 1", cell, {{"Fe1", "FE", 0.1f, 0.2f, 0.3f, 1.0f}});
        m.Phases.ATZ(1) = c.given;
        m.Flags.Seq_Mode = c.seq;
        List_Cell_Content(1);
        const auto lines = Unit_Lines(7);
        if (c.kept) {
            EXPECT_EQ(m.Phases.ATZ(1), c.given) << c.given << " seq " << c.seq;
            // A kept value is listed next to the calculated one, so the user can compare them.
            EXPECT_EQ(Line_Starting(lines, " => The given value of ATZ is"),
                      " => The given value of ATZ is" + halvane::io::Format("(f14.2)", {c.given}) +
                          " the program has calculated: " + halvane::io::Format("(f14.2)", {4 * fe}));
        } else {
            EXPECT_NEAR(m.Phases.ATZ(1), 4 * fe, 1e-4f) << c.given << " seq " << c.seq;
            EXPECT_FALSE(Line_Starting(lines, " => The suggested value of ATZ is").empty());
        }
    }
}

TEST(CellContent, ListingOfContentOccupationsAndLayers)
{
    Work_Dir dir("cell_content_listingofcontentoccupationsandlayers");
    const std::array<float, 6> cell = {5.0f, 6.0f, 10.0f, 90.0f, 90.0f, 90.0f};
    // The general multiplicity is 8. Fe lies on a site of multiplicity 2, full at 0.25, and O on
    // one of multiplicity 1, full at 0.125, so both are entered half full. Co shares the Fe site
    // with occupancy zero.
    Job_Model& m = Phase_Job("P m m m", cell,
                             {{"Fe1", "FE", 0.0f, 0.0f, 2.5f, 0.125f}, {"Co1", "CO", 0.0f, 0.0f, 2.5f, 0.0f},
                              {"O1", "O", 0.5f, 0.0f, 0.0f, 0.0625f}});
    // These are the occupancies relative to the first site, for example 0.0625 / 0.125 = 0.5 for
    // O. They replace the plain copies that Phase_Job stored.
    m.Setup_Work.Occ_Ratio(1) = 1.0f;
    m.Setup_Work.Occ_Ratio(2) = 0.0f;
    m.Setup_Work.Occ_Ratio(3) = 0.5f;
    // Axis 3 makes z a length along c = 10, so 2.5 becomes 0.25. Taken as a fraction, 2.5 would be
    // equivalent to 0.5, a site of multiplicity 1, and the Fe content would come out wrong.
    m.Phases.Layer_Axis(1) = 3;
    List_Cell_Content(1);
    // The stacking coordinate is divided by c once, before the multiplicities are taken.
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 3), 0.25f);
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(3, 3), 0.0f);
    const auto lines = Unit_Lines(7);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "", " => IT IS ASSUMED THAT THE FIRST GIVEN SITE IS FULLY OCCUPIED ",
                        "    OR THE FIRST AND SECOND ATOMS ARE IN THE SAME SITE WITH TOTAL FULL OCCUPATION",
                        "  (If this is not the case, change the order of atoms to obtain correct values for the "
                        "content of the unit cell)",
                        "    The phase contains sites partially occupied"}));
    // The block is located by its heading, so the number of lines before it does not matter. If it
    // is absent, at stops at the end and the assertion below fails.
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != " => The chemical content of the unit cell is: ") ++at;
    ASSERT_LT(at + 4, lines.size());
    // The first site is taken as full, so the content is 2 Fe and, since O has the same relative
    // filling, 1 O. That is also why both are listed at 100 %.
    EXPECT_EQ(lines[at + 1], "       2.0000 FE   +   0.0000 CO   +   1.0000 O      ");
    EXPECT_EQ(lines[at + 2], " => The normalized site occupation numbers in % are: ");
    EXPECT_EQ(lines[at + 3], "     100.0000 Fe1    :        0.0000 Co1    :      100.0000 O1       ");
    // The cell is orthogonal, so its volume is 5 * 6 * 10 = 300. The mass is that of the listed
    // content, 2 Fe and 1 O, not of the half-filled sites as entered.
    const Real rho = (2 * Mass("FE") + Mass("O")) * 1.66058f / 300.0f;
    EXPECT_EQ(lines[at + 4], " => The density (volumic mass) of the compound is: " +
                                 halvane::io::Format("(f8.3)", {rho}) + " g/cm3");
}

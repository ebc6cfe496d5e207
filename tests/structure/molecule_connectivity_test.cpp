// Bonds and Z-matrix references of a molecule: the worked examples, the limits, hydrogen
// pairs, isolated atoms, zero lower limits and ASE's g2 molecules against scipy's pair list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "halvane/structure/molecule_connectivity.h"
#include "molecule_fixtures.h"

using namespace halvane::molecules;
using molecule_fixture::Atom_Row;

namespace {

// Runs Connectivity on a fresh molecule and hands back its reference table. Row i - 1 belongs to
// atom i in the new order, the references count from 1, and 0 fills the places an early atom has
// no use for. The error pair is cleared first because Connectivity leaves an earlier error
// standing, which would fail the check here.
std::vector<Vec3_I> Connect_Of(const std::vector<Atom_Row>& rows, std::optional<float> dmin = std::nullopt,
                               std::optional<float> dmax = std::nullopt)
{
    Molecule_Type m = molecule_fixture::Molecule(rows);
    Clear_Molecule_Error();
    Connectivity(m, dmin, dmax);
    EXPECT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
    return m.Connect;
}

// Reads the atom order after Connectivity has moved the atoms. The labels are padded with blanks,
// so they are trimmed to compare equal to short strings such as "A4".
std::vector<std::string> Labels(const Molecule_Type& m)
{
    std::vector<std::string> out;
    for (const auto& l : m.Atom_Label) out.emplace_back(l.trimmed());
    return out;
}

}  // namespace

// In the chain the neighbours are about 1.50, 1.49 and 1.53 apart and the next pairs 2.4 or more,
// so with an upper limit of 1.6 each atom is bonded only to the one before and after it. Atom 4
// therefore walks back along the chain as 3 2 1.
TEST(Connectivity, WorkedExamples)
{
    // A chain in chain order.
    EXPECT_EQ(Connect_Of({{"C1", "C", {0, 0, 0}},
                          {"C2", "C", {1.5f, 0, 0}},
                          {"C3", "C", {2.0f, 1.4f, 0}},
                          {"C4", "C", {3.5f, 1.5f, 0.3f}}},
                         0.6f, 1.6f),
              (std::vector<Vec3_I>{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 1}}));
    // A carbon with three hydrogens at 1.10, 1.05, 1.08, about 1.8 from each other.
    const float s = 1.0f / std::sqrt(3.0f);
    // The factor s turns a direction of plus and minus ones into a unit vector, so d is the
    // distance from the carbon. In the last row H2 at 1.05 comes before H1 at 1.10, which gives 1
    // 3 2 and not 1 2 3.
    auto h = [&](float d, Vec3_SP v) { return Vec3_SP{d * v[0] * s, d * v[1] * s, d * v[2] * s}; };
    EXPECT_EQ(Connect_Of({{"C", "C", {0, 0, 0}},
                          {"H1", "H", h(1.10f, {1, 1, 1})},
                          {"H2", "H", h(1.05f, {1, -1, -1})},
                          {"H3", "H", h(1.08f, {-1, 1, -1})}}),
              (std::vector<Vec3_I>{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {1, 3, 2}}));
}

// Atoms move only when some atom has no partner with a lower number; here that is atom 3, bonded
// to 4 alone. The new list starts with atom 1 and takes the partners not yet listed row by row:
// row 1 gives 2 and 4, rows 2 and 3 nothing new, row 4 gives 3.
TEST(Connectivity, ReordersByTheRowsOfTheBondTable)
{
    // Bonds 1-2, 1-4, 3-4 only: new order 1, 2, 4, 3.
    Molecule_Type m =
        molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.5f, 0, 0}, {0, 3.0f, 0}, {0, 1.5f, 0}});
    Clear_Molecule_Error();
    Connectivity(m, 1.0f, 1.6f);
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"A1", "A2", "A4", "A3"}));
    // Biso holds the old atom number, so this shows that the other atom arrays move together with
    // the labels.
    EXPECT_EQ(m.Biso, (std::vector<float>{1, 2, 4, 3}));
    // The table uses new numbers: old atom 3 is now 4, its partner old 4 is now 3, and that one is
    // bonded to atom 1, which leaves 2 for the last place.
    EXPECT_EQ(m.Connect[3], (Vec3_I{3, 1, 2}));

    // A chain 1-3-2-4: new order 1, 3, 4, 2; the third atom follows none of its partners.
    m = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.5f, 1.5f, 0}, {1.5f, 0, 0}, {3.0f, 1.5f, 0.2f}});
    Connectivity(m, 1.0f, 1.6f);
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"A1", "A3", "A4", "A2"}));
    // Old atom 4 is bonded only to old atom 2, which now stands behind it, so its first reference
    // falls back to atom 1.
    EXPECT_EQ(m.Connect[2], (Vec3_I{1, 2, 0}));
}

// The bonds are 1-6 and 2-4. Row 1 gives 6, row 2 gives 4 and row 4 gives 2; then 3 and 5 are
// added in rising order.
TEST(Connectivity, IsolatedAtomsAreKeptInTheirOldOrder)
{
    // Atoms 3 and 5 have no partner within the limits: they go last, after the row scan.
    Molecule_Type m = molecule_fixture::Molecule(
        std::vector<Vec3_SP>{{0, 0, 0}, {9, 9, 9}, {20, 0, 0}, {9, 9, 10.4f}, {0, 20, 0}, {1.4f, 0, 0}});
    Clear_Molecule_Error();
    Connectivity(m, 1.0f, 1.6f);
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"A1", "A6", "A4", "A2", "A3", "A5"}));
    // Atom i has min(i - 1, 3) references, and they must point to earlier atoms even for atoms
    // without partners, since a Z-matrix places the atoms one after another.
    for (int i = 2; i <= 6; ++i)
        for (int k = 0; k < std::min(i - 1, 3); ++k) {
            const int r = m.Connect[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k)];
            EXPECT_TRUE(r >= 1 && r < i) << "atom " << i;
        }
}

TEST(Connectivity, LimitsHydrogenAndTies)
{
    // Both limits inclusive; each default alone.
    const std::vector<Atom_Row> pair{{"C1", "C", {0, 0, 0}}, {"C2", "C", {1.25f, 0, 0}}};
    EXPECT_EQ(Connect_Of(pair, 1.25f, 2.0f)[1], (Vec3_I{1, 0, 0}));
    EXPECT_EQ(Connect_Of(pair, 0.5f, 1.25f)[1], (Vec3_I{1, 0, 0}));

    // Default limits 0.6 and 3.0: atom 2 is 2.9 from atom 3 only, so it moves behind it
    // unless the upper limit drops below 2.9; atoms 0.5 apart are no bond by default.
    const std::vector<Atom_Row> three{{"C1", "C", {0, 0, 0}}, {"C2", "C", {5.8f, 0, 0}}, {"C3", "C", {2.9f, 0, 0}}};
    // Here atoms 1 and 2 are 0.5 apart, 2 and 3 about 1.12, and 1 and 3 about 1.41, so with an
    // upper limit of 1.2 the lower limit alone decides whether 1 and 2 are bonded.
    const std::vector<Atom_Row> three_b{
        {"C1", "C", {0, 0, 0}}, {"C2", "C", {0.5f, 0, 0}}, {"C3", "C", {1.0f, 1.0f, 0}}};
    Molecule_Type m = molecule_fixture::Molecule(three);
    Connectivity(m);
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"C1", "C3", "C2"}));
    m = molecule_fixture::Molecule(three);
    // Only the lower limit is given, so the default upper limit of 3.0 must still join the pairs
    // that are 2.9 apart.
    Connectivity(m, 0.1f);
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"C1", "C3", "C2"}));
    m = molecule_fixture::Molecule(three);
    Connectivity(m, std::nullopt, 2.5f);
    // With 2.5 as the upper limit no pair is bonded, and three isolated atoms keep their old
    // order.
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"C1", "C2", "C3"}));
    m = molecule_fixture::Molecule(three_b);
    Connectivity(m, std::nullopt, 1.2f);
    // The default lower limit drops the pair 1-2, so atom 2 is left with atom 3 only and goes
    // behind it. With 0.4 in the next case the pair counts and nothing moves.
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"C1", "C3", "C2"}));
    m = molecule_fixture::Molecule(three_b);
    Connectivity(m, 0.4f, 1.2f);
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"C1", "C2", "C3"}));

    // Two hydrogens 0.74 apart are not bonded, a hydrogen and a carbon are; " H" is hydrogen,
    // "H1" and "h" are not.
    for (const auto& [s1, s2, bonded] : std::vector<std::tuple<std::string, std::string, bool>>{
             {"H", "H", false}, {" H", "H", false}, {"H", "C", true}, {"H1", "H", true}, {"h", "H", true}}) {
        // X3 and X4 form a bonded pair far away, which forces a new order in either case. If X1
        // and X2 are bonded the order is X1 X2 X4 X3; if not, X2 is isolated and goes last, after
        // X1 X4 X3. The second label thus tells whether the bond was made.
        Molecule_Type p = molecule_fixture::Molecule({{"X1", s1, {0, 0, 0}},
                                                      {"X2", s2, {0.74f, 0, 0}},
                                                      {"X3", "C", {0.37f, 9, 0}},
                                                      {"X4", "C", {0.37f, 10.4f, 0}}});
        Connectivity(p, std::nullopt, 1.6f);
        EXPECT_EQ(Labels(p)[1] == "X2", bonded) << s1 << "/" << s2;
    }

    // Equal distances: the lower-numbered atom.
    EXPECT_EQ(Connect_Of({{"C1", "C", {0, 0, 0}},
                          {"C2", "C", {1.5f, 0, 0}},
                          {"C3", "C", {0, 1.5f, 0}},
                          {"C4", "C", {0, 0, 1.5f}}})[3],
              (Vec3_I{1, 2, 3}));
}

TEST(Connectivity, EdgeCasesAndTheErrorPair)
{
    // The coordinate kind is compared exactly, so a lower-case "c" is refused like the other
    // kinds, and the reference table must stay as it was.
    for (const char* kind : {"c", "F", "S", "Z", " "}) {
        Molecule_Type m = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.5f, 0, 0}}, kind);
        const Molecule_Type before = m;
        Clear_Molecule_Error();
        Connectivity(m);
        EXPECT_TRUE(Err_Molecule);
        EXPECT_EQ(Err_Molecule_Mess.trimmed(),
                  "Error in Connectivity: the input molecule is not in Cartesian coordinates");
        EXPECT_EQ(m.Connect, before.Connect);
    }
    // An empty molecule is no error here, whereas the conversion to a Z-matrix reports one.
    Molecule_Type none = molecule_fixture::Molecule(std::vector<Vec3_SP>{});
    Clear_Molecule_Error();
    Connectivity(none);
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(Connect_Of({{"C1", "C", {1, 2, 3}}}), (std::vector<Vec3_I>{{0, 0, 0}}));
    EXPECT_EQ(Connect_Of({{"C1", "C", {0, 0, 0}}, {"C2", "C", {1.5f, 0, 0}}}),
              (std::vector<Vec3_I>{{0, 0, 0}, {1, 0, 0}}));

    // A set flag does not stop a direct call; an earlier error stays set.
    Molecule_Type m = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 1.5f, 0}});
    m.Has_Connectivity = true;
    Set_Molecule_Error("earlier");
    Connectivity(m);
    EXPECT_TRUE(Err_Molecule);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "earlier");
    // Under the default limits atom 3 is bonded to both others, at 1.5 to atom 2 and about 2.12 to
    // atom 1, so the nearer atom 2 comes first. The table is worked out although the earlier error
    // is still set.
    EXPECT_EQ(m.Connect[2], (Vec3_I{2, 1, 0}));
    EXPECT_TRUE(m.Has_Connectivity);

    // Arrays shorter than N_Atoms are refused, not read past.
    m.N_Atoms = 5;
    Clear_Molecule_Error();
    Connectivity(m);
    EXPECT_TRUE(Err_Molecule);
}

TEST(Connectivity, ZeroLowerLimitEnds)
{
    // Atoms 1 and 2 at one place count as bonded at distance 0, which no search chooses.
    Molecule_Type m =
        molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}, {1.5f, 1.5f, 0}});
    // A lower limit of zero and one below it both let the coincident pair through. The only
    // earlier partner of atom 2 is then at distance 0, so its reference has to be found without a
    // nearest partner.
    for (float dmin : {0.0f, -1.0f}) {
        // A copy for each limit, because Connectivity changes the molecule it is given.
        Molecule_Type c = m;
        Clear_Molecule_Error();
        Connectivity(c, dmin, 1.6f);
        EXPECT_FALSE(Err_Molecule);
        for (int i = 2; i <= 4; ++i)
            for (int k = 0; k < std::min(i - 1, 3); ++k) {
                const int r = c.Connect[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k)];
                EXPECT_TRUE(r >= 1 && r < i) << "atom " << i;
            }
    }
}

TEST(Connectivity, AseMoleculesAgainstThePairList)
{
    int reordered = 0;
    for (const auto& am : molecule_fixture::Ase().molecules) {
        const int n = static_cast<int>(am.atoms.size());
        std::set<std::pair<int, int>> bonds;
        std::map<std::pair<int, int>, double> length;
        for (const auto& b : am.bonds) {
            // Both directions are stored, so later lookups need not care which atom has the lower
            // number.
            bonds.insert({b.i, b.j});
            bonds.insert({b.j, b.i});
            length[{b.i, b.j}] = length[{b.j, b.i}] = b.d;
        }
        auto bonded = [&](int i, int j) { return bonds.count({i, j}) > 0; };

        // The order the pair list asks for (old atom numbers).
        bool follows = true;
        // The input order is kept when each atom from 2 on has a partner with a lower number.
        for (int i = 2; i <= n; ++i) {
            bool any = false;
            for (int j = 1; j < i; ++j) any = any || bonded(i, j);
            follows = follows && any;
        }
        std::vector<int> expected{1};
        if (follows) {
            for (int i = 2; i <= n; ++i) expected.push_back(i);
        } else {
            ++reordered;
            // The same row scan as in Connectivity, written over the pair list: new partners are
            // added row by row, then the atoms that appear in no row.
            for (int r = 1; r <= n; ++r)
                for (int c = 1; c <= n; ++c)
                    if (bonded(r, c) && std::find(expected.begin(), expected.end(), c) == expected.end())
                        expected.push_back(c);
            for (int c = 2; c <= n; ++c)
                if (std::find(expected.begin(), expected.end(), c) == expected.end()) expected.push_back(c);
        }

        Molecule_Type m = molecule_fixture::Molecule(am.atoms);
        Clear_Molecule_Error();
        // The limits have to be those of the pair list, and that list has to leave out hydrogen
        // pairs as Connectivity does, or the two orders cannot agree.
        Connectivity(m, 0.6f, 1.8f);
        ASSERT_FALSE(Err_Molecule) << am.name;
        std::vector<int> old(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            old[static_cast<std::size_t>(k)] = static_cast<int>(m.Biso[static_cast<std::size_t>(k)]);
        // This stops the test on a mismatch, because the checks below translate new numbers into
        // old ones through this list.
        ASSERT_EQ(old, expected) << am.name;

        // N1: the nearest earlier partner (within rounding), else atom 1; N2 bonded to N1
        // whenever N1 has an earlier partner.
        for (int i = 2; i <= n; ++i) {
            const Vec3_I r = m.Connect[static_cast<std::size_t>(i - 1)];
            auto o = [&](int k) { return old[static_cast<std::size_t>(k - 1)]; };
            double nearest = 1e9;
            for (int j = 1; j < i; ++j)
                if (bonded(o(i), o(j))) nearest = std::min(nearest, length[{o(i), o(j)}]);
            if (nearest < 1e9) {
                // The bond must be asserted before the length is read: operator[] of the map would
                // quietly add a missing pair with length 0.
                ASSERT_TRUE(bonded(o(i), o(r[0]))) << am.name << " atom " << i;
                const double chosen = length[{o(i), o(r[0])}];
                // Lengths are compared and not atom numbers, because nearly equal distances can be
                // ranked differently in single and double precision.
                EXPECT_NEAR(chosen, nearest, 1e-5) << am.name << " atom " << i;
            } else {
                EXPECT_EQ(r[0], 1) << am.name << " atom " << i;
            }
            if (i < 3) continue;
            bool n1_has = false;
            // Looks for another partner of N1 before atom i. Without one, the second reference
            // need not be bonded to N1.
            for (int j = 1; j < i; ++j) n1_has = n1_has || (j != r[0] && bonded(o(r[0]), o(j)));
            if (n1_has) {
                EXPECT_TRUE(bonded(o(r[0]), o(r[1]))) << am.name << " atom " << i;
            }
            const int refs = std::min(i - 1, 3);
            std::set<int> distinct;
            for (int k = 0; k < refs; ++k) {
                EXPECT_TRUE(r[k] >= 1 && r[k] < i) << am.name << " atom " << i;
                distinct.insert(r[k]);
            }
            // A repeated reference would make the set smaller than the number of references; two
            // equal ones could not fix an angle or a torsion.
            EXPECT_EQ(static_cast<int>(distinct.size()), refs) << am.name << " atom " << i;
        }
    }
    // Makes sure the set really exercises the reordering branch and not just molecules already in
    // a good order.
    EXPECT_GT(reordered, 10);
}

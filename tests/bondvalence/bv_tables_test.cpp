// The built-in bond-valence pair table against Brown's accumulated table and its stated rows.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "halvane/bondvalence/bv_tables.h"

namespace bv = halvane::bond_valence;

namespace {

// Builds the form of the table's symbols: upper case and exactly four characters, so "Ac+3"
// becomes "AC+3" and "O-2" becomes "O-2 ".
std::string Key4(std::string s)
{
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s.resize(4, ' ');
    return s;
}

// Reference letters as the table numbers them; others are not carried.
int Ref_Number(const std::string& r)
{
    // Single letters count from a = 1 to z = 26. The two-letter "bc" shares 5 with "e", and 0
    // tells the caller to leave the entry out.
    if (r.size() == 1 && r[0] >= 'a' && r[0] <= 'z') return r[0] - 'a' + 1;
    if (r == "ax") return 35;
    if (r == "bc") return 5;
    return 0;
}

struct Pair {
    float d0, b0;
    int ref;
};
using Source_Run = std::map<int, Pair>;

// Runs of cation entries in file order, keyed by cation, first numbered entry per anion.
std::map<std::string, std::vector<Source_Run>> Source_Runs()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/bvparm2009.cif");
    std::string line;
    // Reads past the last column name, after which the data records begin. If the name never
    // comes, the stream ends here and the map stays empty, which the caller asserts against.
    while (std::getline(in, line) && line.find("_valence_param_details") == std::string::npos) {}
    std::map<std::string, std::vector<Source_Run>> runs;
    std::string last;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // With a decimal comma stof would stop early and read "1,90" as 1, so commas become points
        // first.
        for (auto& c : line)
            if (c == ',') c = '.';
        std::istringstream w(line);
        std::string a1, a2, ro, b, ref;
        int v1 = 0, v2 = 0;
        // Records that do not split into seven fields of the right kinds are passed over, as are
        // those whose first ion has no positive charge.
        if (!(w >> a1 >> v1 >> a2 >> v2 >> ro >> b >> ref) || v1 <= 0) continue;
        std::string key = Key4(a1 + "+" + std::to_string(v1));
        // A new run opens whenever the cation changes, so a cation that returns later in the file
        // gets a second run. This is done before the filter on anion and reference, so a run can
        // be empty and still keep its place in the count.
        if (key != last) runs[key].emplace_back();
        last = key;
        std::string anion = Key4(a2 + (v2 < 0 ? "-" : "+") + std::to_string(std::abs(v2)));
        int j = bv::Find_Anion(anion);
        if (j == 0 || Ref_Number(ref) == 0) continue;
        // emplace does not overwrite, so a later entry for the same anion in the same run is
        // ignored.
        runs[key].back().emplace(j, Pair{std::stof(ro), std::stof(b), Ref_Number(ref)});
    }
    return runs;
}

}  // namespace

TEST(BvCationTable, EveryRowMatchesTheSourceTable)
{
    bv::Set_BV_Cation_Table();
    auto runs = Source_Runs();
    ASSERT_FALSE(runs.empty());
    std::map<std::string, int> used;
    for (const auto& row : *bv::BV_Cation_Table) {
        std::string key(row.Symbol, 4);
        // The n-th row of a symbol is matched with the n-th run of that cation, which is how the
        // two CF+3 rows are told apart. A row beyond the last run is compared with an empty run
        // and must hold defaults.
        int n = used[key]++;
        Source_Run run = n < static_cast<int>(runs[key].size()) ? runs[key][n] : Source_Run{};
        for (int j = 1; j <= bv::Num_Anions; ++j) {
            SCOPED_TRACE(key + " " + std::string(bv::Anion_List[j - 1]));
            auto it = run.find(j);
            if (it == run.end()) {
                // A pair without an entry still holds B0 = 0.37, while D0 and the reference number
                // are 0.
                EXPECT_EQ(row.D0[j - 1], 0.0f);
                EXPECT_EQ(row.B0[j - 1], 0.37f);
                EXPECT_EQ(row.Ref[j - 1], 0);
            } else {
                EXPECT_EQ(row.D0[j - 1], it->second.d0);
                EXPECT_EQ(row.B0[j - 1], it->second.b0);
                EXPECT_EQ(row.Ref[j - 1], it->second.ref);
            }
        }
    }
    bv::Free_BV_Cation_Table();
}

TEST(BvCationTable, StatedRowsAndLookUps)
{
    bv::Set_BV_Cation_Table();
    // A row of 0 means that the position is not pinned and just the values are checked.
    struct Case {
        const char* key;
        int row;
        const char* anion;
        float d0, b0;
        int ref;
    };
    const Case cases[] = {
        {"AC+3", 1, "BR-1", 2.75f, 0.40f, 16}, {"AG+1", 2, "S-2 ", 2.119f, 0.37f, 1},
        {"CF+3", 38, "BR-1", 2.55f, 0.40f, 16}, {"FE+3", 72, "N-3 ", 1.815f, 0.37f, 10},
        {"FE+3", 72, "BR-1", 0.0f, 0.37f, 0},   {"H+1 ", 84, "O-2 ", 0.569f, 0.94f, 5},
        {"SI+4", 199, "H-1 ", 1.47f, 0.37f, 2}, {"B+3 ", 18, "O-2 ", 1.371f, 0.37f, 1},
        {"U+2 ", 0, "O-1 ", 2.08f, 0.37f, 5},   {"GA+1", 0, "SE-1", 2.55f, 0.37f, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        int k = bv::Find_BV_Cation(c.key);
        // Look-ups count from 1 and return 0 for a missing key, so this must hold before k - 1 is
        // used as an index.
        ASSERT_GT(k, 0);
        if (c.row > 0) {
            EXPECT_EQ(k, c.row);
        }
        int j = bv::Find_Anion(c.anion);
        ASSERT_GT(j, 0);
        const auto& r = (*bv::BV_Cation_Table)[k - 1];
        EXPECT_EQ(r.D0[j - 1], c.d0);
        EXPECT_EQ(r.B0[j - 1], c.b0);
        EXPECT_EQ(r.Ref[j - 1], c.ref);
    }
    // Index 42 is row 43, a second CF+3 row. Find_BV_Cation returns the first, row 38, so this one
    // is reached by index.
    const auto& second_cf = (*bv::BV_Cation_Table)[42];
    EXPECT_EQ(std::string(second_cf.Symbol, 4), "CF+3");
    EXPECT_EQ(second_cf.D0[2], 2.45f);
    // Keys match in case and in all four characters: "B+3x" is not taken for the row "B+3 ".
    EXPECT_EQ(bv::Find_BV_Cation("Fe+3"), 0);
    EXPECT_EQ(bv::Find_BV_Cation("B+3x"), 0);
    EXPECT_GT(bv::Find_BV_Cation("AG+9"), 0);
    EXPECT_EQ(bv::Find_Anion("O-3 "), 0);
    bv::Free_BV_Cation_Table();
}

TEST(BvCationTable, FillTwiceKeepsStorageAndFreeRefills)
{
    bv::Free_BV_Cation_Table();
    EXPECT_FALSE(bv::BV_Cation_Table.has_value());
    // A look-up in a freed table must report absence and not read the empty optional.
    EXPECT_EQ(bv::Find_BV_Cation("FE+3"), 0);
    bv::Set_BV_Cation_Table();
    const auto* storage = bv::BV_Cation_Table->data();
    bv::Set_BV_Cation_Table();
    EXPECT_EQ(bv::BV_Cation_Table->data(), storage);
    EXPECT_EQ(bv::BV_Cation_Table->size(), 247u);
    bv::Free_BV_Cation_Table();
    // The second call finds nothing to free; the fill after it must still rebuild the same row
    // order, with FE+3 at 72.
    bv::Free_BV_Cation_Table();
    bv::Set_BV_Cation_Table();
    EXPECT_EQ(bv::Find_BV_Cation("FE+3"), 72);
    bv::Free_BV_Cation_Table();
}

TEST(BvCationTable, InvariantsOfTheContents)
{
    bv::Set_BV_Cation_Table();
    std::set<int> refs;
    for (const auto& r : *bv::BV_Cation_Table)
        for (int j = 0; j < bv::Num_Anions; ++j) {
            // D0 and the reference are set together or not at all, so either one tells whether the
            // pair exists.
            EXPECT_EQ(r.D0[j] > 0.0f, r.Ref[j] > 0);
            // B0 divides in exp((d0-d)/B0), so it must be positive even for pairs without
            // parameters.
            EXPECT_GT(r.B0[j], 0.0f);
            if (r.Ref[j] > 0) {
                EXPECT_GE(r.D0[j], 0.569f);
                EXPECT_LE(r.D0[j], 3.18f);
                refs.insert(r.Ref[j]);
            }
        }
    // 35 is the largest number that Ref_Number above can give, for "ax".
    for (int ref : refs) EXPECT_LE(ref, 35);
    bv::Free_BV_Cation_Table();
}

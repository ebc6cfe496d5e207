// The soft bond-valence pair table and the oxide species table against the softBV pair file and
// the rows stated for the library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/bondvalence/atomic_properties.h"
#include "halvane/bondvalence/bv_tables.h"

namespace bv = halvane::bond_valence;

namespace {

// Brings a name to the fixed width of the table keys: Li+1 becomes LI+1 and H+1 gets one trailing
// blank. Longer names are cut to four characters.
std::string Key4(std::string s)
{
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s.resize(4, ' ');
    return s;
}

// The values in the order of the file's columns: R0, b, average coordination and cut-off.
struct Soft_Pair {
    float r0, b, cn, cutoff;
};

// (cation, anion column) -> the file's values; for O-2 the "Ox" row when there is one.
std::map<std::pair<std::string, int>, Soft_Pair> Source_Pairs()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/softbv-database_binary.txt");
    std::string line;
    // The first line is a heading and is dropped.
    std::getline(in, line);
    std::map<std::pair<std::string, int>, Soft_Pair> pairs;
    while (std::getline(in, line)) {
        // Cuts a remark starting with an exclamation mark; without one, find gives npos and substr
        // keeps the whole line.
        line = line.substr(0, line.find('!'));
        std::istringstream w(line);
        std::string c, a;
        int vc = 0, va = 0;
        Soft_Pair p{};
        // Blank or incomplete rows fail to parse and are passed over. A file that cannot be opened
        // thus ends in an empty map, which the test using it for the soft table checks.
        if (!(w >> c >> vc >> a >> va >> p.r0 >> p.b >> p.cn >> p.cutoff)) continue;
        const bool ox = a == "Ox";
        if (ox) a = "O";
        // Builds the anion key from symbol and charge: O with -2 gives O-2 and a blank, which is
        // column 1.
        const int j = bv::Find_Anion(Key4(a + (va < 0 ? "-" : "+") + std::to_string(std::abs(va))));
        // Zero means an unknown anion. The soft table fills only the first nine columns, so later
        // ones are of no use here.
        if (j == 0 || j > 9) continue;
        const auto key = std::make_pair(Key4(c + "+" + std::to_string(vc)), j);
        // Makes the result independent of the row order: an Ox row overwrites what is there, while
        // a plain O row goes in only if the place is still free.
        if (ox)
            pairs[key] = p;
        else
            pairs.emplace(key, p);
    }
    return pairs;
}

// One anion column of a row: the four values and the reference number expected for them.
struct Stated {
    const char* anion;
    float d0, b0, cn, cutoff;
    int ref;
};

// The rows stated for the library, taken as they stand.
const std::map<std::string, std::vector<Stated>>& Stated_Rows()
{
    // Built at the first call and kept to the end of the program, so the returned reference stays
    // valid. Anions missing from a row are not open: the first test below requires zeros for them.
    static const std::map<std::string, std::vector<Stated>> rows = {
        {"AG+1", {{"O-2 ", 1.78239f, 0.394f, 4.438f, 5.0f, 33}, {"F-1 ", 1.58298f, 0.498f, 9.0f, 5.0f, 34},
                  {"CL-1", 1.98819f, 0.429f, 5.667f, 5.0f, 34}, {"BR-1", 2.03699f, 0.47f, 5.0f, 5.5f, 34},
                  {"I-1 ", 2.08036f, 0.53f, 4.692f, 6.0f, 34}, {"S-2 ", 2.11006f, 0.365f, 3.308f, 5.0f, 34},
                  {"SE-2", 2.17409f, 0.385f, 0.0f, 5.0f, 34}, {"TE-2", 2.34487f, 0.42f, 0.0f, 5.0f, 34}}},
        {"FE+3", {{"O-2 ", 1.7084f, 0.42f, 5.733f, 5.0f, 33}, {"F-1 ", 1.63674f, 0.411f, 5.992f, 5.0f, 34},
                  {"CL-1", 1.98266f, 0.538f, 5.429f, 6.0f, 34}, {"BR-1", 2.13627f, 0.578f, 4.0f, 6.5f, 34},
                  {"I-1 ", 2.37658f, 0.523f, 4.0f, 6.0f, 34}}},
        {"H+1 ", {{"O-2 ", 0.87045f, 0.457f, 1.923f, 4.0f, 33}, {"F-1 ", 0.70779f, 0.558f, 2.0f, 4.5f, 35},
                  {"CL-1", 1.0104f, 0.685f, 6.333f, 5.5f, 34}, {"BR-1", 1.2f, 0.725f, 0.0f, 6.0f, 34},
                  {"I-1 ", 1.29f, 0.786f, 0.0f, 6.5f, 34}, {"S-2 ", 1.19164f, 0.591f, 1.0f, 5.5f, 35},
                  {"SE-2", 1.2975f, 0.625f, 0.0f, 6.0f, 34}, {"TE-2", 1.4039f, 0.678f, 0.0f, 6.5f, 34},
                  {"N-3 ", 0.91281f, 0.54f, 0.0f, 5.0f, 34}}},
        {"LI+1", {{"O-2 ", 1.17096f, 0.516f, 5.021f, 5.5f, 33}, {"F-1 ", 1.08674f, 0.508f, 5.538f, 5.5f, 34},
                  {"CL-1", 1.39892f, 0.634f, 5.867f, 6.5f, 34}, {"BR-1", 1.51288f, 0.675f, 5.846f, 7.0f, 34},
                  {"I-1 ", 1.64829f, 0.735f, 5.818f, 7.0f, 34}, {"S-2 ", 1.46652f, 0.653f, 4.385f, 6.0f, 34},
                  {"SE-2", 1.62021f, 0.684f, 4.4f, 7.0f, 34}, {"TE-2", 1.71028f, 0.729f, 4.67f, 7.0f, 34},
                  {"N-3 ", 1.1543f, 0.637f, 0.0f, 6.0f, 34}}},
        {"SI+4", {{"O-2 ", 1.60817f, 0.432f, 4.1f, 5.0f, 34}, {"F-1 ", 1.45654f, 0.529f, 0.0f, 5.5f, 34},
                  {"S-2 ", 2.09975f, 0.56f, 4.0f, 6.5f, 34}, {"SE-2", 2.23551f, 0.529f, 0.0f, 5.5f, 34},
                  {"N-3 ", 1.69319f, 0.511f, 0.0f, 6.0f, 34}}},
    };
    return rows;
}

// Pairs with reference 35. Outside this set and the stated rows, oxygen has 33 and the other
// anions have 34.
const std::set<std::pair<std::string, std::string>> Ref35 = {
    {"H+1 ", "F-1 "}, {"H+1 ", "S-2 "}, {"MO+2", "CL-1"}, {"MO+2", "S-2 "}, {"MO+3", "F-1 "},
    {"MO+3", "CL-1"}, {"MO+3", "BR-1"}, {"MO+3", "S-2 "}, {"MO+4", "CL-1"}};

}  // namespace

TEST(SoftBvTable, StatedRowsComeOutAsStated)
{
    bv::Set_SoftBV_Cation_Table();
    // Positions count from 1, as the lookup returns them, so the table itself is indexed with one
    // less.
    const int rows[] = {1, 43, 50, 65, 126};
    const char* keys[] = {"AG+1", "FE+3", "H+1 ", "LI+1", "SI+4"};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(keys[n]);
        ASSERT_EQ(bv::Find_SoftBV_Cation(keys[n]), rows[n]);
        const auto& r = (*bv::SoftBV_Cation_Table)[rows[n] - 1];
        std::set<int> listed;
        for (const auto& s : Stated_Rows().at(keys[n])) {
            const int j = bv::Find_Anion(s.anion);
            listed.insert(j);
            // Exact equality is intended: the table must hold the same float as the literal, with
            // no arithmetic in between.
            EXPECT_EQ(r.D0[j - 1], s.d0) << s.anion;
            EXPECT_EQ(r.B0[j - 1], s.b0) << s.anion;
            EXPECT_EQ(r.Av_Coord[j - 1], s.cn) << s.anion;
            EXPECT_EQ(r.R_Cutoff[j - 1], s.cutoff) << s.anion;
            EXPECT_EQ(r.Ref[j - 1], s.ref) << s.anion;
        }
        // The columns without a stated value are checked too, so an extra entry in one of these
        // rows fails as surely as a wrong one.
        for (int j = 1; j <= bv::Num_Anions; ++j)
            if (!listed.count(j)) {
                EXPECT_EQ(r.D0[j - 1] + r.B0[j - 1] + r.Av_Coord[j - 1] + r.R_Cutoff[j - 1], 0.0f);
                EXPECT_EQ(r.Ref[j - 1], 0);
            }
    }
    EXPECT_GT(bv::Find_SoftBV_Cation("TA+2"), 0);
    // The lookup is case-sensitive; names have to be in upper case before they get here.
    EXPECT_EQ(bv::Find_SoftBV_Cation("Fe+3"), 0);
    bv::Free_SoftBV_Cation_Table();
}

// Covers the rows that are not stated above and works in both directions: a pair of the file must
// be in the table, and a pair not in the file must be zero there.
TEST(SoftBvTable, OtherRowsMatchThePairFile)
{
    bv::Set_SoftBV_Cation_Table();
    const auto source = Source_Pairs();
    // An empty source would turn the comparison into a check for zeros, so the test stops here
    // with a clear cause.
    ASSERT_FALSE(source.empty());
    int tabulated = 0;
    for (const auto& r : *bv::SoftBV_Cation_Table) {
        // The length is passed because the key is taken as four fixed characters and not as a
        // terminated string.
        const std::string key(r.Symbol, 4);
        if (Stated_Rows().count(key)) continue;
        // Runs over the full anion list. The source never holds columns above 9, so those must
        // come out as zero.
        for (int j = 1; j <= bv::Num_Anions; ++j) {
            SCOPED_TRACE(key + " " + std::string(bv::Anion_List[j - 1]));
            auto it = source.find({key, j});
            if (it == source.end()) {
                EXPECT_EQ(r.D0[j - 1] + r.B0[j - 1] + r.Av_Coord[j - 1] + r.R_Cutoff[j - 1], 0.0f);
                EXPECT_EQ(r.Ref[j - 1], 0);
                continue;
            }
            ++tabulated;
            EXPECT_EQ(r.D0[j - 1], it->second.r0);
            EXPECT_EQ(r.B0[j - 1], it->second.b);
            EXPECT_EQ(r.Av_Coord[j - 1], it->second.cn);
            EXPECT_EQ(r.R_Cutoff[j - 1], it->second.cutoff);
            // The exceptions come first, then the rule by column, where 1 is oxygen.
            const int ref = Ref35.count({key, std::string(bv::Anion_List[j - 1])}) ? 35 : (j == 1 ? 33 : 34);
            EXPECT_EQ(r.Ref[j - 1], ref);
        }
    }
    // Shows that the loop compared real values and did not spend itself on empty columns.
    EXPECT_GT(tabulated, 600);
    bv::Free_SoftBV_Cation_Table();
}

// Checks properties of the whole table that need no reference file: size, order, value ranges and
// the counts per anion.
TEST(SoftBvTable, InvariantsThatTheSourceKeeps)
{
    bv::Set_SoftBV_Cation_Table();
    // Brown's table is loaded as well because the soft cations are looked up in it further down.
    bv::Set_BV_Cation_Table();
    const auto& rows = *bv::SoftBV_Cation_Table;
    ASSERT_EQ(rows.size(), 168u);
    int oxide = 0, sulfide = 0;
    std::vector<std::string> not_in_brown;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto& r = rows[k];
        const std::string key(r.Symbol, 4);
        if (k > 0) {
            // Strictly ascending by bytes, which also rules out a cation listed twice.
            EXPECT_LT(std::memcmp(rows[k - 1].Symbol, r.Symbol, 4), 0) << key;
        }
        int pairs = 0;
        for (int j = 0; j < bv::Num_Anions; ++j) {
            // A pair counts as tabulated as soon as D0 or B0 is not zero; the checks below then
            // require both to be positive.
            const bool tab = r.D0[j] + r.B0[j] > 0.0f;
            if (j >= 9) {
                EXPECT_FALSE(tab) << key;
            }
            if (!tab) continue;
            ++pairs;
            EXPECT_GE(r.D0[j], 0.66653f) << key;
            EXPECT_LE(r.D0[j], 2.82304f) << key;
            EXPECT_GT(r.B0[j], 0.0f) << key;
            EXPECT_GT(r.R_Cutoff[j], 0.0f) << key;
            EXPECT_GE(r.Ref[j], 33) << key;
            EXPECT_LE(r.Ref[j], 35) << key;
        }
        // A cation with no pair at all has no place in the table.
        EXPECT_GT(pairs, 0) << key;
        // Adds 1 when the condition holds. Column index 0 is O-2 and index 5 below is S-2.
        oxide += r.D0[0] > 0.0f;
        sulfide += r.D0[5] > 0.0f;
        // Collected in table order and without padding, so the list can be compared directly with
        // the sorted names below.
        if (bv::Find_BV_Cation(key) == 0) not_in_brown.push_back(key.substr(0, key.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(oxide, 148);
    EXPECT_EQ(sulfide, 88);
    const std::vector<std::string> expected = {"D+1", "GE+2", "HX+1", "IR+3", "MN+5", "MO+2", "NB+2", "OS+7", "PT+5",
                                               "TA+2", "TA+3", "TB+4", "TE+2", "W+2", "W+3", "W+4", "YB+2", "ZR+3"};
    EXPECT_EQ(not_in_brown, expected);
    const auto& fe3 = rows[bv::Find_SoftBV_Cation("FE+3") - 1];
    EXPECT_EQ(fe3.D0[5] + fe3.B0[5] + fe3.Av_Coord[5] + fe3.R_Cutoff[5], 0.0f);  // no FE+3-S-2 here
    bv::Free_BV_Cation_Table();
    bv::Free_SoftBV_Cation_Table();
}

TEST(SoftBvTable, FillTwiceKeepsStorageAndFreeRefills)
{
    // Freed twice in a row: releasing a table that is not there must do no harm.
    bv::Free_SoftBV_Cation_Table();
    bv::Free_SoftBV_Cation_Table();
    // Without a table the lookup answers 0, the same as for an unknown cation.
    EXPECT_EQ(bv::Find_SoftBV_Cation("LI+1"), 0);
    bv::Set_SoftBV_Cation_Table();
    const auto* storage = bv::SoftBV_Cation_Table->data();
    bv::Set_SoftBV_Cation_Table();
    // A second fill must leave the storage where it is, so that pointers and references into the
    // table stay valid.
    EXPECT_EQ(bv::SoftBV_Cation_Table->data(), storage);
    bv::Free_SoftBV_Cation_Table();
    bv::Set_SoftBV_Cation_Table();
    // After being freed and filled again the table must have the same order, with LI+1 back in row
    // 65.
    EXPECT_EQ(bv::Find_SoftBV_Cation("LI+1"), 65);
    bv::Free_SoftBV_Cation_Table();

    bv::Free_BVEL_Species_Table();
    bv::Set_BVEL_Species_Table();
    const auto* species = bv::BVEL_Species_Table->data();
    bv::Set_BVEL_Species_Table();
    EXPECT_EQ(bv::BVEL_Species_Table->data(), species);
    EXPECT_EQ(bv::BVEL_Species_Table->size(), 132u);
    bv::Free_BVEL_Species_Table();
    bv::Free_BVEL_Species_Table();
}

namespace {

// Well depth in eV and the distance of the minimum in angstroms.
struct Morse {
    double d0, rmin;
};

// D0 and Rmin of a cation-oxide pair from Nc, R0 and b with the atomic properties: the
// transition-metal and f-block form carries sqrt(2P) where the main-group one has P/2.
Morse Derived(const std::string& cation, double nc, double r0, double b)
{
    // Both ions are looked up in the atomic-properties table, which the caller must have filled
    // before.
    const bv::Atomic_Properties_Type *c = nullptr, *o = nullptr;
    for (const auto& r : *bv::Atomic_Properties_Table) {
        if (std::string(r.Species, 4) == Key4(cation)) c = &r;
        if (std::string(r.Species, 4) == "O-2 ") o = &r;
    }
    // Zeros stand for an ion that was not found; they cannot match a tabulated row and so make the
    // test fail there.
    if (!c || !o) return {0.0, 0.0};
    // The logarithm is negative when the charge is below the coordination number, so its term
    // lengthens Rmin: LI+1 with 5.021 neighbours gains 0.516 * 1.6136 = 0.833 A.
    const double rmin = (0.9185 + 0.2285 * std::fabs(c->Softness - o->Softness)) * r0 -
                        b * std::log(c->Oxidation_State / nc);
    const double p = std::abs(c->Oxidation_State * o->Oxidation_State);
    const double n = c->Principal_Quantum_Number * o->Principal_Quantum_Number;
    // FE+3 takes the second form: P = 6, b = 0.42 and quantum numbers 4 and 2 give 14.4 * sqrt(12)
    // * 0.1764 / (sqrt(8) * 1.86647) = 1.6668 eV.
    const double d0 = c->Element_Class <= 1 ? 14.4 * p * b * b / (std::sqrt(n) * 2.0 * rmin)
                                            : 14.4 * std::sqrt(2.0 * p) * b * b / (std::sqrt(n) * rmin);
    return {d0, rmin};
}

}  // namespace

TEST(BvelSpeciesTable, StatedRowsAndTheirDerivedMorseParameters)
{
    bv::Set_BVEL_Species_Table();
    // Needed by Derived, which reads softness, charge, quantum number and class from it.
    bv::Set_Atomic_Properties_Table();
    struct Case {
        int row;
        const char* key;
        // In the order of the rows below: coordination, R0, cut-off, then D0, Rmin and alpha.
        float nc, r0, cut, d0, rmin, alpha;
    };
    const Case cases[] = {
        {1, "H+1  ", 1.923f, 0.87045f, 4, 1.8858f, 1.12768f, 2.188184f},
        {2, "LI+1 ", 5.021f, 1.17096f, 5.5f, 0.98816f, 1.94001f, 1.937984f},
        {4, "B+3  ", 3.417f, 1.35761f, 4.5f, 2.38924f, 1.34003f, 2.597403f},
        {6, "C+2  ", 1, 1.41368f, 5, 2.40553f, 1.03098f, 2.409639f},
        {7, "N+5  ", 3, 1.46267f, 5, 6.27677f, 1.16142f, 2.222222f},
        {9, "NH4+1", 3.467f, 2.0338f, 6, 0.40537f, 2.45364f, 2.262443f},
        {10, "NA+1 ", 6.52f, 1.56225f, 6, 0.57523f, 2.37433f, 2.074689f},
        {33, "MN+7 ", 4, 1.87362f, 6.5f, 4.9163f, 1.48171f, 1.923077f},
        {40, "FE+3 ", 5.733f, 1.7084f, 5, 1.66681f, 1.86647f, 2.380952f},
        {78, "PT+2 ", 4, 1.51205f, 5.5f, 2.14999f, 1.80179f, 1.74216f},
        {83, "TL+3 ", 5.22f, 2.06297f, 5, 0.67637f, 2.10642f, 2.95858f},
        {111, "CS+1 ", 11.79f, 2.25899f, 6.5f, 0.23307f, 3.13121f, 2.386635f},
        {132, "W+6  ", 5.688f, 1.90641f, 5, 1.84267f, 1.77713f, 2.493766f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto& r = (*bv::BVEL_Species_Table)[c.row - 1];
        EXPECT_EQ(std::string(r.Species, 5), c.key);
        EXPECT_EQ(r.Avg_Coord, c.nc);
        EXPECT_EQ(r.R0, c.r0);
        EXPECT_EQ(r.Cutoff, c.cut);
        EXPECT_EQ(r.D0, c.d0);
        EXPECT_EQ(r.Rmin, c.rmin);
        EXPECT_EQ(r.Alpha, c.alpha);
        EXPECT_EQ(r.Ref, 33);
        // The stated Morse values follow from the stated Nc, R0 and b.
        const std::string cation = std::string(c.key) == "NH4+1" ? "NH+1" : std::string(c.key, 4);
        // The table keeps alpha = 1 / b, so b is recovered and rounded to four decimals to remove
        // the rounding of alpha: 1 / 1.937984 gives back 0.516.
        const auto m = Derived(cation, c.nc, c.r0, std::round(10000.0 / c.alpha) / 10000.0);
        // The stated values have five decimals, so agreement to 2e-5 is as close as they allow.
        EXPECT_NEAR(m.d0, c.d0, 2e-5);
        EXPECT_NEAR(m.rmin, c.rmin, 2e-5);
    }
    EXPECT_EQ(bv::Find_BVEL_Species("LI+1"), 2);
    // Keys here are five characters wide; the first four of NH4+1 are not enough to find it.
    EXPECT_EQ(bv::Find_BVEL_Species("NH4+"), 0);
    EXPECT_EQ(bv::Find_BVEL_Species("TI+2"), 0);
    EXPECT_EQ(bv::Find_BVEL_Species("U+6 "), 0);
    bv::Free_BVEL_Species_Table();
}

// Recomputes the remaining rows from the oxide pairs of the file, then checks a count and the
// extremes over the whole table.
TEST(BvelSpeciesTable, OtherRowsFromTheFileOxidePairs)
{
    bv::Set_BVEL_Species_Table();
    bv::Set_Atomic_Properties_Table();
    const auto source = Source_Pairs();
    const std::set<std::string> stated = {"H+1  ", "LI+1 ", "B+3  ", "C+2  ", "N+5  ", "NH4+1", "NA+1 ",
                                          "MN+7 ", "FE+3 ", "PT+2 ", "TL+3 ", "CS+1 ", "W+6  "};
    int at_55 = 0;
    for (const auto& r : *bv::BVEL_Species_Table) {
        const std::string key(r.Species, 5);
        SCOPED_TRACE(key);
        // Stands before the stated rows are skipped, because the expected count of 75 includes
        // them.
        at_55 += r.Cutoff == 5.5f;
        if (stated.count(key)) continue;
        // The species key has five characters and the source key four, so it is shortened; column
        // 1 is oxygen.
        auto it = source.find({key.substr(0, 4), 1});
        if (it == source.end()) {
            // No oxide pair in the source (RE+3): a row of zeros, which the set-up treats as absent.
            EXPECT_EQ(key, "RE+3 ");
            EXPECT_EQ(r.R0 + r.Alpha + r.D0 + r.Rmin + r.Avg_Coord + r.Cutoff, 0.0f);
            continue;
        }
        EXPECT_EQ(r.Avg_Coord, it->second.cn);
        EXPECT_EQ(r.R0, it->second.r0);
        EXPECT_EQ(r.Cutoff, it->second.cutoff);
        EXPECT_NEAR(r.Alpha, 1.0 / it->second.b, 1e-6);
        const auto m = Derived(key.substr(0, 4), it->second.cn, it->second.r0, it->second.b);
        // Closer than for the stated rows, as b comes directly from the file and not back from
        // alpha.
        EXPECT_NEAR(r.D0, m.d0, 1e-5);
        EXPECT_NEAR(r.Rmin, m.rmin, 1e-5);
        EXPECT_GT(r.D0, 0.0f);
        EXPECT_EQ(r.Ref, 33);
    }
    EXPECT_EQ(at_55, 75);
    // The stated extremes: each column's least and greatest value and the row holding it.
    struct Extreme {
        // A plain function pointer is enough, since the lambdas below capture nothing.
        float (*get)(const bv::BVEL_Species_Type&);
        const char *lo_key, *hi_key;
        float lo, hi;
    };
    const Extreme extremes[] = {
        {[](const bv::BVEL_Species_Type& r) { return r.Avg_Coord; }, "C+2  ", "CS+1 ", 1.0f, 11.79f},
        {[](const bv::BVEL_Species_Type& r) { return r.R0; }, "H+1  ", "CS+1 ", 0.87045f, 2.25899f},
        {[](const bv::BVEL_Species_Type& r) { return r.D0; }, "CS+1 ", "N+5  ", 0.23307f, 6.27677f},
        {[](const bv::BVEL_Species_Type& r) { return r.Rmin; }, "C+2  ", "CS+1 ", 1.03098f, 3.13121f},
        {[](const bv::BVEL_Species_Type& r) { return r.Alpha; }, "PT+2 ", "TL+3 ", 1.74216f, 2.95858f},
    };
    for (const auto& x : extremes) {
        const bv::BVEL_Species_Type *lo = nullptr, *hi = nullptr;
        for (const auto& r : *bv::BVEL_Species_Table) {
            // The row of zeros would otherwise be the least value of each column.
            if (r.R0 == 0.0f) continue;
            // The strict comparison keeps the first row on a tie, so the expected key is the
            // earliest one with that value.
            if (!lo || x.get(r) < x.get(*lo)) lo = &r;
            if (!hi || x.get(r) > x.get(*hi)) hi = &r;
        }
        EXPECT_EQ(std::string(lo->Species, 5), x.lo_key);
        EXPECT_EQ(std::string(hi->Species, 5), x.hi_key);
        EXPECT_EQ(x.get(*lo), x.lo);
        EXPECT_EQ(x.get(*hi), x.hi);
    }
    bv::Free_BVEL_Species_Table();
}

// The Wyckoff positions derived from the operators, checked against cctbx's special positions
// (fixtures/wyckoff_cctbx.txt, from scripts/make_keltam_wyckoff_fixtures.py), and the two tools
// that write them to Wyckoff_Positions.inf, run on a scripted console in a fresh directory.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "keltam/keltam_session.h"
#include "tools/keltam/wyckoff_tools.h"

namespace {

namespace sym = halvane::symmetry;
namespace kt = bremtok::keltam;
using keltam_test::Run_Session;

struct Reference_Position {
    int mult = 0;
    std::string letter;
    std::array<float, 12> op{};  // rotation by rows, then translation
};

struct Reference_Table {
    int number = 0, order = 0;
    std::string hall;
    std::vector<std::string> ops;
    std::vector<Reference_Position> positions;
};

const std::map<int, Reference_Table>& Cctbx_Tables()
{
    static const std::map<int, Reference_Table> tables = [] {
        std::map<int, Reference_Table> t;
        Reference_Table* current = nullptr;
        for (const auto& w : keltam_test::Fixture_Words("wyckoff_cctbx.txt")) {
            if (w[0] == "group") {
                Reference_Table r;
                r.number = std::stoi(w[1]);
                r.order = std::stoi(w[2]);
                for (std::size_t k = 4; k < w.size(); ++k) r.hall += (k > 4 ? " " : "") + w[k];
                current = &(t[r.number] = r);
            } else if (current && w[0] == "ops") {
                current->ops.assign(w.begin() + 1, w.end());
            } else if (current && w.size() == 14) {
                Reference_Position p;
                p.mult = std::stoi(w[0]);
                p.letter = w[1];
                for (std::size_t k = 0; k < 12; ++k) p.op[k] = std::stof(w[k + 2]);
                current->positions.push_back(p);
            }
        }
        return t;
    }();
    return tables;
}

float Frac(float v) { return v - std::floor(v); }

bool Same_Mod_1(float a, float b)
{
    const float d = Frac(a - b + 0.5f) - 0.5f;
    return std::fabs(d) < 1e-4f;
}

// Every cctbx operator is one of the group's, up to whole translations (the orders are equal).
bool Same_Operators(const sym::Space_Group_Type& spg, const Reference_Table& ref)
{
    if (spg.Multiplicity != ref.order || static_cast<int>(ref.ops.size()) != ref.order) return false;
    for (const std::string& text : ref.ops) {
        sym::Symmetry_Operator_Type op;
        sym::Read_Xyz_Operator(text, 1, op.Rot, &op.Tr);
        bool found = false;
        for (int g = 0; g < spg.Multiplicity && !found; ++g) {
            const auto& o = spg.Ops[static_cast<std::size_t>(g)];
            found = o.Rot == op.Rot && Same_Mod_1(o.Tr[0], op.Tr[0]) && Same_Mod_1(o.Tr[1], op.Tr[1]) &&
                    Same_Mod_1(o.Tr[2], op.Tr[2]);
        }
        if (!found) return false;
    }
    return true;
}

// A point of the position's text at generic values of its parameters.
halvane::math3d::Vec3_SP Generic_Point(const std::string& text)
{
    static constexpr float values[3] = {0.1371f, 0.2718f, 0.3829f};
    const kt::Location l = kt::Split_Position_Text(text);
    halvane::math3d::Vec3_SP p{};
    for (std::size_t i = 0; i < 3; ++i) p[i] = l.p[i] + (l.f[i] ? l.c[i] * values[l.f[i] - 1] : 0.0f);
    return p;
}

// The letter of the cctbx position of that multiplicity on which some image of p lies; "" for none.
std::string Letter_Of(const sym::Space_Group_Type& spg, const Reference_Table& ref, const std::string& text, int mult)
{
    const auto p = Generic_Point(text);
    for (const Reference_Position& w : ref.positions) {
        if (w.mult != mult) continue;
        for (int g = 0; g < spg.Multiplicity; ++g) {
            auto q = sym::Apply_Symmetry_Operator(spg.Ops[static_cast<std::size_t>(g)], p);
            bool on = true;
            for (std::size_t i = 0; i < 3 && on; ++i) {
                const float r = w.op[3 * i] * q[0] + w.op[3 * i + 1] * q[1] + w.op[3 * i + 2] * q[2] + w.op[9 + i];
                on = Same_Mod_1(r, q[i]);
            }
            if (on) return w.letter;
        }
    }
    return "";
}

struct Comparison {
    bool built = false;
    std::vector<kt::Derived_Orbit> derived;
    std::vector<std::string> letters;  // the cctbx letter of each derived position
    bool agrees = false;
};

Comparison Compare_With_Cctbx(const Reference_Table& ref)
{
    Comparison c;
    sym::Space_Group_Type spg;
    // cctbx's Hall symbols with a change of basis name the table's first setting of the number.
    sym::Set_SpaceGroup(ref.hall.find('(') == std::string::npos ? ref.hall : std::to_string(ref.number), spg);
    c.built = !sym::Symmetry_Error && Same_Operators(spg, ref);
    if (!c.built) return c;
    c.derived = kt::Derive_Wyckoff(spg);
    std::set<std::string> distinct;
    for (const auto& o : c.derived) {
        c.letters.push_back(Letter_Of(spg, ref, o.Positions.at(0), o.Multp));
        if (!c.letters.back().empty()) distinct.insert(c.letters.back());
    }
    c.agrees = c.derived.size() == ref.positions.size() && distinct.size() == ref.positions.size();
    return c;
}

TEST(KeltamWyckoffDerivation, TableGroupsAgreeWithCctbx)
{
    struct Case {
        int number;
        std::size_t count;
    };
    for (const Case& k : {Case{2, 8}, Case{10, 14}, Case{47, 26}, Case{12, 9}, Case{123, 20}}) {
        const Reference_Table& ref = Cctbx_Tables().at(k.number);
        ASSERT_EQ(ref.positions.size(), k.count) << ref.hall;
        const Comparison c = Compare_With_Cctbx(ref);
        ASSERT_TRUE(c.built) << ref.hall;
        EXPECT_EQ(c.derived.size(), k.count) << ref.hall;
        EXPECT_TRUE(c.agrees) << ref.hall;
        for (std::size_t i = 0; i < c.derived.size(); ++i)
            EXPECT_FALSE(c.letters[i].empty()) << ref.hall << " " << c.derived[i].Positions[0];
    }
}

TEST(KeltamWyckoffDerivation, InversionPointsComeInShiftOrder)
{
    sym::Space_Group_Type spg;
    sym::Set_SpaceGroup("P -1", spg);
    const auto derived = kt::Derive_Wyckoff(spg);
    const std::vector<std::string> expected{"0,0,0",     "0,0,1/2",     "0,1/2,0",     "0,1/2,1/2",
                                            "1/2,0,0",   "1/2,0,1/2",   "1/2,1/2,0",   "1/2,1/2,1/2"};
    ASSERT_EQ(derived.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(derived[i].Positions, std::vector<std::string>{expected[i]});
        EXPECT_EQ(derived[i].Multp, 1);
    }
}

// The 230 settings in parts of the number range, so that each part runs on its own: every
// difference from cctbx is a known divergence, kept in the fixture as it is.
class KeltamWyckoffAllGroups : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(KeltamWyckoffAllGroups, DivergencesAsKnown)
{
    const auto [first, last] = GetParam();
    std::vector<std::vector<std::string>> divergent, known;
    for (int n = first; n <= last; ++n) {
        const Reference_Table& ref = Cctbx_Tables().at(n);
        const Comparison c = Compare_With_Cctbx(ref);
        ASSERT_TRUE(c.built) << ref.hall;
        if (!c.agrees)
            divergent.push_back({std::to_string(n), std::to_string(ref.positions.size()), std::to_string(c.derived.size())});
    }
    for (const auto& row : keltam_test::Fixture_Words("wyckoff_divergences.txt"))
        if (std::stoi(row.at(0)) >= first && std::stoi(row.at(0)) <= last) known.push_back(row);
    EXPECT_EQ(divergent, known);
}

INSTANTIATE_TEST_SUITE_P(Numbers, KeltamWyckoffAllGroups,
                         testing::Values(std::pair{1, 74}, std::pair{75, 142}, std::pair{143, 194}, std::pair{195, 215},
                                         std::pair{216, 230}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& i) {
                             return std::to_string(i.param.first) + "to" + std::to_string(i.param.second);
                         });

TEST(KeltamWyckoffDerivation, EveryStandardSettingIsInTheFixture)
{
    EXPECT_EQ(Cctbx_Tables().size(), 230u);
    EXPECT_EQ(keltam_test::Fixture_Words("wyckoff_divergences.txt").size(), 83u);
}

TEST(KeltamWyckoffDerivation, SplitAndNormalise)
{
    kt::Location l = kt::Split_Position_Text("x-y,-y,1/4");
    EXPECT_EQ(l.f, (halvane::math3d::Vec3_I{2, 2, 0}));
    EXPECT_EQ(l.c, (halvane::math3d::Vec3_SP{-1.0f, -1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(l.p[2], 0.25f);
    l = kt::Split_Position_Text("-x+1/2,0,z");
    EXPECT_EQ(kt::Normalise_Location(l), 1);
    EXPECT_EQ(kt::Location_Text(l), "x,0,z");
    l = kt::Split_Position_Text("0,0,x+1/2");
    EXPECT_EQ(kt::Normalise_Location(l), 2);
    EXPECT_EQ(kt::Location_Text(l), "0,0,z");
}

TEST(KeltamWyckoffDerivation, CentredEntriesCountTheirTranslations)
{
    sym::Space_Group_Type spg;
    sym::Set_SpaceGroup("C 2/m", spg);
    for (const auto& o : kt::Derive_Wyckoff(spg)) EXPECT_EQ(o.Multp, 2 * static_cast<int>(o.Positions.size()));
    sym::Set_SpaceGroup("P 1", spg);
    EXPECT_TRUE(kt::Derive_Wyckoff(spg).empty());
}

class KeltamWyckoffFiles : public keltam_test::Working_Dir_Test {
protected:
    KeltamWyckoffFiles() : Working_Dir_Test("keltam_wyckoff_") {}
    static std::string Read(const std::string& name)
    {
        std::ifstream in(name);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& name, const std::string& content) { std::ofstream(name) << content; }
    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }
};

constexpr std::string_view Heading = " => Special Wyckoff Positions for ";

TEST_F(KeltamWyckoffFiles, EqualCountsLeaveAnEmptyFileDifferentCountsBothListings)
{
    Write("Wyckoff_Positions.inf", "old\n");
    auto r = Run_Session("P -1\n\n", kt::Wyckoff_Information_Tool);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::filesystem::exists("Wyckoff_Positions.inf"));
    EXPECT_EQ(Read("Wyckoff_Positions.inf"), "");
    EXPECT_NE(r.screens.at(1).find("             Wyckoff Information \n        ===========================\n"), std::string::npos);
    EXPECT_NE(r.text.find(":   \n \n => Press <enter> to continue ..."), std::string::npos);

    r = Run_Session("P 42 2 2\n\n", kt::Wyckoff_Information_Tool);
    const std::string file = Read("Wyckoff_Positions.inf");
    EXPECT_EQ(Count(file, std::string(Heading) + "P 42 2 2\n"), 2);
    // The tabulated listing first (15 positions, o down to a), then the 14 derived ones, the last
    // found (n) first.
    const std::size_t second = file.rfind(Heading);
    EXPECT_NE(file.substr(0, second).find("\n      4       o              x,x,3/4"), std::string::npos);
    EXPECT_NE(file.substr(second).find("\n      2       n              1/2,1/2,1/4         1/2,1/2,3/4"), std::string::npos);
    EXPECT_NE(file.substr(second).find("\n      4       e              x,0,0               0,x,1/2"), std::string::npos);
    EXPECT_EQ(file.substr(second).find("       o       "), std::string::npos);
}

TEST_F(KeltamWyckoffFiles, MoreThanARecordHoldsWithoutTabulatedPositions)
{
    // P 4/m m m with a third of a cell as centring: no table entry, and more derived positions
    // than a record holds. The count compares in full; the listing stops at 26 (z down to a).
    const std::vector<std::string> gens{"-y,x,z", "-x,y,z", "x,y,-z", "x+1/3,y,z"};
    sym::Space_Group_Type spg;
    sym::Set_SpaceGroup("", spg, gens, 4, "GEN");
    ASSERT_FALSE(sym::Symmetry_Error);
    ASSERT_EQ(spg.Wyckoff.Num_Orbits, 0);
    EXPECT_EQ(kt::Derive_Wyckoff(spg).size(), 31u);
    ASSERT_TRUE(kt::Derive_Wyckoff_Positions(spg));
    const std::string file = Read("Wyckoff_Positions.inf");
    EXPECT_EQ(Count(file, std::string(Heading)), 1);
    const std::regex block(R"(\n +\d+       ([a-z])   )");
    std::string letters;
    for (std::sregex_iterator it(file.begin(), file.end(), block), end; it != end; ++it) letters += (*it)[1].str();
    EXPECT_EQ(letters, "zyxwvutsrqponmlkjihgfedcba");
}

TEST_F(KeltamWyckoffFiles, SymbolReadInFortyCharacters)
{
    // Twenty blanks before the symbol: a 20-character answer would be blank and leave.
    Run_Session(std::string(20, ' ') + "P 42 2 2\n\n", kt::Wyckoff_Information_Tool);
    EXPECT_EQ(Count(Read("Wyckoff_Positions.inf"), std::string(Heading) + "P 42 2 2\n"), 2);
}

TEST_F(KeltamWyckoffFiles, RefusedSymbolShowsTheMessageAndAsksAgain)
{
    const auto r = Run_Session("Q 9 z\n\n", kt::Wyckoff_Information_Tool);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.screens.size(), 3u);
    EXPECT_NE(r.screens[1].find(" => Press <enter> to continue ..."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("Wyckoff_Positions.inf"));
}

TEST_F(KeltamWyckoffFiles, FileThatCannotBeWrittenIsSaid)
{
    std::filesystem::create_directory("Wyckoff_Positions.inf");
    const auto r = Run_Session("P 42 2 2\n\n", kt::Wyckoff_Information_Tool);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.text.find(" => The file Wyckoff_Positions.inf cannot be written\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory("Wyckoff_Positions.inf"));
}

TEST_F(KeltamWyckoffFiles, BatchColumnsAndLastGroup)
{
    Write("itgen.spg",
          "SPGR  12345P 42 2 2\n"
          "spgr       P -1\n"
          " SPGR      P -1\n"
          "comment line\n"
          "SPGR       P 42 2 2                                   cut off\n");
    const auto r = Run_Session("\n", kt::Wyckoff_Batch_Tool);
    EXPECT_EQ(r.status, 0);
    const auto lines = keltam_test::Lines_Of(r.text);
    std::vector<std::string> groups;
    for (const auto& l : lines)
        if (l.rfind(" Grupo Espacial: ", 0) == 0) groups.push_back(l);
    const std::string padded = " Grupo Espacial: P 42 2 2" + std::string(32, ' ');
    EXPECT_EQ(groups, (std::vector<std::string>{padded, padded}));
    EXPECT_NE(r.screens.at(1).find("         ===========================\n"), std::string::npos);
    EXPECT_EQ(Count(Read("Wyckoff_Positions.inf"), std::string(Heading)), 2);

    // The last group agrees with the tables: the file it leaves is empty.
    Write("itgen.spg", "SPGR       P 42 2 2\nSPGR       P -1\n");
    Run_Session("\n", kt::Wyckoff_Batch_Tool);
    EXPECT_EQ(Read("Wyckoff_Positions.inf"), "");
}

TEST_F(KeltamWyckoffFiles, BatchSkipsARefusedSymbol)
{
    Write("itgen.spg", "SPGR       P 42 2 2\nSPGR       Q 9 z\n");
    const auto r = Run_Session("\n", kt::Wyckoff_Batch_Tool);
    const std::size_t refused = r.text.find(" Grupo Espacial: Q 9 z");
    ASSERT_NE(refused, std::string::npos);
    const auto after = keltam_test::Lines_Of(r.text.substr(refused));
    ASSERT_GE(after.size(), 2u);
    EXPECT_FALSE(after[1].empty());
    EXPECT_EQ(after[1], std::string(halvane::text::Trimmed(after[1])));
    // The refused group derives nothing: the file is the last accepted group's.
    EXPECT_EQ(Count(Read("Wyckoff_Positions.inf"), std::string(Heading) + "P 42 2 2"), 2);
}

TEST_F(KeltamWyckoffFiles, EmptyOrMissingBatchFile)
{
    Write("Wyckoff_Positions.inf", "kept\n");
    Write("itgen.spg", "");
    auto r = Run_Session("\n", kt::Wyckoff_Batch_Tool);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.text.find("\n \n \n  \n \n => Press <enter> to continue ..."), std::string::npos);
    EXPECT_EQ(Read("Wyckoff_Positions.inf"), "kept\n");

    std::filesystem::remove("itgen.spg");
    r = Run_Session("", kt::Wyckoff_Batch_Tool);
    EXPECT_NE(r.text.find("\n \n The file ITGEN.SPG is not present or some problems are present\n \n"), std::string::npos);
    EXPECT_EQ(r.text.find("Press <enter>"), std::string::npos);
}

TEST(KeltamWyckoffBatch, SymbolColumns)
{
    EXPECT_EQ(kt::Batch_Symbol("SPGR1234567P 21/c"), halvane::text::Pad("P 21/c", 40));
    EXPECT_EQ(kt::Batch_Symbol("SPGR   P 21/c"), halvane::text::Pad("/c", 40));
    EXPECT_EQ(kt::Batch_Symbol("SPGR       " + std::string(29, 'x') + "yyy"), halvane::text::Pad(std::string(29, 'x'), 40));
    EXPECT_EQ(kt::Batch_Symbol("SPGR"), std::string(40, ' '));
    EXPECT_FALSE(kt::Batch_Symbol("spgr       P 21/c"));
    EXPECT_FALSE(kt::Batch_Symbol(" SPGR      P 21/c"));
    EXPECT_FALSE(kt::Batch_Symbol(""));
}

}  // namespace

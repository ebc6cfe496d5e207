// The Wyckoff positions derived from the operators, checked against cctbx's special positions
// (fixtures/wyckoff_cctbx.txt, from scripts/make_keltam_wyckoff_fixtures.py), and the two tools
// that write them to Wyckoff_Positions.inf, run on a scripted console in a fresh directory.
#include <algorithm>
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
#include "tools/keltam/space_group_tools.h"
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
            if (w[0] == "group" || w[0] == "setting") {
                Reference_Table r;
                r.number = std::stoi(w[1]);
                r.order = std::stoi(w[2]);
                for (std::size_t k = 4; k < w.size(); ++k) r.hall += (k > 4 ? " " : "") + w[k];
                // Settings the table spells otherwise come after the groups, keyed by minus their number.
                current = &(t[w[0] == "group" ? r.number : -r.number] = r);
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
    halvane::math3d::Mat3_I a{};
    halvane::math3d::Vec3_SP p{};
    sym::Read_Xyz_Operator(text, 1, a, &p, false);
    sym::Symmetry_Error = false;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) p[i] += static_cast<float>(a[i][j]) * values[j];
    return p;
}

// The letter of the cctbx position of that multiplicity on which some image of p lies; "" for none.
std::string Letter_Of(const sym::Space_Group_Type& spg, const Reference_Table& ref, const std::string& text, int mult)
{
    const auto p = Generic_Point(text);
    for (const Reference_Position& w : ref.positions) {
        if (w.mult != mult) continue;
        // The operator projects onto one lattice translate of the set: the image is tried
        // at its lattice translates about the cell.
        for (int g = 0; g < spg.Multiplicity; ++g) {
            auto image = sym::Apply_Symmetry_Operator(spg.Ops[static_cast<std::size_t>(g)], p);
            for (float& v : image) v = Frac(v);
            for (int s = 0; s < 27; ++s) {
                const halvane::math3d::Vec3_SP q{image[0] + float(s / 9 - 1), image[1] + float(s / 3 % 3 - 1),
                                                 image[2] + float(s % 3 - 1)};
                bool on = true;
                for (std::size_t i = 0; i < 3 && on; ++i) {
                    const float r = w.op[3 * i] * q[0] + w.op[3 * i + 1] * q[1] + w.op[3 * i + 2] * q[2] + w.op[9 + i];
                    on = Same_Mod_1(r, q[i]);
                }
                if (on) return w.letter;
            }
        }
    }
    return "";
}

// The differences of the derived positions of one standard setting from cctbx's and from the
// library's table: counts, the cctbx position (by its special operator and multiplicity) of
// each derived position, each met once, and the tabulated positions being the same ones.
std::vector<std::string> Differences(const Reference_Table& ref)
{
    std::vector<std::string> out;
    const std::string group = "group " + std::to_string(ref.number) + ": ";
    sym::Space_Group_Type spg;
    // cctbx's Hall symbols with a change of basis name the table's first setting of the number.
    sym::Set_SpaceGroup(ref.hall.find('(') == std::string::npos ? ref.hall : std::to_string(ref.number), spg);
    if (sym::Symmetry_Error || !Same_Operators(spg, ref)) return {group + "not built as cctbx's setting"};
    // cctbx spells some Hall symbols otherwise than the table: the group is found there.
    if (spg.Spg_Number == 0 && !kt::Identify_Table_Setting(spg)) return {group + "not found in the table of settings"};
    if (spg.Spg_Number != ref.number) return {group + "identified as " + std::to_string(spg.Spg_Number)};
    const auto derived = kt::Derive_Wyckoff(spg);
    if (derived.size() != ref.positions.size())
        out.push_back(group + std::to_string(derived.size()) + " positions derived, cctbx " + std::to_string(ref.positions.size()));
    std::set<std::string> letters;
    for (const auto& o : derived) {
        const std::string name = group + o.Positions.at(0);
        if (o.Multp != spg.Num_Centring * static_cast<int>(o.Positions.size()))
            out.push_back(name + " multiplicity " + std::to_string(o.Multp) + " for " + std::to_string(o.Positions.size()) + " texts");
        const std::string letter = Letter_Of(spg, ref, o.Positions[0], o.Multp);
        if (letter.empty()) out.push_back(name + " (" + std::to_string(o.Multp) + ") is no cctbx position");
        else if (!letters.insert(letter).second) out.push_back(name + " repeats cctbx position " + letter);
    }
    if (spg.Wyckoff.Num_Orbits != static_cast<int>(derived.size()))
        out.push_back(group + std::to_string(spg.Wyckoff.Num_Orbits) + " tabulated positions");
    std::set<std::string> tabulated;
    for (int k = 0; k < spg.Wyckoff.Num_Orbits; ++k) {
        const auto& w = spg.Wyckoff.Orbits[static_cast<std::size_t>(k)];
        tabulated.insert(Letter_Of(spg, ref, std::string(halvane::text::Trimmed(w.Positions[0].str())), w.Multp));
    }
    if (tabulated != letters) out.push_back(group + "the tabulated positions are other cctbx positions than the derived");
    return out;
}

TEST(KeltamWyckoffDerivation, EveryStandardSettingAgreesWithCctbxAndTheTable)
{
    ASSERT_EQ(Cctbx_Tables().size(), 231u);
    std::vector<std::string> differences;
    int positions = 0;
    for (const auto& [number, ref] : Cctbx_Tables()) {
        if (number < 0) continue;
        for (const std::string& d : Differences(ref)) differences.push_back(d);
        positions += static_cast<int>(ref.positions.size());
    }
    // cctbx's 1731 positions of the 230 types less their general positions.
    EXPECT_EQ(positions, 1731 - 230);
    std::string first;
    for (std::size_t k = 0; k < std::min<std::size_t>(differences.size(), 12); ++k) first += "\n  " + differences[k];
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences, the first:" << first;
}

TEST(KeltamWyckoffDerivation, LinesKeepTheirOffsetsAndSigns)
{
    // Lines off the origin or along the other diagonal, each its own position: derived as
    // such, not as the line through the origin or along x,x.
    struct Case {
        int number;
        const char* text;
        const char* letter;
    };
    for (const Case& c : {Case{135, "x,x+1/2,1/4", "g"}, Case{113, "x,x+1/2,z", "e"}, Case{191, "x,2x,0", "l"},
                          Case{164, "x,-x,z", "i"}, Case{177, "x,-x,0", "l"}}) {
        const Reference_Table& ref = Cctbx_Tables().at(c.number);
        SCOPED_TRACE(ref.hall);
        sym::Space_Group_Type spg;
        sym::Set_SpaceGroup(ref.hall, spg);
        ASSERT_FALSE(sym::Symmetry_Error);
        const auto derived = kt::Derive_Wyckoff(spg);
        int mult = 0;
        for (const auto& w : ref.positions)
            if (w.letter == c.letter) mult = w.mult;
        ASSERT_EQ(Letter_Of(spg, ref, c.text, mult), c.letter) << c.text;
        const auto hit = std::find_if(derived.begin(), derived.end(), [&](const kt::Derived_Orbit& o) {
            return o.Multp == mult && Letter_Of(spg, ref, o.Positions.at(0), o.Multp) == c.letter;
        });
        EXPECT_NE(hit, derived.end()) << c.text;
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
    // The letters of a listing's positions, in the order written.
    static std::string Letters(const std::string& file)
    {
        const std::regex block(R"(
 +\d+       ([a-z])   )");
        std::string letters;
        for (std::sregex_iterator it(file.begin(), file.end(), block), end; it != end; ++it) letters += (*it)[1].str();
        return letters;
    }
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

    // P 42 2 2 derives its 15 tabulated positions.
    Write("Wyckoff_Positions.inf", "old\n");
    Run_Session("P 42 2 2\n\n", kt::Wyckoff_Information_Tool);
    EXPECT_EQ(Read("Wyckoff_Positions.inf"), "");

    // A record holding one tabulated position less: the tabulated listing first (n down to a),
    // then the 15 derived ones (o down to a).
    sym::Space_Group_Type spg;
    sym::Set_SpaceGroup("P 42 2 2", spg);
    ASSERT_EQ(spg.Wyckoff.Num_Orbits, 15);
    spg.Wyckoff.Num_Orbits = 14;
    ASSERT_TRUE(kt::Derive_Wyckoff_Positions(spg));
    const std::string file = Read("Wyckoff_Positions.inf");
    EXPECT_EQ(Count(file, std::string(Heading) + "P 42 2 2\n"), 2);
    const std::size_t second = file.rfind(Heading);
    EXPECT_EQ(Letters(file.substr(0, second)), "nmlkjihgfedcba");
    EXPECT_EQ(Letters(file.substr(second)), "onmlkjihgfedcba");
}

TEST_F(KeltamWyckoffFiles, SupercellSettingWithoutTabulatedPositions)
{
    // P 4/m m m in a cell of three by three by one, centred by a third of its edges: no table
    // entry, and the 20 special positions of the type, as in the standard cell (t down to a).
    const std::vector<std::string> gens{"-y,x,z", "-x,y,z", "x,y,-z", "x+1/3,y,z", "x,y+1/3,z"};
    sym::Space_Group_Type spg;
    sym::Set_SpaceGroup("", spg, gens, 5, "GEN");
    ASSERT_FALSE(sym::Symmetry_Error);
    ASSERT_EQ(spg.Wyckoff.Num_Orbits, 0);
    const auto derived = kt::Derive_Wyckoff(spg);
    ASSERT_EQ(derived.size(), Cctbx_Tables().at(123).positions.size());
    std::multiset<int> mults, standard;
    for (const auto& o : derived) {
        mults.insert(o.Multp);
        EXPECT_EQ(o.Multp, 9 * static_cast<int>(o.Positions.size())) << o.Positions.at(0);
    }
    for (const auto& w : Cctbx_Tables().at(123).positions) standard.insert(9 * w.mult);
    EXPECT_EQ(mults, standard);
    ASSERT_TRUE(kt::Derive_Wyckoff_Positions(spg));
    const std::string file = Read("Wyckoff_Positions.inf");
    EXPECT_EQ(Count(file, std::string(Heading)), 1);
    EXPECT_EQ(Letters(file), "tsrqponmlkjihgfedcba");
}

TEST_F(KeltamWyckoffFiles, SymbolReadInFortyCharacters)
{
    // Twenty blanks before the symbol: a 20-character answer would be blank and leave, writing
    // no file.
    Run_Session(std::string(20, ' ') + "P 42 2 2\n\n", kt::Wyckoff_Information_Tool);
    EXPECT_TRUE(std::filesystem::exists("Wyckoff_Positions.inf"));
    EXPECT_EQ(Read("Wyckoff_Positions.inf"), "");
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
    // The session goes on, and ends in error: a file it was asked to write is not whole.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.text.find(" => Error writing file: Wyckoff_Positions.inf (Is a directory; the file is left as it was)\n"),
              std::string::npos)
        << r.text;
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
    EXPECT_EQ(Read("Wyckoff_Positions.inf"), "");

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
    // The refused group derives nothing: the file is the last accepted group's, which agrees.
    EXPECT_TRUE(std::filesystem::exists("Wyckoff_Positions.inf"));
    EXPECT_EQ(Read("Wyckoff_Positions.inf"), "");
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

// The Wyckoff listing of a session's text: multiplicity, letter and first text of each position.
struct Listed {
    int mult;
    std::string letter, text;
};

std::vector<Listed> Listing(const std::string& text)
{
    std::vector<Listed> out;
    const std::size_t start = text.find(" => Special Wyckoff Positions for ");
    if (start == std::string::npos) return out;
    const std::string rest = text.substr(start);
    const std::regex line(R"(\n +(\d+) +([a-z]) +(\S+))");
    for (std::sregex_iterator it(rest.begin(), rest.end(), line), end; it != end; ++it)
        out.push_back({std::stoi((*it)[1].str()), (*it)[2].str(), (*it)[3].str()});
    return out;
}

// Each listed position is the cctbx position of its letter, and every cctbx position is listed.
void Expect_Cctbx_Letters(const std::string& symbol, const std::vector<Listed>& listed, const Reference_Table& ref)
{
    sym::Space_Group_Type spg;
    sym::Set_SpaceGroup(symbol, spg);
    ASSERT_FALSE(sym::Symmetry_Error);
    ASSERT_EQ(listed.size(), ref.positions.size());
    for (const Listed& l : listed) EXPECT_EQ(Letter_Of(spg, ref, l.text, l.mult), l.letter) << l.text;
}

class KeltamWyckoffSessions : public keltam_test::Working_Dir_Test {
protected:
    KeltamWyckoffSessions() : Working_Dir_Test("keltam_wyckoff_sessions_") {}
};

TEST_F(KeltamWyckoffSessions, FourThreeTwoFaceCentredLettersAreTheTables)
{
    const auto r = Run_Session("F 4 3 2\n\n\n", kt::Space_Group_Information);
    EXPECT_EQ(r.status, 0);
    const auto listed = Listing(r.text);
    Expect_Cctbx_Letters("F 4 3 2", listed, Cctbx_Tables().at(209));
    std::map<std::string, std::string> by_letter;
    for (const Listed& l : listed) by_letter[l.letter] = l.text;
    EXPECT_EQ(by_letter["g"], "0,y,y");
    EXPECT_EQ(by_letter["h"], "1/2,y,y");
    EXPECT_EQ(by_letter["i"], "x,1/4,1/4");
}

TEST_F(KeltamWyckoffSessions, HallSymbolSpelledOtherwiseIsFoundWithItsPositions)
{
    // -C 2a 2ac: the group of the table's -C 2b 2bc, spelled otherwise.
    const Reference_Table& ref = Cctbx_Tables().at(-68);
    ASSERT_EQ(ref.hall, "-C 2a 2ac");
    const auto r = Run_Session(ref.hall + "\n\n\n", kt::Space_Group_Information);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.text.find(" =>   Number of Space group:  " + std::to_string(ref.number) + "\n"), std::string::npos);
    EXPECT_NE(r.text.find(" =>             Hall Symbol: -C 2A 2AC\n"), std::string::npos);
    EXPECT_NE(r.text.find(" => Special Wyckoff Positions for C c c a\n"), std::string::npos);
    Expect_Cctbx_Letters(ref.hall, Listing(r.text), ref);

    // The Wyckoff tool compares with the same tabulated positions: they agree.
    Run_Session(ref.hall + "\n\n", kt::Wyckoff_Information_Tool);
    std::ifstream in("Wyckoff_Positions.inf");
    EXPECT_TRUE(in.good());
    EXPECT_EQ(in.peek(), std::ifstream::traits_type::eof());
}

}  // namespace

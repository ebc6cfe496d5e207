// Bodygen as a process: file names, the banner and console lines, a chain whose bonds reorder
// its atoms, and failed runs that keep the old .tpcr file and end with a non-zero status.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "bodygen/bodygen_run.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;

const std::string Water = "CELL 5 6 7 90 90 90\nMOLE 3 water C\nO1 O 0 0 0\nH1 H 0.96 0 0\nH2 H -0.24 0.93 0\n"
                          "XYZ_Frame 0.1 0 0 0 0.1 0 0 0 0\n";

bremtok_test::Process_Result Bodygen(const fs::path& dir, std::vector<std::string> words, const std::string& input = "")
{
    words.insert(words.begin(), BREMTOK_BODYGEN);
    return Run_Process(words, {dir.string(), input, {}});
}

TEST(BodygenProgram, NamesFromWordsAndPrompts)
{
    bremtok_test::Work_Dir dir("bodygen_prog_names");
    fs::create_directory("data.old");
    for (const char* f : {"mol.kvf", "data.old/mol.kvf"}) Write_File(f, Water);
    struct Case {
        std::vector<std::string> words;
        const char* input;
        const char* written;
    };
    const Case cases[] = {
        {{"mol"}, "", "mol.tpcr"},
        {{"mol.kvf", "out"}, "", "out.tpcr"},
        {{"mol.kvf", "out.dat"}, "", "out.tpcr"},
        // The extension is the file name's: a "." of a folder is none.
        {{"data.old/mol"}, "", "data.old/mol.tpcr"},
        {{}, "mol\nasked.txt\n", "asked.tpcr"},
    };
    for (const Case& c : cases) {
        const auto p = Bodygen(dir.path(), c.words, c.input);
        EXPECT_EQ(p.status, 0) << p.out;
        ASSERT_TRUE(fs::exists(c.written)) << c.written << p.out;
        const std::string tpcr = Read_File(c.written);
        EXPECT_EQ(tpcr.rfind("  " + std::string(70, '-') + "\n"
                             "  PROGRAM Bodygen: Conversion of molecules to rigid bodies for Bremtok\n", 0), 0u);
        EXPECT_NE(tpcr.find(" => Z-matrix type: distance - bond angle - torsion angle"), std::string::npos);
        EXPECT_NE(p.out.find(" => Number of molecules read:  1\n        Name of molecule # 1: water\n"
                             "        Type of coordinates : C\n"),
                  std::string::npos)
            << p.out;
        EXPECT_NE(p.out.find(std::string(" => Program finished ... see output file: ") + c.written + "\n"), std::string::npos);
        fs::remove(c.written);
    }
    const auto p = Bodygen(dir.path(), {}, "mol\nasked.txt\n");
    EXPECT_EQ(p.out.rfind(" =>  Input Data File (.kvf ):  => Output Data File (.tpcr): ", 0), 0u) << p.out;
}

// The message says the run is interrupted, and so it is: status 1, the old file as it was.
TEST(BodygenProgram, NoCellEndsTheRun)
{
    bremtok_test::Work_Dir dir("bodygen_prog_nocell");
    Write_File("z.kvf", "MOLE 3 w Z\nO1 O\nH1 H 0.96\nH2 H 0.96 104.5 0 1 2 0\n");
    Write_File("z.tpcr", "good earlier blocks\n");
    const auto p = Bodygen(dir.path(), {"z"});
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_NE(p.out.find(" => No cell given! ... program interrupted!\n"), std::string::npos);
    EXPECT_EQ(Read_File("z.tpcr"), "good earlier blocks\n");
    EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"z.kvf", "z.tpcr"}));
}

using Vec = std::array<double, 3>;

Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Degrees(double r) { return r * 180.0 / std::numbers::pi; }

// O1-C1-C2-C3(-C4)(-N1), built from bonds of 1.43 to 1.53 A, angles of 109.5 to 112 degrees
// and IUPAC torsions O1-C1-C2-C3 62, C1-C2-C3-C4 -175, C1-C2-C3-N1 62, listed out of bond
// order: the second atom is bonded to none before it.
const char* const Chain_Order[] = {"C4", "O1", "N1", "C2", "C1", "C3"};
const std::map<std::string, std::array<double, 4>> Chain = {  // x, y, z, B
    {"C4", {0.501446, 0.714172, 0.539404, 1.1}}, {"O1", {0.310000, 0.381818, 0.441667, 1.2}},
    {"N1", {0.516440, 0.523436, 0.645936, 1.3}}, {"C2", {0.503739, 0.512074, 0.441667, 1.4}},
    {"C1", {0.453000, 0.381818, 0.441667, 1.5}}, {"C3", {0.460092, 0.581400, 0.546045, 1.6}}};
constexpr Vec Chain_Cell{10.0, 11.0, 12.0};

Vec Angstrom(const std::string& label)
{
    const auto& x = Chain.at(label);
    return {x[0] * Chain_Cell[0], x[1] * Chain_Cell[1], x[2] * Chain_Cell[2]};
}

// The chain's kvf, each atom under the label `label` gives it.
std::string Chain_Kvf(std::string (*label)(const std::string&))
{
    std::string kvf = "TITLE chain\nCELL 10 11 12 90 90 90\nMOLE 6 chain F\n";
    for (const char* l : Chain_Order) {
        const auto& x = Chain.at(l);
        kvf += halvane::io::Format("(a,1x,a,3f11.6,a,2f6.2)", {label(l), std::string(1, l[0]), static_cast<float>(x[0]),
                                                             static_cast<float>(x[1]), static_cast<float>(x[2]),
                                                             " 0 0 0", static_cast<float>(x[3]), 1.0f}) + "\n";
    }
    return kvf + "XYZ_Frame 0.310000 0.381818 0.441667  0.503739 0.512074 0.441667  0.453000 0.381818 0.441667\n";
}

// Each Z-matrix line's distance, angle and torsion (IUPAC with the opposite sign) against those
// of the positions at (Angstrom, one per line) of it and its references.
void Expect_Internal_Coordinates(const std::vector<bremtok_test::bodygen::Block_Atom>& z, const std::vector<Vec>& at,
                                 double distance, double degrees)
{
    for (std::size_t k = 1; k < z.size(); ++k) {
        SCOPED_TRACE(k);
        const Vec& x = at[k];
        const auto ref = [&](std::size_t q) { return at.at(static_cast<std::size_t>(z[k].refs[q] - 1)); };
        const Vec a = ref(0);
        EXPECT_NEAR(z[k].c[0], std::sqrt(Dot(Sub(x, a), Sub(x, a))), distance);
        if (k < 2) continue;
        const Vec b = ref(1), u = Sub(x, a), w = Sub(b, a);
        EXPECT_NEAR(z[k].c[1], Degrees(std::acos(Dot(u, w) / std::sqrt(Dot(u, u) * Dot(w, w)))), degrees);
        if (k < 3) continue;
        const Vec c = ref(2), b1 = Sub(b, a), n1 = Cross(Sub(a, x), b1), n2 = Cross(b1, Sub(c, b));
        const double iupac = Degrees(std::atan2(std::sqrt(Dot(b1, b1)) * Dot(Sub(a, x), n2), Dot(n1, n2)));
        EXPECT_NEAR(std::remainder(z[k].c[2] + iupac, 360.0), 0.0, degrees) << iupac;
    }
}

TEST(BodygenProgram, ZmatrixLinesKeepEachAtomsOwnPositionWhenBondsReorderTheAtoms)
{
    bremtok_test::Work_Dir dir("bodygen_prog_chain");
    const std::string kvf = Chain_Kvf([](const std::string& l) { return l; });
    Write_File("chain.kvf", kvf);
    const auto p = Bodygen(dir.path(), {"chain"});
    ASSERT_EQ(p.status, 0) << p.out;
    const std::string tpcr = Read_File("chain.tpcr");
    EXPECT_EQ(tpcr.find(" => ERROR for Molecule #"), std::string::npos) << tpcr;
    const auto blocks = bremtok_test::bodygen::Read_Blocks(tpcr);
    ASSERT_EQ(blocks.size(), 3u) << tpcr;
    const auto label = [](const bremtok_test::bodygen::Block_Atom& a) { return a.label.substr(0, a.label.find(' ')); };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.title);
        ASSERT_EQ(b.atoms.size(), 6u);
        for (const auto& a : b.atoms)
            for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(a.x[j], Chain.at(label(a))[j], 6e-6) << a.label;
    }
    const auto& z = blocks[2].atoms;
    std::vector<std::string> order;
    for (const auto& a : z) order.push_back(label(a));
    ASSERT_NE(order, std::vector<std::string>(std::begin(Chain_Order), std::end(Chain_Order)));
    std::vector<Vec> at;
    for (const std::string& l : order) at.push_back(Angstrom(l));
    Expect_Internal_Coordinates(z, at, 2e-5, 2e-3);
}

// The same chain with two atoms under one label (C4 and C2 both "C"): pairing the Z-matrix lines
// with the fractional atoms by label must take each of them once, so every line keeps its own
// atom's position. Round trip: the block's positions are the kvf's, and each line's distance,
// angle and torsion are those its own position and its references' give.
TEST(BodygenProgram, ZmatrixLinesOfTwoAtomsOfOneLabelKeepTheirOwnPositions)
{
    bremtok_test::Work_Dir dir("bodygen_prog_same_label");
    const std::string kvf = Chain_Kvf([](const std::string& l) { return l == "C4" || l == "C2" ? std::string("C") : l; });
    Write_File("chain.kvf", kvf);
    const auto p = Bodygen(dir.path(), {"chain"});
    ASSERT_EQ(p.status, 0) << p.out;
    const auto blocks = bremtok_test::bodygen::Read_Blocks(Read_File("chain.tpcr"));
    ASSERT_EQ(blocks.size(), 3u);
    const auto& z = blocks[2].atoms;
    ASSERT_EQ(z.size(), 6u);
    std::vector<Vec> at;  // each line's own position, in Angstrom
    for (const auto& a : z) at.push_back({a.x[0] * Chain_Cell[0], a.x[1] * Chain_Cell[1], a.x[2] * Chain_Cell[2]});
    // The positions are the kvf's, each once.
    std::vector<bool> used(z.size(), false);
    for (const char* l : Chain_Order) {
        const Vec want = Angstrom(l);
        bool found = false;
        for (std::size_t k = 0; k < at.size() && !found; ++k) {
            if (used[k] || std::sqrt(Dot(Sub(at[k], want), Sub(at[k], want))) > 1e-4) continue;
            used[k] = found = true;
        }
        EXPECT_TRUE(found) << l;
    }
    Expect_Internal_Coordinates(z, at, 2e-4, 2e-2);
}

TEST(BodygenProgram, FailedRunsKeepTheOldFile)
{
    bremtok_test::Work_Dir dir("bodygen_prog_failed");
    Write_File("empty.kvf", "TITLE nothing here\nCELL 5 6 7 90 90 90\n");
    Write_File("empty.tpcr", "old blocks\n");
    Write_File("old.tpcr", "old blocks\n");
    struct Case {
        std::vector<std::string> words;
        const char* input;
        const char* console;
    };
    const Case cases[] = {
        {{"empty"}, "", " => No molecule is loaded!... program interrupted!\n"},
        {{"missing", "old"}, "", " => The input file missing.kvf cannot be opened: The file missing.kvf does not exist\n"},
        {{"a", "b", "c"}, "", " => No molecule is loaded!... program interrupted!\n"},
        {{}, "", " => No molecule is loaded!... program interrupted!\n"},
        {{"old.tpcr"}, "", " => The output file old.tpcr is the input file: give another name\n"},
    };
    for (const Case& c : cases) {
        const auto p = Bodygen(dir.path(), c.words, c.input);
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find(c.console), std::string::npos) << p.out;
        EXPECT_EQ(Read_File("empty.tpcr"), "old blocks\n");
        EXPECT_EQ(Read_File("old.tpcr"), "old blocks\n");
    }
    EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"empty.kvf", "empty.tpcr", "old.tpcr"}));
}

}  // namespace

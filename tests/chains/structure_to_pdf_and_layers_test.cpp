// Structures into the inputs of Pairdist and Layerfit where a program writes them: Linkval's
// kvf of a CIF, with the user's pattern lines before it, gives Pairdist's G(r) its first peak at
// the shortest distance (cctbx, tests/structure/fixtures/cif_symmetry_references.txt); the
// structure CIF of a brk2k run becomes Layerfit's template, which Layerfit runs with the
// slabs gemmi finds in that CIF (fixture from scripts/make_chain_fixtures.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "chains/chain_run.h"
#include "common/fixture_lines.h"
#include "common/text_edits.h"

namespace {

using namespace bremtok_test;
using namespace bremtok_test::chains;

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(StructureToPdf, LinkvalKvfGivesPairdistItsShortestDistance)
{
    Work_Dir dir("chain_pdf_" + std::to_string(::getpid()));
    Copy_In("tests/structure/fixtures/anatase.cif");
    // The file gives no charges: Linkval writes the kvf, then ends with status 1 without sums.
    const Process_Result kvf = Run_Program(BREMTOK_CHAIN_LINKVAL, {"anatase.cif"});
    ASSERT_EQ(kvf.status, 1) << kvf.out << kvf.err;
    ASSERT_NE(kvf.out.find(" => A KVF-file has been generated from CIF -> KVF_file.kvf"), std::string::npos) << kvf.out;
    Write_File("ana.kvf", "PATTERN_1 1\nJOBTYPE X\nPDF_RANGE 1 0.01 10\nPHASE_1 1\n" + Read_File("KVF_file.kvf"));
    const Process_Result pdf = Run_Program(BREMTOK_CHAIN_PAIRDIST, {"ana", "calc"});
    ASSERT_EQ(pdf.status, 0) << pdf.out << pdf.err;
    EXPECT_NE(pdf.out.find(" => The calculated formula is: Ti4.000O8.000"), std::string::npos) << pdf.out;

    double shortest = 0;
    for (const std::string& line : Lines_Of(Read_File(std::string(BREMTOK_SOURCE) +
                                                      "/tests/structure/fixtures/cif_symmetry_references.txt"))) {
        const auto w = Words(line);
        if (w.size() == 4 && w[0] == "DIST" && w[1] == "O" && w[2] == "Ti" && shortest == 0) shortest = std::stod(w[3]);
    }
    ASSERT_NEAR(shortest, 1.934, 1e-3);  // the anatase entry comes first
    // The profile's points: r, G observed, sigma, G calculated; the highest below the O-O
    // distance (2.47 A) is the Ti-O peak.
    double r_peak = 0, g_peak = -1e30;
    int points = 0;
    for (const std::string& line : Lines_Of(Read_File("ana.prf"))) {
        const auto w = Words(line);
        if (w.size() != 4 || w[0][0] == '#' || !std::isdigit(static_cast<unsigned char>(w[0][0]))) continue;
        ++points;
        const double r = std::stod(w[0]), g = std::stod(w[3]);
        if (r < 2.3 && g > g_peak) g_peak = g, r_peak = r;
    }
    EXPECT_EQ(points, 901);
    EXPECT_NEAR(r_peak, shortest, 0.015);
}

TEST(StructureToLayers, RefinedCifBecomesALayerfitTemplateThatRuns)
{
    Work_Dir dir("chain_layers_" + std::to_string(::getpid()));
    const Process_Result refined = Refine_PbSO4_Example();
    ASSERT_EQ(refined.status, 0) << refined.out << refined.err;

    const Process_Result made = Run_Program(BREMTOK_CHAIN_LAYERFIT, {"pbso4.cif", "2", "0.5"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    ASSERT_NE(made.out.find(" => Structure input file is read: pbso4.cif"), std::string::npos) << made.out;
    // The user shortens the template's powder range before the run.
    Write_File("pbso4.lfit", Edited(Read_File("pbso4.lfit"), {{"POWDER   10.0000  120.0000    0.0100",
                                                               "POWDER   10.0000   40.0000    0.0500"}}));
    const Process_Result run = Run_Program(BREMTOK_CHAIN_LAYERFIT, {"pbso4.lfit"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find(" => Layerfit ended normally...."), std::string::npos) << run.out;

    std::map<std::pair<int, std::string>, double> expected, listed;
    for (const std::string& line : Fixture_Lines("pbso4_refined_gemmi.txt")) {
        const auto w = Words(line);
        if (w[0] == "SLAB") expected[{std::stoi(w[1]), Upper(w[2])}] = std::stod(w[3]);
    }
    Expect_Cases(expected, 6, "pbso4_refined_gemmi.txt");

    // The listing: the number of layers, then each fundamental layer's composition.
    const std::string out = Read_File("pbso41.out");
    EXPECT_NE(out.find(" Number of layers =                         2\n"), std::string::npos);
    int layer = 0;
    bool composition = false;
    for (const std::string& line : Lines_Of(out)) {
        const auto w = Words(line);
        if (w.size() == 3 && w[0] == "fundamental" && w[1] == "LAYER") layer = std::stoi(w[2]);
        else if (line.find("LAYER composition is:") != std::string::npos) composition = true;
        else if (composition && w.size() == 3 && w[1] == ":") listed[{layer, w[0]}] = std::stod(w[2]);
        else composition = false;
    }
    EXPECT_EQ(listed, expected);
}

}  // namespace

// A kvf molecule through Bodygen's rigid-body blocks into a brk2k calculation: each block
// pasted into the atom section of a rigid-body phase places the atoms where the kvf put them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "chains/chain_run.h"
#include "common/text_edits.h"

namespace {

using namespace bremtok_test;
using namespace bremtok_test::chains;
using Site = std::array<double, 3>;

// The SO4 group of PbSO4 (anglesite, P n m a): its frame O1, O2, S; the labels Gr1 ... Gr5 are
// those a rigid-body phase takes as one group (the first ends in 1, the others share its name).
const std::array<double, 3> Cell{8.48, 5.398, 6.958};
const std::vector<std::pair<std::string, Site>> Group{{"Gr1", {0.063, 0.25, 0.686}},
                                                      {"Gr2", {-0.095, 0.25, 0.600}},
                                                      {"Gr3", {0.181, 0.25, 0.543}},
                                                      {"Gr4", {0.085, 0.026, 0.806}},
                                                      {"Gr5", {0.085, 0.474, 0.806}}};
const std::string Kvf =
    "TITLE SO4 group of PbSO4\nCELL 8.4800 5.3980 6.9580 90.00 90.00 90.00\nMOLE 5 SO4 F\n"
    "Gr1  S    0.063000   0.250000   0.686000 0 0 0 0.79 1.0\n"
    "Gr2  O   -0.095000   0.250000   0.600000 0 0 0 0.79 1.0\n"
    "Gr3  O    0.181000   0.250000   0.543000 0 0 0 0.79 1.0\n"
    "Gr4  O    0.085000   0.026000   0.806000 0 0 0 0.79 1.0\n"
    "Gr5  O    0.085000   0.474000   0.806000 0 0 0 0.79 1.0\n"
    "XYZ_Frame -0.09500 0.25000 0.60000  0.18100 0.25000 0.54300  0.06300 0.25000 0.68600\n";

// The block under its heading in the .tpcr, without its "!" column lines.
std::string Block(const std::string& tpcr, const std::string& heading)
{
    const std::size_t at = tpcr.find(heading);
    if (at == std::string::npos) return "";
    std::string block;
    bool first = true;
    for (const std::string& line : Lines_Of(tpcr.substr(at))) {
        if (first) {
            first = false;
            continue;
        }
        if (line.rfind(" =>", 0) == 0) break;
        if (!line.empty() && line[0] != '!' && !Words(line).empty()) block += line + "\n";
    }
    return block;
}

// The x, y, z of each atom line set to zero in their own columns: only the group's centre,
// angles and internal coordinates are left to place the atoms.
std::string Without_Positions(const std::string& block)
{
    std::string out;
    for (std::string line : Lines_Of(block)) {
        if (line.rfind("Gr", 0) == 0) {
            std::size_t p = 0;
            for (int w = 0; w < 5; ++w) {
                const std::size_t b = line.find_first_not_of(' ', p);
                const std::size_t e = line.find(' ', b);
                if (w >= 2) line.replace(b, e - b, std::string(e - b - 7, ' ') + "0.00000");
                p = e;
            }
        }
        out += line + "\n";
    }
    return out;
}

TEST(MoleculeToRigidBody, EachBodygenBlockPlacesTheKvfAtoms)
{
    Work_Dir dir("chain_rigid_body_" + std::to_string(::getpid()));
    Write_File("so4.kvf", Kvf);
    const Process_Result made = Run_Program(BREMTOK_CHAIN_BODYGEN, {"so4"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const std::string tpcr = Read_File("so4.tpcr");

    const std::string example = Read_File(std::string(BREMTOK_EXAMPLES) + "/pbso4/pbso4.pcr");
    const std::string atoms = example.substr(example.find("Pb     PB"),
                                             example.find("!-------> Profile") - example.find("Pb     PB"));
    for (const char* heading : {" => Spherical internal coordinates r,the,phi", " => Cartesian internal coordinates xc,yc,zc",
                                " => Z-matrix type: distance - bond angle - torsion angle"}) {
        SCOPED_TRACE(heading);
        const std::string block = Block(tpcr, heading);
        ASSERT_EQ(Lines_Of(block).size(), 20u) << tpcr;
        // The example's phase as a rigid-body phase (Jbt 4) of a calculation (Job 2) with the
        // block in place of its atoms.
        Write_File("rb.pcr", Edited(example, {{"   0   7   1   0   0   0   0   0   0   0   1", "   2   7   1   0   0   0   0   0   0   0   1"},
                                             {"1.0   0   0   0   0   0    1213.040", "1.0   4   0   0   0   0    1213.040"},
                                             {atoms, Without_Positions(block)}}));
        const Process_Result run = Run_Program(BREMTOK_BRK2K, {"rb"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;

        std::map<std::string, Site> placed;
        for (const std::string& line : Lines_Of(Read_File("rb.cif"))) {
            const auto w = Words(line);
            if (w.size() == 8 && w[0].rfind("Gr", 0) == 0)
                placed[w[0]] = {Number(w[1]), Number(w[2]), Number(w[3])};
        }
        ASSERT_EQ(placed.size(), Group.size());
        for (const auto& [label, x] : Group) {
            double d2 = 0;
            for (int i = 0; i < 3; ++i) d2 += std::pow((placed[label][i] - x[i]) * Cell[i], 2);
            EXPECT_LT(std::sqrt(d2), 1e-3) << label;
        }
    }
}

}  // namespace

// A kvf molecule through Bodygen's rigid-body blocks into a brk2k calculation: each block
// pasted into the atom section of a rigid-body phase places the atoms where the kvf put them,
// whatever labels the kvf gave them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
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

// The SO4 group of PbSO4 (anglesite, P n m a): its frame O1, O2, S; once with the labels Gr1 ...
// Gr5, once with the kvf labels of the shipped example (S, O1, O2, O3, O3b), which by
// themselves a rigid-body phase would not read as one group: Bodygen labels the block's atoms
// as the reader takes them and keeps the kvf's labels as remarks.
const std::array<double, 3> Cell{8.48, 5.398, 6.958};
const std::vector<Site> Sites{{0.063, 0.25, 0.686}, {-0.095, 0.25, 0.600}, {0.181, 0.25, 0.543}, {0.085, 0.026, 0.806},
                              {0.085, 0.474, 0.806}};
const std::vector<std::vector<std::string>> Labels{{"Gr1", "Gr2", "Gr3", "Gr4", "Gr5"}, {"S", "O1", "O2", "O3", "O3b"}};

std::string Kvf(const std::vector<std::string>& labels)
{
    std::string kvf = "TITLE SO4 group of PbSO4\nCELL 8.4800 5.3980 6.9580 90.00 90.00 90.00\nMOLE 5 SO4 F\n";
    const char* symbols[] = {"S", "O", "O", "O", "O"};
    for (std::size_t k = 0; k < Sites.size(); ++k) {
        char line[96];
        std::snprintf(line, sizeof line, "%-4s %-4s %10.6f %10.6f %10.6f 0 0 0 0.79 1.0\n", labels[k].c_str(), symbols[k],
                      Sites[k][0], Sites[k][1], Sites[k][2]);
        kvf += line;
    }
    return kvf + "XYZ_Frame -0.09500 0.25000 0.60000  0.18100 0.25000 0.54300  0.06300 0.25000 0.68600\n";
}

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
// angles and internal coordinates are left to place the atoms. Each atom's block label with
// the kvf label of its remark goes into kvf_of.
std::string Without_Positions(const std::string& block, std::map<std::string, std::string>& kvf_of)
{
    std::string out;
    for (std::string line : Lines_Of(block)) {
        if (const std::size_t remark = line.find("  ! "); remark != std::string::npos) {
            kvf_of[Words(line)[0]] = line.substr(remark + 4);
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
    const std::string example = Read_File(std::string(BREMTOK_EXAMPLES) + "/pbso4/pbso4.pcr");
    const std::string atoms = example.substr(example.find("Pb     PB"),
                                             example.find("!-------> Profile") - example.find("Pb     PB"));
    for (const std::vector<std::string>& labels : Labels) {
        SCOPED_TRACE(labels[0]);
        Work_Dir dir("chain_rigid_body_" + labels[0] + "_" + std::to_string(::getpid()));
        Write_File("so4.kvf", Kvf(labels));
        const Process_Result made = Run_Program(BREMTOK_CHAIN_BODYGEN, {"so4"});
        ASSERT_EQ(made.status, 0) << made.out << made.err;
        const std::string tpcr = Read_File("so4.tpcr");
        for (const char* heading : {" => Spherical internal coordinates r,the,phi", " => Cartesian internal coordinates xc,yc,zc",
                                    " => Z-matrix type: distance - bond angle - torsion angle"}) {
            SCOPED_TRACE(heading);
            const std::string block = Block(tpcr, heading);
            ASSERT_EQ(Lines_Of(block).size(), 20u) << tpcr;
            // The example's phase as a rigid-body phase (Jbt 4) of a calculation (Job 2) with the
            // block in place of its atoms.
            std::map<std::string, std::string> kvf_of;
            Write_File("rb.pcr", Edited(example, {{"   0   7   1   0   0   0   0   0   0   0   1", "   2   7   1   0   0   0   0   0   0   0   1"},
                                                 {"1.0   0   0   0   0   0    1213.040", "1.0   4   0   0   0   0    1213.040"},
                                                 {atoms, Without_Positions(block, kvf_of)}}));
            ASSERT_EQ(kvf_of.size(), Sites.size());
            const Process_Result run = Run_Program(BREMTOK_BRK2K, {"rb"});
            ASSERT_EQ(run.status, 0) << run.out << run.err;

            std::map<std::string, Site> placed;  // by kvf label
            for (const std::string& line : Lines_Of(Read_File("rb.cif"))) {
                const auto w = Words(line);
                if (w.size() == 8 && kvf_of.count(w[0])) placed[kvf_of[w[0]]] = {Number(w[1]), Number(w[2]), Number(w[3])};
            }
            ASSERT_EQ(placed.size(), Sites.size());
            for (std::size_t k = 0; k < Sites.size(); ++k) {
                double d2 = 0;
                for (int i = 0; i < 3; ++i) d2 += std::pow((placed[labels[k]][i] - Sites[k][i]) * Cell[i], 2);
                EXPECT_LT(std::sqrt(d2), 1e-3) << labels[k];
            }
        }
    }
}

}  // namespace

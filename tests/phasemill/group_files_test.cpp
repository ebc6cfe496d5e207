// Phasemill as a process on structure files whose operators are listed in the forms files use:
// SHX files of centred groups with any coset representatives (with and without the centrings'
// own images), and CIF files about another origin. Each control file must read back with the
// group cctbx gives (its operators, modulo whole cells) and the sites' multiplicities.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/origin_choice_files.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "phasemill/phasemill_files.h"

namespace {

namespace eng = bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_Back;
using bremtok_test::Read_File;
using bremtok_test::Run_Phasemill;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

const std::string Folder = std::string(BREMTOK_SOURCE) + "/tests/phasemill/fixtures/groups/";

struct Group_Reference {
    int number = 0;
    int order = 0;
    std::vector<std::array<double, 12>> ops;
    std::vector<std::pair<std::string, int>> sites;
    std::vector<std::string> files;
};

std::vector<Group_Reference> References()
{
    std::vector<Group_Reference> refs;
    for (const std::string& line : Lines_Of(Read_File(Folder + "groups.txt"))) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "GROUP") {
            std::string name;
            refs.emplace_back();
            in >> name >> refs.back().number >> refs.back().order;
        } else if (tag == "OP") {
            std::array<double, 12> op{};
            for (double& v : op) in >> v;
            refs.back().ops.push_back(op);
        } else if (tag == "SITE") {
            std::pair<std::string, int> site;
            in >> site.first >> site.second;
            refs.back().sites.push_back(site);
        } else if (tag == "FILE") {
            std::string name;
            in >> name;
            refs.back().files.push_back(name);
        }
    }
    return refs;
}

TEST(PhasemillGroupFiles, EveryFormReadsAsItsGroup)
{
    const std::vector<Group_Reference> refs = References();
    ASSERT_EQ(refs.size(), 21u);
    for (const Group_Reference& ref : refs) {
        ASSERT_EQ(ref.ops.size(), static_cast<std::size_t>(ref.order));
        for (const std::string& file : ref.files) {
            SCOPED_TRACE(file);
            Work_Dir dir("phasemill_group_files");
            Write_File(file, Read_File(Folder + file));
            Write_File("list.buf", file + "\n");
            const auto p = Run_Phasemill({"list.buf"});
            ASSERT_EQ(p.status, 0) << p.out;
            const eng::Job_Model& m = Read_Back("list");
            const halvane::symmetry::Space_Group_Type& spg = m.Phases.Spg(1);
            EXPECT_EQ(spg.Spg_Number, ref.number) << m.Phases.Spg_Symbol(1).str();
            ASSERT_EQ(spg.Multiplicity, ref.order) << m.Phases.Spg_Symbol(1).str();
            for (const auto& op : ref.ops) EXPECT_TRUE(bremtok_test::Holds_Operator(spg, op)) << m.Phases.Spg_Symbol(1).str();
            // The atoms' places in the group: a site moved by the wrong origin loses its symmetry.
            ASSERT_EQ(m.Phases.Nat(1), static_cast<int>(ref.sites.size()));
            for (int k = 1; k <= m.Phases.Nat(1); ++k) {
                const halvane::math3d::Vec3_SP x{m.Atoms.Atom_Par(k, 1), m.Atoms.Atom_Par(k, 2), m.Atoms.Atom_Par(k, 3)};
                EXPECT_EQ(halvane::symmetry::Get_Site_Multiplicity(x, spg), ref.sites[static_cast<std::size_t>(k - 1)].second)
                    << ref.sites[static_cast<std::size_t>(k - 1)].first;
            }
        }
    }
}

// A list whose group no symbol names (a two-fold along a face diagonal of an orthogonal cell) and
// a SYMM line that is no operator: refused by name, no control file, and no word of a file kept.
// A 2-fold axis along a face diagonal: no table symbol names the file's setting, so the cell and
// atoms go to C 1 2 1 (a' = -a+b, b' = -a-b), and the console and a comment line say so.
TEST(PhasemillGroupFiles, ASettingWithoutASymbolIsCarriedToATableSetting)
{
    Work_Dir dir("phasemill_group_carried");
    Write_File("c.ins", "TITL x\nCELL 0.71 5 5 6 90 90 90\nZERR 2 0 0 0 0 0 0\nLATT -1\nSYMM Y,X,-Z\nSFAC C\nUNIT 2\n"
                        "FVAR 1\nC1 1 0.1 0.2 0.3 11 0.02\nHKLF 4\nEND\n");
    Write_File("c.buf", "c.ins\n");
    const auto p = Run_Phasemill({"c.buf"});
    ASSERT_EQ(p.status, 0) << p.out;
    const std::string how = "Cell and atoms carried to C 1 2 1 by a'=-a+b, b'=-a-b, c'=c  -> Origin: (0,0,0): no table "
                            "symbol names the setting of the file";
    EXPECT_NE(p.out.find(" => Control file written: c.pcr, 1 phase\n => Phase 1: c.ins, space group C 1 2 1, 1 atoms\n"
                         " =>   " + how),
              std::string::npos)
        << p.out;
    const std::string pcr = Read_File("c.pcr");
    EXPECT_NE(pcr.find("c.ins\n! " + how + "\n"), std::string::npos) << pcr;
    EXPECT_NE(pcr.find("C 1 2 1                  <--Space group symbol"), std::string::npos) << pcr;
    // x' = (-x+y)/2, y' = (-x-y)/2 of (0.1, 0.2, 0.3); the cell on the diagonals.
    EXPECT_NE(pcr.find("C1     C       0.05000  0.85000  0.30000"), std::string::npos) << pcr;
    EXPECT_NE(pcr.find("   7.071068   7.071068   6.000000  90.000000  90.000000  90.000000"), std::string::npos) << pcr;
}

TEST(PhasemillGroupFiles, GroupsWithoutASymbolAndBadLinesAreRefused)
{
    const std::string head = "TITL x\nCELL 0.71 5 5 6 90 90 90\nZERR 2 0 0 0 0 0 0\nLATT -1\n";
    const std::string tail = "SFAC C\nUNIT 2\nFVAR 1\nC1 1 0.1 0.2 0.3 11 0.02\nHKLF 4\nEND\n";
    const struct {
        std::string symm;
        std::string message;
    } cases[] = {
        {"SYMM -X,-Y,Z\nSYMM hello world\n",
         " => ERROR:  => Line 6 of the SHX file: SYMM hello world is not a symmetry operator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symm);
        Work_Dir dir("phasemill_group_refused");
        Write_File("c.ins", head + c.symm + tail);
        Write_File("c.buf", "c.ins\n");
        const auto p = Run_Phasemill({"c.buf"});
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find(c.message), std::string::npos) << p.out;
        EXPECT_NE(p.out.find(" => No control file has been written"), std::string::npos) << p.out;
        EXPECT_EQ(p.out.find("kept"), std::string::npos) << p.out;
        EXPECT_FALSE(std::filesystem::exists("c.pcr"));
    }
}

}  // namespace

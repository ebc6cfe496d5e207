// Phasemill as a process on CIF files of groups drawn about two origins (the shipped anatase
// among them), each operator line deleted or damaged in turn: a lost line leaves the group of
// the setting the other lines show, against cctbx's (fixture by
// scripts/make_origin_choice_fixtures.py); a line that does not read ends the run naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/origin_choice_files.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "phasemill/phasemill_files.h"

namespace {

namespace eng = bremtok::engine;
using namespace bremtok_test;

const std::string Anatase = std::string(BREMTOK_EXAMPLES) + "/phasemill/anatase.cif";

// The shipped anatase: origin choice 1 of I 41/a m d, Ti on 4a and O on 8e of its 32 positions.
Origin_Choice_File Anatase_Reference(const std::vector<Origin_Choice_File>& files)
{
    Origin_Choice_File f;
    for (const Origin_Choice_File& g : files)
        if (g.name == "sg141_origin1") f.ops = g.ops;
    f.name = "anatase";
    f.number = 141;
    f.order = 32;
    f.sites = {{"Ti1", 4, 4.0 / 32}, {"O1", 8, 8.0 / 32}};
    return f;
}

std::string Text_Of(const Origin_Choice_File& f)
{
    return Read_File(f.name == "anatase" ? Anatase : Origin_Choice_Folder() + f.name + ".cif");
}

struct Lost_Line {
    const Origin_Choice_File* file;
    std::size_t line;
};

// One run on up to 16 copies, each without one line: every phase of the control file has the
// file's group and sites, and the console says the lines are no group, naming the group taken.
void Check_Batch(const std::vector<Lost_Line>& batch)
{
    Work_Dir dir("phasemill_origin_lost_lines");
    std::string list;
    for (std::size_t q = 0; q < batch.size(); ++q) {
        const std::string name = "c" + std::to_string(q + 1) + ".cif";
        Write_File(name, Without_Line(Lines_Of(Text_Of(*batch[q].file)), batch[q].line));
        list += name + "\n";
    }
    Write_File("list.buf", list);
    const auto p = Run_Phasemill({"list.buf"});
    ASSERT_EQ(p.status, 0) << p.out;
    const eng::Job_Model& m = Read_Back("list");
    int slot = 0;
    for (std::size_t q = 0; q < batch.size(); ++q) {
        const Origin_Choice_File& f = *batch[q].file;
        const int phase = static_cast<int>(q) + 1;
        SCOPED_TRACE(f.name + " without line " + std::to_string(batch[q].line + 1));
        const halvane::symmetry::Space_Group_Type& spg = m.Phases.Spg(phase);
        Expect_Group(spg, f.ops);
        const std::string symbol(m.Phases.Spg_Symbol(phase).trimmed());
        const std::string said = " => Phase " + std::to_string(phase) + ": c" + std::to_string(phase) +
                                 ".cif, space group " + symbol + ", " + std::to_string(f.sites.size()) +
                                 " atoms\n =>   The operators of the file do not form a group: ";
        const std::size_t at = p.out.find(said);
        ASSERT_NE(at, std::string::npos) << p.out;
        const std::string note = p.out.substr(at + said.size(), p.out.find('\n', at + said.size()) - at - said.size());
        EXPECT_TRUE(note.find(" " + symbol + ", ") != std::string::npos || note.ends_with(" " + symbol + " is kept")) << note;
        ASSERT_EQ(m.Phases.Nat(phase), static_cast<int>(f.sites.size()));
        for (const Origin_Choice_Site& s : f.sites) {
            ++slot;
            const halvane::math3d::Vec3_SP x{m.Atoms.Atom_Par(slot, 1), m.Atoms.Atom_Par(slot, 2), m.Atoms.Atom_Par(slot, 3)};
            EXPECT_EQ(halvane::symmetry::Get_Site_Multiplicity(x, spg), s.mult) << s.label;
            EXPECT_NEAR(m.Atoms.Atom_Par(slot, 5), s.occ, 6e-6) << s.label;
        }
    }
}

TEST(PhasemillOriginChoices, ALostLineLeavesTheGroupOfTheSettingTheOtherLinesShow)
{
    std::vector<Origin_Choice_File> files = Origin_Choice_Files("FILE");
    files.push_back(Anatase_Reference(files));
    std::vector<Lost_Line> all;
    for (const Origin_Choice_File& f : files)
        for (const std::size_t k : Operator_Lines(Lines_Of(Text_Of(f)))) all.push_back({&f, k});
    ASSERT_EQ(all.size(), 1824u);  // 896 lines in each origin, and anatase's 32
    for (std::size_t first = 0; first < all.size(); first += 16)
        Check_Batch(std::vector<Lost_Line>(all.begin() + static_cast<std::ptrdiff_t>(first),
                                           all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + 16))));
}

TEST(PhasemillOriginChoices, ALineThatDoesNotReadEndsTheRunNamingIt)
{
    std::vector<Origin_Choice_File> files;
    for (const Origin_Choice_File& f : Origin_Choice_Files("FILE"))
        if (f.number == 125 || f.number == 141 || f.number == 224 || f.number == 227) files.push_back(f);
    files.push_back(Anatase_Reference(Origin_Choice_Files("FILE")));
    for (const Origin_Choice_File& f : files) {
        Work_Dir dir("phasemill_origin_damaged_lines");
        const std::vector<std::string> lines = Lines_Of(Text_Of(f));
        for (const std::size_t k : Operator_Lines(lines)) {
            SCOPED_TRACE(f.name + " line " + std::to_string(k + 1));
            std::string op;
            Write_File("t.cif", With_Damaged_Line(lines, k, static_cast<int>(k % 2), op));
            const auto p = Run_Phasemill({"t.cif"});
            EXPECT_EQ(p.status, 1) << p.out;
            EXPECT_NE(p.out.find(" => ERROR:  => Line " + std::to_string(k + 1) + " of the CIF file: " + op +
                                 " is not a symmetry operator (file t.cif)\n => No control file has been written"),
                      std::string::npos)
                << p.out;
            ASSERT_FALSE(std::filesystem::exists("t.pcr"));
        }
    }
}

}  // namespace

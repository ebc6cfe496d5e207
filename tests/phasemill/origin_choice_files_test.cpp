// Phasemill as a process on CIF files of groups drawn about two origins (the shipped anatase
// among them), each operator line deleted or damaged in turn: a lost line leaves the group of
// the setting the other lines show, against cctbx's (fixture by
// scripts/make_origin_choice_fixtures.py); a line that does not read ends the run naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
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

// A copy of a file with its lines changed, and the start of the note the console must give it (the
// line after the phase's, from its " =>   "), or none.
struct Changed_File {
    const Origin_Choice_File* file;
    std::string text;
    std::optional<std::string> note;
    bool names_taken = false;  // the note names the group taken
    std::string what;          // the change, for the trace
};

// One run on up to 16 changed copies: every phase of the control file has the file's group and
// sites, and the console gives each its note.
void Check_Changed(const std::vector<Changed_File>& batch)
{
    Work_Dir dir("phasemill_origin_changed_lines");
    std::string list;
    for (std::size_t q = 0; q < batch.size(); ++q) {
        const std::string name = "c" + std::to_string(q + 1) + ".cif";
        Write_File(name, batch[q].text);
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
        SCOPED_TRACE(f.name + " " + batch[q].what + ": " + batch[q].note.value_or("no note"));
        const halvane::symmetry::Space_Group_Type& spg = m.Phases.Spg(phase);
        Expect_Group(spg, f.ops);
        const std::string said = " => Phase " + std::to_string(phase) + ": c" + std::to_string(phase) + ".cif, space group " +
                                 std::string(m.Phases.Spg_Symbol(phase).trimmed()) + ", " + std::to_string(f.sites.size()) +
                                 " atoms\n";
        const std::size_t at = p.out.find(said);
        ASSERT_NE(at, std::string::npos) << p.out;
        const std::string next = p.out.substr(at + said.size(), p.out.find('\n', at + said.size()) - at - said.size());
        if (batch[q].note) {
            EXPECT_TRUE(next.starts_with(" =>   " + *batch[q].note)) << next;
            const std::string symbol(m.Phases.Spg_Symbol(phase).trimmed());
            if (batch[q].names_taken) {
                EXPECT_TRUE(next.find(" " + symbol + ", ") != std::string::npos || next.ends_with(" " + symbol + " is kept")) << next;
            }
        } else {
            EXPECT_FALSE(next.starts_with(" =>   ")) << next;
        }
        ASSERT_EQ(m.Phases.Nat(phase), static_cast<int>(f.sites.size()));
        for (const Origin_Choice_Site& s : f.sites) {
            ++slot;
            const halvane::math3d::Vec3_SP x{m.Atoms.Atom_Par(slot, 1), m.Atoms.Atom_Par(slot, 2), m.Atoms.Atom_Par(slot, 3)};
            EXPECT_EQ(halvane::symmetry::Get_Site_Multiplicity(x, spg), s.mult) << s.label;
            EXPECT_NEAR(m.Atoms.Atom_Par(slot, 5), s.occ, 6e-6) << s.label;
        }
    }
}

// Every copy checked, 16 to a run.
void Check_All(const std::vector<Changed_File>& all)
{
    for (std::size_t first = 0; first < all.size(); first += 16)
        Check_Changed(std::vector<Changed_File>(all.begin() + static_cast<std::ptrdiff_t>(first),
                                                all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + 16))));
}

// Copies each without one line: the console says the lines are no group, naming the group taken.
void Check_Batch(const std::vector<Lost_Line>& lost)
{
    std::vector<Changed_File> all;
    for (const Lost_Line& l : lost)
        all.push_back({l.file, Without_Line(Lines_Of(Text_Of(*l.file)), l.line),
                       "The operators of the file do not form a group: ", true, "without line " + std::to_string(l.line + 1)});
    Check_All(all);
}

TEST(PhasemillOriginChoices, ALostLineLeavesTheGroupOfTheSettingTheOtherLinesShow)
{
    std::vector<Origin_Choice_File> files = Origin_Choice_Files("FILE");
    files.push_back(Anatase_Reference(files));
    std::vector<Lost_Line> all;
    for (const Origin_Choice_File& f : files)
        for (const std::size_t k : Operator_Lines(Lines_Of(Text_Of(f)))) all.push_back({&f, k});
    ASSERT_EQ(all.size(), 1824u);  // 896 lines in each origin, and anatase's 32
    Check_Batch(all);
}

// A line written twice is dropped before the list is counted: the whole list of 192 with one
// line repeated (193 lines) under its symbol F d -3 m is read as origin choice 1, as are all the
// others with a line repeated, each in the setting of its lines and with its atoms where they are.
TEST(PhasemillOriginChoices, ARepeatedLineIsDroppedBeforeTheListIsCounted)
{
    const std::vector<Origin_Choice_File> files = Origin_Choice_Files("FILE");
    std::vector<Changed_File> all;
    for (const Origin_Choice_File& f : files) {
        std::vector<std::string> lines = Lines_Of(Text_Of(f));
        const std::vector<std::size_t> at = Operator_Lines(lines);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at.back()) + 1, lines[at[at.size() / 2]]);
        // The symbol names origin choice 2: a list of origin 1 says it gives another group.
        const bool other = f.name.ends_with("origin1");
        all.push_back({&f, Joined(lines), std::nullopt, false, "with a line repeated"});
        if (other) {
            const std::string hm = *std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                return l.starts_with("_symmetry_space_group_name_H-M ");
            });
            all.back().note = "Symmetry built from the operators of the file: the symbol " +
                              hm.substr(hm.find('\'') + 1, hm.rfind('\'') - hm.find('\'') - 1) + " gives another group";
        }
    }
    ASSERT_EQ(all.size(), 48u);
    Check_All(all);
}

// A line that reads but breaks the whole list (its translation off by 1/12 along c) leaves the
// setting the other lines are, with a warning naming the line: never another origin.
TEST(PhasemillOriginChoices, AMistypedLineLeavesTheSettingOfTheOtherLinesWithAWarning)
{
    std::vector<Origin_Choice_File> files = Origin_Choice_Files("FILE");
    files.push_back(Anatase_Reference(files));
    std::vector<Changed_File> all;
    for (const Origin_Choice_File& f : files) {
        std::vector<std::string> lines = Lines_Of(Text_Of(f));
        const std::vector<std::size_t> at = Operator_Lines(lines);
        for (const std::size_t k : {at[1], at[at.size() - 1]}) {
            std::vector<std::string> changed = lines;
            const std::string op = changed[k].substr(changed[k].find(' ') + 1) + "+1/12";
            changed[k] = changed[k].substr(0, changed[k].find(' ')) + " " + op;
            Changed_File c{&f, Joined(changed), std::nullopt, false, "with line " + std::to_string(k + 1) + " mistyped"};
            c.note = "Warning: line " + std::to_string(k + 1) + ", " + op + ", is no operator of ";
            all.push_back(c);
        }
    }
    ASSERT_EQ(all.size(), 98u);
    Check_All(all);
}

// The shipped anatase with line 14 (-y+1/2,x,z+3/4) off the grid of every setting, or with two
// lines mistyped, so that no setting holds all but one: no reading, never another origin.
TEST(PhasemillOriginChoices, ALineOfNoSettingOrTwoMistypedLinesEndTheRun)
{
    const std::vector<std::string> lines = Lines_Of(Read_File(Anatase));
    ASSERT_EQ(lines[13], "2 -y+1/2,x,z+3/4");
    ASSERT_EQ(lines[14], "3 y+1/2,-x,z+3/4");
    const struct {
        std::vector<std::pair<std::size_t, std::string>> changes;
        std::string said;
    } cases[] = {
        {{{13, "2 -y+1/2,x,z+3/2147483648"}},
         " => ERROR:  => Line 14 of the CIF file: -y+1/2,x,z+3/2147483648 is not a symmetry operator (file t.cif)"},
        {{{13, "2 -y+1/2,x,z+1/4"}, {14, "3 y+1/2,-x,z+1/4"}},
         " => ERROR:  => The operators of the file do not form a group, and no setting of I 41/a m d holds all of them "
         "but one (file t.cif)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Work_Dir dir("phasemill_origin_no_setting");
        std::vector<std::string> changed = lines;
        for (const auto& [k, line] : c.changes) changed[k] = line;
        Write_File("t.cif", Joined(changed));
        const auto p = Run_Phasemill({"t.cif"});
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find(c.said + "\n => No control file has been written"), std::string::npos) << p.out;
        EXPECT_FALSE(std::filesystem::exists("t.pcr"));
    }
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

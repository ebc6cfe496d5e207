// CIF files of every group drawn about two origins, each operator line deleted or damaged in turn,
// and files of the table's extra origins, read against cctbx's groups and sites
// (fixture by scripts/make_origin_choice_fixtures.py).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/origin_choice_files.h"
#include "common/work_dir.h"
#include "halvane/structure/structure_file_dispatch.h"

using namespace halvane;
using namespace halvane::structure_files;
using namespace bremtok_test;

namespace {

// Reads CIF texts made from the fixture files, either whole or with one operator line damaged or
// removed, and compares the group and sites found with the fixture's. Each test sets up its work
// folder, passes a text through Read_Text, then checks the result with Expect_Group and
// Expect_Sites. Errors and notes come back through shared variables, so they must be looked at
// before the next read.
struct Read_Back {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
};

// Each call writes over the same t.cif, so a result depends only on the text passed in; failure is
// not returned but left in Structure_File_Error.
Read_Back Read_Text(const std::string& text)
{
    Write_File("t.cif", text);
    Read_Back r;
    Clear_Structure_File_Error();
    Read_Structure_File("t.cif", r.cell, r.spg, r.atoms, "CIF");
    return r;
}

// The sites of the read: the multiplicities and occupancies cctbx gives them.
void Expect_Sites(const Read_Back& r, const Origin_Choice_File& f)
{
    // A differing count returns from here before the loop can index past the atoms read; it ends
    // this helper only, not the calling test.
    ASSERT_EQ(r.atoms.Num_Atoms, static_cast<int>(f.sites.size()));
    for (std::size_t k = 0; k < f.sites.size(); ++k) {
        EXPECT_EQ(r.atoms.Atoms[k].Mult, f.sites[k].mult) << f.sites[k].label;
        EXPECT_NEAR(r.atoms.Atoms[k].Occ, f.sites[k].occ, 1e-5) << f.sites[k].label;
    }
}

}  // namespace

TEST(OriginChoiceLines, ALineThatDoesNotReadIsAnErrorNamingIt)
{
    Work_Dir dir("origin_choice_damaged");
    for (const Origin_Choice_File& f : Origin_Choice_Files("FILE")) {
        const std::vector<std::string> lines = Lines_Of(Read_File(Origin_Choice_Folder() + f.name + ".cif"));
        const std::vector<std::size_t> at = Operator_Lines(lines);
        // Guards the loop below: were an operator line not found, its damage would go untested
        // without notice.
        ASSERT_EQ(at.size(), f.ops.size()) << f.name;
        for (const std::size_t k : at)
            for (const int form : {0, 1}) {
                SCOPED_TRACE(f.name + " line " + std::to_string(k + 1) + " form " + std::to_string(form));
                std::string op;
                // op is filled in by the call with the damaged text, which the message must then
                // quote.
                const Read_Back r = Read_Text(With_Damaged_Line(lines, k, form, op));
                EXPECT_TRUE(Structure_File_Error);
                EXPECT_EQ(Structure_File_Message.trimmed(),
                          " => Line " + std::to_string(k + 1) + " of the CIF file: " + op + " is not a symmetry operator");
            }
    }
}

TEST(OriginChoiceLines, ALostLineLeavesTheSettingTheOtherLinesShow)
{
    Work_Dir dir("origin_choice_deleted");
    for (const Origin_Choice_File& f : Origin_Choice_Files("FILE")) {
        const std::vector<std::string> lines = Lines_Of(Read_File(Origin_Choice_Folder() + f.name + ".cif"));
        for (const std::size_t k : Operator_Lines(lines)) {
            SCOPED_TRACE(f.name + " without line " + std::to_string(k + 1));
            const Read_Back r = Read_Text(Without_Line(lines, k));
            ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
            // The file lacks one operator, yet the comparison is with the full list, so the reader
            // has to have restored it.
            Expect_Group(r.spg, f.ops);
            Expect_Sites(r, f);
            // The note says so, and names the group taken.
            const std::string note(Structure_File_Note.trimmed());
            // Position 0 means the note must begin with these words, not merely contain them.
            EXPECT_EQ(note.find("The operators of the file do not form a group: "), 0u) << note;
            const std::string taken(r.spg.HM_Symbol.trimmed());
            // Two wordings are accepted, the symbol followed by a comma or by "is kept"; the space
            // in front stops a match on the tail of a longer symbol.
            EXPECT_TRUE(note.find(" " + taken + ", ") != std::string::npos ||
                        note.find(" " + taken + " is kept") != std::string::npos)
                << note;
        }
    }
}

TEST(OriginChoiceLines, ALostLineOfAShiftedFileMovesTheAtomsToTheOriginOfItsGroup)
{
    Work_Dir dir("origin_choice_shifted");
    const Origin_Choice_File f = Origin_Choice_Files("SHIFTED").at(0);
    const std::vector<std::string> lines = Lines_Of(Read_File(Origin_Choice_Folder() + f.name + ".cif"));
    for (const std::size_t k : Operator_Lines(lines)) {
        SCOPED_TRACE("without line " + std::to_string(k + 1));
        const Read_Back r = Read_Text(Without_Line(lines, k));
        ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
        Expect_Group(r.spg, f.ops);
        Expect_Sites(r, f);
        // The shift has to be the same whichever line is lost: an atom at z = 0.25 ends at 0 every
        // time.
        EXPECT_EQ(Structure_File_Note.trimmed(), "The operators of the file do not form a group: atoms moved by "
                                                 "(0,0,-1/4) to the origin of P 42/m m c, whose group holds them");
    }
}

TEST(OriginChoiceLines, AnExtraOriginIsNamedByTheSymbolOfItsGroup)
{
    Work_Dir dir("origin_choice_extra");
    for (const Origin_Choice_File& f : Origin_Choice_Files("EXTRA")) {
        SCOPED_TRACE(f.name);
        const Read_Back r = Read_Text(Read_File(Origin_Choice_Folder() + f.name + ".cif"));
        ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
        EXPECT_EQ(r.spg.HM_Symbol.trimmed(), f.symbol);
        Expect_Group(r.spg, f.ops);
        Expect_Sites(r, f);
        // The atoms moved by one of the changes of origin that carry the file onto the group.
        bool one = false;
        // Each candidate is a flat list with three numbers per atom, so z of the atom at index 2
        // is at 3 * 2 + 2 = 8.
        for (const std::vector<double>& x : f.moved) {
            bool all = true;
            for (std::size_t a = 0; a < f.sites.size(); ++a)
                for (std::size_t i = 0; i < 3; ++i) {
                    const double d = r.atoms.Atoms[a].X[i] - x[3 * a + i];
                    // Whole cells do not count: a difference of -1 rounds to -1 and leaves 0,
                    // while 0.98 leaves 0.02 and fails.
                    all = all && std::fabs(d - std::round(d)) < 1e-5;
                }
            // One candidate must fit all the atoms at once; atoms that fit different candidates do
            // not pass.
            one = one || all;
        }
        EXPECT_TRUE(one) << r.atoms.Atoms[0].X[0] << " " << r.atoms.Atoms[0].X[1] << " " << r.atoms.Atoms[0].X[2];
    }
}

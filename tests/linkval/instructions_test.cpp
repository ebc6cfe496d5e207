// The instruction scan of the bond-valence program: one table of lines and what they set.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/units.h"
#include "tools/linkval/linkval_instructions.h"

namespace {

using bremtok::linkval::Linkval_Instructions;
using bremtok::linkval::Read_Instructions;

// Drops the trailing blanks that fill the fixed-width fields. Leading blanks stay, which the title
// case relies on, and a text of blanks alone gives an empty one.
std::string Trim(const std::string& s)
{
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// One row of the table: the instruction lines as written, without filling, and the checks made on
// the settings after all of them have been read. Settings no line touches still hold their
// defaults.
struct Instruction_Case {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(const Linkval_Instructions&)> check;
};

// Built on the first call and kept for the whole run, so the reference returned stays valid. Where
// a row has two lines of one keyword, the later must win: "DMAX 2.7 1.0" and then "DMAX 2.8" leave
// 2.8 and an angle limit of 0, not 1.0.
const std::vector<Instruction_Case>& Cases()
{
    static const std::vector<Instruction_Case> cases = {
        {"dmax_two_values", {"DMAX 2.9 2.5"}, [](auto& i) { EXPECT_FLOAT_EQ(i.Dmax, 2.9f); EXPECT_FLOAT_EQ(i.Dangle, 2.5f); }},
        {"dmax_lower_case", {"   dmax 2.9 2.5"}, [](auto& i) { EXPECT_FLOAT_EQ(i.Dmax, 2.9f); EXPECT_FLOAT_EQ(i.Dangle, 2.5f); }},
        // The angle limit may be left out (0), never the distance.
        {"dmax_one_value", {"DMAX 2.7 1.0", "DMAX 2.8"},
         [](auto& i) { EXPECT_FLOAT_EQ(i.Dmax, 2.8f); EXPECT_FLOAT_EQ(i.Dangle, 0.0f); }},
        {"restda_values", {"RESTDA 2.0 60"}, [](auto& i) { EXPECT_FLOAT_EQ(i.rdmax, 2.0f); EXPECT_FLOAT_EQ(i.ramin, 60.0f); }},
        {"tol_20", {"TOL 20"}, [](auto& i) { EXPECT_FLOAT_EQ(i.Tol, 20.0f); }},
        {"tol_too_small", {"TOL 0.0005"}, [](auto& i) { EXPECT_FLOAT_EQ(i.Tol, 30.0f); }},
        {"tolerance_its_first_word_whole", {"TOLERANCE 20"}, [](auto& i) { EXPECT_FLOAT_EQ(i.Tol, 20.0f); }},
        {"title_keeps_its_blank", {"TITLE Spinel"}, [](auto& i) {
             // The text is taken from right after the keyword, so its blank stays in front; it is
             // put in upper case and filled to 256 characters.
             EXPECT_EQ(Trim(i.Title), " SPINEL");
             EXPECT_EQ(i.Title.size(), 256u);
         }},
        {"bvpar_upper_case_80", {"BVPARM li+1 o-2 1.466 0.37"}, [](auto& i) {
             EXPECT_TRUE(i.Bvpar_Given);
             ASSERT_EQ(i.Bvpar_Lines.size(), 1u);
             // The longer word BVPARM is accepted too, and the whole word is left out of the
             // stored text, which is in upper case.
             EXPECT_EQ(Trim(i.Bvpar_Lines[0]), "LI+1 O-2 1.466 0.37");
             EXPECT_EQ(i.Bvpar_Lines[0].size(), 80u);
         }},
        {"vsr_cmd_keeps_case", {"VSR_CMD   Bond  Li O 2.3"}, [](auto& i) {
             ASSERT_EQ(i.Vsr_Cmd_Lines.size(), 1u);
             // The blanks after the keyword go, while those inside the command and its letter case
             // are kept.
             EXPECT_EQ(Trim(i.Vsr_Cmd_Lines[0]), "Bond  Li O 2.3");
         }},
        {"bvelpar_is_no_map", {"BVELPAR li+1 o-2 6 1.17 5.5 0.98 1.94 1.93"}, [](auto& i) {
             // BVELPAR begins with BVEL, yet it must add a parameter line and not ask for a map.
             EXPECT_TRUE(i.Bvelpar_Given);
             EXPECT_FALSE(i.Bvel_Map);
             ASSERT_EQ(i.Bvelpar_Lines.size(), 1u);
             EXPECT_EQ(Trim(i.Bvelpar_Lines[0]), "LI+1 O-2 6 1.17 5.5 0.98 1.94 1.93");
         }},
        {"bvel_five_values", {"BVEL 40 40 40 Li+1 6.0"}, [](auto& i) {
             EXPECT_TRUE(i.Bvel_Map);
             EXPECT_FALSE(i.Bvs_Map);
             EXPECT_EQ(i.Nx, 40);
             // The species is four characters wide, the symbol two, and the charge comes from the
             // sign and the digit: "Li+1" gives "LI+1", "LI" and 1. With five values Delta stays
             // 0.
             EXPECT_EQ(i.Probe_Species, "LI+1");
             EXPECT_EQ(i.Probe_Symbol, "LI");
             EXPECT_FLOAT_EQ(i.Probe_Charge, 1.0f);
             EXPECT_FLOAT_EQ(i.Map_Cutoff, 6.0f);
             EXPECT_FLOAT_EQ(i.Delta, 0.0f);
         }},
        {"map_six_values", {"MAP 20 20 20 O-2 5.0 0.1"}, [](auto& i) {
             EXPECT_TRUE(i.Bvs_Map);
             // Shorter names are filled with blanks to the same widths, so comparisons with them
             // have to include the blanks.
             EXPECT_EQ(i.Probe_Species, "O-2 ");
             EXPECT_EQ(i.Probe_Symbol, "O ");
             EXPECT_FLOAT_EQ(i.Probe_Charge, -2.0f);
             EXPECT_FLOAT_EQ(i.Map_Cutoff, 5.0f);
             EXPECT_FLOAT_EQ(i.Delta, 0.1f);
         }},
        {"map_alone_gives_defaults", {"MAP"}, [](auto& i) {
             // The keyword without values is valid and leaves a grid of 32, a cutoff of 4 and a
             // blank species. Once values begin they must be complete, as the refusals below show.
             EXPECT_TRUE(i.Bvs_Map);
             EXPECT_EQ(i.Nx, 32);
             EXPECT_EQ(i.Nz, 32);
             EXPECT_EQ(i.Probe_Species, "    ");
             EXPECT_FLOAT_EQ(i.Map_Cutoff, 4.0f);
         }},
        {"probe_without_sign_is_uncharged", {"MAP 10 10 10 LI1 4.0 0.2"}, [](auto& i) {
             // A digit without a sign is no charge: it stays part of the species, and the charge
             // is 0.
             EXPECT_EQ(i.Probe_Species, "LI1 ");
             EXPECT_FLOAT_EQ(i.Probe_Charge, 0.0f);
         }},
        {"probe_with_unreadable_charge_is_uncharged", {"MAP 10 10 10 LI+1 4.0", "MAP 10 10 10 LI+x 4.0"},
         [](auto& i) { EXPECT_FLOAT_EQ(i.Probe_Charge, 0.0f); }},
        {"maps_needs_the_blank", {"MAPS 10 10 10 LI+1 4.0"}, [](auto& i) { EXPECT_FALSE(i.Bvs_Map); }},
        {"restr_file_counts_as_restr", {"RESTR_FILE My_Restraints.tpcr"}, [](auto& i) {
             // RESTR_FILE sets both flags, as it begins with RESTR; the file name keeps its letter
             // case.
             EXPECT_TRUE(i.Restr);
             EXPECT_TRUE(i.Restr_File_Given);
             EXPECT_EQ(Trim(i.Restr_File), "My_Restraints.tpcr");
             EXPECT_FALSE(i.Distan);
         }},
        {"longer_words_match", {"DISTANCES", "RESTRAINTS", "VDISTORTION"}, [](auto& i) {
             EXPECT_TRUE(i.Distan);
             EXPECT_TRUE(i.Restr);
             EXPECT_TRUE(i.Vdist);
         }},
        {"outmap_qnmp", {"OUTMAP QNMP"}, [](auto& i) { EXPECT_TRUE(i.Outmap); EXPECT_TRUE(i.Qnmp); }},
        {"outmap_alone", {"OUTMAP"}, [](auto& i) { EXPECT_TRUE(i.Outmap); EXPECT_FALSE(i.Qnmp); }},
        {"softbvs", {"SOFTBVS"}, [](auto& i) { EXPECT_TRUE(i.Softbvs); }},
        {"structure_lines_and_comments_do_nothing", {"CELL 4 4 4 90 90 90", "SPGR P m -3 m", "! DMAX 1 1",
                                                     "ATOM Ti Ti 0 0 0 0.5 1 0 4"},
         [](auto& i) {
             // 3.2 is the default distance: the DMAX behind the "!" must not replace it.
             EXPECT_FLOAT_EQ(i.Dmax, 3.2f);
             EXPECT_FALSE(i.Bvs_Map || i.Bvel_Map || i.Distan || i.Restr || i.Vdist || i.Softbvs);
         }},
    };
    return cases;
}

// A value that does not read is refused with its line and word, never taken as a default.
TEST(LinkvalInstructions, ValuesThatDoNotReadAreRefused)
{
    // Lines and items count from 1, the keyword being item 1, so the cutoff of a MAP line is item
    // 6. The refused text is quoted as written, in its own case.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"RESTDA 2.0 60", "restda x"}, "r.kvf, line 2, item 2 (rdmax): \"x\" is not a number"},
        {{"TOL abc"}, "r.kvf, line 1, item 2 (tol): \"abc\" is not a number"},
        {{"MAP twenty"}, "r.kvf, line 1, item 2 (nx): \"twenty\" is not a number"},
        {{"MAP 20 20 20 O-2"}, "r.kvf, line 1: \"MAP 20 20 20 O-2\" ends before item 6 (cutoff)"},
        {{"DMAX NaN"}, "r.kvf, line 1, item 2 (dmax): \"NaN\" is not a finite number"},
        {{"DMAX 3.2 200"}, "r.kvf, line 1, item 3 (dangle): \"200\" is outside its range 0 to 180"},
    };
    for (const auto& [lines, refusal] : cases) {
        SCOPED_TRACE(refusal);
        Linkval_Instructions ins;
        // The refusal is the returned text, compared whole; no listing unit is given, and the file
        // name serves only for the message.
        EXPECT_EQ(Read_Instructions(lines, ins, std::nullopt, "r.kvf"), refusal);
    }
}

TEST(LinkvalInstructions, EveryCaseOfTheTable)
{
    for (const Instruction_Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // Fills each line to 256 characters, so no line of the table may be longer: the unsigned
        // difference would wrap round to a huge count.
        for (const std::string& l : c.lines) lines.push_back(l + std::string(256 - l.size(), ' '));
        // New settings for each row, so nothing carries over from the one before.
        Linkval_Instructions ins;
        Read_Instructions(lines, ins);
        c.check(ins);
    }
}

// The parameter lists hold 15 lines; a 16th is left out, and the listing says so. Every viewer
// command is kept, a long one whole.
TEST(LinkvalInstructions, SixteenthListLineIsIgnoredWithANote)
{
    std::vector<std::string> lines;
    // The three kinds are interleaved, so each list has to keep its own count; a common one would
    // be full after a few rounds.
    for (int k = 1; k <= 16; ++k) {
        lines.push_back("BVPAR  X" + std::to_string(k) + "+1 O-2 1.5 0.37");
        lines.push_back("BVELPAR X" + std::to_string(k) + "+1 O-2 6 1.1 5.5 1 2 2");
        lines.push_back("VSR_CMD line " + std::to_string(k));
    }
    // 18 + 300 + 7 = 325 characters, more than the 256 the other lines are filled to, with the
    // last words behind the long gap so that any cut would lose them.
    const std::string long_command = "conn Ti O 0.0 2.1;" + std::string(300, ' ') + "poly Ti";
    lines.push_back("VSR_CMD " + long_command);
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const int unit = 77;
    // The notes go to a temporary file through this unit. The file has to stay open when the unit
    // is closed, because it is read back below and closed there by hand.
    ASSERT_EQ(halvane::io::Attach_Unit(unit, f, false), 0);
    Linkval_Instructions ins;
    Read_Instructions(lines, ins, unit);
    halvane::io::Close_Unit(unit);
    EXPECT_EQ(ins.Bvpar_Lines.size(), 15u);
    EXPECT_EQ(ins.Bvelpar_Lines.size(), 15u);
    // The 16 short commands and the long one: this list has no limit of 15.
    ASSERT_EQ(ins.Vsr_Cmd_Lines.size(), 17u);
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(Trim(ins.Vsr_Cmd_Lines[static_cast<std::size_t>(k - 1)]), "line " + std::to_string(k));
    EXPECT_EQ(Trim(ins.Vsr_Cmd_Lines.back()), long_command);
    std::rewind(f);
    std::string listing;
    // `ch` is an int so that EOF stays distinct from every character value.
    for (int ch; (ch = std::fgetc(f)) != EOF;) listing += static_cast<char>(ch);
    std::fclose(f);
    // The note quotes the line left out, which shows that it is the sixteenth that goes and not an
    // earlier one.
    EXPECT_NE(listing.find(" => Only 15 BVPAR lines are taken, line ignored: BVPAR  X16+1 O-2 1.5 0.37"), std::string::npos);
    EXPECT_NE(listing.find(" => Only 15 BVELPAR lines are taken"), std::string::npos);
    // No command was dropped, so the listing must not mention any.
    EXPECT_EQ(listing.find("VSR_CMD"), std::string::npos);
}

}  // namespace

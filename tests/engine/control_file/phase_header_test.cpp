// Phase header: name line, commands, flag lines of both layouts, distance and bond-valence lines,
// the space-group line, the symmetry choice and the errors with their lines.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pcr_fragment.h"
#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_header.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_model.h"
#include "common/case_names.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Error_Lines;
using bremtok_test::Open_Pcr_Fragment;
namespace sym = halvane::symmetry;

using Lines = std::vector<std::string>;

// The flag strings in these tests follow this order of columns: the 7th is Jbt, the 9th Isy, the
// 13th Nvk and the 15th More. The newline at the end belongs to the constant, and a comparison
// with a line read back must cut it off.
const std::string Phase_Flags_Comment = "!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n";

// A phase of a single-pattern file: name, optional commands, the flag line and what follows.
std::string Single_Phase(const std::string& name, const std::string& flags, const std::string& rest,
                         const std::string& commands = "")
{
    return "!-------------------------------------------------------------------------------\n"
           "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00\n"
           "!-------------------------------------------------------------------------------\n" +
           name + "\n" + commands + Phase_Flags_Comment + flags + "\n" + rest;
}

int Read_Header(int ph = 1)
{
    // The -1 stays visible when the reader gives up before it sets the count. Errors are not
    // returned here; callers look at Job().Error.
    int nat = -1;
    Read_Phase_Header(ph, nat);
    return nat;
}

TEST(PhaseHeader, SinglePatternPhase)
{
    Open_Pcr_Fragment("corundum.pcr",
                      Single_Phase("Corundum", "   2   1   0 0.0 0.0 0.0   0   0   0   0   0     611.768  -2   0   0",
                                   "!\nR -3 c                   <--Space group symbol\n! Atom lines follow\n"));
    EXPECT_EQ(Read_Header(), 2);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Phase_Name(1), "Corundum");
    EXPECT_EQ(p.Nat(1), 2);
    EXPECT_EQ(p.Dis(1), 1);
    EXPECT_FLOAT_EQ(p.ATZ(1), 611.768f);
    // A zero preferred-orientation direction becomes (0, 0, 1), Brind 0 becomes 1.
    EXPECT_EQ(p.Pr1(1, 1), 0.0f);
    EXPECT_EQ(p.Pr3(1, 1), 1.0f);
    EXPECT_EQ(p.Brind(1, 1), 1.0f);
    EXPECT_EQ(p.Contributes(1, 1), 1);
    EXPECT_EQ(p.Npr(1, 1), 7);  // taken from the pattern
    EXPECT_EQ(p.Jtyp(1, 1), 0);
    // The sign of Nvk is split off: -2 is stored as 2, with the letter Y in Nvk_Negative. Code
    // that needs the sign has to look at both.
    EXPECT_EQ(p.Nvk(1), 2);
    EXPECT_EQ(p.Nvk_Negative(1), "Y");
    // Dis is 1 here, and one distance constraint in a phase is enough to set this flag for the
    // whole job.
    EXPECT_TRUE(p.Has_Soft_Constraints);
    EXPECT_EQ(p.Spg_Symbol(1), "R -3 c");
    EXPECT_EQ(p.Symmetry_Source(1), 0);
    EXPECT_EQ(p.Spg(1).Spg_Number, 167);
    // The header reader stops right behind the symbol and does not look ahead, so even a comment
    // line after it is left for the next reader.
    EXPECT_EQ(Pcr_Line_Number(), 8);
    // The next line is the first atom line.
    std::string next;
    ASSERT_TRUE(Read_Pcr_Raw_Line(next, false));
    EXPECT_EQ(next.substr(0, 19), "! Atom lines follow");
}

TEST(PhaseHeader, NameLinesAndMagOnly)
{
    // A comment may be indented and is still passed over in the search for the name. The words
    // mag_only inside the name switch on the same flag as the MAG_ONLY command, in any case, and
    // the name itself is kept unchanged.
    Open_Pcr_Fragment("names.pcr", "! a comment\n  ! another\nFe3O4 mag_ONLY test\n" + Phase_Flags_Comment +
                                       "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nP 1\n");
    Read_Header();
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    EXPECT_EQ(Job().Phases.Phase_Name(1), "Fe3O4 mag_ONLY test");
    EXPECT_TRUE(Job().Phases.Mag_Only(1));
}

TEST(PhaseHeader, DebugCopy)
{
    Open_Pcr_Fragment("debug.pcr",
                      "Name\ncommands\nCONTENT Fe 2\nEND\n" + Phase_Flags_Comment + "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nP 1\n");
    const std::string copy = bremtok_test::Temp_Dir() + "/PhaseHeader.DebugCopy.lst";
    ASSERT_EQ(halvane::io::Open_Unit(111, copy, {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}),
              0);
    Job().Flags.Pcr_Debug = true;
    Job().Flags.Debug_Unit = 111;
    Read_Header();
    // Closing the unit makes sure that all written lines are in the file before it is opened again
    // for reading.
    halvane::io::Close_Unit(111);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    std::ifstream in(copy);
    Lines lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Every line once, the space-group line not at all.
    EXPECT_EQ(lines, (Lines{"Name", "commands", "CONTENT Fe 2", "END",
                            Phase_Flags_Comment.substr(0, Phase_Flags_Comment.size() - 1), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}));
}

TEST(PhaseHeader, ProfileMatchingWithoutAtomsInACalculation)
{
    Open_Pcr_Fragment("calc.pcr", Single_Phase("Si", "0 0 0 0 0 0 2 0 0 0 0 0 0 0 0", "F d -3 m\n"));
    // Jbt is 2 and Nat is 0. What turns this into an error is the job of the pattern: the next
    // test reads the same phase without this setting and passes.
    Job().Patterns.Job(1) = 2;
    Read_Header();
    EXPECT_EQ(Job().Error.Read_Error_Code, 100);
    EXPECT_EQ(Error_Lines(),
              (Lines{"  ERROR: You are trying to perform a calculation of intensities without atoms for phase  1",
                     "  Introduce atoms or, if you have experimental data, just do a Profile Matching refinement!!!"}));
}

TEST(PhaseHeader, ProfileMatchingSetsIasAndDum)
{
    Open_Pcr_Fragment("lebail.pcr", Single_Phase("Si", "0 0 0 0 0 0 2 0 0 0 0 0 0 0 0", "F d -3 m\n"));
    Read_Header();
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    // Both flags belong to the job and not to the phase, so one such phase sets them for the whole
    // run.
    EXPECT_EQ(Job().Flags.Ias, 1);
    EXPECT_EQ(Job().Flags.Dum, 1);
}

TEST(PhaseHeader, MoreLineAndBondValenceLines)
{
    // More 1 is followed by the line that holds Jdi and N_Domains. The distance line ends in the
    // word bvs, which is followed by the counts, here 2 cations and 1 anion, and then by one line
    // of names for each kind. A line missing from this chain would make the reader take the next
    // one for it.
    Open_Pcr_Fragment(
        "bvs.pcr",
        Single_Phase("LaMnO3", "4 0 0 0 0 1 0 0 0 0 0 0 0 0 1",
                     "!Jvi Jdi Hel Sol Mom Ter  Brind   RMua   RMub   RMuc   Jtyp  Nsp_Ref Ph_Shift N_Domains\n"
                     "   0   3   0   0   0   0  1.0000 0.0000 0.0000 0.0000    1     0       0     2\n"
                     "!   Max_dst(dist)      (angles)  Bond-Valence Calc.\n"
                     "   3.2000    0.0000  bvs\n"
                     "!   N_cations   N_anions   Tolerance(%)\n"
                     "   2   1  20.00\n"
                     "La+3 Mn+3\n"
                     "O-2\n"
                     "P n m a\n"));
    Read_Header();
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Jdi(1), 3);
    EXPECT_EQ(p.N_Domains(1), 2);
    EXPECT_TRUE(p.Any_Domains);
    EXPECT_EQ(p.Jtyp(1, 1), 0);  // the pattern's Job, whatever the line says
    EXPECT_FLOAT_EQ(p.Max_Dist(1), 3.2f);
    // The word is stored in capitals however it was written, so later comparisons need only one
    // form.
    EXPECT_EQ(p.Bvs_Word(1), "BVS");
    EXPECT_EQ(p.N_Cations(1), 2);
    EXPECT_EQ(p.N_Anions(1), 1);
    EXPECT_FLOAT_EQ(p.Bvs_Tolerance(1), 20.0f);
    EXPECT_EQ(p.Cation_Names(1, 1), "La+3");
    EXPECT_EQ(p.Cation_Names(2, 1), "Mn+3");
    // Names beyond the count read from the file stay empty.
    EXPECT_EQ(p.Cation_Names(3, 1), "");
    EXPECT_EQ(p.Anion_Names(1, 1), "O-2");
    EXPECT_EQ(p.Spg(1).Spg_Number, 62);
}

TEST(PhaseHeader, MultiPatternLayout)
{
    Open_Pcr_Fragment("multi.pcr",
                      "Phase two patterns\n"
                      "!Nat Dis Ang Jbt Isy Str Furth ATZ Nvk More\n"
                      "   1   0   0   0   0   0   0  100.0   0   0\n"
                      "!Contributions (0/1) of this phase to the  2 patterns\n"
                      " 0 1\n"
                      "!Irf Npr Jtyp  Nsp_Ref Ph_Shift for Pattern#  2\n"
                      "   0   5   9   0   0\n"
                      "! Pr1    Pr2    Pr3   Brind.   Rmua   Rmub   Rmuc     for Pattern#  2\n"
                      "  0.000  1.000  0.000  0.0    0.000  0.000  0.000\n"
                      "I a -3 d\n");
    // These settings choose the layout, so they must be in place before the header is read. In
    // this layout Irf, Npr and the preferred orientation leave the flag line and come in lines of
    // their own for each pattern.
    Job().Flags.Single_Pattern_Layout = false;
    Job().Flags.N_Patterns = 2;
    Job().Patterns.Job(2) = 1;
    Job().Patterns.Npr(2) = 9;
    Read_Header();
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    // The contributions line reads 0 1, so the file holds lines for pattern 2 only. Lines for
    // pattern 1 are not expected, and reading them would shift everything that follows.
    EXPECT_EQ(p.Contributes(1, 1), 0);
    EXPECT_EQ(p.Contributes(1, 2), 1);
    // A profile number other than 0 in the phase wins over the pattern's: 5 stays although the
    // pattern has 9.
    EXPECT_EQ(p.Npr(1, 2), 5);
    EXPECT_EQ(p.Jtyp(1, 2), 1);  // the pattern's Job
    EXPECT_EQ(p.Pr2(1, 2), 1.0f);
    // The direction 0 1 0 is not zero, so it is kept and the default (0, 0, 1) does not step in.
    EXPECT_EQ(p.Pr3(1, 2), 0.0f);
    EXPECT_EQ(p.Brind(1, 2), 1.0f);
    EXPECT_EQ(p.Npr(1, 1), 7);  // a pattern the phase is not in takes the pattern's profile
    EXPECT_EQ(p.Spg(1).Spg_Number, 230);
}

// The written symbol, what is kept of it and the group the library builds from it.
struct Symbol_Case {
    std::string line;
    std::string kept;
    // 0 for a space-group symbol or number, 1 for a line that starts with the word HALL.
    int source;
    std::string library_symbol;
    // Handed to the library when the expected group is built; without a value the library takes
    // the symbol in its ordinary way.
    std::optional<std::string> library_mode;
};

class SpaceGroupLine : public ::testing::TestWithParam<Symbol_Case> {};

TEST_P(SpaceGroupLine, KeptAndBuilt)
{
    const Symbol_Case& c = GetParam();
    Open_Pcr_Fragment("spg.pcr", Single_Phase("X", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "! symbol\n" + c.line + "\n"));
    Read_Header();
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Spg_Symbol(1), c.kept);
    EXPECT_EQ(p.Symmetry_Source(1), c.source);
    sym::Space_Group_Type expected;
    // The expected group is built directly by the library from a clean symbol, and the header's
    // result is compared with it. The cases therefore test how the line is cut and passed on, not
    // the library's tables.
    sym::Set_SpaceGroup(c.library_symbol, expected, std::nullopt, std::nullopt, c.library_mode);
    // If the reference itself failed to build, the comparisons below would prove nothing, so the
    // test stops here.
    ASSERT_FALSE(sym::Symmetry_Error);
    EXPECT_EQ(p.Spg(1).Spg_Number, expected.Spg_Number);
    EXPECT_EQ(p.Spg(1).Hall_Symbol, expected.Hall_Symbol);
    EXPECT_EQ(p.Spg(1).Multiplicity, expected.Multiplicity);
}

// The symbol ends at the first < even with no blank before it, and runs of blanks shrink to one.
// The word HALL stays in the kept text as written but is not part of what the library gets. A bare
// number is kept as the symbol, and 14 builds the setting P 1 21/c 1.
INSTANTIATE_TEST_SUITE_P(
    Symbols, SpaceGroupLine,
    ::testing::Values(Symbol_Case{"P 21/c                  <--Space group symbol", "P 21/c", 0, "P 21/c", std::nullopt},
                      Symbol_Case{"P 21/c<remark", "P 21/c", 0, "P 21/c", std::nullopt},
                      Symbol_Case{"P  21/c", "P 21/c", 0, "P 21/c", std::nullopt},
                      Symbol_Case{"   F  m  -3  m", "F m -3 m", 0, "F m -3 m", std::nullopt},
                      Symbol_Case{"HALL -P 2ybc", "HALL -P 2ybc", 1, "-P 2ybc", std::string("HAL")},
                      Symbol_Case{"hall -C 2y", "hall -C 2y", 1, "-C 2y", std::string("HAL")},
                      Symbol_Case{"14", "14", 0, "P 1 21/c 1", std::nullopt}),
    [](const ::testing::TestParamInfo<Symbol_Case>& i) { return bremtok_test::Case_Name(i.param.line); });

TEST(PhaseHeader, UnknownSymbolIsRefused)
{
    Open_Pcr_Fragment("bad_spg.pcr", Single_Phase("X", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "Q 9 9\n"));
    Read_Header();
    EXPECT_EQ(Job().Error.Read_Error_Code, 100);
    ASSERT_GE(Error_Lines().size(), 1u);
    // Only the first line is compared, since the lines that may follow it are not fixed by this
    // test.
    EXPECT_EQ(Error_Lines()[0], "  Error in the space group symbol of phase  1: Q 9 9");
}

TEST(PhaseHeader, ModePhaseNameGetsFixXyz)
{
    Open_Pcr_Fragment("modes.pcr", Single_Phase("BaTiO3 VARY xyz", "0 0 0 0 0 0 6 0 0 0 0 0 0 0 0", "P m -3 m\n"));
    Read_Header();
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    // VARY xyz is taken out of the name and FIX xyz is put at a fixed column: 6 characters of
    // BaTiO3 and 25 blanks make 31, so the words fill columns 32 to 38.
    EXPECT_EQ(Job().Phases.Phase_Name(1).value.substr(0, 38), "BaTiO3" + std::string(25, ' ') + "FIX xyz");
}

TEST(PhaseHeader, CountsBeyondTheTablesAreRefused)
{
    struct Case {
        std::string flags;
        int earlier_atoms;
        std::string message;
    };
    // Each value is one beyond its limit, except the negative atom count. Atoms are summed over
    // the phases, so 800 in phase 1 and 31 in phase 2 make 831 and are refused, though neither is
    // too many alone. Nvk is compared without its sign, because -385 asks for 385 vectors, but the
    // message shows it as written.
    const std::vector<Case> cases = {
        {"831 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 0, " Too many atoms: phases 1 to  1 hold     831 atoms, limited to 830"},
        {"31 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 800, " Too many atoms: phases 1 to  2 hold     831 atoms, limited to 830"},
        {"-1 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 0, " Wrong number of atoms in phase  1:       -1"},
        {"1 501 0 0 0 0 0 0 0 0 0 0 0 0 0", 0,
         " Too many soft distance constraints in phase  1:   501, limited to 500"},
        {"1 0 501 0 0 0 0 0 0 0 0 0 0 0 0", 0, " Too many soft angle constraints in phase  1:   501, limited to 500"},
        {"1 0 0 0 0 0 0 0 0 0 0 0 -385 0 0", 0, " Too many propagation vectors in phase  1:    -385, limited to 384"},
    };
    for (const Case& c : cases) {
        Open_Pcr_Fragment("counts.pcr", Single_Phase("X", c.flags, "P 1\n"));
        const int ph = c.earlier_atoms > 0 ? 2 : 1;
        // Stands in for a phase 1 read earlier. In the cases that read phase 1 itself it is 0 and
        // adds nothing.
        Job().Phases.Nat(1) = c.earlier_atoms;
        Read_Header(ph);
        EXPECT_EQ(Job().Error.Read_Error_Code, 100) << c.flags;
        EXPECT_EQ(Error_Lines(), Lines{c.message}) << c.flags;
    }
}

TEST(PhaseHeader, ReadingErrorsNameTheLine)
{
    // Each fragment fails on its fifth line.
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"!\n!\n!\nX\n 1.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nP 1\n",
         {" FindFMT: integer field found real !", " <file>, line 5, item 1 (Nat): \"1.5\" is not a whole number",
          " '1.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0'", " --^",
          " => Please check your input file at line:      5 !"}},
        {"!\nX\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n!\n", {" => Non FATAL End of file !,  logical unit:    1"}},
    };
    for (const auto& [fragment, lines] : cases) {
        Open_Pcr_Fragment("line.pcr", fragment);
        Read_Header();
        // The two failures carry different codes, so the loop only asks that there is one.
        EXPECT_NE(Job().Error.Read_Error_Code, 0);
        EXPECT_EQ(Error_Lines(), lines);
        EXPECT_EQ(Pcr_Line_Number(), 5);
    }
}

TEST(PhaseHeader, MissingNameAndSymbolLines)
{
    Open_Pcr_Fragment("noname.pcr", "! only a comment\n");
    Read_Header();
    const std::string end = " => Non FATAL End of file !,  logical unit:    1";
    // The phase reader's sentence comes first and the end-of-file report after it, so the message
    // tells what was being looked for.
    EXPECT_EQ(Error_Lines(), (Lines{" Error reading the phase name in PCR file. Phase:   1", end}));

    // Here name and flags are read without trouble and only the symbol is missing; the comment
    // after the flags must not be taken for it.
    Open_Pcr_Fragment("nosymbol.pcr", Single_Phase("X", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "! no symbol\n"));
    Read_Header();
    EXPECT_EQ(Job().Error.Read_Error_Code, -1);  // the end of the file, whose report names the line
    EXPECT_EQ(Error_Lines(), (Lines{"  Error reading the space group symbol of phase  1", end}));
}

TEST(PhaseHeader, MagneticDescriptionLinesBuildTheGroup)
{
    Open_Pcr_Fragment("shub.pcr", Single_Phase("Magnetic", "1 0 0 0 0 0 10 0 2 0 0 0 0 0 0",
                                               "P2'  number: 3.3  <-- Magnetic Space Group\n"
                                               "N_Clat\n"
                                               "2 0 0 0\n"
                                               "SHSYM  x,y,z  mx,my,mz\n"
                                               "SHSYM  -x,y,-z  mx,-my,mz\n"
                                               "!Atom Typ Mag Vek X Y Z Biso Occ N_type Spc\n"
                                               "Fe1 MFE3 1 0 0 0 0 0 1 1 1\n"));
    Read_Header();
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_TRUE(p.Shubnikov_Group(1));
    EXPECT_TRUE(p.Mag_Symmetry_Below(1));
    ASSERT_EQ(p.N_Mag_Group_Lines(1), 5);
    EXPECT_EQ(p.Mag_Group_Lines(1, 1).trimmed(), "P2'  number: 3.3  <-- Magnetic Space Group");
    EXPECT_EQ(p.Mag_Group_Lines(1, 5), "SHSYM  -x,y,-z  mx,-my,mz");
    EXPECT_EQ(Pcr_Line_Number(), 12);  // the atoms' header line is consumed
    // The group, and the space-group record filled from it.
    EXPECT_EQ(p.MSpg(1).Multiplicity, 2);
    EXPECT_EQ(p.Spg(1).Multiplicity, 2);
    // Cen is never below 1, even if the magnetic group has a centring kind of 0, and its square is
    // the factor stored beside it.
    EXPECT_EQ(p.Cen(1), std::max(1, p.MSpg(1).Centring_Kind));
    EXPECT_EQ(p.Symm_Factor_Sq(1), p.Cen(1) * p.Cen(1));
    std::string next;
    ASSERT_TRUE(Read_Pcr_Raw_Line(next, false));
    EXPECT_EQ(halvane::text::Trimmed(next), "Fe1 MFE3 1 0 0 0 0 0 1 1 1");

    // A description the magnetic builder refuses: its message is the reading error.
    Open_Pcr_Fragment("shub_bad.pcr", Single_Phase("Magnetic", "1 0 0 0 0 0 10 0 2 0 0 0 0 0 0",
                                                   "P2'  number: 3.3  <-- Magnetic Space Group\n"
                                                   "!Atom Typ Mag Vek X Y Z Biso Occ N_type Spc\n"));
    // The description consists of its title alone, so there are no operators to build a group
    // from.
    Read_Header();
    EXPECT_EQ(Job().Error.Read_Error_Code, 100);
    EXPECT_EQ(Error_Lines(), Lines{" The number of symmetry operators is not provided in the PCR file!"});
}

TEST(PhaseHeader, ReflectionFileNamesTheGroup)
{
    // The symbol is looked for in the text lines at the head of the reflection file. It stands
    // between the colon and the semicolon, so the words after it must not get into it.
    const std::string hkl = bremtok_test::Temp_Dir() + "/phase3.hkl";
    std::ofstream(hkl) << "Reflections of a profile-matching phase\n"
                          "Space group: P 42/n m c ; made by hand\n   1   0   0  1.0\n";
    // The file says P 1 but the reflection file says P 42/n m c, and the reflection file wins for
    // this phase with Jbt 3. The command block must be read before the symbol is settled, as it
    // supplies the file name.
    Open_Pcr_Fragment("hkl.pcr", Single_Phase("Reflections", "0 0 0 0 0 0 3 0 0 0 0 0 0 0 0", "P 1\n",
                                              "COMMANDS\nFILE_HKL 1 " + hkl + "\nEND COMMANDS\n"));
    Read_Header();
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    EXPECT_EQ(Job().Phases.Hkl_File(1, 1), hkl);
    EXPECT_EQ(Job().Phases.Spg_Symbol(1), "P 42/n m c");
    EXPECT_EQ(Job().Phases.Spg(1).Spg_Number, 137);

    // A reflection file that cannot be opened is an error here; the reader does not fall back on
    // the P 1 of the control file.
    Open_Pcr_Fragment("hkl_missing.pcr", Single_Phase("Reflections", "0 0 0 0 0 0 3 0 0 0 0 0 0 0 0", "P 1\n",
                                                      "COMMANDS\nFILE_HKL no_such_file.hkl\nEND COMMANDS\n"));
    Read_Header();
    EXPECT_EQ(Job().Error.Read_Error_Code, 100);
    EXPECT_EQ(Error_Lines(), Lines{" => Error opening the file no_such_file.hkl when checking space group"});
}

TEST(PhaseHeader, MagneticGroupCopiedIntoTheSpaceGroupRecord)
{
    // The values are set by hand and differ from field to field, so that a copy from the wrong
    // source shows up.
    halvane::magnetic::Magnetic_Space_Group_Type m;
    m.Parent_Number = 2;
    m.Parent_Symbol = "P -1";
    m.BNS_Symbol = "Ps-1";
    m.Trn_From_Parent = "2a,b,c;0,0,0";
    m.Crystal_System = "Triclinic";
    m.Num_Centring = 1;
    m.Centring_Vectors = {{0.0f, 0.0f, 0.0f}};
    m.Num_Anti_Centring = 1;
    m.Anti_Centring_Vectors = {{0.5f, 0.0f, 0.0f}};
    m.Centre_Text = "Centrosymmetric";
    m.Centring_Kind = 2;
    m.Num_Reduced_Ops = 1;
    m.Multiplicity = 2;
    m.Ops.resize(2);
    m.Ops[0].Rot = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    m.Ops[1].Rot = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
    m.Op_Symbols = {"x,y,z,+1", "-x,-y,-z,+1"};

    sym::Space_Group_Type g;
    sym::Set_SpaceGroup("F m -3 m", g);  // a filled record: the copy must replace all of it
    Copy_Magnetic_To_Space_Group(m, g);
    EXPECT_EQ(g.Spg_Number, 2);
    EXPECT_EQ(g.HM_Symbol, "P -1");
    EXPECT_EQ(g.Hall_Symbol, "");
    // The magnetic record has no Hall symbol to offer, so both Hall fields are emptied. Left
    // alone, they would still describe F m -3 m.
    EXPECT_EQ(g.Generalized_Hall, "");
    EXPECT_EQ(g.Crystal_System, "Triclinic");
    // The lattice symbol is the front part of the BNS symbol, Ps out of Ps-1, while the Bravais
    // text takes the whole of it.
    EXPECT_EQ(g.Lattice_Symbol, "Ps");
    EXPECT_EQ(g.Setting_Type, "2a,b,c;0,0,0");
    // Centring and anti-centring vectors go into one list, 1 + 1 = 2, with the anti-centring ones
    // behind, so 0.5 0 0 is at index 1. The count and the length of the list must agree.
    ASSERT_EQ(g.Num_Centring, 2);
    ASSERT_EQ(g.Centring_Vectors.size(), 2u);
    EXPECT_EQ(g.Centring_Vectors[1][0], 0.5f);
    EXPECT_EQ(g.Bravais_Text, "Ps-1");
    EXPECT_EQ(g.Centre_Text, "Centrosymmetric");
    EXPECT_EQ(g.Centring_Kind, 2);
    EXPECT_EQ(g.Num_Reduced_Ops, 1);
    EXPECT_EQ(g.Multiplicity, 2);
    ASSERT_EQ(g.Ops.size(), 2u);
    EXPECT_EQ(g.Ops[1].Rot[2][2], -1);
    ASSERT_EQ(g.Op_Symbols.size(), 2u);
    // The time-inversion part is cut off: -x,-y,-z,+1 becomes -x,-y,-z, since a space-group
    // operator has only the three coordinates.
    EXPECT_EQ(g.Op_Symbols[1], "-x,-y,-z,+1");
    // Wyckoff orbits of the old group do not fit the new operators, so none may remain.
    EXPECT_EQ(g.Wyckoff.Num_Orbits, 0);
}

}  // namespace

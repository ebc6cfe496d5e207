// Opening by option code: every name rule, fallback and error text of the option table, in a temp dir.
#include "refinement/engine/job/open_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/units.h"

using namespace bremtok::engine;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
namespace io = halvane::io;

namespace {

// One call of Open_Files: the state before it, its arguments and what must hold afterwards. Rows
// are filled by position and stop at the last field they need, so a new field belongs at the end,
// with a default that means "not checked".
struct Case {
    const char* what;
    // The option code, the pattern and the phase. For option 11 the phase is a selector: 0 and -1
    // give the plain name, -3 the file of phase 3.
    Integer nopf, p, n;
    std::vector<std::string> files = {};   // present before the call ("name/" a directory)
    bool suffix = false;                   // the pattern suffix switched on
    std::string ext = "";                  // Data_File_Ext(p) before
    bool int_pattern = false;              // Int(p)
    bool fallback = false;                 // Hkl_Fallback before
    Integer unit = 0;                      // expected unit and the file it is open on
    std::string opened = "";
    // Left empty, it says that the call must succeed; only then are unit and opened compared.
    std::string error = "";                // expected Error_Text (a failure)
    std::string ext_after = "";            // Data_File_Ext(p) after, when checked
    int fallback_after = -1;               // Hkl_Fallback after, when checked
};

// Puts the shared job model and the current directory into the state a row asks for. The files are
// created under relative names, so a Work_Dir must already be in place.
void Prepare(const Case& c)
{
    Job_Model& m = Job();
    // Slot 0 holds the name of the code and the slots from 1 the data files. The different names
    // "cc" and "dd" show in the result which of them a rule used.
    m.Patterns.Data_File_Name(0) = "cc";
    // The rows share one model, so the patterns up to 12, the highest one used, are reset each
    // time; otherwise an extension found by one row would steer the next.
    for (Integer p = 1; p <= 12; ++p) {
        m.Patterns.Data_File_Name(p) = "dd";
        m.Patterns.Data_File_Ext(p) = "";
        m.Patterns.Int(p) = false;
        m.Patterns.Irf_File(p) = "inst.irf";
    }
    // Pattern 0 has a name but no extension or Int entry, so there is nothing to set for it.
    if (c.p >= 1) {
        m.Patterns.Data_File_Ext(c.p) = c.ext;
        m.Patterns.Int(c.p) = c.int_pattern;
    }
    m.Flags.Pattern_Suffix_On = c.suffix;
    m.Flags.Hkl_Fallback = c.fallback;
    // A failing row leaves the flag and text set, and the next row would then read as a failure
    // too.
    m.Error.Error_Flag = false;
    m.Error.Error_Text = "";
    for (const std::string& f : c.files) {
        // A directory under the name of a file makes opening that name for writing fail, which is
        // how the background update rows reach their second name and their error.
        if (f.back() == '/') std::filesystem::create_directories(f);
        else Write_File(f, "old\n");
    }
}

// Units stay open from one call to the next, so they are closed by number. The range covers the
// highest unit in the table, 32, and the console units are left out to keep the console usable.
void Close_Units()
{
    for (int u = 1; u <= 40; ++u)
        if (u != io::Console_In && u != io::Console_Out) io::Close_Unit(u);
}

}  // namespace

// Each row runs Open_Files once and compares the unit, the file name and the error text. Where a
// rule tries several names, the rows supply different files to show the order: the background file
// is cc.bac if present, even beside dd.bac, and dd.bac otherwise.
TEST(OpenFiles, OptionTable)
{
    // The place of the numbers depends on the option: phase 12 of pattern 2 gives cc_212.prf for
    // option 11, pattern first, while phase 3 of pattern 12 gives cc3_12.mic for option 24. Option
    // 5 tries its extensions in turn and leaves the last one tried in Data_File_Ext, so a missing
    // file ends with .xrdml. Option 6 clears Hkl_Fallback when cc2.hkl is found and sets it when
    // it goes on to the later names; option 10 then writes hkl_out2_3.hkl instead of a name built
    // on cc.
    const Case cases[] = {
        {"control file", 1, 1, 1, {"cc.pcr"}, false, "", false, false, 1, "cc.pcr"},
        {"control file missing", 1, 1, 1, {}, false, "", false, false, 0, "", " => Error opening file: cc.pcr Unit: 1 (No such file or directory)"},
        {"refined control file", -1, 1, 1, {"cc.new"}, false, "", false, false, 1, "cc.new"},
        {"summary of option 2", 2, 1, 1, {}, false, "", false, false, 8, "cc.sum"},
        {"symmetry file", 3, 1, 1, {}, false, "", false, false, 3, "cc.sym"},
        {"results file", 4, 1, 1, {}, false, "", false, false, 2, "cc.rpa"},
        {"data file, extension given", 5, 1, 1, {"dd.xy"}, false, ".xy", false, false, 4, "dd.xy", "", ".xy"},
        {"data file .dat", 5, 1, 1, {"dd.dat", "dd.uxd"}, false, "", false, false, 4, "dd.dat", "", ".dat"},
        {"data file found late", 5, 1, 1, {"dd.jcp"}, false, "", false, false, 4, "dd.jcp", "", ".jcp"},
        {"data file of pattern 3", 5, 3, 1, {"dd.csv"}, true, "", false, false, 4, "dd.csv", "", ".csv"},
        {"data file missing", 5, 1, 1, {}, false, "", false, false, 0, "",
         " => The data file of pattern 1 does not exist: dd.dat (nor dd.uxd, dd.acq, dd.csv, dd.udf, dd.jcp or dd.xrdml)",
         ".xrdml"},
        {"reflections of a phase", 6, 1, 2, {"cc2.hkl"}, false, "", false, true, 15, "cc2.hkl", "", "", 0},
        {"reflections: the pattern's .int", 6, 3, 2, {"dd_3.int"}, true, "", false, false, 15, "dd_3.int", "", "", 1},
        {"reflections: hkl + phase", 6, 1, 1, {"hkl1.hkl"}, false, "", false, false, 15, "hkl1.hkl", "", "", 1},
        {"reflections: code + phase .int", 6, 1, 4, {"cc4.int"}, false, "", false, false, 15, "cc4.int", "", "", 1},
        {"reflections of integrated data", 6, 1, 1, {"dd.int"}, false, ".int", true, false, 15, "dd.int", "", "", 0},
        {"reflections missing", 6, 1, 1, {}, false, "", false, false, 0, "",
         " => The reflection file of phase 1 does not exist: cc1.hkl (nor dd.int, hkl1.hkl or cc1.int)", "", 1},
        {"Fourier file", 7, 2, 1, {}, true, "", false, false, 9, "cc_2.fou"},
        {"reflection output", 8, 2, 1, {}, true, "", false, false, 10, "cc_2.hkl"},
        {"suffix of pattern 0", 8, 0, 1, {}, true, "", false, false, 10, "cc_.hkl"},
        {"suffix off", 8, 2, 1, {}, false, "", false, false, 10, "cc.hkl"},
        {"saved file", 9, 1, 1, {"cc.sav"}, false, "", false, false, 11, "cc.sav"},
        {"phase reflections", 10, 1, 3, {}, false, "", false, false, 16, "cc3.hkl"},
        {"phase reflections after a fallback", 10, 3, 2, {}, true, "", false, true, 16, "hkl_out2_3.hkl"},
        {"profile file", 11, 1, 0, {}, false, "", false, false, 17, "cc.prf"},
        {"profile file, selector -1", 11, 1, -1, {}, false, "", false, false, 17, "cc.prf"},
        {"profile file of phase 3", 11, 1, -3, {}, false, "", false, false, 17, "cc3.prf"},
        {"profile file of phase 12, pattern 2", 11, 2, -12, {}, true, "", false, false, 17, "cc_212.prf"},
        {"profile file of pattern 12", 11, 12, 0, {}, true, "", false, false, 17, "cc_12.prf"},
        {"background file of the code", 12, 1, 1, {"cc.bac", "dd.bac"}, false, "", false, false, 12, "cc.bac"},
        {"background file of the data", 12, 1, 1, {"dd.bac"}, false, "", false, false, 12, "dd.bac"},
        {"background files missing", 12, 1, 1, {}, false, "", false, false, 0, "",
         " => Error opening a BAC-file: cc.bac   - or - dd.bac"},
        {"background update", -12, 1, 1, {}, false, "", false, false, 12, "cc.bac"},
        {"background update of the data", -12, 1, 1, {"cc.bac/"}, false, "", false, false, 12, "dd.bac"},
        {"background update impossible", -12, 1, 1, {"cc.bac/", "dd.bac/"}, false, "", false, false, 0, "",
         " => Error opening a BAC-file: dd.bac"},
        {"resolution file", 13, 1, 1, {"inst.irf"}, false, "", false, false, 13, "inst.irf"},
        {"resolution file missing", 13, 1, 1, {}, false, "", false, false, 0, "",
         "Error opening Instrumental Resolution File: inst.irf"},
        {"simulation", 14, 1, 1, {}, false, "", false, false, 14, "cc.sim"},
        {"simulation of pattern 2", 14, 2, 1, {}, true, "", false, false, 14, "cc_2.sim"},
        {"drawing file", 15, 1, 3, {}, false, "", false, false, 18, "cc3.sch"},
        {"new control file", 16, 1, 1, {}, false, "", false, false, 19, "cc.new"},
        {"Fourier input, pattern 0", 17, 0, 1, {}, true, "", false, false, 21, "cc.ins"},
        {"Fourier input, pattern 2", 17, 2, 1, {}, true, "", false, false, 21, "cc_2.inp"},
        {"atoms", 18, 1, 4, {}, false, "", false, false, 22, "cc4.atm"},
        {"phase contribution", 19, 2, 1, {}, true, "", false, false, 23, "cc1_2.sub"},
        {"numerical profile", 20, 1, 1, {"cc.shp", "global.shp"}, false, "", false, false, 24, "cc.shp"},
        {"numerical profile: global", 20, 1, 1, {"global.shp"}, false, "", false, false, 24, "global.shp"},
        {"numerical profile missing", 20, 1, 1, {}, false, "", false, false, 0, "",
         " => Error opening file: global.shp Unit:24"},
        {"correction file", 21, 2, 1, {"cc_2.cor"}, true, "", false, false, 25, "cc_2.cor"},
        {"correction file: cor", 21, 2, 1, {"cor_2.cor"}, true, "", false, false, 25, "cor_2.cor"},
        {"clusters, pattern 1", 22, 1, 2, {}, true, "", false, false, 26, "cc2_cltr.int"},
        {"clusters, pattern 2", 22, 2, 2, {}, true, "", false, false, 26, "cc2_2_cltr.int"},
        {"microstructure", 24, 12, 3, {}, true, "", false, false, 29, "cc3_12.mic"},
        {"spf", 25, 1, 1, {}, false, "", false, false, 31, "cc.spf"},
        {"edma", 26, 1, 1, {}, false, "", false, false, 32, "edma.input"},
        {"illegal 0", 0, 1, 1, {}, false, "", false, false, 0, "", " => Illegal option nopf:0"},
        {"illegal 23", 23, 1, 1, {}, false, "", false, false, 0, "", " => Illegal option nopf:23"},
        {"illegal -2", -2, 1, 1, {}, false, "", false, false, 0, "", " => Illegal option nopf:-2"},
        {"illegal -13", -13, 1, 1, {}, false, "", false, false, 0, "", " => Illegal option nopf:-13"},
        {"illegal 27", 27, 1, 1, {}, false, "", false, false, 0, "", " => Illegal option nopf:27"},
        {"phase outside 1..16", 15, 1, 17, {}, false, "", false, false, 0, "",
         " => Illegal pattern or phase for option nopf:15 pattern:1 phase:17"},
    };
    New_Job_Model();
    for (const Case& c : cases) {
        // Each row has its own directory, since a file left by an earlier row could satisfy a
        // later fallback, and the rows for missing files need an empty place.
        Work_Dir dir("open_files");
        Prepare(c);
        Open_Files(c.nopf, c.p, c.n);
        const Job_Model& m = Job();
        if (c.error.empty()) {
            EXPECT_FALSE(m.Error.Error_Flag) << c.what << ": " << m.Error.Error_Text.trimmed();
            // The name is asked from the unit itself, so this shows that the file is really
            // connected there, not just that no error was raised.
            EXPECT_EQ(io::Unit_File_Name(c.unit), c.opened) << c.what;
            EXPECT_EQ(m.Flags.Last_Unit, c.unit) << c.what;
        } else {
            EXPECT_TRUE(m.Error.Error_Flag) << c.what;
            EXPECT_EQ(m.Error.Error_Text, c.error) << c.what;
        }
        if (!c.ext_after.empty()) {
            EXPECT_EQ(m.Patterns.Data_File_Ext(c.p), c.ext_after) << c.what;
        }
        if (c.fallback_after >= 0) {
            // The expected value is an int so that -1 can mean "not checked"; 0 and 1 are compared
            // with the flag.
            EXPECT_EQ(bool(m.Flags.Hkl_Fallback), c.fallback_after == 1) << c.what;
        }
        // The units are released before the directory goes out of scope and before the next row
        // opens the same numbers again.
        Close_Units();
    }
}

TEST(OpenFiles, ListingAndSummaryAreReplaced)
{
    New_Job_Model();
    Work_Dir dir("open_listing");
    // Both files exist beforehand with the text "old", so finding them empty at the end shows that
    // opening cut them to nothing.
    Case c{"", 2, 1, 1, {"cc.out", "cc.sum"}};
    Prepare(c);
    Open_Files(2, 1, 1);
    // Option 2 opens two units. The option table can only see the second, 8, which is the one kept
    // in Last_Unit.
    EXPECT_EQ(io::Unit_File_Name(7), "cc.out");
    EXPECT_EQ(io::Unit_File_Name(8), "cc.sum");
    Close_Units();
    EXPECT_EQ(Read_File("cc.out"), "");
    EXPECT_EQ(Read_File("cc.sum"), "");
}

TEST(OpenFiles, ResultsFileIsAppendedToOrCreated)
{
    New_Job_Model();
    Work_Dir dir("open_append");
    // The first pass starts from a file holding "old" and must end with "old" and "new"; the empty
    // string stands for no file at all, and "new" is then the only line.
    for (const char* existing : {"old\n", ""}) {
        if (*existing) Write_File("cc.rpa", existing);
        else std::filesystem::remove("cc.rpa");
        Case c{"", 4, 1, 1};
        Prepare(c);
        Open_Files(4, 1, 1);
        io::Write_Record(2, "new");
        // The record is read back from disk, so the unit has to be closed first.
        Close_Units();
        EXPECT_EQ(Read_File("cc.rpa"), std::string(existing) + "new\n");
    }
}

TEST(OpenFiles, SuffixSwitchOpensNothing)
{
    Job_Model& m = New_Job_Model();
    Work_Dir dir("open_suffix");
    Case c{"", 1000, 1, 1};
    Prepare(c);
    // Emptied beforehand, so that the check after the call can tell whether the switch itself
    // writes a suffix.
    m.Flags.Pattern_Suffix = "";
    Open_Files(1000, 1, 1);
    EXPECT_TRUE(m.Flags.Pattern_Suffix_On);
    EXPECT_TRUE(m.Flags.Pattern_Suffix.blank());  // names change only from the next call
    EXPECT_FALSE(m.Error.Error_Flag);
    // Work_Dir has made its directory the current one, so an empty "." means that the call created
    // no file.
    EXPECT_TRUE(std::filesystem::is_empty("."));
    // The suffix is built from the pattern of this call, so pattern 7 gives "_7" although the
    // switch was made with pattern 1.
    Open_Files(8, 7, 1);
    EXPECT_EQ(io::Unit_File_Name(10), "cc_7.hkl");
    Close_Units();
}

// The number is left-justified in two characters, so 1 to 9 carry a trailing blank that a caller
// must trim before building a name. Beyond the 16 phases the text is empty.
TEST(OpenFiles, PhaseNumberTexts)
{
    EXPECT_EQ(Phase_Number_Text(1), "1 ");
    EXPECT_EQ(Phase_Number_Text(9), "9 ");
    EXPECT_EQ(Phase_Number_Text(10), "10");
    EXPECT_EQ(Phase_Number_Text(16), "16");
    EXPECT_EQ(Phase_Number_Text(17), "");
}

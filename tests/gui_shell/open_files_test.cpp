// The window program's Open_Files: its own rows (control file, listings), the rows it shares with
// the engine's table (the reflection input brk2k reads), the job's own naming switch and the
// alternative name.
#include "refinement/engine/job/open_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/job_reset.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
namespace io = halvane::io;

// One call in a fresh directory holding the files named ("name/" a directory).
struct Call_Case {
    const char* what;
    const char* code;
    Integer nopf, p, n;
    std::vector<std::string> files;
    Integer unit;                // the unit expected open on the name below
    std::string opened;
    std::string error = "";      // the expected error text instead
    std::string ext = "";        // the pattern's extension before
    std::string ext_after = "";  // and after, when checked
};

void New_Job(const char* code, bool naming)
{
    New_Job_Model();
    Job_Model& m = Job();
    m.Patterns.Data_File_Name(0) = code;
    for (Integer p = 1; p <= 12; ++p) {
        m.Patterns.Data_File_Name(p) = "dd";
        m.Patterns.Irf_File(p) = "inst.irf";
    }
    if (naming) Open_Files(1000, 0, 0);
}

void Close_Units()
{
    for (int u = 1; u <= 40; ++u)
        if (u != io::Console_In && u != io::Console_Out) io::Close_Unit(u);
}

TEST(GuiOpenFiles, OwnAndSharedRows)
{
    const Call_Case cases[] = {
        {"code starting creates its control file", "starting", 1, 1, 1, {}, 1, "starting.pcr"},
        {"and its refined control file", "starting", -1, 1, 1, {}, 1, "starting.new"},
        {"starting, a longer code", "starting2", 1, 1, 1, {}, 1, "starting2.pcr"},
        {"a missing control file is not created", "cc", 1, 1, 1, {}, 0, "", " => Error opening file: cc.pcr Unit: 1 (No such file or directory)"},
        {"refined control file", "cc", -1, 1, 1, {"cc.new"}, 1, "cc.new"},
        {"listings", "cc", 2, 1, 1, {}, 8, "cc.sum"},
        {"a listing that cannot be made is reported with why", "cc", 2, 1, 1, {"cc.out/"}, 8, "cc.sum",
         " => Error opening file: cc.out Unit: 7 (Is a directory)"},
        {"and the summary", "cc", 2, 1, 1, {"cc.sum/"}, 7, "cc.out", " => Error opening file: cc.sum Unit: 8 (Is a directory)"},
        {"reflections of a phase", "cc", 6, 1, 2, {"cc2.hkl", "dd.int"}, 15, "cc2.hkl"},
        {"reflections: the pattern's .int", "cc", 6, 1, 2, {"dd.int", "hkl2.hkl"}, 15, "dd.int"},
        // As brk2k reads them: the code's .int carries the phase number.
        {"reflections: the code's .int", "cc", 6, 1, 3, {"cc.int", "cc3.int"}, 15, "cc3.int"},
        {"reflections missing", "cc", 6, 1, 1, {"cc.int"}, 0, "",
         " => The reflection file of phase 1 does not exist: cc1.hkl (nor dd.int, hkl1.hkl or cc1.int)"},
        {"blank extension: .dat", "cc", 5, 1, 1, {"dd.dat"}, 4, "dd.dat", "", "", ".dat"},
        {"background update", "cc", -12, 1, 1, {}, 12, "cc.bac"},
        {"resolution file missing", "cc", 13, 1, 1, {}, 0, "", "Error opening Instrumental Resolution File: inst.irf"},
        {"edma", "cc", 26, 1, 1, {}, 32, "edma.input"},
        {"illegal 0", "cc", 0, 1, 1, {}, 0, "", " => Illegal option nopf:0"},
        {"illegal -5", "cc", -5, 1, 1, {}, 0, "", " => Illegal option nopf:-5"},
        {"illegal 23", "cc", 23, 1, 1, {}, 0, "", " => Illegal option nopf:23"},
        {"illegal 27", "cc", 27, 1, 1, {}, 0, "", " => Illegal option nopf:27"},
        {"illegal -13", "cc", -13, 1, 1, {}, 0, "", " => Illegal option nopf:-13"},
    };
    for (const Call_Case& c : cases) {
        Work_Dir dir("gui_open_files");
        New_Job(c.code, false);
        Job().Patterns.Data_File_Ext(c.p) = c.ext;
        for (const std::string& f : c.files) {
            if (f.back() == '/') std::filesystem::create_directories(f);
            else Write_File(f, "old\n");
        }
        Open_Files(c.nopf, c.p, c.n);
        const Job_Model& m = Job();
        EXPECT_EQ(m.Error.Error_Flag, !c.error.empty()) << c.what;
        EXPECT_EQ(m.Error.Error_Text.trimmed(), c.error) << c.what;
        if (c.unit != 0) {
            EXPECT_EQ(io::Unit_File_Name(c.unit), c.opened) << c.what;
        }
        if (!c.ext_after.empty()) {
            EXPECT_EQ(m.Patterns.Data_File_Ext(c.p).trimmed(), c.ext_after) << c.what;
        }
        Close_Units();
        if (c.nopf == 1 && c.unit == 0) {
            EXPECT_FALSE(std::filesystem::exists("cc.pcr")) << c.what;
        }
    }
}

TEST(GuiOpenFiles, AnAlternativeReflectionNameRenamesTheOutput)
{
    Work_Dir dir("gui_open_hkl");
    New_Job("cc", false);
    Write_File("hkl1.hkl", "old\n");
    Open_Files(6, 1, 1);
    EXPECT_EQ(io::Unit_File_Name(15), "hkl1.hkl");
    Open_Files(10, 1, 1);
    EXPECT_FALSE(Job().Error.Error_Flag);
    EXPECT_EQ(io::Unit_File_Name(16), "hkl_out1.hkl");
    Close_Units();
    EXPECT_FALSE(std::filesystem::exists("cc1.hkl"));
    EXPECT_EQ(Read_File("hkl1.hkl"), "old\n");
}

TEST(GuiOpenFiles, TheNamingSwitchIsTheJobsOwn)
{
    Work_Dir dir("gui_open_naming");
    New_Job("cc", true);
    Open_Files(11, 12, 0);
    EXPECT_EQ(io::Unit_File_Name(17), "cc_12.prf");
    Close_Units();
    // The next job of the same run, with one pattern, names its files without the suffix: a
    // fresh model, or the same one through the job reset.
    for (bool fresh : {true, false}) {
        if (fresh) New_Job("cc", false);
        else {
            Open_Files(1000, 0, 0);
            Init_Job();
        }
        Open_Files(11, 1, 0);
        EXPECT_EQ(io::Unit_File_Name(17), "cc.prf") << fresh;
        Close_Units();
    }
    EXPECT_TRUE(std::filesystem::exists("cc_12.prf"));
    EXPECT_FALSE(std::filesystem::exists("cc_1.prf"));
}

}  // namespace

// Quenmap's Open of each kind of file on the headless kit, chosen in a folder other than the
// one it works in, and the command-line file in another folder: the job's folder becomes the
// working directory, the kind comes from the letters after the first ".".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/process.h"
#include "common/work_dir.h"
#include "fourier/gui/command_states.h"
#include "quenmap_session.h"
#include "resources/quenmap/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
namespace script = kit::script;
using quenmap_test::Session;

int Graphics_Windows = 0;
void Count_Graphics_Window() { ++Graphics_Windows; }

using kit::script::Box_Texts;

// A binary map fourier writes for the P-1 job, copied into dir under name.
void Make_Binary_Map(const fs::path& dir, const std::string& name)
{
    // Named by the process: two of this file's tests make one at the same time under ctest -j.
    bremtok_test::Work_Dir source("quenmap_open_bin_source_" + std::to_string(::getpid()));
    quenmap_test::Write_Command_File(source.path(), "job");
    bremtok_test::Process_Options o;
    o.directory = source.path().string();
    bremtok_test::Run_Process({BREMTOK_FOURIER, "job.inp"}, o);
    fs::copy_file(source.path() / "job.bin", dir / name, fs::copy_options::overwrite_existing);
}

struct Open_Case {
    const char* name;
    std::vector<std::string> files;  // made in the data folder
    std::string chosen;              // the selector's answer, in the data folder
    std::vector<std::string> boxes;
    int kind;
    std::string status;  // status-bar field 2 afterwards ("" when it was not set)
    bool fourier_program, plot;
    int graphics_windows;
};

TEST(Quenmap_Open, EachKindChosenInAnotherFolder)
{
    const std::vector<Open_Case> cases = {
        {"command file", {"inp"}, "job.inp", {}, 0, "File: job.inp", true, false, 0},
        {"command file in capitals", {"INP"}, "JOB.INP", {}, 0, "File: JOB.INP", true, false, 0},
        {"a name without a dot is a command file", {"inp"}, "job", {}, 0, "File: job.inp", true, false, 0},
        {"binary map", {"bin"}, "job.bin", {}, 1, "File: job.bin", false, true, 1},
        // The map keeps the name it was written under: the file opened is the one named.
        {"binary map renamed", {"renamed.bin"}, "renamed.bin", {}, 1, "File: renamed.bin", false, true, 1},
        {"density map, converted", {"map"}, "map.map", {}, 3, "File: map.map", false, true, 1},
        {"ASCII map beside its binary map", {"bin", "asc"}, "job.asc", {}, 2, "File: job.asc", false, true, 1},
        {"ASCII map alone", {"asc"}, "job.asc", {"Error opening the binary file"}, 2, "", false, false, 0},
        {"the kind after the first dot", {"a.b.inp"}, "a.b.inp", {"Input file type is unknown"}, 0, "", false, false, 0},
        {"a missing file", {}, "none.inp", {"Input Control File Not Found"}, 0, "", false, false, 0},
    };
    for (const Open_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(std::string("quenmap_open_") + std::to_string(&c - cases.data()));
        const fs::path data = s.Root() / "data";
        fs::create_directories(data);
        for (const std::string& f : c.files) {
            if (f == "inp") quenmap_test::Write_Command_File(data, "job");
            if (f == "INP") quenmap_test::Write_Text(data / "JOB.INP", "grid 8 8 8\nend\n");
            if (f == "a.b.inp") quenmap_test::Write_Text(data / "a.b.inp", "grid 8 8 8\n");
            if (f == "bin") Make_Binary_Map(data, "job.bin");
            if (f == "renamed.bin") Make_Binary_Map(data, f);
            if (f == "asc") quenmap_test::Write_Text(data / "job.asc", "a section\n");
            if (f == "map") quenmap_test::Write_Text(data / "map.map", quenmap_test::Density_Map_Text(4, 3, 2));
        }
        Graphics_Windows = 0;
        q::Reset_Map_Model();
        q::Start_Up(0, nullptr);
        q::Routines().Graphics_Window = Count_Graphics_Window;
        kit::WindowOutStatusBar(2, "");
        script::Answer(kit::Common_OK, (data / c.chosen).string());
        q::Dispatch_Command(res::Cmd_Open);
        std::vector<std::string> boxes = c.boxes;
        for (std::string& b : boxes)
            if (b == "Error opening the binary file") b += "\nFile: " + (data / "job.bin").string();  // named
        EXPECT_EQ(Box_Texts(), boxes);
        EXPECT_EQ(q::Model().Input_Kind, c.kind);
        EXPECT_EQ(kit::Status_Bar_Text(2), c.status);
        EXPECT_EQ(Graphics_Windows, c.graphics_windows);
        if (!c.boxes.empty()) continue;
        EXPECT_EQ(q::Main_State().Work_Dir, data.string());
        EXPECT_EQ(fs::current_path(), data);
        EXPECT_EQ(q::Command_State(res::Cmd_Fourier_Program), c.fourier_program);
        EXPECT_EQ(q::Command_State(res::Cmd_Plot), c.plot);
        EXPECT_TRUE(q::Command_State(res::Popup_Edit));
        EXPECT_TRUE(q::Command_State(res::Popup_Calculations));
        if (c.kind == 0) { EXPECT_EQ(q::Model().Grid[0], c.files[0] == "INP" ? 8 : 16); }
        // The map's group stands for the symbol the input dialog looks up.
        if (c.kind == 1) {
            EXPECT_EQ(q::Model().Spg_Symbol, "P -1");
            EXPECT_EQ(q::Model().Binary_File, c.chosen);
        }
    }
}

TEST(Quenmap_Open, ACancelledOpenKeepsTheModel)
{
    Session s("quenmap_open_cancel");
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    q::Main_State().Work_Dir = s.Work().string();
    q::Model().Grid = {8, 8, 8};
    script::Look_At_Selectors();
    script::Answer(kit::Exit_Cancelled);
    q::Dispatch_Command(res::Cmd_Open);
    EXPECT_TRUE(q::Main_State().Cancel_Flag);
    EXPECT_EQ(q::Main_State().Work_Dir, "");
    EXPECT_EQ(q::Model().Grid, (std::array<int, 3>{8, 8, 8}));
    EXPECT_TRUE(script::Boxes().empty());
}

// A command file that cannot be a job (empty, no text, no command, a line that does not read):
// a box naming the file and the reason, and the job shown stays as it was.
TEST(Quenmap_Open, ADamagedCommandFileIsNamedAndTheJobKept)
{
    Session s("quenmap_open_damaged");
    quenmap_test::Write_Command_File(s.Work(), "job");
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    script::Answer(kit::Common_OK, (s.Work() / "job.inp").string());
    q::Dispatch_Command(res::Cmd_Open);
    ASSERT_TRUE(Box_Texts().empty());
    const fs::path bad = s.Root() / "bad";
    fs::create_directories(bad);
    const struct {
        const char* file;
        std::string bytes, box;
    } cases[] = {
        {"empty.inp", "", "holds no command of fourier"},
        {"blank.inp", "\n! a remark\n\n", "holds no command of fourier"},
        {"words.inp", "some words\nof no job\n", "holds no command of fourier"},
        {"junk.inp", std::string("titl x\n\x01\x02\xff\x00junk", 15), "@ is not a text file (line 2 holds the byte 0x01, of no text)"},
        // A value left out is refused naming the item, never taken from the next line.
        {"cut.inp", "title cut\ncell 5 5 5 90 90 90\ngrid 64 64\nend\n", "@, line 3: \"64 64\" ends before item 3 (nz)"},
        {"word.inp", "title cut\ncell 5 5 5 90 90 90\ngrid 64 x 64\nend\n", "@, line 3, item 2 (ny): \"x\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        script::Reset();
        quenmap_test::Write_Text(bad / c.file, c.bytes);
        script::Answer(kit::Common_OK, (bad / c.file).string());
        q::Dispatch_Command(res::Cmd_Open);
        const std::string path = (bad / c.file).string();
        std::string box = c.box[0] == '@' ? c.box : "The file @ " + c.box;
        for (std::size_t at; (at = box.find('@')) != std::string::npos;) box.replace(at, 1, path);
        if (c.file == std::string("junk.inp")) box = "Reading instructions on Input File " + path + "\nThe file " + box;
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{box});
        EXPECT_EQ(q::Model().Input_File, "job.inp");
        EXPECT_EQ(q::Model().Title, "job");
        EXPECT_EQ(q::Model().Grid, (std::array<int, 3>{16, 16, 16}));
        EXPECT_EQ(fs::current_path(), s.Work());
    }
}

// The command line names a map in another folder: Quenmap works there, so that folder's map
// loads and not one of the same name where it was started.
TEST(Quenmap_Open, TheArgumentsFolderIsTheWorkingDirectory)
{
    Session s("quenmap_argument_folder");
    const fs::path data = s.Root() / "data";
    fs::create_directories(data);
    Make_Binary_Map(data, "job.bin");
    q::Routines().Graphics_Window = Count_Graphics_Window;
    Graphics_Windows = 0;
    std::vector<std::string> words = {"Quenmap", "../data/job.bin"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    q::Quenmap_Main(static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(script::Boxes().empty()) << Box_Texts().front();
    EXPECT_EQ(Graphics_Windows, 1);
    EXPECT_EQ(q::Main_State().Work_Dir, data.string());
    EXPECT_EQ(q::Model().Binary_File, "job.bin");
    EXPECT_EQ(bremtok_test::Read_File(s.Home() + "/.quenmap_dir"), data.string() + "\n");
}

}  // namespace

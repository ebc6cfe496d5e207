// Every program of the suite answers --help, -h and --version as a process: usage lines or the
// suite's version on the console, status 0, and no file read or written, also where the word
// stands where a code or a file name would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/process.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Run_Process;

struct Program {
    const char* name;
    const char* path;
};

const Program Programs[] = {
    {"brk2k", BREMTOK_BRK2K},
#ifdef BREMTOK_WBRK2K
    {"wbrk2k", BREMTOK_WBRK2K},
#endif
#ifdef BREMTOK_LODSEN
    {"Lodsen", BREMTOK_LODSEN},
#endif
#ifdef BREMTOK_TVK
    {"tvk", BREMTOK_TVK},
#endif
#ifdef BREMTOK_QUENMAP
    {"Quenmap", BREMTOK_QUENMAP},
#endif
    {"fourier", BREMTOK_FOURIER},
    {"Heatwalk", BREMTOK_HEATWALK},
    {"Pairdist", BREMTOK_PAIRDIST},
    {"Layerfit", BREMTOK_LAYERFIT},
    {"Modegen", BREMTOK_MODEGEN},
    {"Keltam", BREMTOK_KELTAM},
    {"Normix", BREMTOK_NORMIX},
    {"Pullscan", BREMTOK_PULLSCAN},
    {"Propfind", BREMTOK_PROPFIND},
    {"Linkval", BREMTOK_LINKVAL},
    {"Bodygen", BREMTOK_BODYGEN},
    {"Phasemill", BREMTOK_PHASEMILL},
    {"Castplate", BREMTOK_CASTPLATE},
    {"Shubdex", BREMTOK_SHUBDEX},
#ifdef BREMTOK_SPINTAB
    {"Spintab", BREMTOK_SPINTAB},
#endif
#ifdef BREMTOK_SYMVIEW
    {"Symview", BREMTOK_SYMVIEW},
#endif
#ifdef BREMTOK_GRANSIM
    {"Gransim", BREMTOK_GRANSIM},
#endif
#ifdef BREMTOK_GNORMIX
    {"gnormix", BREMTOK_GNORMIX},
#endif
#ifdef BREMTOK_GLINKVAL
    {"glinkval", BREMTOK_GLINKVAL},
#endif
#ifdef BREMTOK_LATVIEW
    {"Latview", BREMTOK_LATVIEW},
#endif
};

// The program in an empty folder of its own, with no input: one that prompts meets end of input.
Process_Result Run_In_Empty_Folder(const Program& p, const std::string& tag, const std::vector<std::string>& words,
                                   bool& folder_empty)
{
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "program_usage" / (std::string(p.name) + "_" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> argv{p.path};
    argv.insert(argv.end(), words.begin(), words.end());
    Process_Options o;
    o.directory = dir.string();
    o.timeout_seconds = 60;
    // No display: the window program must answer without opening its window.
    o.env["DISPLAY"] = std::nullopt;
    o.env["WAYLAND_DISPLAY"] = std::nullopt;
    const Process_Result r = Run_Process(argv, o);
    folder_empty = fs::is_empty(dir);
    return r;
}

}  // namespace

TEST(ProgramUsage, EveryProgramAnswersHelpAndVersionWithoutTouchingAFile)
{
    const std::string version_line_tail = std::string(" (Bremtok suite) version ") + BREMTOK_VERSION + "\n";
    for (const Program& p : Programs) {
        SCOPED_TRACE(p.name);
        bool empty = false;

        const Process_Result help = Run_In_Empty_Folder(p, "help", {"--help"}, empty);
        EXPECT_EQ(help.status, 0) << help.out << help.err;
        EXPECT_EQ(help.out.rfind("Usage:\n", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("\n  " + std::string(p.name) + " "), std::string::npos) << help.out;
        EXPECT_NE(help.out.find(std::string(p.name) + " --version"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(empty);

        const Process_Result h = Run_In_Empty_Folder(p, "h", {"-h"}, empty);
        EXPECT_EQ(h.status, 0);
        EXPECT_EQ(h.out, help.out);
        EXPECT_TRUE(empty);

        const Process_Result version = Run_In_Empty_Folder(p, "version", {"--version"}, empty);
        EXPECT_EQ(version.status, 0) << version.out << version.err;
        EXPECT_EQ(version.out, p.name + version_line_tail);
        EXPECT_EQ(version.err, "");
        EXPECT_TRUE(empty);

        // Where a code or a file name would stand, the words are still only asked for.
        const Process_Result late = Run_In_Empty_Folder(p, "late", {"job", "--help"}, empty);
        EXPECT_EQ(late.status, 0);
        EXPECT_EQ(late.out, help.out);
        EXPECT_TRUE(empty);
    }
}

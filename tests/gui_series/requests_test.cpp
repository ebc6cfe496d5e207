// The request file on the window program's own shell bodies: its name, its first line, and jobs
// run in process on a small NaCl refinement that a finish request ends and a stop request only
// interrupts with a box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "common/suite_variable.h"
#include "gui_series/window_job.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/shell/job_driver.h"
#include "refinement/gui/requests.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok_test;
using bremtok::gui::Request;
using bremtok::gui::Request_File_Name;
using bremtok::gui::Request_Of_Line;

TEST(Request_File, FirstLineLeftAdjustedAndCaseSensitive)
{
    struct Case {
        const char* line;
        Request want;
    };
    const Case cases[] = {
        {"BREMTOK FINISH REQUIRED", Request::Finish},
        {"    BREMTOK FINISH REQUIRED     ", Request::Finish},
        {"BREMTOK STOP REQUIRED", Request::Stop},
        {"  BREMTOK STOP REQUIRED ", Request::Stop},
        {"bremtok finish required", Request::None},
        {"Bremtok Stop Required", Request::None},
        {"BREMTOK  FINISH REQUIRED", Request::None},
        {"BREMTOK FINISH REQUIRED!", Request::None},
        {"", Request::None},
        {"     ", Request::None},
    };
    for (const Case& c : cases) EXPECT_EQ(Request_Of_Line(c.line), c.want) << '"' << c.line << '"';
}

TEST(Request_File, FileInTheSuiteDirectoryElseHere)
{
    struct Case {
        std::optional<std::string> suite;
        const char* name;
    };
    const Case cases[] = {
        {std::nullopt, "bremtok.tmp"},
        {"   ", "bremtok.tmp"},
        {"/opt/bremtok", "/opt/bremtok/bremtok.tmp"},
        {"/opt/bremtok/", "/opt/bremtok//bremtok.tmp"},  // no check for a separator at the end
    };
    for (const Case& c : cases) {
        const Suite_Variable v(c.suite);
        EXPECT_EQ(Request_File_Name(), c.name) << c.suite.value_or("(unset)");
    }
}

// One job of the small NaCl refinement in the working directory.
void Run_Nacl_Job(int ncy, int ls2)
{
    Write_File("nacl.pcr", Small_Control_File(ncy, ls2));
    Write_File("nacl.dat", Small_Pattern());
    auto& p = bremtok::engine::Job().Patterns;
    p.Data_File_Name(0) = "nacl";
    p.Data_File_Name(1) = "nacl";
    p.Data_File_Ext(1) = ".dat";
    bremtok::engine::Run_Job(0);
}

struct Request_Case {
    const char* what;
    const char* line;
    int ncy, ls2;
    bool in_suite;  // the file under BREMTOK, else in the current directory
    int cycles;     // cycles run
    bool forced;
    int boxes;
    const char* noted;  // the lines the pane and the listing say of the request before cycle 1 ("" nothing)
};

void PrintTo(const Request_Case& c, std::ostream* os) { *os << c.what; }

class Request_Jobs : public Window_Test, public ::testing::WithParamInterface<Request_Case> {};

TEST_P(Request_Jobs, RequestFileAfterEachCycle)
{
    const Request_Case& c = GetParam();
    Own_Dir dir("gui_series_requests");
    fs::create_directories("suite");
    const Suite_Variable v(c.in_suite ? std::optional<std::string>((dir.path() / "suite").string()) : std::nullopt);
    Write_File(c.in_suite ? "suite/bremtok.tmp" : "bremtok.tmp", c.line);
    const std::string original = Small_Control_File(c.ncy, c.ls2);
    Run_Nacl_Job(c.ncy, c.ls2);

    const std::string pane = Pane();
    EXPECT_EQ(Count(pane, "CYCLE:"), c.cycles) << pane;
    EXPECT_EQ(Count(pane, " => Termination forced by user at cycle       1\r\n"
                          " => The program proceeds with final calculations\r\n"),
              c.forced ? 1 : 0)
        << pane;
    // The final output as after any job: the refined control file, listings and profile.
    EXPECT_TRUE(Has_Text(pane, " => END   Date:"));
    EXPECT_NE(Read_File("nacl.pcr"), original);
    for (const char* f : {"nacl.out", "nacl.sum", "nacl.prf"}) EXPECT_TRUE(fs::exists(f)) << f;
    // The request file is left as it was.
    EXPECT_EQ(Read_File(c.in_suite ? "suite/bremtok.tmp" : "bremtok.tmp"), c.line);
    int boxes = 0;
    for (const kit::script::Box_Shown& b : kit::script::Boxes()) {
        EXPECT_EQ(b, (kit::script::Box_Shown{kit::Box_OK, kit::Icon_Stop, 1, "BREMTOK INTERRUPTED", "Stop/Warning Box"}));
        ++boxes;
    }
    EXPECT_EQ(boxes, c.boxes);
    // A request already there is said before the first cycle, in the pane and in the listing.
    const std::string listing = Read_File("nacl.out");
    for (const std::string* text : {&pane, &listing}) {
        const std::size_t said = text->find(" asks BREMTOK "), first = text->find("CYCLE");
        if (*c.noted == '\0') {
            EXPECT_EQ(said, std::string::npos) << *text;
            continue;
        }
        ASSERT_NE(said, std::string::npos) << *text;
        EXPECT_LT(said, first);
        for (const std::string& line : Lines_Of(c.noted)) EXPECT_NE(text->find(line), std::string::npos) << line << "\n" << *text;
    }
    // Past the file's name, the note's lines hold in a pane of 45 columns.
    for (std::string line : Lines_Of(pane)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (const std::string& part : Lines_Of(c.noted))
            if (part.find("bremtok.tmp") == std::string::npos && line.find(part) != std::string::npos) {
                EXPECT_LE(line.size(), 45u) << line;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Request_File, Request_Jobs,
    ::testing::Values(
        Request_Case{"finish_after_cycle_1_of_30", "  BREMTOK FINISH REQUIRED  \nsecond line\n", 30, -4, true, 1, true, 0,
                     "/suite/bremtok.tmp\nasks BREMTOK FINISH REQUIRED:\nthis job ends after its first cycle\n"},
        Request_Case{"finish_in_the_current_directory", "BREMTOK FINISH REQUIRED\r\n", 30, -4, false, 1, true, 0,
                     "The request file bremtok.tmp\nasks BREMTOK FINISH REQUIRED:\nthis job ends after its first cycle\n"},
        Request_Case{"lower_case", "bremtok finish required\n", 2, -4, true, 2, false, 0, ""},
        Request_Case{"stop_a_box_after_every_cycle", "BREMTOK STOP REQUIRED\n", 2, -4, true, 2, false, 2,
                     "asks BREMTOK STOP REQUIRED:\nits box shows after every cycle\n"},
        // A request the cycles do not read is said, with the reason it is not (a job of Ls2 0
        // is plotted live, as Ls2 4).
        Request_Case{"live_plot_without_requests", "BREMTOK FINISH REQUIRED\n", 2, 4, true, 2, false, 0,
                     "asks BREMTOK FINISH REQUIRED,\nbut this job does not read it:\npattern 1's Ls2 is 4, not -4\n"},
        Request_Case{"no_live_plot", "BREMTOK FINISH REQUIRED\n", 2, 0, false, 2, false, 0,
                     "The request file bremtok.tmp\nasks BREMTOK FINISH REQUIRED,\nbut this job does not read it:\npattern 1's Ls2 is 4, not -4\n"},
        Request_Case{"stop_without_live_plot", "BREMTOK STOP REQUIRED\n", 2, 0, false, 2, false, 0,
                     "asks BREMTOK STOP REQUIRED,\nbut this job does not read it:\npattern 1's Ls2 is 4, not -4\n"}),
    [](const ::testing::TestParamInfo<Request_Case>& i) { return std::string(i.param.what); });

}  // namespace

// wbrk2k's Load selectors on real widgets (the offscreen platform), opened by the program's own
// calls in a folder with one file of each extension their filters name, a file of another
// extension, a file named "*" and a subfolder: each filter lists exactly its files (and the
// subfolder), and a typed name of no file is not taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_series/window_job.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "kit_session.h"
#include "refinement/gui/job_files.h"
#include "refinement/gui/series.h"
#include "resources/wbrk2k/dialog_101.h"

namespace {

namespace res = bremtok::resources::wbrk2k;
using namespace bremtok_test;
using bremtok::gui::GUI;
using Names = std::vector<std::string>;

class Qt_Selectors : public Window_Test {
public:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        Window_Test::SetUp();
    }
};

TEST_F(Qt_Selectors, EachFilterListsItsFilesAndLoadsTakeOnlyExistingOnes)
{
    Own_Dir dir("gui_series_qt_selectors");
    // No data file shares the control file's code, so Load goes on to the data selector.
    for (const char* name : {"p.pcr", "n.new", "d.dat", "x.xys", "u.uxd", "i.int", "a.acq", "f.udf", "c.csv", "m.xrdml",
                             "notes.txt", "*"})
        Write_File(name, "COMM selector test\n!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n"
                         "   0   5   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   1\n");
    std::filesystem::create_directory("sub");
    GUI().working_directory = dir.path().string() + "/";
    kit::script::Look_At_Selectors();

    // Load: the control file (the one shown is taken), then the data file (cancelled).
    kit::script::Answer(kit::Common_OK, (dir.path() / "p.pcr").string());
    kit::script::Answer(kit::Exit_Cancelled);
    int job = -1;
    EXPECT_TRUE(bremtok::gui::Select_Job_Files(GUI(), job));
    EXPECT_EQ(job, 0);
    // The sequential dialog's Browse.
    bremtok::gui::Show_Sequential_Options();
    kit::script::Answer(kit::Exit_Cancelled);
    kit::script::Click(res::Dialog_Sequential, res::Sequential_Browse);
    kit::script::Click(res::Dialog_Sequential, 2);
    bremtok::gui::Sequential_Choice choice;
    bremtok::gui::Serve_Sequential_Options(choice);
    EXPECT_TRUE(kit::script::Boxes().empty());

    struct Shown {
        std::string title;
        Names filters;
        std::vector<Names> listed;
    };
    const Shown want[] = {
        {"Select input PCR file", {"PCR files (*.pcr *.new)"}, {{"n.new", "p.pcr", "sub/"}}},
        {"Select data file",
         {"Data files (*.dat *.xys *.uxd *.int *.acq *.udf *.csv *.xrdml)"},
         {{"a.acq", "c.csv", "d.dat", "f.udf", "i.int", "m.xrdml", "sub/", "u.uxd", "x.xys"}}},
        {"Select PCR file", {"Starting PCR File (*.pcr)"}, {{"p.pcr", "sub/"}}},
    };
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), std::size(want));
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].title, want[k].title);
        EXPECT_EQ(seen[k].filters, want[k].filters) << want[k].title;
        EXPECT_EQ(seen[k].listed, want[k].listed) << want[k].title;
        EXPECT_TRUE(seen[k].existing_only) << want[k].title;
        EXPECT_FALSE(seen[k].took_missing) << want[k].title;
    }
}

}  // namespace

// The file selectors of Pendrake's main window on real widgets: each lists, in a folder holding
// one file of every extension the program reads, the files its filter names and the folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit_session.h"
#include "pendrake/pendrake_session.h"
#include "plotter/core/win_root.h"
#include "plotter/generic/generic_mode.h"
#include "plotter/model3d/model3d.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/window_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
namespace pd = bremtok::pendrake;
using Names = std::vector<std::string>;

TEST(Qt_Pendrake_Selectors, EachListsTheFilesOfItsFilter)
{
    kit_tests::Start_Kit();
    pendrake_test::Session session;
    kit::Register_Dialogs(res::Window_Dialogs);
    const fs::path dir = kit_tests::Test_Directory("pendrake_selectors");
    const fs::path back = fs::current_path();
    fs::current_path(dir);
    const Names files = {"000005",  "000006.Z", "a.dic", "b.dic04", "c.dic06", "d.ito", "e.inp", "f.sat",
                         "g.kvf",   "h.pik",    "i.new", "j.prf",   "k.pkl",   "l.9k5", "m.h93", "n.txt"};
    for (const std::string& f : files) std::ofstream(dir / f) << "x\n";
    fs::create_directories(dir / "sub");
    const struct {
        int command;
        Names listed;
    } cases[] = {
        {res::Cmd_Run_Dicvol, {"a.dic", "b.dic04", "c.dic06", "sub/"}},
        {res::Cmd_Run_Ito, {"d.ito", "sub/"}},
        {res::Cmd_Run_Treor, {"e.inp", "sub/"}},
        {res::Cmd_Run_Propfind, {"f.sat", "g.kvf", "sub/"}},
        {res::Cmd_Run_Pullscan, {"e.inp", "sub/"}},
        {res::Cmd_Fit_Edit_Pik, {"h.pik", "i.new", "sub/"}},
        {res::Cmd_Run_Radimo, {"g.kvf", "sub/"}},
        {res::Cmd_Open_Prf, {"j.prf", "k.pkl", "sub/"}},
        {res::Cmd_Open_Raw, {"l.9k5", "m.h93", "sub/"}},
    };
    for (const auto& c : cases) {
        kit::script::Look_At_Selectors();
        kit::script::Answer(kit::Common_Cancel);
        pd::Dispatch_Command(c.command);
        const auto& seen = kit::script::Selectors();
        ASSERT_EQ(seen.size(), 1u) << c.command;
        EXPECT_TRUE(seen[0].existing_only) << c.command;
        ASSERT_FALSE(seen[0].listed.empty()) << c.command;
        EXPECT_EQ(seen[0].listed[0], c.listed) << c.command;
    }
    // The numor selector takes every file, compressed or not: numors have no extension, which
    // "*.*" would not list.
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_Cancel);
    pd::Dispatch_Command(res::Cmd_Open_Numors);
    ASSERT_EQ(kit::script::Selectors().size(), 1u);
    Names all = files;
    all.push_back("sub/");
    EXPECT_EQ(kit::script::Selectors()[0].listed[0], all);
    // The 3D model's save chooser, after its notice, lists the model files only.
    std::ofstream(dir / "o.w3d") << "x\n";
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_OK);
    kit::script::Answer(kit::Common_Cancel);
    pd::Model3D_Save_W3D();
    ASSERT_EQ(kit::script::Selectors().size(), 1u);
    EXPECT_FALSE(kit::script::Selectors()[0].existing_only);
    EXPECT_EQ(kit::script::Selectors()[0].listed[0], (Names{"o.w3d", "sub/"}));
    // The generic graphs' selector lists both of its kinds of file.
    std::ofstream(dir / "p.gdf") << "x\n";
    std::ofstream(dir / "q.seq") << "x\n";
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_Cancel);
    int status = 0;
    pd::Open_Generic_File(status);
    ASSERT_EQ(kit::script::Selectors().size(), 1u);
    EXPECT_TRUE(kit::script::Selectors()[0].existing_only);
    EXPECT_EQ(kit::script::Selectors()[0].listed[0], (Names{"p.gdf", "q.seq", "sub/"}));
    fs::current_path(back);
}

}  // namespace

// tvk's menu walk on the headless kit: every menu item and every tool-bar button, chosen the way
// the user chooses it on a started tvk with a current file, gives the kind of outcome its command
// is for: the program it starts on the code's file, its dialog, its selector, its document.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/menu_walk.h"
#include "launcher/main_window.h"
#include "launcher/selection.h"
#include "launcher_session.h"
#include "resources/tvk/dialogs.h"
#include "resources/tvk/menu_30001.h"
#include "resources/tvk/toolbar_30101.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using namespace bremtok_test;
using tvk_test::Launcher_Test;

// The file kinds: each item shows the file selector of its kind.
constexpr int File_Kinds[] = {40035, 40126, 40048, 40051, 40031, 40018, 40037, 40065, 40033, 40019, 40027, 40021, 40059,
                              40029, 40017, 40032, 40036, 40030, 40023, 40024, 40056, 40052, 40066, 40026, 40028, 40034,
                              40135, 40022, 40020, 40025, 40131, 40039, 40042, 40041, 40038, 40057, 40040};

// With the current file ab.pcr among ab's files, on Linux: the documents by their openers (the
// help viewer, the help opener xdg-open, the editor, the browser), the programs on ab's file of
// their kind or bare.
constexpr Expected_Outcome Rows[] = {
    Selector(res::Cmd_Working_Directory, "directory"),
    View_Changed(res::Cmd_Remove_File),
    Selector(res::Cmd_Search_Input_Files, "file"),
    Ends(res::Cmd_Exit),
    Starts(res::Cmd_Editor, "myeditor", "ab.pcr"),
    Starts(res::Cmd_Terminal, "xterm"),
    Starts(res::Cmd_File_Manager, "xdg-open"),
    Starts(res::Cmd_Normix, "gnormix", "ab.red"),
    Starts(res::Cmd_Sgprobe, "Sgprobe"),
    Starts(res::Cmd_Dicvol, "dicvol06"),
    Starts(res::Cmd_Treor, "treor90", "ab.inp"),
    Starts(res::Cmd_Propfind, "Propfind"),
    Starts(40067, "keltamc", "ab.kvf"),
    Starts(40069, "keltamcon", "ab.kvf"),
    Starts(res::Cmd_Heatwalk, "Heatwalk", "ab.kvf"),
    Starts(40132, "Phasemill", "ab.cif"),
    Starts(40123, "Castplate"),
    Starts(40124, "Bodygen", "ab.kvf"),
    Starts(40125, "Shubdex"),
    Starts(40115, "3dview"),
    Starts(res::Cmd_Lodsen, "Lodsen", "ab.pcr"),
    Not_In_Suite(res::Cmd_Lodsen_2, "nlodsen"),
    Starts(res::Cmd_Bremtok, "wbrk2k", "ab"),
    Starts(res::Cmd_Layerfit, "Layerfit"),
    Starts(res::Cmd_Pairdist, "Pairdist", "ab.kvf"),
    Starts(res::Cmd_Pendrake, "Pendrake", "ab.prf"),
    Starts(res::Cmd_Pendrake_2006, "Pendrake", "ab.prf"),
    Starts(res::Cmd_Vistrom, "Vistrom", "ab.vsr"),
    Starts(res::Cmd_Quenmap, "Quenmap", "ab.inp"),
    Starts(res::Cmd_Linkval, "glinkval", "ab.kvf"),
    Not_In_Suite(res::Cmd_Modegen, "gmodegen"),
    Starts(res::Cmd_Keltam, "Keltam"),
    Starts(res::Cmd_VESTA, "vesta", "ab.vesta"),
    Greyed(res::Cmd_Tool_1),
    Greyed(res::Cmd_Tool_2),
    Greyed(res::Cmd_Tool_3),
    Dialog(res::Cmd_Settings, res::Dialog_Settings),
    Dialog(res::Cmd_Dimensions, res::Dialog_Dimensions),
    Dialog(res::Cmd_Run_Script, res::Dialog_Script),
    Selector(res::Cmd_Edit_Results, "file Select Results Files"),
    Starts(40074, "xdg-open", "Html/modegen.html"),
    Starts(40046, "xdg-open", "Html/linkval.html"),
    Starts(40047, "xdg-open", "Html/normix.html"),
    Help(40083, "Html/sgprobe.html"),
    Help(40086, "Html/dicvol06.html"),
    Help(40092, "Html/lodsen.html"),
    Help(40062, "Html/fourier.html"),
    Help(40090, "Html/vistrom.html"),
    Starts(40077, "xdg-open", "Docs/modegen.pdf"),
    Starts(40080, "xdg-open", "Docs/linkval.pdf"),
    Help(40075, "Docs/normix.pdf"),
    Help(40084, "Docs/sgprobe.pdf"),
    Help(40087, "Docs/dicvol06.pdf"),
    Starts(40093, "xdg-open", "Docs/lodsen.pdf"),
    Starts(40064, "xdg-open", "Docs/Layerfit_Manual.pdf"),
    Starts(40089, "xdg-open", "Docs/fourier.pdf"),
    Help(40098, "Docs/Bremtok_Manual.pdf"),
    Help(40049, "Docs/Flipping_Ratios_in_Bremtok.pdf"),
    Help(40099, "Docs/TOF_Bremtok.pdf"),
    Help(40121, "Docs/Heatwalk.pdf"),
    Help(40008, "Docs/Short_Guide_to_Pairdist.pdf"),
    Help(40137, "Docs/Computational_aspects_PDF_refinement.pdf"),
    Help(40091, "Docs/Manual_Vistrom.pdf"),
    Help(40095, "Docs/pendrake.pdf"),
    Starts(40079, "myeditor", "Docs/modegen.inf"),
    Starts(40081, "myeditor", "Docs/linkval.inf"),
    Starts(40082, "myeditor", "Docs/normix.inf"),
    Starts(40085, "myeditor", "Docs/sgprobe.inf"),
    Starts(40088, "myeditor", "Docs/dicvol06.inf"),
    Starts(40054, "myeditor", "Docs/ito15.inf"),
    Starts(40094, "myeditor", "Docs/Propfind.inf"),
    Starts(40058, "myeditor", "Docs/Latview.inf"),
    Starts(40015, "myeditor", "Docs/Ormsay.inf"),
    Starts(40073, "myeditor", "Docs/treor90.inf"),
    Starts(40096, "myeditor", "Docs/pendrake.inf"),
    Starts(40061, "myeditor", "Docs/brk2k.inf"),
    Starts(40097, "myeditor", "Docs/pendrake.new"),
    Starts(40100, "myeditor", "Html/KELTAMc/KELTAMC_news.txt"),
    Help(40050, "lodsen_htman/index.htm"),
    Help(40072, "Html/KELTAMc/keltamc.html"),
    Starts(40106, "firefox", "progs/keltamc/keltamc_main.htm"),
    Help(40060, "Docs/Bremtok_News.htm"),
    Help(40068, "Docs/pendrake_news.htm"),
    Starts(res::Cmd_News_Web, "firefox", "sites/bremtok/php/Bremtok_News.htm"),
    Starts(res::Cmd_Check_Updates, "firefox", "sites/bremtok/php/downloads.html"),
    Dialog(res::Cmd_About, res::Dialog_About),
};

// The suite's documents the help items open, each where its item looks for it.
constexpr const char* Documents[] = {
    "Html/modegen.html", "Html/linkval.html", "Html/normix.html", "Html/sgprobe.html", "Html/dicvol06.html",
    "Html/lodsen.html", "Html/fourier.html", "Html/vistrom.html", "Docs/modegen.pdf", "Docs/linkval.pdf",
    "Docs/normix.pdf", "Docs/sgprobe.pdf", "Docs/dicvol06.pdf", "Docs/lodsen.pdf", "Docs/Layerfit_Manual.pdf",
    "Docs/fourier.pdf", "Docs/Bremtok_Manual.pdf", "Docs/Flipping_Ratios_in_Bremtok.pdf", "Docs/TOF_Bremtok.pdf",
    "Docs/Heatwalk.pdf", "Docs/Short_Guide_to_Pairdist.pdf", "Docs/Computational_aspects_PDF_refinement.pdf",
    "Docs/Manual_Vistrom.pdf", "Docs/pendrake.pdf", "Docs/modegen.inf", "Docs/linkval.inf", "Docs/normix.inf",
    "Docs/sgprobe.inf", "Docs/dicvol06.inf", "Docs/ito15.inf", "Docs/Propfind.inf", "Docs/Latview.inf",
    "Docs/Ormsay.inf", "Docs/treor90.inf", "Docs/pendrake.inf", "Docs/brk2k.inf", "Docs/pendrake.new",
    "Html/KELTAMc/KELTAMC_news.txt", "lodsen_htman/index.htm", "Html/KELTAMc/keltamc.html", "Docs/Bremtok_News.htm",
    "Docs/pendrake_news.htm"};

// The extensions the file kinds are lit by: one file of each, of another code, lights every kind.
constexpr const char* Kind_Extensions[] = {"dic", "lfit", "vsr", "inp", "pcr", "red", "sat", "smb", "dat", "int", "shp",
                                           "xy",  "atm",  "bac", "mdg", "bvs", "dis", "mic", "out", "pks", "prf", "kup",
                                           "sub", "sym",  "cif", "mcif", "cor", "irf", "sum", "tpcr", "col", "fou",
                                           "fsq", "hkl",  "mrg", "rej", "kvf", "xys", "sup"};

// Started bare in an empty folder: the kinds stand greyed, the programs start without a file.
constexpr Expected_Outcome Bare_Rows[] = {
    Starts(res::Cmd_Normix, "gnormix"),
    Starts(res::Cmd_Treor, "treor90"),
    Starts(40067, "keltamc"),
    Starts(40069, "keltamcon"),
    Starts(res::Cmd_Heatwalk, "Heatwalk"),
    Starts(40132, "Phasemill"),
    Starts(40124, "Bodygen"),
    Starts(res::Cmd_Lodsen, "Lodsen"),
    Starts(res::Cmd_Bremtok, "wbrk2k"),
    Starts(res::Cmd_Pairdist, "Pairdist"),
    Starts(res::Cmd_Pendrake, "Pendrake"),
    Starts(res::Cmd_Pendrake_2006, "Pendrake"),
    Starts(res::Cmd_Vistrom, "Vistrom"),
    Starts(res::Cmd_Quenmap, "Quenmap"),
    Starts(res::Cmd_Linkval, "glinkval"),
    Starts(res::Cmd_VESTA, "vesta"),
    Starts(res::Cmd_Editor, "myeditor"),
    Greyed(res::Cmd_Edit_Results),  // no code's results to choose from
    Greyed(res::Cmd_Remove_File),   // nothing to remove
};

enum class Start { Current_File, Bare };

TEST(Tvk_Menu_Walk, EveryItemAndButtonGivesTheOutcomeOfItsKind)
{
    Launcher_Test t("tvk_menu_walk");
    const fs::path work = t.Root() / "work", empty = t.Root() / "empty";
    fs::create_directories(empty);
    for (const char* f : {"ab.pcr", "ab.dat", "ab.prf", "ab.vsr", "ab.inp", "ab.kvf", "ab.out", "ab.red", "ab.cif", "ab.vesta"})
        Write_File(work / f, "x\n");
    for (const char* e : Kind_Extensions) Write_File(work / (std::string("z.") + e), "x\n");
    for (const char* d : Documents) {
        fs::create_directories((fs::path(t.Suite()) / d).parent_path());
        Write_File(fs::path(t.Suite()) / d, "x\n");
    }
    // Every program a row starts has its stand-in (the outside ones are on PATH already).
    for (const Expected_Outcome& row : Rows)
        if (row.kind == Outcome::Starts && row.detail != "xdg-open" && row.detail != "firefox" && row.detail != "myeditor" &&
            row.detail != "xterm" && row.detail != "vesta")
            t.Link_Suite_Program(std::string(row.detail));
    Launcher_State& s = t.State();
    s.VESTA = "vesta";
    s.Editor = "myeditor";
    // A command served as the loop serves it; one that ends the loop ends tvk as its start does.
    // A dialog the command opens gets the user's click on its Cancel.
    const std::map<int, int> dialogs = {{res::Cmd_Settings, res::Dialog_Settings},
                                        {res::Cmd_Run_Script, res::Dialog_Script},
                                        {res::Cmd_Dimensions, res::Dialog_Dimensions}};
    auto choose = [&](int command) {
        kit::script::Choose_Menu(command);
        if (const auto d = dialogs.find(command); d != dialogs.end()) {
            kit::Message click;
            click.win = d->second;
            click.value1 = kit::Common_Cancel;
            kit::script::Queue(kit::Push_Button, click);
        }
        int kind = 0;
        kit::Message m;
        if (kit::WMessagePeek(kind, m) && !Serve_Message(s, kind, m)) {
            walk_detail::Loop_Ended() = true;
            Save_Settings(s, "");
        }
        s.Quit_Requested = 0;
    };
    // The buttons, each as its command.
    std::vector<kit::Menu_Item_Template> buttons;
    for (const kit::Tool_Item_Template& b : res::Tool_Bar_30101)
        if (b.command != 0) buttons.push_back({b.command, b.tip, 0});
    std::vector<Expected_Outcome> rows(std::begin(Rows), std::end(Rows));
    for (int kind : File_Kinds) rows.push_back(Selector(kind, "file"));
    for (const Start start : {Start::Current_File, Start::Bare}) {
        const bool bare = start == Start::Bare;
        // The start as tvk's own: the command line, the window, the menus its loop sets up.
        auto prepare = [&] {
            kit::script::Reset();
            fs::current_path(bare ? empty : work);
            s.Run.child = 0;
            s.Current_File = s.Current_Code = s.Current_Type = "";
            const std::string arguments[] = {"ab.pcr"};
            Read_Command_Line(s, bare ? std::span<const std::string>{} : std::span<const std::string>(arguments));
            Open_Main_Window(s);
            Update_File_Menus();
            Show_Tool_Items(s);
            kit::script::Settle();
        };
        std::vector<Menu_Walk_Item> walked = Walk_Menu(res::Menu_30001_Items, prepare, choose, t.Root());
        const std::vector<Menu_Walk_Item> bar = Walk_Menu(buttons, prepare, choose, t.Root());
        walked.insert(walked.end(), bar.begin(), bar.end());
        std::vector<Expected_Outcome> table = rows;
        if (bare) {
            std::vector<Expected_Outcome> own(std::begin(Bare_Rows), std::end(Bare_Rows));
            for (int kind : File_Kinds) own.push_back(Greyed(kind));
            table = With_Rows(rows, own);
        }
        Expect_Outcomes("tvk", bare ? "bare, an empty folder" : "ab.pcr current, a file of each kind", walked, table);
        if (bare) continue;
        // Remove takes the code and, with it, the items that act on one.
        prepare();
        choose(res::Cmd_Remove_File);
        EXPECT_EQ(kit::WMenuGetState(res::Cmd_Remove_File, kit::Item_Enabled), 0);
        EXPECT_EQ(kit::WMenuGetState(res::Cmd_Edit_Results, kit::Item_Enabled), 0);
    }
}

}  // namespace

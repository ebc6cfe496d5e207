// The launcher's manual, help and news commands.
#include "launcher/help_commands.h"

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"
#include "launcher/runner.h"

namespace bremtok::launcher {

namespace {

// P: PDF and HTML by system; O: the help opener everywhere; H3 and H2: help pages three and two
// ways; T: text in the editor; W: a web page.
enum class Route { P, O, H3, H2, T, W };
// Where a document lies: the help or documentation folder, the calculator's folder of the suite's
// HTML pages, the editor's HTML manual beside the help folder, or a web page.
enum class Place { Help, Docs, Calculator, Lodsen_Manual, News_Page, Download_Page, Calculator_Page };

struct Help_Row {
    int command;
    Route route;
    Place place;
    std::string_view file;  // the help pages without their extension
};

constexpr Help_Row Rows[] = {
    {40074, Route::H2, Place::Help, "modegen"},
    {40046, Route::H2, Place::Help, "linkval"},
    {40047, Route::H2, Place::Help, "normix"},
    {40083, Route::H3, Place::Help, "sgprobe"},
    {40086, Route::H3, Place::Help, "dicvol06"},
    {40092, Route::H3, Place::Help, "lodsen"},
    {40062, Route::H3, Place::Help, "fourier"},
    {40090, Route::H3, Place::Help, "vistrom"},
    {40077, Route::O, Place::Docs, "modegen.pdf"},
    {40080, Route::O, Place::Docs, "linkval.pdf"},
    {40075, Route::P, Place::Docs, "normix.pdf"},
    {40084, Route::P, Place::Docs, "sgprobe.pdf"},
    {40087, Route::P, Place::Docs, "dicvol06.pdf"},
    {40093, Route::O, Place::Docs, "lodsen.pdf"},
    {40064, Route::O, Place::Docs, "Layerfit_Manual.pdf"},
    {40089, Route::O, Place::Docs, "fourier.pdf"},
    {40098, Route::P, Place::Docs, "Bremtok_Manual.pdf"},
    {40049, Route::P, Place::Docs, "Flipping_Ratios_in_Bremtok.pdf"},
    {40099, Route::P, Place::Docs, "TOF_Bremtok.pdf"},
    {40121, Route::P, Place::Docs, "Heatwalk.pdf"},
    {40008, Route::P, Place::Docs, "Short_Guide_to_Pairdist.pdf"},
    {40137, Route::P, Place::Docs, "Computational_aspects_PDF_refinement.pdf"},
    {40091, Route::P, Place::Docs, "Manual_Vistrom.pdf"},
    {40095, Route::P, Place::Docs, "pendrake.pdf"},
    {40079, Route::T, Place::Docs, "modegen.inf"},
    {40081, Route::T, Place::Docs, "linkval.inf"},
    {40082, Route::T, Place::Docs, "normix.inf"},
    {40085, Route::T, Place::Docs, "sgprobe.inf"},
    {40088, Route::T, Place::Docs, "dicvol06.inf"},
    {40054, Route::T, Place::Docs, "ito15.inf"},
    {40094, Route::T, Place::Docs, "Propfind.inf"},
    {40058, Route::T, Place::Docs, "Latview.inf"},
    {40015, Route::T, Place::Docs, "Ormsay.inf"},
    {40073, Route::T, Place::Docs, "treor90.inf"},
    {40096, Route::T, Place::Docs, "pendrake.inf"},
    {40061, Route::T, Place::Docs, "brk2k.inf"},
    {40097, Route::T, Place::Docs, "pendrake.new"},
    {40100, Route::T, Place::Calculator, "KELTAMC_news.txt"},
    {40050, Route::P, Place::Lodsen_Manual, "index.htm"},
    {40072, Route::P, Place::Calculator, "keltamc.html"},
    {40106, Route::W, Place::Calculator_Page, "progs/keltamc/keltamc_main.htm"},
    {40060, Route::P, Place::Docs, "Bremtok_News.htm"},
    {40068, Route::P, Place::Docs, "pendrake_news.htm"},
    {40016, Route::W, Place::News_Page, "sites/bremtok/php/Bremtok_News.htm"},
    {40013, Route::W, Place::Download_Page, "sites/bremtok/php/downloads.html"},
};

std::string Folder(const Launcher_State& state, Place place)
{
    const std::string sep(1, state.Path_Sep);
    switch (place) {
        case Place::Help: return state.Help_Dir;
        case Place::Docs: return state.Docs_Dir;
        case Place::Calculator: return state.Suite_Dir + "Html" + sep + "KELTAMc" + sep;
        case Place::Lodsen_Manual: {
            // The help folder's parent: its text up to the separator before its last component.
            std::string_view help = state.Help_Dir;
            if (!help.empty() && help.back() == state.Path_Sep) help.remove_suffix(1);
            const std::size_t cut = help.rfind(state.Path_Sep);
            return std::string(cut == std::string_view::npos ? std::string_view{} : help.substr(0, cut + 1)) + "lodsen_htman" + sep;
        }
        case Place::News_Page:
        case Place::Download_Page: return state.Web_Site;
        case Place::Calculator_Page: return state.Calculator_Site;
    }
    return {};
}

}  // namespace

Help_Open Help_Document(const Launcher_State& state, int command)
{
    for (const Help_Row& row : Rows) {
        if (row.command != command) continue;
        const bool mac = state.Os_Tag == "MACO";
        const bool linux = !mac && state.Os_Tag == "LINU";
        std::string name = Folder(state, row.place) + std::string(row.file);
        switch (row.route) {
            case Route::P: return {mac ? Opener::Help_Opener : Opener::Kit_Viewer, name};
            case Route::O: return {Opener::Help_Opener, name};
            case Route::H3:
                if (mac) return {Opener::Help_Opener, name + ".html"};
                return {Opener::Kit_Viewer, name + (linux ? ".html" : ".chm")};
            case Route::H2:
                if (mac || linux) return {Opener::Help_Opener, name + ".html"};
                return {Opener::Kit_Viewer, name + ".chm"};
            case Route::T: return {Opener::Editor, name};
            case Route::W: return {Opener::Browser, name};
        }
    }
    return {Opener::Kit_Viewer, {}};
}

bool Help_Command(Launcher_State& state, int command)
{
    const Help_Open open = Help_Document(state, command);
    if (open.name.empty()) return false;
    switch (open.opener) {
        case Opener::Kit_Viewer: kit::WHelpFile(open.name); break;
        case Opener::Help_Opener: Open_Help_File(state, open.name); break;
        case Opener::Editor: Edit_File(state, open.name); break;
        case Opener::Browser: Open_In_Browser(state, open.name); break;
    }
    return true;
}

}  // namespace bremtok::launcher

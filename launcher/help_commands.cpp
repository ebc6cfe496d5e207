// The launcher's manual, help and news commands.
#include "launcher/help_commands.h"

#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/help_pages.h"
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
    std::string_view file;     // the help pages without their extension
    std::string_view program;  // whose page of the suite's documents stands in when the file is not there
};

constexpr Help_Row Rows[] = {
    {40074, Route::H2, Place::Help, "modegen", "Modegen"},
    {40046, Route::H2, Place::Help, "linkval", "Linkval"},
    {40047, Route::H2, Place::Help, "normix", "Normix"},
    {40083, Route::H3, Place::Help, "sgprobe", "Sgprobe"},
    {40086, Route::H3, Place::Help, "dicvol06", ""},
    {40092, Route::H3, Place::Help, "lodsen", "Lodsen"},
    {40062, Route::H3, Place::Help, "fourier", "fourier"},
    {40090, Route::H3, Place::Help, "vistrom", "Vistrom"},
    {40077, Route::O, Place::Docs, "modegen.pdf", "Modegen"},
    {40080, Route::O, Place::Docs, "linkval.pdf", "Linkval"},
    {40075, Route::P, Place::Docs, "normix.pdf", "Normix"},
    {40084, Route::P, Place::Docs, "sgprobe.pdf", "Sgprobe"},
    {40087, Route::P, Place::Docs, "dicvol06.pdf", ""},
    {40093, Route::O, Place::Docs, "lodsen.pdf", "Lodsen"},
    {40064, Route::O, Place::Docs, "Layerfit_Manual.pdf", "Layerfit"},
    {40089, Route::O, Place::Docs, "fourier.pdf", "fourier"},
    {40098, Route::P, Place::Docs, "Bremtok_Manual.pdf", "brk2k"},
    {40049, Route::P, Place::Docs, "Flipping_Ratios_in_Bremtok.pdf", "brk2k"},
    {40099, Route::P, Place::Docs, "TOF_Bremtok.pdf", "brk2k"},
    {40121, Route::P, Place::Docs, "Heatwalk.pdf", "Heatwalk"},
    {40008, Route::P, Place::Docs, "Short_Guide_to_Pairdist.pdf", "Pairdist"},
    {40137, Route::P, Place::Docs, "Computational_aspects_PDF_refinement.pdf", "Pairdist"},
    {40091, Route::P, Place::Docs, "Manual_Vistrom.pdf", "Vistrom"},
    {40095, Route::P, Place::Docs, "pendrake.pdf", "Pendrake"},
    {40079, Route::T, Place::Docs, "modegen.inf", "Modegen"},
    {40081, Route::T, Place::Docs, "linkval.inf", "Linkval"},
    {40082, Route::T, Place::Docs, "normix.inf", "Normix"},
    {40085, Route::T, Place::Docs, "sgprobe.inf", "Sgprobe"},
    {40088, Route::T, Place::Docs, "dicvol06.inf", ""},
    {40054, Route::T, Place::Docs, "ito15.inf", ""},
    {40094, Route::T, Place::Docs, "Propfind.inf", "Propfind"},
    {40058, Route::T, Place::Docs, "Latview.inf", "Latview"},
    {40015, Route::T, Place::Docs, "Ormsay.inf", ""},
    {40073, Route::T, Place::Docs, "treor90.inf", ""},
    {40096, Route::T, Place::Docs, "pendrake.inf", "Pendrake"},
    {40061, Route::T, Place::Docs, "brk2k.inf", "brk2k"},
    {40097, Route::T, Place::Docs, "pendrake.new", "Pendrake"},
    {40100, Route::T, Place::Calculator, "KELTAMC_news.txt", ""},
    {40050, Route::P, Place::Lodsen_Manual, "index.htm", "Lodsen"},
    {40072, Route::P, Place::Calculator, "keltamc.html", ""},
    {40106, Route::W, Place::Calculator_Page, "progs/keltamc/keltamc_main.htm", ""},
    {40060, Route::P, Place::Docs, "Bremtok_News.htm", "tvk"},
    {40068, Route::P, Place::Docs, "pendrake_news.htm", "Pendrake"},
    {40016, Route::W, Place::News_Page, "sites/bremtok/php/Bremtok_News.htm", ""},
    {40013, Route::W, Place::Download_Page, "sites/bremtok/php/downloads.html", ""},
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
    // A document the suite does not hold: the suite's own page of its program, or a box that
    // names it and where it was looked for.
    std::error_code ec;
    if (open.opener != Opener::Browser && !std::filesystem::is_regular_file(open.name, ec)) {
        std::string_view program;
        for (const Help_Row& row : Rows)
            if (row.command == command) program = row.program;
        if (!program.empty()) kit::Show_Program_Help(program);
        else
            halvane::message_boxes::Info_Message("The document " + open.name +
                                                 " is not there, and the suite's documents have no page of it.");
        return true;
    }
    switch (open.opener) {
        case Opener::Kit_Viewer: kit::WHelpFile(open.name); break;
        case Opener::Help_Opener: Open_Help_File(state, open.name); break;
        case Opener::Editor: Edit_File(state, open.name); break;
        case Opener::Browser: Open_In_Browser(state, open.name); break;
    }
    return true;
}

}  // namespace bremtok::launcher

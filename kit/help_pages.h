// The suite's own help pages: which document is each program's page, and its opening from a
// program's Help item (the settings' viewer, else the kit's help window, else a box that says
// which page is missing and where it was looked for).
#pragma once

#include <string>
#include <string_view>

namespace kit {

struct Program_Page {
    std::string_view program;  // the executable's name
    std::string_view page;     // under the documents' folder (halvane/base/suite_directory.h)
};

// One row a program; a window front end shares the page of the program it runs.
inline constexpr Program_Page Program_Pages[] = {
    {"brk2k", "docs/control-file.md"},
    {"wbrk2k", "docs/control-file.md"},
    {"Lodsen", "docs/control-file.md"},
    {"tvk", "README.md"},
    {"Pendrake", "docs/programs/pendrake.md"},
    {"Vistrom", "docs/programs/vistrom.md"},
    {"Latview", "docs/programs/latview.md"},
    {"fourier", "docs/programs/fourier.md"},
    {"Quenmap", "docs/programs/quenmap.md"},
    {"Normix", "docs/programs/normix.md"},
    {"gnormix", "docs/programs/normix.md"},
    {"Linkval", "docs/programs/linkval.md"},
    {"glinkval", "docs/programs/linkval.md"},
    {"Sgprobe", "docs/programs/sgprobe.md"},
    {"Spintab", "docs/programs/spintab.md"},
    {"Symview", "docs/programs/symview.md"},
    {"Gransim", "docs/programs/gransim.md"},
    {"Heatwalk", "docs/programs/heatwalk.md"},
    {"Pairdist", "docs/programs/pairdist.md"},
    {"Layerfit", "docs/programs/layerfit.md"},
    {"Modegen", "docs/programs/modegen.md"},
    {"Propfind", "docs/programs/propfind.md"},
    {"Keltam", "docs/programs/keltam.md"},
    {"Bodygen", "docs/programs/bodygen.md"},
    {"Phasemill", "docs/programs/phasemill.md"},
    {"Castplate", "docs/programs/castplate.md"},
    {"Pullscan", "docs/programs/pullscan.md"},
    {"Shubdex", "docs/programs/shubdex.md"},
};

// The page of a program by its name in any case ("lodsen", "Lodsen"); empty for none.
std::string_view Program_Help_Page(std::string_view program);

// The box's text for a page found in none of the documents' folders.
std::string Missing_Page_Text(std::string_view page, std::string_view program = {});

// Shows a page of the suite's documents: with the viewer's words (a settings text such as
// "gedit" or "xdg-open", split by its quotes, the page's full name added as one word, started
// without a shell and not waited for), or in the kit's help window when the viewer is blank or
// cannot start (a box then says why). A page in none of the folders gives Missing_Page_Text's
// box. The kit's help window opens the page at the topic (an anchor, or a markdown heading's
// text). True when the page was shown; the current window and dialog stay as they were.
bool Show_Suite_Page(std::string_view page, std::string_view viewer = {}, std::string_view program = {},
                     std::string_view topic = {});

// Shows the program's page (Program_Help_Page) as Show_Suite_Page does; a program with no page
// gets a box that says so.
bool Show_Program_Help(std::string_view program, std::string_view viewer = {});

}  // namespace kit

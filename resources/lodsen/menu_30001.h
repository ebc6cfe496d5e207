// The main window's menu of Lodsen: the job's files, the views of the job's files, the run of
// the refinement program, the structure-file conversions and the user tools, help.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::lodsen {

// Gives the main window and the editor's text window their command numbers, and holds the constant
// tables that tie menu text, status text, file extensions and tool bar buttons to those numbers.
// The command number is the key shared by the view, menu, command and tool bar tables, so a new
// command needs a number not yet used here and a row in each table where it should appear. The
// view texts are written once, in View_Entries, and the menu and command tables take them from
// there by position. Menus finally pairs a menu's own number with its items.
inline constexpr int Menu_Main = 30001;
inline constexpr int Menu_New = 40006;
inline constexpr int Menu_Open = 40007;
inline constexpr int Menu_Close = 40041;
inline constexpr int Menu_Save = 40008;
inline constexpr int Menu_Save_As = 40009;
inline constexpr int Menu_Reload = 40036;
inline constexpr int Menu_Print = 40022;
// Leaving has two numbers: this one is the Exit at the top level of the menu and on the tool bar,
// Menu_Exit_2 is the Exit inside File. Code that acts on leaving has to accept both.
inline constexpr int Menu_Exit = 40005;
inline constexpr int Menu_Exit_2 = 40012;
inline constexpr int Menu_View_Pcr = 40023;
inline constexpr int Menu_View_Dat = 40029;
inline constexpr int Menu_View_Irf = 40010;
inline constexpr int Menu_View_Shp = 40011;
inline constexpr int Menu_View_Cor = 40019;
inline constexpr int Menu_View_Mic = 40030;
inline constexpr int Menu_View_Out = 40025;
inline constexpr int Menu_View_Sum = 40024;
inline constexpr int Menu_View_Bac = 40026;
inline constexpr int Menu_View_Sub = 40027;
inline constexpr int Menu_View_Hkl = 40028;
inline constexpr int Menu_View_Int = 40031;
inline constexpr int Menu_View_Sym = 40032;
inline constexpr int Menu_View_Atm = 40033;
inline constexpr int Menu_View_Dis = 40034;
inline constexpr int Menu_View_Inp = 40035;
// Has no row in View_Entries and so no extension; a search of that table for this number finds
// nothing, and the command has to be handled by itself.
inline constexpr int Menu_View_Unsaved = 40037;
inline constexpr int Menu_Run = 40013;
inline constexpr int Menu_Tool_Empty = 40043;
inline constexpr int Menu_Cif_To_Pcr = 40015;
inline constexpr int Menu_Ins_To_Pcr = 40017;
inline constexpr int Menu_Manual = 40020;
inline constexpr int Menu_About = 40021;
inline constexpr int Menu_Keltam = 40038;
inline constexpr int Menu_Modegen = 40039;
inline constexpr int Menu_Sarlind = 40040;
inline constexpr int Menu_Quenmap = 40102;
inline constexpr int Menu_Simple_Calculations = 40018;
inline constexpr int Menu_Resolution_File = 40045;
// The number of the tool bar itself, not of a command, so it has no row in Command_Entries.
inline constexpr int Tool_Bar_Main = 30102;

// A view entry of the Editor menu and the extension of the files it shows.
struct View_Entry {
    // The numbers do not follow the rows: 40023 is row 0, 40029 row 1 and 40010 row 2. A row is
    // found by searching for its command, not by subtracting a base.
    int command;
    std::string_view text;
    // Lower case and without the dot, which has to be put in when a file name is built: the stem
    // job and pcr give job.pcr.
    std::string_view extension;
};

// The menu and command tables read the texts by index, 0 to 15. A row inserted or moved here
// shifts the indexes behind it, and a command would then show its neighbour's text with no compile
// error, so change the three tables together.
inline constexpr View_Entry View_Entries[] = {
    {Menu_View_Pcr, "Input Control File (.PCR)", "pcr"},
    {Menu_View_Dat, "Input Data File (.DAT)", "dat"},
    {Menu_View_Irf, "Instrument Resolution File (.IRF)", "irf"},
    {Menu_View_Shp, "Numerical Profile File (.SHP)", "shp"},
    {Menu_View_Cor, "Intensity Correction File (.COR)", "cor"},
    {Menu_View_Mic, "Microstructural File (.MIC)", "mic"},
    {Menu_View_Out, "General Output File (.OUT)", "out"},
    {Menu_View_Sum, "Summary Information File (.SUM)", "sum"},
    {Menu_View_Bac, "Background File (.BAC)", "bac"},
    {Menu_View_Sub, "Profile Output File (.SUB)", "sub"},
    {Menu_View_Hkl, "Reflections Output File (.HKL)", "hkl"},
    {Menu_View_Int, "Integrated Intensities File (.INT)", "int"},
    {Menu_View_Sym, "Symmetry Output File (.SYM)", "sym"},
    {Menu_View_Atm, "Atom List File (.ATM)", "atm"},
    {Menu_View_Dis, "Distances/Angles/BVS File (.DIS)", "dis"},
    {Menu_View_Inp, "Fourier Input File (.INP)", "inp"},
};

// The third value is the depth, and an item belongs to the nearest item above it with a smaller
// depth: INS -> PCR at 2 lies under Conversions at 1, which lies under Tools at 0. Moving a row
// can therefore change its parent. Rows that head a group carry command 0; the last row has depth
// 0 and a command, so it acts straight from the bar.
inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "&File", 0},
    {Menu_New, "&New", 1},
    {Menu_Open, "&Open ...", 1},
    {Menu_Close, "&Close", 1},
    {Menu_Save, "&Save", 1},
    {Menu_Save_As, "Save &As...", 1},
    {Menu_Reload, "&Reload", 1},
    {Menu_Print, "&Print", 1},
    {Menu_Exit_2, "E&xit", 1},
    {0, "&Editor", 0},
    {Menu_View_Pcr, View_Entries[0].text, 1},
    {Menu_View_Dat, View_Entries[1].text, 1},
    {Menu_View_Irf, View_Entries[2].text, 1},
    {Menu_View_Shp, View_Entries[3].text, 1},
    {Menu_View_Cor, View_Entries[4].text, 1},
    {Menu_View_Mic, View_Entries[5].text, 1},
    {Menu_View_Out, View_Entries[6].text, 1},
    {Menu_View_Sum, View_Entries[7].text, 1},
    {Menu_View_Bac, View_Entries[8].text, 1},
    {Menu_View_Sub, View_Entries[9].text, 1},
    {Menu_View_Hkl, View_Entries[10].text, 1},
    {Menu_View_Int, View_Entries[11].text, 1},
    {Menu_View_Sym, View_Entries[12].text, 1},
    {Menu_View_Atm, View_Entries[13].text, 1},
    {Menu_View_Dis, View_Entries[14].text, 1},
    {Menu_View_Inp, View_Entries[15].text, 1},
    {Menu_View_Unsaved, "Unsaved Input File", 1},
    {0, "T&ools", 0},
    {Menu_Keltam, "Keltam", 1},
    {Menu_Modegen, "Modegen", 1},
    {Menu_Run, "Bremtok", 1},
    {Menu_Sarlind, "Sarlind", 1},
    {0, "Conversions", 1},
    {Menu_Ins_To_Pcr, "INS -> PCR", 2},
    {Menu_Cif_To_Pcr, "CIF -> PCR", 2},
    {0, "User Defined", 1},
    {Menu_Tool_Empty, "Empty", 2},
    {0, "&Templates", 0},
    {Menu_Resolution_File, "Instrumental Resolution File", 1},
    {Menu_Simple_Calculations, "Simple Calculations ...", 1},
    {0, "&Help", 0},
    {Menu_Manual, "Manual", 1},
    {Menu_About, "About...", 1},
    {Menu_Exit, "E&xit", 0},
};

// Every command of the main window: its menu text (blank: the tool bar's only) and its status
// text.
struct Command_Entry {
    int command;
    // For a command that is in the menu this repeats the menu's text, ampersand included, so a
    // change of wording has to be made in both tables.
    std::string_view text;
    // May be empty, as it is for Menu_Tool_Empty.
    std::string_view status;
};

// Rows are not quite in menu order: the unsaved input file stands between the MIC and OUT views.
// Look a row up by its command. Menu_Quenmap is on the tool bar but in no menu, and its row here
// is what gives it a status text.
inline constexpr Command_Entry Command_Entries[] = {
    {Menu_New, "&New", "New File"},
    {Menu_Open, "&Open ...", "Open File"},
    {Menu_Close, "&Close", "Close file"},
    {Menu_Save, "&Save", "Save File"},
    {Menu_Save_As, "Save &As...", "Save File as..."},
    {Menu_Reload, "&Reload", "Reload actual PCR File"},
    {Menu_Print, "&Print", "Print PCR File"},
    {Menu_Exit_2, "E&xit", "Exit"},
    {Menu_Exit, "E&xit", "Exit"},
    {Menu_View_Pcr, View_Entries[0].text, "PCR File"},
    {Menu_View_Dat, View_Entries[1].text, "DAT File"},
    {Menu_View_Irf, View_Entries[2].text, "IRF File"},
    {Menu_View_Shp, View_Entries[3].text, "SHP File"},
    {Menu_View_Cor, View_Entries[4].text, "COR File"},
    {Menu_View_Mic, View_Entries[5].text, "MIC File"},
    {Menu_View_Unsaved, "Unsaved Input File", "Edit Temporal PCR"},
    {Menu_View_Out, View_Entries[6].text, "OUT File"},
    {Menu_View_Sum, View_Entries[7].text, "SUM File"},
    {Menu_View_Bac, View_Entries[8].text, "BAC File"},
    {Menu_View_Sub, View_Entries[9].text, "SUB File"},
    {Menu_View_Hkl, View_Entries[10].text, "HKL File"},
    {Menu_View_Int, View_Entries[11].text, "INT File"},
    {Menu_View_Sym, View_Entries[12].text, "SYM File"},
    {Menu_View_Atm, View_Entries[13].text, "ATM File"},
    {Menu_View_Dis, View_Entries[14].text, "DIS File"},
    {Menu_View_Inp, View_Entries[15].text, "INP File"},
    {Menu_Keltam, "Keltam", "Crystallographic Calculator"},
    {Menu_Modegen, "Modegen", "Modegen Program"},
    {Menu_Quenmap, "", "Quenmap Program"},
    {Menu_Run, "Bremtok", "Bremtok Program"},
    {Menu_Sarlind, "Sarlind", "Sarlind Program"},
    {Menu_Tool_Empty, "Empty", ""},
    {Menu_Cif_To_Pcr, "CIF -> PCR", "Cif to Pcr"},
    {Menu_Ins_To_Pcr, "INS -> PCR", "Shelx to Pcr"},
    {Menu_Simple_Calculations, "Simple Calculations ...", "Template for Simple Calculations"},
    {Menu_Resolution_File, "Instrumental Resolution File", "Template for IRF Files"},
    {Menu_Manual, "Manual", "Manual"},
    {Menu_About, "About...", "About"},
};

// The tool bar's commands in order, 0 a separator.
inline constexpr int Tool_Bar_Commands[] = {Menu_New,   Menu_Reload, Menu_Open,    Menu_Save,       Menu_Save_As, 0,
                                            Menu_View_Pcr, Menu_View_Out, Menu_Print, 0,           Menu_Run,
                                            Menu_Modegen, Menu_Sarlind, Menu_Quenmap, Menu_Keltam, 0,
                                            Menu_Cif_To_Pcr, Menu_Ins_To_Pcr, 0, Menu_Manual, 0, Menu_Exit};

// The menu of the editor's own text window: its file saved, the window closed.
inline constexpr int Menu_Editor = 30002;
// Distinct from Menu_Save and Menu_Close, so that saving or closing in the text window cannot be
// taken for the same act on the job's input file.
inline constexpr int Menu_Editor_Save = 40201;
inline constexpr int Menu_Editor_Close = 40202;
// These rows carry their status text as the last value, whereas the main menu's status texts are
// in Command_Entries, which has no row for either command.
inline constexpr kit::Menu_Item_Template Menu_30002_Items[] = {
    {0, "&File", 0},
    {Menu_Editor_Save, "&Save", 1, 0, "Save the file shown"},
    {kit::Menu_Separator, "", 1},
    {Menu_Editor_Close, "&Close", 1, 0, "Close the editor"},
};

// Both item arrays have to be defined above, as this constant is built from them.
inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}, {Menu_Editor, Menu_30002_Items}};

}  // namespace bremtok::resources::lodsen

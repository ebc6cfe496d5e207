// The main window's menu of Lodsen: the job's files, the views of the job's files, the run of
// the refinement program, the structure-file conversions and the user tools, help.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::lodsen {

inline constexpr int Menu_Main = 30001;
inline constexpr int Menu_New = 40006;
inline constexpr int Menu_Open = 40007;
inline constexpr int Menu_Close = 40041;
inline constexpr int Menu_Save = 40008;
inline constexpr int Menu_Save_As = 40009;
inline constexpr int Menu_Reload = 40036;
inline constexpr int Menu_Print = 40022;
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
inline constexpr int Menu_View_Unsaved = 40037;
inline constexpr int Menu_Run = 40013;
inline constexpr int Menu_Tool_Empty = 40043;
inline constexpr int Menu_Cif_To_Pcr = 40015;
inline constexpr int Menu_Ins_To_Pcr = 40017;
inline constexpr int Menu_Manual = 40020;
inline constexpr int Menu_About = 40021;

// A view entry of the Editor menu and the extension of the files it shows.
struct View_Entry {
    int command;
    std::string_view text;
    std::string_view extension;
};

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

inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "&File", 0},
    {Menu_New, "&New", 1},
    {Menu_Open, "&Open ...", 1},
    {Menu_Close, "&Close", 1},
    {Menu_Save, "&Save", 1},
    {Menu_Save_As, "Save &As...", 1},
    {Menu_Reload, "&Reload", 1},
    {Menu_Print, "&Print", 1},
    {Menu_Exit, "E&xit", 1},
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
    {0, "&Tools", 0},
    {Menu_Run, "Bremtok", 1},
    {0, "Conversions", 1},
    {Menu_Ins_To_Pcr, "INS -> PCR", 2},
    {Menu_Cif_To_Pcr, "CIF -> PCR", 2},
    {0, "User Defined", 1},
    {Menu_Tool_Empty, "Empty", 2},
    {0, "&Help", 0},
    {Menu_Manual, "Manual", 1},
    {Menu_About, "About...", 1},
};

inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

}  // namespace bremtok::resources::lodsen

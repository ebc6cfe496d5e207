// Pendrake's main-window commands that only the dispatcher serves: the File entries beyond the
// openers, the Tools, Ext. Applications and Help menus, the navigation bar, and the tool-bar
// commands without a menu entry.
#pragma once

namespace bremtok::resources::pendrake {

// File.
inline constexpr int Cmd_Open_Numors = 40212, Cmd_Open_Instrument_Numors = 40211, Cmd_View_Numor_Headers = 40210;
inline constexpr int Cmd_Export_Dat = 40208, Cmd_Export_Xys = 40209, Cmd_Quick_View = 40030;
inline constexpr int Cmd_Pendrake_2D = 40169, Cmd_Generic_Graphs = 40179, Cmd_Sequential_Results = 40155;
inline constexpr int Cmd_Exit = 40005;
// Profiles, Options, Calculations.
inline constexpr int Cmd_Focus_Profile = 40036, Cmd_Preferences = 40033, Cmd_Polynomial = 40090;
inline constexpr int Cmd_Save_Peaks_Free = 40010, Cmd_Save_Peaks_Dicvol = 40098, Cmd_Save_Peaks_Ito = 40160;
inline constexpr int Cmd_Save_Peaks_Propfind = 40177, Cmd_Save_Peaks_Treor = 40191;
// Tools: the spectral lines.
inline constexpr int Cmd_Lines_Enable = 40220, Cmd_Lines_Disabled = 40221, Cmd_Lines_Settings = 40222;
inline constexpr int Cmd_Line_K_Alpha1 = 40216, Cmd_Line_K_Alpha2 = 40217, Cmd_Line_K_Beta = 40218,
                     Cmd_Line_L_Alpha1 = 40219;
// Ext. Applications.
inline constexpr int Cmd_Cmd_Window = 40128, Cmd_Explorer = 40132, Cmd_Text_Editor = 40107, Cmd_Edit_Pcr = 40104;
inline constexpr int Cmd_Run_Lodsen = 40117, Cmd_Run_GLinkval = 40129, Cmd_Run_Modegen = 40142,
                     Cmd_Run_Quenmap = 40134, Cmd_Run_Vistrom = 40108;
inline constexpr int Cmd_Run_Dicvol = 40188, Cmd_Run_Ito = 40192, Cmd_Run_Propfind = 40178, Cmd_Run_Treor = 40193,
                     Cmd_Run_Pullscan = 40197;
inline constexpr int Cmd_Run_Sequential = 40161, Cmd_Run_Bremtok = 40135, Cmd_Run_Radimo = 40207,
                     Cmd_Prepare_Kvf = 40213;
// Help.
inline constexpr int Cmd_Guide_Ascii = 40082, Cmd_Manual_Pdf = 40085, Cmd_Manual_Html = 40084,
                     Cmd_Vistrom_Guide = 40086, Cmd_News = 40076, Cmd_Brk_News_Text = 40121,
                     Cmd_Brk_News_Html = 40156, Cmd_Web_Site = 40130, Cmd_Download_Pendrake = 40080,
                     Cmd_Download_Suite = 40079, Cmd_About = 40018;
// The navigation bar.
inline constexpr int Cmd_All_Left = 40133, Cmd_Left = 40106, Cmd_Right = 40109, Cmd_All_Right = 40116,
                     Cmd_Go_Up = 40118, Cmd_Go_Down = 40119, Cmd_Contract = 40136, Cmd_Expand = 40137;

}  // namespace bremtok::resources::pendrake

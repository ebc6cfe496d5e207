// Pendrake's main menu (30001): the entries the x-space and the recent files reach so far.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

inline constexpr int Menu_Main = 30001;
inline constexpr int Cmd_2Theta = 40042;
inline constexpr int Cmd_TOF = 40043;
inline constexpr int Cmd_D_Space = 40017;
inline constexpr int Cmd_Q_Space = 40089;
inline constexpr int Cmd_S_Space = 40081;
inline constexpr int Cmd_Change_Wavelength = 40087;
inline constexpr int Cmd_Change_Dtt = 40088;
inline constexpr int Cmd_Recent_File[] = {40038, 40067, 40068, 40069, 40070};

inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "&File", 0},
    {Cmd_Recent_File[0], "1. <Empty>", 1},
    {Cmd_Recent_File[1], "2. <Empty>", 1},
    {Cmd_Recent_File[2], "3. <Empty>", 1},
    {Cmd_Recent_File[3], "4. <Empty>", 1},
    {Cmd_Recent_File[4], "5. <Empty>", 1},
    {0, "&Xspace", 0},
    {Cmd_2Theta, "2theta", 1},
    {Cmd_TOF, "Time (TOF)", 1},
    {Cmd_D_Space, "d-space", 1},
    {Cmd_Q_Space, "Q-space", 1},
    {Cmd_S_Space, "s-space", 1},
    {Cmd_Change_Wavelength, "Change wavelength", 1},
    {Cmd_Change_Dtt, "Change ddt1/dtt2", 1},
};

inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

}  // namespace bremtok::resources::pendrake

// The main window's menu of wbrk2k. The kit's table holds no tick: the program ticks "Normal"
// when the window opens.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::wbrk2k {

inline constexpr int Menu_Main = 30001;
inline constexpr int Menu_Load = 40001;
inline constexpr int Menu_Run = 40003;
inline constexpr int Menu_Exit = 40004;
inline constexpr int Menu_Sequential = 40005;
inline constexpr int Menu_Normal = 40006;
inline constexpr int Menu_Edit_Pcr = 40007;

inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {Menu_Load, "Load", 0},
    {Menu_Edit_Pcr, "Edit PCR", 0},
    {0, "Mode", 0},
    {Menu_Sequential, "Sequential", 1},
    {Menu_Normal, "Normal", 1},
    {Menu_Run, "Run", 0},
    {Menu_Exit, "Exit", 0},
};

inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

}  // namespace bremtok::resources::wbrk2k

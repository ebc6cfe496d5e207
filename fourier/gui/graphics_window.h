// Quenmap's graphics window: entry, its message loop and dispatch, leaving it, and its two
// drawings (the section with its contours and the isosurface view).
#pragma once

#include "kit/kit.h"

namespace bremtok::quenmap {

// The view commands, dialogs and mouse handling the window dispatches to; an empty slot does
// nothing. Refresh_View starts as a redraw of the view.
struct Graphics_Routines {
    void (*Set_Draw_Style)(int style) = nullptr;
    void (*Isosurface_On)() = nullptr;
    void (*Cycle_View_Dir)() = nullptr;
    void (*Layer_Up)() = nullptr;
    void (*Layer_Down)() = nullptr;
    void (*Adding_Layers_Dialog)() = nullptr;
    void (*Animate_Layers)() = nullptr;
    void (*Toggle_Pointer)() = nullptr;
    void (*Toggle_Atoms)() = nullptr;
    void (*Print_View)() = nullptr;
    void (*Export_Metafile)() = nullptr;
    void (*Export_PostScript)() = nullptr;
    void (*Export_Ascii)() = nullptr;
    void (*Initialise_View)() = nullptr;
    void (*Limits_Dialog)() = nullptr;
    void (*Plane_Dialog)() = nullptr;
    void (*Levels_Dialog)() = nullptr;
    void (*Toggle_Legends)() = nullptr;
    void (*Choose_Background)() = nullptr;
    void (*Choose_Foreground)() = nullptr;
    void (*Mouse_Button_Down)(const kit::Message&) = nullptr;
    void (*Mouse_Button_Up)(const kit::Message&) = nullptr;
    void (*Mouse_Move_Handler)(const kit::Message&) = nullptr;
    void (*Refresh_View)();
    Graphics_Routines();
};

Graphics_Routines& Graphics();

// Tool bars in place of the menu, black and white, the first drawing on Unix.
void Enter_Graphics_Window();
// One message of the window; false when the window is left.
bool Serve_Graphics_Message(int kind, const kit::Message& message);
void Leave_Graphics_Window();
// Runs the window until the user leaves it.
void Graphics_Window();

void Draw_Section();
void Draw_Isosurface_View();
// Draw_Isosurface_View with Draw_Style 4, else Draw_Section.
void Draw_View();

// Levels lo + (hi - lo) i / (N_Levels + 1) over the range the section drawing takes.
void Set_Contour_Levels();

}  // namespace bremtok::quenmap

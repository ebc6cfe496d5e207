// The graphics window's view commands: the drawing styles and the isosurface view, layers and
// their animation, the viewing axis, the toggles, the colours, the reset of the view, the redraw
// after expose or resize and the sizing of hard copies.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "fourier/gui/section_geometry.h"

namespace bremtok::quenmap {

// Menu items the isosurface view locks, gives back on leaving, and Initialise_View enables.
inline constexpr int Isosurface_Locked_Items[] = {40034, 40036, 40037, 40048, 40004, 40030,
                                                  40032, 40043, 40049, 40038, 40003};
inline constexpr int Isosurface_Restored_Items[] = {40034, 40036, 40037, 40048, 40004, 40032, 40043, 40049, 40003};
inline constexpr int Initialise_Enabled_Items[] = {40034, 40036, 40037, 40048, 40004, 40030, 40032, 40043};

// What the atom cluster lends the view commands and the mouse; an empty slot: no cluster.
struct Cluster_Routines {
    void (*Read_Cluster_File)() = nullptr;
    void (*Place_Cluster)() = nullptr;
    // Every Cartesian position of the loaded cluster through the transform.
    void (*Transform_Cluster)(const std::function<Point3(const Point3&)>& transform) = nullptr;
};

Cluster_Routines& Cluster();

void Set_Draw_Style(int style);
void Isosurface_On();
// The mesh at Iso_Sigma, Cartesian about Cluster_Centre, with the plot box unless it is fixed or
// a cluster sets it. A mesh without points has centre 0 and the unit box.
void Prepare_Isosurface_Mesh(const std::array<float, 6>* box = nullptr);
void Cycle_View_Dir();
void Layer_Up();
void Layer_Down();
void Animate_Layers();
void Toggle_Legends();
void Toggle_Pointer();
void Toggle_Atoms();
void Choose_Background();
void Choose_Foreground();
void Initialise_View();
void Refresh_View();

// Button release and mouse motion, with the press that starts them.
void Enable_Mouse_Events(bool on);
void Set_Items(std::span<const int> items, int what, bool on);

// The hard copy's size for a device (printer, metafile, PostScript) from the window's drawing
// area: the window's shape scaled into the device's extent.
struct Hardcopy_Size {
    int width = 0, height = 0;
};
Hardcopy_Size Hardcopy_Extent(int device, int window_width, int window_height);
// Up to 3D3D3C hexadecimal (packed red + 256 green + 65536 blue).
bool Dark_Background(int rgb);
// The view drawn into a hard copy on the device selected, sized for it; false when the kit
// could not write it. A blank file: the printer.
bool Copy_View(int device, const std::string& file);

// Every slot of Graphics_Routines these commands, the mouse and the exports serve.
void Install_View_Commands();

}  // namespace bremtok::quenmap

// Latview's modeless dialogs at work: the push buttons of the cell-settings (106), plane-angles
// (112) and dynamic-cell (115) dialogs, and their field changes, each acting at once on the model
// and the 3D view; with the calls of the 3D view, the electron-diffraction planes and the cell
// search that these dialogs use, set where those parts are linked.
#pragma once

#include <array>
#include <string>

#include "kit/kit.h"
#include "recipview/latview_state.h"
#include "recipview/space_view.h"

namespace bremtok::latview {

// One electron-diffraction plane as the plane-angles dialog shows and changes it.
struct ED_Plane_Row {
    std::string Label;
    float U1_Length = 0.0f, U2_Length = 0.0f, Angle = 0.0f, Reference_Angle = 0.0f;
    bool Used = false;
    bool Indexed = false;  // its first u2 spot is a spot inside the view box
    Vec3_I U1_Indices{}, U2_Indices{}, Zone{};
};

// The 3D view's drawing, the cell search (true: a cell was installed as cell 1), the planes
// (numbered from 1) and their spots rebuilt with an orientation, the 3D view rebuilt after a
// change of the model, and the table of cell ranges it draws. A call left unset does nothing
// (the cell search then finds no cell, the ranges are the dialog's own).
struct Space_View_Calls {
    void (*Draw_Space_View)() = nullptr;
    bool (*Determine_Cell)() = nullptr;
    int (*N_ED_Planes)() = nullptr;
    ED_Plane_Row (*Get_ED_Plane)(int plane) = nullptr;
    void (*Put_ED_Plane)(int plane, bool used, float reference_angle) = nullptr;
    void (*Generate_ED_Spots)(const Mat3_SP& orientation) = nullptr;
    void (*Rebuild_Space_View)() = nullptr;
};
Space_View_Calls& Space_Calls();

// The 3D view drawn when it is the view shown.
void Follow_In_Space_View();
int N_ED_Planes();

// A push button of a modeless dialog (message type 3).
void Handle_Dialog_Button(const kit::Message& message);
// A close box of a modeless dialog, as its close button; false for another window.
bool Close_Modeless_Dialog(const kit::Message& message);
// A field-changed message (type 10).
void Handle_Field_Change(const kit::Message& message);

// After a change of cells, group or limits: the plane view rebuilt in 2D, the 3D view in 3D.
void Rebuild_Current_View();

}  // namespace bremtok::latview

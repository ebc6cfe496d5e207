// Latview's module state: the input model the reader fills, the lattice nodes and frames, the
// drawing state of the plane view, the view and interaction state and the run state, with the
// reset that sets all of it to its start values.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "halvane/base/vector3d.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::latview {

using halvane::math3d::Mat3_SP;
using halvane::math3d::Vec3_I;
using halvane::math3d::Vec3_SP;

// Colour values as the program writes them: red + 256 green + 65536 blue.
constexpr int Colour_Value(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }
// The same colour as the kit draws it (0xRRGGBB).
int Kit_Colour(int value);

struct Visualiser_Model {
    std::string Input_File_Name;
    int Reader_Status = 0;
    std::string Title;
    std::array<halvane::cells::Cell_Type, 3> Cells{};
    int N_Cells = 0;
    halvane::symmetry::Space_Group_Type Space_Group;
    halvane::atoms::Atom_List_Type Model_Atoms;
    halvane::reflections::Reflection_List_Type Model_Reflections;
    bool Observed_Given = false;  // the reflections are a file's list with its observed values
    std::string Laue_Text, Radiation_Text, Radiation_Code;
    float D_Max = 50.0f;
    float D_Min = 1.0f;
    std::array<float, 6> View_Box{};  // x, y, z minima, then maxima (1/angstrom)
    float Wavelength = 1.54056f;
    float Detector_Distance = 0.0f;
    int Geometry_Code = -1;
    std::string HKL_File_Name, Ref_File_Name, ED_File_Name;
    std::vector<std::array<float, 7>> Observed_Points;
    std::vector<std::array<float, 10>> Angle_Records;
    int N_Observed = 0;
    bool Angles_Loaded = false;
    bool ED_Loaded = false;
    std::array<int, 6> Index_Limits{};  // h, k, l minimum and maximum in turn
    std::array<int, 4> Layer_Index{};   // views along a*, b*, c*, the zone axis
    int N_Spots = 0;
    std::vector<std::array<float, 5>> Spot_Table;
    std::vector<bool> Spot_In_Box;
    std::vector<Vec3_I> Spot_Indices;
    // The nodes of the layer (or the lattice) drawn, their Cartesian coordinates and the frames.
    halvane::reflections::Reflection_List_Type Plane_Points;
    std::vector<Vec3_SP> Plane_Coordinates;
    float Symbol_Unit = 0.0f;
    std::array<std::array<Vec3_SP, 4>, 3> Cell_Frames{}, Current_Frames{};
    Mat3_SP Frame_Inverse{};
};

struct Circle {
    int Colour = 0;
    float D = -1.0f;
};

struct Zone_Axis_Type {
    int Word = 0;
    Vec3_I Uvw{}, Basis_1{}, Basis_2{};
};

struct Drawing_State {
    std::array<Vec3_SP, 2> Plane_Basis{};
    int View_Direction = 0;  // 1 a*, 2 b*, 3 c*, 4 the zone axis
    Zone_Axis_Type Zone;
    bool Show_Reciprocal_Cell = false;
    bool Show_Intensities = false;
    int Intensity_Kind = 0;  // 0 F_Obs, 1 F_Calc, 2 their difference
    bool Show_Absences = false;
    bool Show_Resolution_Circles = false;
    int N_Circles = 0;
    std::array<Circle, 10> Circles{};
    int Cell_Grid_Colour = 0, Point_Colour = 0, Absence_Colour = 0;
    std::array<int, 20> Intensity_Colours{};
    std::array<std::array<int, 3>, 3> Axis_Colours{};
    float Plot_Scale = 1.0f;
    float Shift_X = 0.0f, Shift_Y = 0.0f;
    std::array<float, 4> Plot_Limits{};  // x_min, x_max, y_min, y_max, kept between fits
    std::string View_Title;              // kept between draws
    int View_Bitmap = 0;
    int Map_Window = -1;
    Mat3_SP Plane_Orientation{}, View_Rotation{};
    float Map_Elevation = 22.5f, Map_Azimuth = 0.0f;
    std::array<bool, 3> Plot_Cell{}, Move_Cell{};
    bool ED_Dialog_Open = false, Cell_Dialog_Open = false;
};

struct View_State {
    bool Mode_2D = false;
    bool Mode_3D = false;
    bool Mouse_Rotate_XY = false, Mouse_Rotate_Z = false, Mouse_Translate = false, Mouse_Zoom = false;
    bool Dragging = false;
    std::array<int, 2> Press_Pixel{};
    std::array<float, 2> Press_Point{};
    float Zoom_Factor = 1.0f;
    Vec3_I Picked_HKL{}, Hover_HKL{};
    int Exit_Requested = 0;
};

struct Run_State {
    std::string OS_Tag = "UNIX";
    char Path_Separator = '/';
    std::string Suite_Directory, Start_Directory, Last_Directory, Settings_Path;
    // What the start could not take of the settings file, and its last line's warning.
    std::vector<std::string> Settings_Notes;
    std::string Settings_Warning;
    std::string Command_Directory, Command_File, Export_Base_Name, Editor_File_Name;
    std::string Status_Cell_Text, Status_Group_Text, Status_HKL_Text;
};

Visualiser_Model& Model();
Drawing_State& Drawing();
View_State& View();
Run_State& Run();

// Every module variable of the program to its start value (the run state is kept).
void Reset_Program_State();

}  // namespace bremtok::latview

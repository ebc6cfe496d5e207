// Latview's module state and its reset.
#include "recipview/latview_state.h"

#include "kit/kit.h"

namespace bremtok::latview {

namespace {

// Holds the program's four shared state objects and puts them back to their start values. Model,
// Drawing, View and Run each return a reference to one function-local static, built at the first
// call, so a change made through one call is seen by all later ones. Reset_Program_State works on
// the first three and leaves Run as it is.
constexpr Mat3_SP Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

constexpr std::array<std::array<int, 3>, 10> Circle_Colours = {{
    {0, 0, 255}, {0, 128, 255}, {0, 255, 255}, {128, 255, 128}, {0, 255, 64},
    {255, 128, 0}, {255, 0, 0}, {255, 255, 0}, {0, 0, 0}, {255, 255, 255},
}};

constexpr std::array<std::array<int, 3>, 20> Class_Colours = {{
    {0, 255, 0},    {0, 0, 251},    {23, 23, 255},  {62, 62, 255},   {31, 131, 184}, {78, 176, 214}, {128, 128, 255},
    {3, 222, 222},  {103, 254, 213}, {10, 245, 169}, {10, 245, 128}, {16, 248, 33},  {135, 222, 18}, {199, 247, 53},
    {234, 234, 0},  {255, 255, 0},  {255, 62, 62},  {255, 60, 60},   {255, 0, 0},    {223, 0, 0},
}};

constexpr std::array<std::array<std::array<int, 3>, 3>, 3> Frame_Colours = {{
    {{{0, 0, 255}, {255, 0, 0}, {0, 255, 0}}},
    {{{255, 255, 0}, {0, 255, 255}, {255, 0, 255}}},
    {{{0, 0, 191}, {0, 0, 251}, {3, 222, 222}}},
}};

int Value(const std::array<int, 3>& rgb) { return Colour_Value(rgb[0], rgb[1], rgb[2]); }

}  // namespace

int Kit_Colour(int value)
{
    // The colour (255, 128, 0) is stored as 33023, which is 0x0080FF, and comes out as 0xFF8000.
    return kit::Swap_Red_Blue(value);
}

Visualiser_Model& Model()
{
    static Visualiser_Model model;
    return model;
}

Drawing_State& Drawing()
{
    static Drawing_State drawing;
    return drawing;
}

View_State& View()
{
    static View_State view;
    return view;
}

Run_State& Run()
{
    static Run_State run;
    return run;
}

void Reset_Program_State()
{
    // The model is cleared field by field, so a field not named here keeps its value,
    // Input_File_Name and Reader_Status among them.
    Visualiser_Model& m = Model();
    m.Title.clear();
    m.Laue_Text.clear();
    m.Radiation_Text.clear();
    m.Model_Atoms = {};
    m.Plane_Points = {};
    m.Model_Reflections = {};
    m.N_Cells = 0;
    m.N_Observed = 0;
    m.N_Spots = 0;
    m.Index_Limits = {};
    m.Layer_Index = {};
    m.Plane_Coordinates.clear();
    m.Spot_Table.clear();
    m.Spot_In_Box.clear();
    m.Spot_Indices.clear();
    m.Observed_Points.clear();
    m.Angle_Records.clear();
    m.Cell_Frames = {};
    m.Current_Frames = {};
    m.View_Box = {};
    m.Geometry_Code = -1;
    m.Wavelength = 0.0f;
    m.Detector_Distance = 0.0f;
    m.D_Min = 1.0f;
    m.D_Max = 50.0f;
    m.Frame_Inverse = Identity;
    m.ED_Loaded = m.Angles_Loaded = false;
    m.Symbol_Unit = 0.0f;

    Drawing_State& d = Drawing();
    // The map's child window can stay open across a reset, so its handle is carried over; close
    // requests and mouse presses are matched against it.
    const int map_window = d.Map_Window;
    d = {};
    d.Map_Window = map_window;
    d.Plane_Orientation = d.View_Rotation = Identity;
    d.Move_Cell = {true, true, true};
    d.Cell_Grid_Colour = Colour_Value(255, 0, 0);
    d.Point_Colour = Colour_Value(255, 255, 255);
    d.Absence_Colour = Colour_Value(255, 0, 255);
    for (std::size_t i = 0; i < d.Circles.size(); ++i) d.Circles[i] = {Value(Circle_Colours[i]), -1.0f};
    for (std::size_t i = 0; i < d.Intensity_Colours.size(); ++i) d.Intensity_Colours[i] = Value(Class_Colours[i]);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t a = 0; a < 3; ++a) d.Axis_Colours[c][a] = Value(Frame_Colours[c][a]);

    View_State& v = View();
    // Exit_Requested is among the kept fields because Serve_Message tests it after a command
    // returns: a reset during that command must not cancel the exit.
    const View_State kept = v;
    v = {};
    v.Press_Pixel = kept.Press_Pixel;
    v.Press_Point = kept.Press_Point;
    v.Picked_HKL = kept.Picked_HKL;
    v.Hover_HKL = kept.Hover_HKL;
    v.Exit_Requested = kept.Exit_Requested;
}

}  // namespace bremtok::latview

// The state of Pendrake's 2D-detector mode in one record: the numor catalogue of the data
// directory, the loaded numors and the shown numor and frame, the detector size, the picture
// arrays, the view switches, the typed orientation matrix and the drawing-state records through
// which each graph of the mode is redrawn with its own scales. The data directory and the error
// pair are the numor module's.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/vector3d.h"
#include "halvane/patterns/numor_records.h"
#include "kit/kit.h"

namespace bremtok::pendrake {

namespace text = halvane::text;
namespace arrays = halvane::arrays;

// Ten (low, high) pairs: graphics area x, y; graphics units x, y; a spare pair; presentation
// area x, y; presentation units x, y; the intensity range.
struct View_State_Record {
    std::array<float, 20> words{};
};
inline constexpr int View_States = 3;  // 1 the picture, 2 the omega scan, 3 the cross section

// A record's words in the order the kit's calls take them; a present group is stored by
// Set_View_State, an absent one left as it was.
struct View_State_Words {
    std::optional<std::array<float, 4>> area;        // x left, y bottom, x right, y top
    std::optional<std::array<float, 4>> units;       // x left, y bottom, x right, y top
    std::optional<std::array<float, 2>> spare;
    std::optional<std::array<float, 4>> graph_area;  // x left, y bottom, x right, y top
    std::optional<std::array<float, 4>> graph_units; // x min, y min, x max, y max
    std::optional<std::array<float, 2>> intensity;   // min, max
};

struct Detector2D_State {
    // Catalogue of the data directory; freed by every read.
    int CatalogCount = 0;
    std::vector<int> CatalogNumors;
    std::vector<text::Fixed_Text<60>> CatalogFiles;
    // The name the numor reader and the data tree know, and the instrument list's own entry
    // (1 none, 2 H6W, 3 J7, 4 J7alt, ...), whose geometry and sizes the mode takes.
    text::Fixed_Text<12> Instrument2D;
    int InstrumentEntry2D = 1;
    text::Fixed_Text<512> InstrumentFile2D;
    text::Fixed_Text<512> NumorPath2D;
    int NumorFirst = 0, NumorLast = 0, NumorCount = 0;
    std::vector<halvane::patterns::SXTAL_Numor_Type> Numors2D;
    int NumorShown = 0, NumorIndex = 0;
    int FrameShown = 0, FrameCount = 0;
    bool NumorsLoaded = false, ReadOK = false;
    int MaxPixel = 0, MaxFrame = 0;
    int MaxCellH = 0, MaxCellK = 0, MaxCellL = 0;
    // Detector size; after a reciprocal-space map PixelsPerFrame holds that map's cells.
    int PixelsX = 0, PixelsY = 0, PixelsPerFrame = 0;
    arrays::Array<float, 2> Image2D;
    std::vector<float> ImageAxisX, ImageAxisY;
    std::array<float, 4> ImageLimits{};
    arrays::Array<float, 3> RecVolume;
    int SectionsH = 0, SectionsK = 0, SectionsL = 0;
    std::vector<float> QH_Values, QK_Values, QL_Values;
    // View switches of the panel and the tool bar.
    bool ReciprocalView = false;
    bool ViewH = false, ViewK = false, ViewL = true;
    bool ProjectionOn = false;
    int DisplayMode2D = 0, ChildView2D = 0, IntensityScale = 0, SelectKind = 0;
    int CrossSectionWindow = -1, Surface3DWindow = -1;
    int Window2D = 0;
    int ModeWindow = 0;
    bool PlotDone2D = false, UseInstrumentFile = false, HasGeometry2D = false, RecGridReady = false;
    halvane::math3d::Mat3_SP UB_Dialog{};
    bool UB_FromDialog = false;
    // The main window's presentation area and graphics units, saved on entry.
    std::array<float, 8> SavedMainSpace{};
    std::array<View_State_Record, View_States> ViewState2D{};
};
Detector2D_State& Detector2D();
// Back to the state of a program that never entered the mode.
void Reset_Detector2D();

// The mode's pictures, tool bar and mouse, each given by its own module; one not given does
// nothing.
struct Detector2D_Drawing {
    std::function<void()> Redraw_2D, Contour_Plot_2D, Profile_2D, Build_Reciprocal_Grid, Reset_Toolbar_2D,
        Plot_Surface_3D, Preferences_Dialog, Show_Toolbar_2D;
    std::function<void(float xmin, float xmax, float ymin, float ymax)> Draw_Frame_Image;
    std::function<void(const kit::Message&)> Toolbar_2D_Handler;
    std::function<void(int kind, const kit::Message&)> Mouse_2D_Handler;
};
Detector2D_Drawing& Drawing2D();
// Calls the routine when it is given.
void Call_2D(const std::function<void()>& routine);

void Reset_View_State(int n);
View_State_Words Get_View_State(int n);
void Set_View_State(int n, const View_State_Words& words);

// The selected window all light grey, in the main window's units; a whole clear, so the kit
// forgets what was drawn before.
void Clear_2D_Window();
// Draws the mode's start screen on the selected window.
void Draw_2D_Welcome();
void Init_2D_Graphics();

}  // namespace bremtok::pendrake

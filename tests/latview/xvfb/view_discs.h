// Latview's 3D view on the headless kit as a screenshot's pixel checker needs it: the input read
// into a window of the screenshot's drawing area, its spots fitted and drawn there, the discs of
// its bitmap at their pixels in the screenshot, and whether the screenshot shows one in its colour.
#pragma once

#include <cmath>
#include <cstdio>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "latview/ppm_picture.h"
#include "recipview/input_file.h"
#include "recipview/lattice_points.h"
#include "recipview/latview_state.h"
#include "recipview/plane_view.h"
#include "recipview/space_view.h"

namespace latview_test {

// The screenshot's drawing area found and the input read into a window of its size, in the
// 3D view's modes; false, with a line why, when either fails.
inline bool Read_For_View(const char* shot_file, Picture& shot, Area& area, const char* input)
{
    namespace lv = bremtok::latview;
    if (!Read_Ppm(shot_file, shot) || !Drawing_Area(shot, area)) {
        std::printf("no drawing area in %s\n", shot_file);
        return false;
    }
    std::printf("drawing area %d x %d at %d,%d\n", area.width, area.height, area.x0, area.y0);
    kit::WInitialise();
    kit::Window_Options options;
    options.width = area.width;
    options.height = area.height;
    kit::WindowOpen(options);
    lv::Reset_Program_State();
    lv::Model().Input_File_Name = input;
    lv::Read_Visualiser_Input();
    if (lv::Model().Reader_Status != 0) {
        std::printf("%s not read\n", input);
        return false;
    }
    lv::View().Mode_3D = true;
    lv::View().Mouse_Rotate_XY = true;
    lv::Drawing().Show_Intensities = true;
    return true;
}

// The spots made, fitted to the window and drawn as the 3D view opens.
inline void Draw_Fitted()
{
    bremtok::latview::Set_Cell_Axes();
    kit::IGrSelect(kit::Target_Window, 0);
    bremtok::latview::Set_Plane_Units();
    bremtok::latview::Draw_Space_View();
}

struct Spot_Pixel {
    int x, y, colour;
};

// One unit a pixel, y up in the bitmap.
inline std::vector<Spot_Pixel> Discs(const Area& area)
{
    std::vector<Spot_Pixel> discs;
    for (const auto& op : kit::model::S().bitmaps[bremtok::latview::Drawing().View_Bitmap].ops)
        if (op.kind == kit::model::Draw_Op::Kind::Circle)
            discs.push_back({area.x0 + static_cast<int>(std::floor(op.x1 - op.ux1)),
                             area.y0 + static_cast<int>(std::floor(op.uy2 - op.y1)), op.colour});
    return discs;
}

// A pixel off by one either way still counts.
inline bool Shown(const Picture& shot, const Spot_Pixel& d)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (shot.At(d.x + dx, d.y + dy) == d.colour) return true;
    return false;
}

}  // namespace latview_test

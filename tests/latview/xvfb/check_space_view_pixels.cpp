// Latview's 3D view in a screenshot after a horizontal drag of DX pixels against the rotation the
// drag predicts: the same file's spots, fitted to the drawing area's size and turned by the same
// drag on the headless kit, must show their colour at their centres, and most of them must stand
// elsewhere than before the drag.
//   check_space_view_pixels SHOT.ppm FILE.kvf DX
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "latview/ppm_picture.h"
#include "recipview/angle_spots.h"
#include "recipview/input_file.h"
#include "recipview/lattice_points.h"
#include "recipview/latview_state.h"
#include "recipview/plane_view.h"
#include "recipview/space_view.h"
#include "recipview/view_mouse.h"

namespace lv = bremtok::latview;

namespace {

struct Spot_Pixel {
    int x, y, colour;
};

// The discs of the view's bitmap at their pixels in the screenshot (one unit a pixel, y up).
std::vector<Spot_Pixel> Discs(const latview_test::Area& area)
{
    std::vector<Spot_Pixel> discs;
    for (const auto& op : kit::model::S().bitmaps[lv::Drawing().View_Bitmap].ops)
        if (op.kind == kit::model::Draw_Op::Kind::Circle)
            discs.push_back({area.x0 + static_cast<int>(std::floor(op.x1 - op.ux1)),
                             area.y0 + static_cast<int>(std::floor(op.uy2 - op.y1)), op.colour});
    return discs;
}

bool Shown(const latview_test::Picture& shot, const Spot_Pixel& d)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (shot.At(d.x + dx, d.y + dy) == d.colour) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    latview_test::Picture shot;
    latview_test::Area area;
    if (!latview_test::Read_Ppm(argv[1], shot) || !latview_test::Drawing_Area(shot, area)) {
        std::printf("no drawing area in %s\n", argv[1]);
        return 1;
    }
    std::printf("drawing area %d x %d at %d,%d\n", area.width, area.height, area.x0, area.y0);
    kit::WInitialise();
    kit::Window_Options options;
    options.width = area.width;
    options.height = area.height;
    kit::WindowOpen(options);
    lv::Reset_Program_State();
    lv::Model().Input_File_Name = argv[2];
    lv::Read_Visualiser_Input();
    if (lv::Model().Reader_Status != 0 || !lv::Model().Angles_Loaded) return 1;
    lv::View().Mode_3D = true;
    lv::View().Mouse_Rotate_XY = true;
    lv::Drawing().Show_Intensities = true;
    lv::Angles_To_Spots();
    lv::Set_Cell_Axes();
    kit::IGrSelect(kit::Target_Window, 0);
    lv::Set_Plane_Units();
    lv::Draw_Space_View();
    const std::vector<Spot_Pixel> before = Discs(area);
    lv::View().Dragging = true;
    lv::View().Press_Pixel = {100, 100};
    kit::Message move;
    move.x = 100 + std::stoi(argv[3]);
    move.y = 100;
    move.button = 1;
    lv::Handle_Mouse_Move(move);
    const std::vector<Spot_Pixel> after = Discs(area);
    int found = 0, moved = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (Shown(shot, after[i])) ++found;
        else std::printf("spot at %d,%d: %06x not shown\n", after[i].x, after[i].y, after[i].colour);
        if (i < before.size() && std::abs(after[i].x - before[i].x) + std::abs(after[i].y - before[i].y) > 3) ++moved;
    }
    const int n = static_cast<int>(after.size());
    std::printf("%d of %d spots where the drag puts them, %d of them moved by it\n", found, n, moved);
    return n >= 50 && found * 100 >= n * 95 && moved * 2 >= n ? 0 : 1;
}

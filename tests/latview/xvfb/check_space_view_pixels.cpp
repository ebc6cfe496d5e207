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
#include "latview/xvfb/view_discs.h"
#include "recipview/angle_spots.h"
#include "recipview/latview_state.h"
#include "recipview/view_mouse.h"

namespace lv = bremtok::latview;
using latview_test::Spot_Pixel;

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    latview_test::Picture shot;
    latview_test::Area area;
    if (!latview_test::Read_For_View(argv[1], shot, area, argv[2]) || !lv::Model().Angles_Loaded) return 1;
    lv::Angles_To_Spots();
    latview_test::Draw_Fitted();
    const std::vector<Spot_Pixel> before = latview_test::Discs(area);
    lv::View().Dragging = true;
    lv::View().Press_Pixel = {100, 100};
    kit::Message move;
    move.x = 100 + std::stoi(argv[3]);
    move.y = 100;
    move.button = 1;
    move.value2 = kit::Held_Left;  // the left button held, as the window system says
    lv::Handle_Mouse_Move(move);
    const std::vector<Spot_Pixel> after = latview_test::Discs(area);
    int found = 0, moved = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (latview_test::Shown(shot, after[i])) ++found;
        else std::printf("spot at %d,%d: %06x not shown\n", after[i].x, after[i].y, after[i].colour);
        if (i < before.size() && std::abs(after[i].x - before[i].x) + std::abs(after[i].y - before[i].y) > 3) ++moved;
    }
    const int n = static_cast<int>(after.size());
    std::printf("%d of %d spots where the drag puts them, %d of them moved by it\n", found, n, moved);
    return n >= 50 && found * 100 >= n * 95 && moved * 2 >= n ? 0 : 1;
}

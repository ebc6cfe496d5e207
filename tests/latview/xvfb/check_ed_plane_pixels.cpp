// Latview's 3D view of an ELDFIL input in screenshots before and after the row ROW of the
// plane-angles dialog was unchecked: the same file's spots, fitted to the drawing area's size and
// that row unchecked through the same dialog on the headless kit, must show their colours in each
// (the colours go by plane, so the rest change too), and where the two differ the old spot must
// be gone from the second.
//   check_ed_plane_pixels BEFORE.ppm AFTER.ppm FILE.kvf ROW
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"
#include "latview/xvfb/view_discs.h"
#include "recipview/cell_dialogs.h"
#include "recipview/ed_planes.h"
#include "recipview/latview_state.h"
#include "recipview/main_window.h"
#include "resources/latview/dialogs_3.h"

namespace lv = bremtok::latview;
namespace res = bremtok::resources::latview;
using latview_test::Spot_Pixel;

namespace {

// The discs no later one covers: the planes' nodes meet in the view, and the last drawn shows.
std::vector<Spot_Pixel> On_Top(const std::vector<Spot_Pixel>& discs)
{
    std::vector<Spot_Pixel> top;
    for (std::size_t i = 0; i < discs.size(); ++i) {
        bool covered = false;
        for (std::size_t j = i + 1; j < discs.size() && !covered; ++j)
            covered = std::abs(discs[j].x - discs[i].x) + std::abs(discs[j].y - discs[i].y) <= 3;
        if (!covered) top.push_back(discs[i]);
    }
    return top;
}

// How many of the discs the screenshot shows in their colours.
int Shown_Count(const latview_test::Picture& shot, const std::vector<Spot_Pixel>& discs, const char* name)
{
    int found = 0;
    for (const Spot_Pixel& d : discs) {
        if (latview_test::Shown(shot, d)) ++found;
        else std::printf("%s: spot at %d,%d: %06x not shown\n", name, d.x, d.y, d.colour);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) return 2;
    latview_test::Picture first, shot;
    latview_test::Area area, first_area;
    if (!latview_test::Read_Ppm(argv[1], first) || !latview_test::Drawing_Area(first, first_area) ||
        !latview_test::Read_For_View(argv[2], shot, area, argv[3]) || !lv::Model().ED_Loaded)
        return 1;
    if (first_area.x0 != area.x0 || first_area.y0 != area.y0 || first_area.width != area.width ||
        first_area.height != area.height) {
        std::printf("the drawing area moved between %s and %s\n", argv[1], argv[2]);
        return 1;
    }
    lv::Generate_ED_Spots(lv::ED().ED_Planes, lv::ED().N_ED_Planes, lv::Model().D_Min);
    latview_test::Draw_Fitted();
    const std::vector<Spot_Pixel> first_discs = latview_test::Discs(area);
    // The row's Use box clicked as the Qt grid reports it, served as the program's loop serves it.
    kit::Register_Dialogs(res::Dialogs_3);
    kit::WMessageEnable(kit::Field_Changed, true);
    lv::Command_ED_Angles();
    kit::script::Click_Cell(res::Dialog_ED_Planes, res::ED_Planes_Grid, 3, std::atoi(argv[4]));
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) lv::Serve_Message(kind, m);
    const std::vector<Spot_Pixel> after = On_Top(latview_test::Discs(area));
    const std::vector<Spot_Pixel> before = On_Top(first_discs);
    const int n0 = static_cast<int>(before.size()), n1 = static_cast<int>(after.size());
    const int found0 = Shown_Count(first, before, "before"), found1 = Shown_Count(shot, after, "after");
    // The view followed: where the plane's removal recoloured or cleared a spot, the old one is gone.
    int changed = 0, cleared = 0;
    for (const Spot_Pixel& d : before) {
        bool same = false;
        for (const Spot_Pixel& e : after) same = same || (e.x == d.x && e.y == d.y && e.colour == d.colour);
        if (same) continue;
        ++changed;
        if (!latview_test::Shown(shot, d)) ++cleared;
    }
    std::printf("before: %d of %d spots shown; after: %d of %d; %d of the %d spots the change moved gone\n", found0, n0,
                found1, n1, cleared, changed);
    return n1 >= 50 && found0 * 100 >= n0 * 95 && found1 * 100 >= n1 * 95 && changed >= 20 && cleared * 100 >= changed * 95
               ? 0
               : 1;
}

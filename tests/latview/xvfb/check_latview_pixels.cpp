// Latview's plane view in a screenshot against what Set_Plane_Units predicts: the drawing area is
// the picture's black region (the view's background); the same file, read and fitted to that
// area's size on the headless kit, gives each intensity disc's centre and colour, which the
// screenshot must show there.
//   check_latview_pixels SHOT.ppm FILE.kvf VIEW      (VIEW 1 a*, 2 b*, 3 c*)
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "latview/ppm_picture.h"
#include "recipview/input_file.h"
#include "recipview/lattice_points.h"
#include "recipview/latview_state.h"
#include "recipview/plane_view.h"

namespace lv = bremtok::latview;

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    latview_test::Picture shot;
    if (!latview_test::Read_Ppm(argv[1], shot)) {
        std::printf("no picture in %s\n", argv[1]);
        return 1;
    }
    latview_test::Area area;
    if (!latview_test::Drawing_Area(shot, area)) {
        std::printf("no drawing area in the picture\n");
        return 1;
    }
    const int x0 = area.x0, y0 = area.y0, width = area.width, height = area.height;
    std::printf("drawing area %d x %d at %d,%d\n", width, height, x0, y0);

    kit::WInitialise();
    kit::Window_Options options;
    options.width = width;
    options.height = height;
    kit::WindowOpen(options);
    lv::Reset_Program_State();
    lv::Model().Input_File_Name = argv[2];
    lv::Read_Visualiser_Input();
    if (lv::Model().Reader_Status != 0) return 1;
    lv::Set_Reflection_Index_Limits();
    const int view = std::stoi(argv[3]);
    lv::Drawing_State& d = lv::Drawing();
    d.View_Direction = view;
    d.Plane_Basis = {};
    d.Plane_Basis[0][view == 1 ? 1 : 0] = 1.0f;
    d.Plane_Basis[1][view == 3 ? 1 : 2] = 1.0f;
    d.Show_Intensities = true;
    lv::View().Mode_2D = true;
    lv::Generate_Plane_Points(d.Plane_Basis[0], d.Plane_Basis[1], lv::Model().D_Min);
    kit::IGrSelect(kit::Target_Window, 0);
    lv::Set_Plane_Units();
    lv::Draw_Plane_View();
    int discs = 0, found = 0;
    for (const auto& op : kit::model::S().window_surfaces[0].ops) {
        if (op.kind != kit::model::Draw_Op::Kind::Circle || op.fill != kit::Fill_Solid || op.x2 < 3.0f) continue;
        ++discs;
        // One user unit a pixel, y upwards: the disc's centre pixel in the screenshot.
        const int px = x0 + static_cast<int>(std::floor(op.x1 - op.ux1));
        const int py = y0 + static_cast<int>(std::floor(op.uy2 - op.y1));
        const int seen = shot.At(px, py);
        if (seen == op.colour) ++found;
        else std::printf("disc at %d,%d: %06x where %06x is drawn\n", px, py, seen, op.colour);
    }
    std::printf("view %d: %d of %d discs where predicted\n", view, found, discs);
    return discs >= 8 && found == discs ? 0 : 1;
}

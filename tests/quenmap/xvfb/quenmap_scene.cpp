// Quenmap's graphics window on a real X server, for run_scene.sh: a 10 A cubic cell holding a
// density blob, five atoms and code scene.enl in the working folder. First the section through
// the atoms with the atoms shown; a click in the window then turns it into the isosurface view
// with the atom cluster. Each drawing prints the drawing area's size and the pixels (from the
// area's top left, y down) where its atoms fall, with the colour each must show there.
#include <cmath>
#include <cstdio>
#include <string>

#include "fourier/gui/atom_cluster.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_state.h"
#include "fourier/gui/work_map.h"
#include "halvane/base/program.h"
#include "halvane/fitting/maps/density_maps.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "kit/kit.h"

namespace q = bremtok::quenmap;

namespace {

constexpr int N = 24;
constexpr float Cell = 10.0f;
// Cluster entries 1-3 in the layer z = 1/2; atom 4 half a grid step below it, atom 5 above.
constexpr float Atoms[5][3] = {{0.2f, 0.2f, 0.5f}, {0.8f, 0.2f, 0.5f}, {0.8f, 0.8f, 0.5f},
                               {0.5f, 0.5f, 0.5f - 0.5f / N}, {0.5f, 0.1f, 0.5f + 0.5f / N}};
constexpr float Blob[3] = {0.3f, 0.7f, 0.5f};

void Make_Map()
{
    q::Map_Model& m = q::Model();
    halvane::cells::Set_Crystal_Cell({Cell, Cell, Cell}, {90.0f, 90.0f, 90.0f}, m.Cell);
    halvane::symmetry::Set_SpaceGroup("P 1", m.SpG);
    halvane::atoms::Allocate_Atom_List(5, m.Map_Atoms);
    const char* labels[] = {"A", "B", "C", "D", "E"};
    for (int a = 0; a < 5; ++a) {
        m.Map_Atoms.Atoms[static_cast<std::size_t>(a)].Label = labels[a];
        m.Map_Atoms.Atoms[static_cast<std::size_t>(a)].X = {Atoms[a][0], Atoms[a][1], Atoms[a][2]};
    }
    m.Grid = {N, N, N};
    m.X_Lim = m.Y_Lim = m.Z_Lim = {0.0f, 1.0f};
    m.Step = {1.0f / N, 1.0f / N, 1.0f / N};
    m.Rho.allocate(N, N, N);
    m.Work_Map.allocate(N + 1, N + 1, N + 1);
    // A Gaussian of 0.8 A, periodic; level 1.5 sigma of a sigma of 1/3 is its half height.
    for (int k = 1; k <= N; ++k)
        for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= N; ++i) {
                float r2 = 0.0f;
                const int index[3] = {i, j, k};
                for (int c = 0; c < 3; ++c) {
                    float d = static_cast<float>(index[c] - 1) / N - Blob[c];
                    d -= std::round(d);
                    r2 += d * d * Cell * Cell;
                }
                m.Rho(i, j, k) = std::exp(-r2 / (2.0f * 0.64f));
            }
    m.Rho_Average = 0.0f, m.Rho_Sigma = 1.0f / 3.0f;
    q::Build_Work_Map();
    q::Main_State().Code_Name = "scene";
}

// The mesh as the isosurface view takes it: Cartesian, about the cluster's centre.
void Make_Mesh()
{
    namespace maps = halvane::maps;
    const q::Map_Model& m = q::Model();
    q::View_State& v = q::View();
    const float level[1] = {v.Iso_Sigma * m.Rho_Sigma + m.Rho_Average};
    int count[1] = {0};
    maps::Point_List points(4, maps::Max_Points);
    maps::Calculate_Isosurface_Mesh(m.Rho, m.Grid, 1, level, "TT", count, points);
    v.Iso_Points.clear();
    for (int i = 1; i <= count[0]; ++i) {
        const q::Point3 c = q::Map_Frac_To_Cart({points(1, i), points(2, i), points(3, i)});
        v.Iso_Points.push_back({c[0] - v.Cluster_Centre[0], c[1] - v.Cluster_Centre[1], c[2] - v.Cluster_Centre[2], points(4, i)});
    }
    v.Iso_Count = count[0];
}

void Print_Pixel(const char* what, float fx, float fy, int rgb)
{
    const int w = kit::Window_Width(0), h = kit::Window_Height(0);
    std::printf("%s %d %d %06x\n", what, static_cast<int>(std::lround(fx * w)), static_cast<int>(std::lround((1.0f - fy) * h)), rgb);
}

void Section_Stage()
{
    q::View_State& v = q::View();
    v.Layer = {1, 1, N / 2 + 1};
    v.Show_Atoms = true;
    q::Draw_Section();
    std::printf("area %d %d\n", kit::Window_Width(0), kit::Window_Height(0));
    // A disc's colour below left of its centre, clear of its label.
    const float dx = 9.0f / static_cast<float>(kit::Window_Width(0)), dy = 9.0f / static_cast<float>(kit::Window_Height(0));
    const int colours[5] = {16, 16, 16, 128, 192};
    const auto& a = v.Plot_Area;
    for (int k = 0; k < 5; ++k) {
        const float fx = a[0] + (Atoms[k][0] - v.Sec_U_Min) / (v.Sec_U_Max - v.Sec_U_Min) * (a[2] - a[0]);
        const float fy = a[1] + (Atoms[k][1] - v.Sec_V_Min) / (v.Sec_V_Max - v.Sec_V_Min) * (a[3] - a[1]);
        Print_Pixel("disc", fx - dx, fy - dy, q::Kit_Colour(q::Environment().Palette[static_cast<std::size_t>(colours[k])]));
    }
    std::printf("ready section\n");
    std::fflush(stdout);
}

void Isosurface_Stage()
{
    q::View_State& v = q::View();
    v.Draw_Style = 4;
    q::Read_Cluster_File();
    Make_Mesh();
    q::Rotate_Scene();
    q::Draw_Isosurface_View();
    const auto project = [&](float x, float y, float& fx, float& fy) {
        fx = (x - v.Box_U_Min) / (v.Box_U_Max - v.Box_U_Min);
        fy = (y - v.Box_V_Min) / (v.Box_V_Max - v.Box_V_Min);
    };
    std::printf("area %d %d\n", kit::Window_Width(0), kit::Window_Height(0));
    // The bonds' midpoints in the foreground colour, and the blob's centre in a depth colour.
    const auto& c = v.Cluster_Cart;
    const int white = q::Kit_Colour(q::Environment().Palette[120]);
    for (int b = 0; b < 2; ++b) {
        float fx = 0, fy = 0;
        project((c[b][0] + c[b + 1][0]) / 2, (c[b][1] + c[b + 1][1]) / 2, fx, fy);
        Print_Pixel("bond", fx, fy, white);
    }
    const q::Point3 blob = q::Map_Frac_To_Cart({Blob[0], Blob[1], Blob[2]});
    float fx = 0, fy = 0;
    project(blob[0] - v.Cluster_Centre[0], blob[1] - v.Cluster_Centre[1], fx, fy);
    Print_Pixel("surface", fx, fy, 0);
    for (int k = 0; k <= 12; ++k) std::printf("depth %06x\n", q::Kit_Colour(q::Environment().Palette[static_cast<std::size_t>(83 + k)]));
    std::printf("count %d\nready isosurface\n", v.Iso_Count);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        q::Start_Up(argc, argv);
        Make_Map();
        q::Graphics() = {};
        q::Enter_Graphics_Window();
        Section_Stage();
        kit::WMessageEnable(kit::Mouse_Button_Down, true);
        void (*stage)() = Section_Stage;
        for (;;) {
            int kind = 0;
            kit::Message m;
            kit::WMessage(kind, m);
            if (kind == kit::Close_Request && m.win == 0) return;
            if (kind == kit::Mouse_Button_Down) stage = Isosurface_Stage;
            // A new size moves every pixel: drawn and told again.
            if (kind == kit::Mouse_Button_Down || kind == kit::Expose || kind == kit::Resize) stage();
        }
    });
}

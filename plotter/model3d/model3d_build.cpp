// The 3D model built from the multi-pattern grid into the kit's 3D model.
#include "plotter/model3d/model3d.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "kit/w3d.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/profiles.h"
#include "plotter/plot/multi_graphs.h"
#include "plotter/plot/profile_filters.h"

namespace bremtok::pendrake {

Model3D_State_Type& Model3D_State() {
    static Model3D_State_Type s;
    return s;
}

Model3D_Extent Model3D_Size() {
    const Model3D_State_Type& s = Model3D_State();
    return {3 * s.sx, 2 * s.sz, 2.5f * s.sy};
}

namespace {

constexpr float Degree = 0.017453292f;

void From_Angles(float d, float elevation, float rotation, float (&at)[3]) {
    const float e = elevation * Degree, r = rotation * Degree;
    at[0] = d * std::cos(e) * std::sin(r);
    at[1] = d * std::sin(e);
    at[2] = d * std::cos(e) * std::cos(r);
}

// F20.1, left-adjusted and trimmed.
std::string F20_1(float v) {
    std::string s(text::Trimmed(halvane::io::Format("(f20.1)", {v})));
    return s.erase(0, s.find_first_not_of(' '));
}

void Label(float value, float x, float y, float z) {
    kit::W3dReset();
    kit::W3dRotate(-90, 1);
    kit::W3dText(F20_1(value), x, y, z);
}

}  // namespace

void Model3D_View_From_Angles() {
    Model3D_State_Type& s = Model3D_State();
    From_Angles(s.view_distance, s.view_elevation, s.view_rotation, s.eye);
}

void Model3D_Light_From_Angles() {
    Model3D_State_Type& s = Model3D_State();
    From_Angles(s.light_distance, s.light_elevation, s.light_rotation, s.light);
}

void Model3D_LowPass() {
    Graph_Grid_Type& g = Graph_Grid();
    const std::size_t nx = g.grid_x.size(), ny = g.grid_y.size();
    if (g.grid_z.size() != nx * ny) return;
    for (std::size_t j = 0; j < ny; ++j) Smooth_Savitzky_Golay5(std::span(g.grid_z).subspan(j * nx, nx));
    std::vector<float> row(ny);
    for (std::size_t i = 0; i < nx; ++i) {
        for (std::size_t j = 0; j < ny; ++j) row[j] = g.grid_z[j * nx + i];
        Smooth_Savitzky_Golay5(row);
        for (std::size_t j = 0; j < ny; ++j) g.grid_z[j * nx + i] = row[j];
    }
}

void Model3D_Ruler_Profile(float l, std::vector<float>& radius, std::vector<float>& height) {
    const float d = 0.025f, r = 0.005f, t = 0.005f;
    radius = {0, d, d, r, r, d, d, r, r, d, d, r, r, d, d, r, r, d, d, 0};
    height = {-l / 2, -l / 2,   -l / 2 + t, -l / 2 + t, -l / 4, -l / 4, -l / 4 + t, -l / 4 + t, -0.0025f, -0.0025f,
              0.0025f, 0.0025f, l / 4,      l / 4,      l / 4 - t, l / 4 - t, l / 2, l / 2,     l / 2 - t, l / 2 - t};
}

void Model3D_Build() {
    Model3D_State_Type& s = Model3D_State();
    const Graph_Grid_Type& g = Graph_Grid();
    const int nx = static_cast<int>(g.grid_x.size()), ny = static_cast<int>(g.grid_y.size());
    const int n = nx * ny;
    if (nx < 2 || ny < 2 || static_cast<int>(g.grid_z.size()) != n) return;
    const auto [lx, lz, h] = Model3D_Size();
    s.vx.assign(static_cast<std::size_t>(n), 0.0f);
    s.vy.assign(static_cast<std::size_t>(n), 0.0f);
    s.vz.assign(static_cast<std::size_t>(n), 0.0f);
    const auto [lo, hi] = std::minmax_element(g.grid_z.begin(), g.grid_z.end());
    const float zmin = *lo, zmax = *hi;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const auto k = static_cast<std::size_t>((j - 1) * nx + i - 1);
            s.vx[k] = -lx / 2 + static_cast<float>(i - 1) * lx / static_cast<float>(nx - 1);
            // Equal intensities have no height scale: the surface lies on the base plane.
            s.vy[k] = zmax > zmin ? (g.grid_z[k] - zmin) * h / (zmax - zmin) - h / 3 : -h / 3;
            s.vz[k] = -lz / 2 + static_cast<float>(j - 1) * lz / static_cast<float>(ny - 1);
        }
    kit::W3dStorage(3 * n, 9 * n, 30);
    kit::W3dVertices(s.vx, s.vy, s.vz);
    kit::W3dMaterialN(1);
    for (int j = 1; j < ny; ++j)
        for (int i = 1; i < nx; ++i) {
            const int k = (j - 1) * nx + i;
            const int facet[] = {k, k + 1, k + nx + 1, k + nx, k};
            kit::W3dFacet(facet, 1);
        }

    std::vector<float> radius, height;
    kit::W3dReset();
    kit::W3dMaterialN(6);
    kit::W3dRotate(-90, 3);
    kit::W3dTranslate(h / 3, 0, 0.55f * lz);
    Model3D_Ruler_Profile(lx, radius, height);
    kit::W3dRevolve(radius, height, 8);

    kit::W3dTextStyle(102, 1, 0.05f, 0.12f, 0.08f);
    const float x1 = g.grid_x.front(), xn = g.grid_x.back();
    for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) Label(x1 + f * (xn - x1), -lx / 2 + f * lx, -h / 3, 0.625f * lz);
    kit::W3dTextStyle(102, 1, 0.08f, 0.15f, 0.1f);
    kit::W3dReset();
    kit::W3dRotate(-90, 1);
    kit::W3dText(text::Trimmed(Plot_State().Plot_X_Title.value), 0, -h / 3, 0.7f * lz);

    kit::W3dReset();
    kit::W3dMaterialN(6);
    kit::W3dRotate(90, 1);
    kit::W3dTranslate(-0.55f * lx, 0, h / 3);
    Model3D_Ruler_Profile(lz, radius, height);
    kit::W3dRevolve(radius, height, 8);

    kit::W3dTextStyle(102, 2, 0.05f, 0.12f, 0.08f);
    const auto y_at = [&](int k) { return g.grid_y[static_cast<std::size_t>(std::clamp(k, 1, ny) - 1)]; };
    const bool middle = Loaded().nperfiles > 4;
    const struct {
        float z;
        int k;
        bool shown;
    } depth[] = {{lz / 2, ny, true}, {lz / 4, 3 * ny / 4, middle}, {0, ny / 2, middle}, {-lz / 4, ny / 4, middle},
                 {-lz / 2, 1, true}};
    for (const auto& d : depth) {
        if (d.shown) {
            Label(y_at(d.k), -0.56f * lx, -h / 3, d.z);
        } else {
            kit::W3dReset();
            kit::W3dRotate(-90, 1);
            kit::W3dText(std::string(20, ' '), -0.56f * lx, -h / 3, d.z);
        }
    }
    kit::W3dTextStyle(102, 1, 0.08f, 0.15f, 0.1f);
    kit::W3dReset();
    kit::W3dRotate(-90, 1);
    kit::W3dRotate(-90, 3);
    kit::W3dText(text::Trimmed(g.grid_ylabel.value), -0.7f * lx, -h / 3, 0);

    const int colours[] = {s.model_colour, 30 + 256 * 212 + 65536 * 192, 192, 256 * 192, 65536 * 192, 0};
    for (int m = 1; m <= 6; ++m) kit::W3dMaterial(m, colours[m - 1]);
}

}  // namespace bremtok::pendrake

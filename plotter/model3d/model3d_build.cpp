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

// Labels and titles stand upright under their rulers, facing the opening eye: the x ones face
// +z and read along +x, the depth ones face -x and read along +z. Their glyphs are thin, so the
// walls of the letters do not blot them.
constexpr float Label_Height = 0.2f, Title_Height = 0.25f, Glyph_Depth = 0.02f;
constexpr float Opening_Distance = 20;

void Upright(bool along_depth) {
    kit::W3dReset();
    if (along_depth) kit::W3dRotate(-90, 2);
}

// Character widths that keep the widest of an axis' labels inside most of their spacing.
float Char_Width(const std::vector<std::string>& labels, float spacing, float height) {
    std::size_t widest = 1;
    for (const std::string& l : labels) widest = std::max(widest, std::string(text::Trimmed(l)).size());
    return std::min(0.6f * height, 0.8f * spacing / static_cast<float>(widest));
}

// The radius about the origin that holds every vertex, ruler end and text box of the model.
float Fit_Radius() {
    const kit::W3d_Model& m = kit::W3d_Current();
    float r2 = 0;
    const auto Hold = [&](float x, float y, float z) { r2 = std::max(r2, x * x + y * y + z * z); };
    for (std::size_t k = 0; k < m.x.size(); ++k) Hold(m.x[k], m.y[k], m.z[k]);
    for (const kit::W3d_Solid& solid : m.solids) {
        const kit::W3d_Matrix& t = solid.transform;
        for (float h : {solid.height.front(), solid.height.back()})
            Hold(t[4] * h + t[12], t[5] * h + t[13], t[6] * h + t[14]);
    }
    for (const kit::W3d_Text& t : m.texts) {
        const auto n = static_cast<float>(std::string(text::Trimmed(t.text)).size());
        if (n == 0) continue;
        const float x0 = -0.5f * static_cast<float>(t.justification) * t.width * n;
        const kit::W3d_Matrix& a = t.transform;
        for (float u : {x0, x0 + t.width * n})
            for (float v : {-0.25f * t.height, t.height})
                Hold(t.x + a[0] * u + a[4] * v, t.y + a[1] * u + a[5] * v, t.z + a[2] * u + a[6] * v);
    }
    return std::sqrt(r2);
}

}  // namespace

float Model3D_Field_Of_View(float aspect) {
    // The sphere that holds the model, with a little room, seen from the opening distance.
    const float r = std::min(1.05f * Model3D_State().fit_radius / Opening_Distance, 0.95f);
    const float half = r > 0 ? std::tan(std::asin(r)) : std::tan(15 * Degree);
    const float vertical = aspect > 0 && aspect < 1 ? half / aspect : half;
    return 2 * std::atan(vertical) / Degree;
}

namespace {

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

void Model3D_Ruler_Profile(float l, std::span<const float> ticks, std::vector<float>& radius, std::vector<float>& height) {
    const float d = 0.025f, r = 0.005f, t = 0.005f, half = 0.0025f;
    radius = {0, d, d, r};
    height = {-l / 2, -l / 2, -l / 2 + t, -l / 2 + t};
    for (const float f : ticks) {
        const float at = -l / 2 + f * l;
        if (at - half <= -l / 2 + t || at + half >= l / 2 - t) continue;  // an end's disc stands there
        radius.insert(radius.end(), {r, d, d, r});
        height.insert(height.end(), {at - half, at - half, at + half, at + half});
    }
    radius.insert(radius.end(), {r, d, d, 0});
    height.insert(height.end(), {l / 2 - t, l / 2 - t, l / 2, l / 2});
}

Model3D_Ticks Model3D_Axis_Ticks(std::span<const float> values, bool whole) {
    Model3D_Ticks k;
    const std::size_t n = values.size();
    if (n < 2) return k;
    // The ruler is evenly divided by the points, whatever their values' steps: a tick's place is
    // that of its value between its two neighbouring points.
    const bool rising = values.back() >= values.front();
    const auto place = [&](double v) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const double a = values[i], b = values[i + 1];
            if (rising ? (v < a || v > b) : (v > a || v < b)) continue;
            const double u = b != a ? (v - a) / (b - a) : 0.0;
            return static_cast<float>((static_cast<double>(i) + u) / static_cast<double>(n - 1));
        }
        return -1.0f;
    };
    double step = 0;
    for (const double v : kit::Nice_Ticks(values.front(), values.back(), whole, step)) {
        const float f = place(v);
        if (f < 0) continue;
        k.places.push_back(f);
        k.texts.push_back(kit::Nice_Tick_Text(v, step));
    }
    const double span = std::fabs(static_cast<double>(values.back()) - values.front());
    k.spacing = span > 0 ? static_cast<float>(step / span) : 1.0f;
    return k;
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

    // The rulers' ticks at round values, each labelled under its disc.
    const Model3D_Ticks x_ticks = Model3D_Axis_Ticks(g.grid_x, false);
    const Model3D_Ticks depth_ticks = Model3D_Axis_Ticks(g.grid_y, g.grid_ylabel.trimmed().find("Patt") != std::string_view::npos);
    std::vector<float> radius, height;
    kit::W3dReset();
    kit::W3dMaterialN(6);
    kit::W3dRotate(-90, 3);
    kit::W3dTranslate(h / 3, 0, 0.55f * lz);
    Model3D_Ruler_Profile(lx, x_ticks.places, radius, height);
    kit::W3dRevolve(radius, height, 8);

    // Baselines under the base plane: the labels hang below the rulers, the titles below them.
    const float label_base = -h / 3 - 0.06f - 0.72f * Label_Height;
    const float title_base = label_base - 0.12f * Label_Height - 0.06f - 0.72f * Title_Height - 0.1f;
    kit::W3dTextStyle(102, 1, Char_Width(x_ticks.texts, x_ticks.spacing * lx, Label_Height), Label_Height, Glyph_Depth);
    for (std::size_t k = 0; k < x_ticks.texts.size(); ++k) {
        Upright(false);
        kit::W3dText(x_ticks.texts[k], -lx / 2 + x_ticks.places[k] * lx, label_base, 0.55f * lz);
    }
    const std::string x_title(text::Trimmed(Plot_State().Plot_X_Title.value));
    kit::W3dTextStyle(102, 1, Char_Width({x_title}, 1.2f * lx, Title_Height), Title_Height, Glyph_Depth);
    Upright(false);
    kit::W3dText(x_title, 0, title_base, 0.55f * lz);

    kit::W3dReset();
    kit::W3dMaterialN(6);
    kit::W3dRotate(90, 1);
    kit::W3dTranslate(-0.55f * lx, 0, h / 3);
    Model3D_Ruler_Profile(lz, depth_ticks.places, radius, height);
    kit::W3dRevolve(radius, height, 8);

    // Each ends at its tick, so the last one stays clear of the x labels' corner.
    const float depth_width = Char_Width(depth_ticks.texts, depth_ticks.spacing * lz, Label_Height);
    kit::W3dTextStyle(102, 2, depth_width, Label_Height, Glyph_Depth);
    for (std::size_t k = 0; k < depth_ticks.texts.size(); ++k) {
        Upright(true);
        kit::W3dText(depth_ticks.texts[k], -0.55f * lx, label_base, -lz / 2 + depth_ticks.places[k] * lz);
    }
    const std::string depth_title(text::Trimmed(g.grid_ylabel.value));
    kit::W3dTextStyle(102, 1, Char_Width({depth_title}, 1.2f * lz, Title_Height), Title_Height, Glyph_Depth);
    Upright(true);
    kit::W3dText(depth_title, -0.55f * lx, title_base, 0);

    const int colours[] = {s.model_colour, 30 + 256 * 212 + 65536 * 192, 192, 256 * 192, 65536 * 192, 0};
    for (int m = 1; m <= 6; ++m) kit::W3dMaterial(m, colours[m - 1]);
    s.fit_radius = Fit_Radius();
}

}  // namespace bremtok::pendrake

#include "plotter/detector/surface3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "halvane/fitting/message_boxes.h"
#include "kit/gl.h"
#include "kit/kit.h"
#include "plotter/detector/detector_state.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/detector_toolbar.h"

namespace bremtok::pendrake {

namespace {

namespace res = bremtok::resources::pendrake;

Surface_View_State view_state;
// The zone's vertices in picture coordinates (column, row, value), row by row.
std::vector<float> zone_x, zone_y, zone_z;

constexpr int Surface_Background = 192 + 256 * 192 + 65536 * 192;
constexpr int Surface_Blue = 65536 * 255;
// The kit's eye looks at the origin from a distance its clipping planes (0.1 to 100) hold: the
// scene is drawn scaled about the target so that the eye stands this far from it. A uniform
// scale about the eye's target leaves the perspective picture as it is.
constexpr float Eye_Units = 20.0f;

constexpr kit::W3d_Matrix Identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

kit::W3d_Matrix Product(const kit::W3d_Matrix& a, const kit::W3d_Matrix& b)
{
    kit::W3d_Matrix c{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += a[static_cast<std::size_t>(k * 4 + row)] * b[static_cast<std::size_t>(col * 4 + k)];
            c[static_cast<std::size_t>(col * 4 + row)] = v;
        }
    return c;
}

// A turn by degrees about the x (1) or y (2) axis, as GL's rotation builds it.
kit::W3d_Matrix Rotation(float degrees, int axis)
{
    const double a = degrees * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    kit::W3d_Matrix r = Identity;
    if (axis == 1) {
        r[5] = c, r[6] = s, r[9] = -s, r[10] = c;
    } else {
        r[0] = c, r[2] = -s, r[8] = s, r[10] = c;
    }
    return r;
}

void Paint(int window)
{
    int width = 0, height = 0;
    kit::gl::Size(window, width, height);
    kit::W3dDraw(kit::W3d_Solid_Unlit, Surface_Background, 0, width, height);
}

void Draw()
{
    const int w = Detector2D().Surface3DWindow;
    if (w > 0 && kit::Window_Is_Open(w)) kit::gl::Set_Painter(w, Paint);
}

}  // namespace

void End_Surface_3D()
{
    Detector2D_State& s = Detector2D();
    if (s.Surface3DWindow > 0 && kit::Window_Is_Open(s.Surface3DWindow)) kit::WindowCloseChild(s.Surface3DWindow);
    s.Surface3DWindow = -1;
    view_state.turning = false;
    kit::WMessageEnable(kit::Mouse_Button_Up, false);
    kit::IGrSelect(kit::Target_Window, s.Window2D);
}

bool Surface_3D_Message(int kind, const kit::Message& m)
{
    const Detector2D_State& s = Detector2D();
    const int win = s.Surface3DWindow;
    // The mode's and the main window's close boxes end the surface first.
    if (kind == kit::Close_Request && (m.win == win || m.win == 0 || m.win == s.ModeWindow)) return false;
    if (m.win != win) return true;
    Surface_View_State& v = view_state;
    switch (kind) {
    case kit::Mouse_Button_Down:
        if (m.button == 1) {
            kit::WMessageEnable(kit::Mouse_Button_Up, true);
            v.turning = true;
            v.last_x = m.x, v.last_y = m.y;
        } else if (m.button == kit::Wheel_Forwards || m.button == kit::Wheel_Backwards) {
            Wheel_Surface(v, m.button);
            Set_Surface_View(v.distance);
            Draw();
        }
        break;
    case kit::Mouse_Button_Up:
        if (m.button == 1) {
            v.turning = false;
            kit::WMessageEnable(kit::Mouse_Button_Up, false);
        }
        break;
    case kit::Mouse_Move:
        if (v.turning) {
            int width = 0, height = 0;
            kit::gl::Size(win, width, height);
            Turn_Surface(v, m.x, m.y, height);
            Set_Surface_View(v.distance);
            Draw();
        }
        break;
    case kit::Expose:
    case kit::Resize:
        Set_Surface_View(v.distance);
        Draw();
        break;
    default: break;
    }
    return true;
}

Surface_View_State& Surface_View() { return view_state; }

void Surface_Zone(float x1, float x2, float y1, float y2, int columns, int rows, Surface_View_State& v)
{
    v.first_column = std::max(static_cast<int>(std::lround(x1)), 1);
    v.last_column = std::min(static_cast<int>(std::lround(x2)), columns);
    v.first_row = std::max(static_cast<int>(std::lround(y1)), 1);
    v.last_row = std::min(static_cast<int>(std::lround(y2)), rows);
    v.target = {x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2};
}

float Surface_Start_Distance(float largest) { return std::max(3.0f * largest, Surface_Nearest); }

float Surface_Height_Divisor(float highest, int columns, int rows)
{
    const float side = static_cast<float>(std::max(std::abs(columns), std::abs(rows)));
    return side > 0.0f ? std::max(1.0f, highest / (3.0f * side)) : 1.0f;
}

void Open_Surface_Window()
{
    Detector2D_State& s = Detector2D();
    if (s.Surface3DWindow >= 1) return;
    // Placed by the program: left to the window manager it stood partly below the screen.
    constexpr int width = 220, height = 280;
    const int x = std::max(kit::Screen_Width() - width - 40, 0);
    s.Surface3DWindow =
        kit::WindowOpenChild({.x = x, .y = 40, .width = width, .height = height, .title = "3D Plot"}, kit::Child_OpenGL);
}

float Surface_Fitting_Distance(const Surface_View_State& v, float start, std::array<float, 6> box, int width, int height)
{
    // The kit's eye looks at the origin with +y up; the drawing's uniform scale changes no angle.
    const float aspect = width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float room = 0.95f * std::tan(15.0f * std::numbers::pi_v<float> / 180.0f);
    const std::array<float, 3> to_eye = {v.view[8], v.view[9], v.view[10]};
    const auto dot = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    // The side axis, f x (0, 1, 0), and the up axis, s x f, of the view.
    const std::array<float, 3> f = {-to_eye[0], -to_eye[1], -to_eye[2]};
    std::array<float, 3> side = {-f[2], 0.0f, f[0]};
    const float norm = std::hypot(side[0], side[2]);
    if (!(norm > 1e-6f)) return start;
    side = {side[0] / norm, 0.0f, side[2] / norm};
    const std::array<float, 3> up = {side[1] * f[2] - side[2] * f[1], side[2] * f[0] - side[0] * f[2], side[0] * f[1] - side[1] * f[0]};
    float d = std::max(start, 1.0f);
    for (; d < Surface_Farthest; d *= 1.1f) {
        bool whole = true;
        for (int corner = 0; corner < 8 && whole; ++corner) {
            const std::array<float, 3> p = {box[corner & 1] - v.target[0] - d * to_eye[0],
                                            box[2 + ((corner >> 1) & 1)] - v.target[1] - d * to_eye[1],
                                            box[4 + ((corner >> 2) & 1)] - d * to_eye[2]};
            const float depth = dot(p, f);
            whole = depth > 0.0f && std::abs(dot(p, side)) <= room * aspect * depth && std::abs(dot(p, up)) <= room * depth;
        }
        if (whole) return d;
    }
    return Surface_Farthest;
}

void Turn_Surface(Surface_View_State& v, int x, int y, int w)
{
    if (w > 0) {
        const float about_y = static_cast<float>(v.last_x - x) * 180.0f / static_cast<float>(w);
        const float about_x = static_cast<float>(y - v.last_y) * 180.0f / static_cast<float>(w);
        v.view = Product(Product(v.view, Rotation(about_y, 2)), Rotation(about_x, 1));
    }
    v.last_x = x, v.last_y = y;
}

void Wheel_Surface(Surface_View_State& v, int button)
{
    if (button == kit::Wheel_Forwards) v.distance = std::max(v.distance - Surface_Wheel_Step, Surface_Nearest);
    if (button == kit::Wheel_Backwards) v.distance = std::min(v.distance + Surface_Wheel_Step, Surface_Farthest);
}

void Set_Surface_View(float distance)
{
    Surface_View_State& v = view_state;
    v.distance = distance;
    const float k = distance > 0.0f ? Eye_Units / distance : 1.0f;
    std::vector<float> x(zone_x.size()), y(zone_y.size()), z(zone_z.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = (zone_x[i] - v.target[0]) * k;
        y[i] = (zone_y[i] - v.target[1]) * k;
        z[i] = zone_z[i] * k;
    }
    kit::W3dVertices(x, y, z);
    kit::W3dEye(Eye_Units * v.view[8], Eye_Units * v.view[9], Eye_Units * v.view[10]);
}

bool Start_Surface_3D()
{
    Detector2D_State& s = Detector2D();
    if (s.Surface3DWindow < 1 || !kit::Window_Is_Open(s.Surface3DWindow)) return false;
    kit::gl::Select(s.Surface3DWindow);
    kit::Clear_Error();  // a context not made yet: the painter makes it
    kit::W3dStorage(0, 0, 0);
    const Main_Plot_Type& p = Main_Plot();
    Surface_View_State& v = view_state;
    const auto& image = s.Image2D;
    const int columns = image.allocated() ? static_cast<int>(image.extent(1)) : 0;
    const int rows = image.allocated() ? static_cast<int>(image.extent(2)) : 0;
    Surface_Zone(p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win, columns, rows, v);
    const int nx = v.last_column - v.first_column, ny = v.last_row - v.first_row;
    zone_x.clear(), zone_y.clear(), zone_z.clear();
    for (int r = v.first_row; r <= v.last_row; ++r)
        for (int c = v.first_column; c <= v.last_column; ++c) {
            zone_x.push_back(static_cast<float>(c));
            zone_y.push_back(static_cast<float>(r));
            zone_z.push_back(image(c, r));
        }
    // Counts run to thousands over a zone of tens of cells: drawn to scale, the zone stood as a
    // dot far below the eye, so its heights are brought down to three times its larger side, and
    // the eye starts from the zone's own height or width, not the whole picture's largest value.
    float highest = 0.0f;
    for (const float z : zone_z) highest = std::max(highest, z);
    const float divisor = Surface_Height_Divisor(highest, nx, ny);
    for (float& z : zone_z) z /= divisor;
    kit::W3dVertices(zone_x, zone_y, zone_z);
    if (std::abs(nx) < 3 || std::abs(ny) < 3) {
        halvane::message_boxes::Info_Message(res::Surface_Zone_Too_Small);
        zone_x.clear(), zone_y.clear(), zone_z.clear();
        kit::IGrSelect(kit::Target_Window, s.Window2D);
        return false;
    }
    kit::W3dMaterial(1, Surface_Blue);
    const int across = nx + 1;
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c) {
            const int corner = r * across + c + 1;
            const int facet[4] = {corner, corner + 1, corner + across + 1, corner + across};
            kit::W3dFacet(facet, 1);
        }
    // From straight above the surface showed as a flat square: the eye starts tilted about x
    // by Surface_Start_Tilt, as a drag down would turn it.
    v.view = Rotation(Surface_Start_Tilt, 1);
    v.turning = false;
    // From as far as the whole zone needs in the window: at three times its height alone a
    // peak's top stood above the window.
    float low = 0.0f;
    for (const float z : zone_z) low = std::min(low, z);
    int width = 0, height = 0;
    kit::gl::Size(s.Surface3DWindow, width, height);
    const float start = std::min(Surface_Start_Distance(std::max(highest / divisor, static_cast<float>(std::max(nx, ny)))),
                                 Surface_Farthest);
    const std::array<float, 6> box = {static_cast<float>(v.first_column), static_cast<float>(v.last_column),
                                      static_cast<float>(v.first_row),    static_cast<float>(v.last_row),
                                      low,                                highest / divisor};
    Set_Surface_View(Surface_Fitting_Distance(v, start, box, width, height));
    Draw();
    kit::WMessageEnable(kit::Mouse_Button_Down, true);
    kit::WMessageEnable(kit::Mouse_Move, true);
    return true;
}

void Plot_Surface_3D()
{
    if (!Start_Surface_3D()) return;
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Surface_3D_Message(kind, m)) break;
    }
    End_Surface_3D();
}

}  // namespace bremtok::pendrake

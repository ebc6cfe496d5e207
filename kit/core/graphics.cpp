// Drawing into windows, panes and bitmaps through a display list: a repaint or an export is a
// replay of the list, so pictures, printing and later devices draw what the window shows.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "kit/model.h"

namespace kit {

using namespace model;

Surface& model::Current_Surface() {
    State& s = S();
    if (s.target_kind == Target_Bitmap) {
        if (auto it = s.bitmaps.find(s.target); it != s.bitmaps.end()) return it->second;
    } else if (auto it = s.window_surfaces.find(s.target); it != s.window_surfaces.end()) {
        return it->second;
    }
    static Surface nowhere;  // a target that is gone draws into nothing
    nowhere.ops.clear();
    return nowhere;
}

namespace {

void Add(Draw_Op op) {
    State& s = S();
    if (s.hardcopy_open) {
        // A copy being made takes the drawing; the screen keeps what it shows.
        if (op.kind == Draw_Op::Kind::Clear && s.pen.ax1 == 0 && s.pen.ay1 == 0 && s.pen.ax2 == 1 && s.pen.ay2 == 1)
            s.hardcopy.ops.clear();
        s.hardcopy.ops.push_back(std::move(op));
        return;
    }
    const bool real = (s.target_kind == Target_Bitmap ? s.bitmaps.count(s.target) : s.window_surfaces.count(s.target)) != 0;
    if (!real) return Set_Error(Err_No_Window);
    Surface& surface = Current_Surface();
    if (op.kind == Draw_Op::Kind::Clear && s.pen.ax1 == 0 && s.pen.ay1 == 0 && s.pen.ax2 == 1 && s.pen.ay2 == 1)
        surface.ops.clear();  // a whole clear forgets what it covers
    surface.ops.push_back(std::move(op));
    backend::Surface_Changed(s.target_kind, s.target);
}

Draw_Op Pen(Draw_Op::Kind kind) {
    Draw_Op op = S().pen;
    op.kind = kind;
    return op;
}

}  // namespace

void IGrSelect(int target_kind, int id) {
    State& s = S();
    s.target_kind = target_kind;
    s.target = id;
    s.pen.ax1 = s.pen.ay1 = 0;
    s.pen.ax2 = s.pen.ay2 = 1;
    s.pen.ux1 = s.pen.uy1 = 0;
    s.pen.ux2 = s.pen.uy2 = 1;
}

void IGrArea(float x1, float y1, float x2, float y2) {
    Draw_Op& p = S().pen;
    p.ax1 = std::clamp(x1, 0.0f, 1.0f), p.ay1 = std::clamp(y1, 0.0f, 1.0f);
    p.ax2 = std::clamp(x2, 0.0f, 1.0f), p.ay2 = std::clamp(y2, 0.0f, 1.0f);
}

void IGrClip(bool on) { S().pen.clip = on; }

void IGrUnits(float x1, float y1, float x2, float y2) {
    if (x1 == x2 || y1 == y2) return Set_Error(Err_Bad_Argument);
    Draw_Op& p = S().pen;
    p.ux1 = x1, p.uy1 = y1, p.ux2 = x2, p.uy2 = y2;
}

void IGrColourN(int rgb) { S().pen.colour = rgb & 0xffffff; }

void IGrColour(std::string_view name) {
    static constexpr struct { std::string_view name; int rgb; } colours[] = {
        {"black", 0x000000}, {"white", 0xffffff}, {"red", 0xff0000}, {"green", 0x00a000}, {"blue", 0x0000ff},
        {"yellow", 0xffff00}, {"cyan", 0x00ffff}, {"magenta", 0xff00ff}, {"grey", 0x808080}, {"gray", 0x808080}};
    std::string low;
    for (char c : name) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& c : colours)
        if (c.name == low) return IGrColourN(c.rgb);
    Set_Error(Err_Bad_Argument);
}

void IGrLineType(int type) { S().pen.line = type; }
void IGrLineWidth(float width) { S().pen.width = width; }
void IGrFillPattern(int fill) { S().pen.fill = fill; }
void IGrPlotMode(int mode) { S().pen.mode = mode; }
void IGrAreaClear() { Add(Pen(Draw_Op::Kind::Clear)); }

void IGrMoveTo(float x, float y) {
    S().pen_x = x;
    S().pen_y = y;
}

void IGrLineTo(float x, float y) {
    Draw_Op op = Pen(Draw_Op::Kind::Line);
    op.x1 = S().pen_x, op.y1 = S().pen_y, op.x2 = x, op.y2 = y;
    IGrMoveTo(x, y);
    Add(op);
}

void IGrRectangle(float x1, float y1, float x2, float y2) {
    Draw_Op op = Pen(Draw_Op::Kind::Rectangle);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    Add(op);
}

void IGrCircle(float x, float y, float radius) {
    Draw_Op op = Pen(Draw_Op::Kind::Circle);
    op.x1 = x, op.y1 = y, op.x2 = radius;
    Add(op);
}

void IGrTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    Draw_Op op = Pen(Draw_Op::Kind::Triangle);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.x3 = x3, op.y3 = y3;
    Add(op);
}

void IGrMarker(float x, float y, int marker) {
    Draw_Op op = Pen(Draw_Op::Kind::Marker);
    op.x1 = x, op.y1 = y, op.marker = marker;
    Add(op);
}

void WGrTextFont(std::string_view family, float height) {
    S().pen.font = family;
    S().pen.font_height = height;
}

void IGrCharJustify(char justify) {
    const char j = static_cast<char>(std::toupper(static_cast<unsigned char>(justify)));
    if (j != 'L' && j != 'C' && j != 'R') return Set_Error(Err_Bad_Argument);
    S().pen.justify = j;
}

void IGrCharOut(float x, float y, std::string_view text) {
    Draw_Op op = Pen(Draw_Op::Kind::Text);
    op.x1 = x, op.y1 = y, op.text = text;
    Add(op);
}

void IGrAxes(int x_ticks, int y_ticks, std::string_view x_title, std::string_view y_title, std::string_view title) {
    const Draw_Op p = S().pen;
    IGrRectangle(p.ux1, p.uy1, p.ux2, p.uy2);
    const float tx = (p.uy2 - p.uy1) * 0.02f, ty = (p.ux2 - p.ux1) * 0.02f;
    auto label = [](float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
        return std::string(b);
    };
    for (int i = 0; i <= std::max(1, x_ticks); ++i) {
        const float x = p.ux1 + (p.ux2 - p.ux1) * static_cast<float>(i) / static_cast<float>(std::max(1, x_ticks));
        IGrMoveTo(x, p.uy1);
        IGrLineTo(x, p.uy1 + tx);
        IGrCharOut(x, p.uy1 - 3 * tx, label(x));
    }
    for (int i = 0; i <= std::max(1, y_ticks); ++i) {
        const float y = p.uy1 + (p.uy2 - p.uy1) * static_cast<float>(i) / static_cast<float>(std::max(1, y_ticks));
        IGrMoveTo(p.ux1, y);
        IGrLineTo(p.ux1 + ty, y);
        IGrCharOut(p.ux1 - 4 * ty, y, label(y));
    }
    const float mx = (p.ux1 + p.ux2) / 2, my = (p.uy1 + p.uy2) / 2;
    if (!x_title.empty()) IGrCharOut(mx, p.uy1 - 6 * tx, x_title);
    if (!y_title.empty()) IGrCharOut(p.ux1 - 8 * ty, my, y_title);
    if (!title.empty()) IGrCharOut(mx, p.uy2 + 2 * tx, title);
}

void Units_From_Pixel(int px, int py, float& x, float& y) {
    const Surface& sf = Current_Surface();
    const Draw_Op& p = S().pen;
    const float fx = static_cast<float>(px) / static_cast<float>(std::max(1, sf.width));
    const float fy = 1.0f - static_cast<float>(py) / static_cast<float>(std::max(1, sf.height));
    const float ax = (fx - p.ax1) / std::max(1e-6f, p.ax2 - p.ax1), ay = (fy - p.ay1) / std::max(1e-6f, p.ay2 - p.ay1);
    x = p.ux1 + ax * (p.ux2 - p.ux1);
    y = p.uy1 + ay * (p.uy2 - p.uy1);
}

int WBitmapCreate(int width, int height) {
    State& s = S();
    if (width < 1 || height < 1) {
        Set_Error(Err_Bad_Argument);
        return 0;
    }
    const int id = s.next_bitmap++;
    s.bitmaps[id] = Surface{width, height, {}};
    return id;
}

void WBitmapPut(int bitmap, int window) {
    State& s = S();
    if (!s.bitmaps.count(bitmap)) return Set_Error(Err_Bad_Argument);
    const int w = window < 0 ? s.current_window : window;
    auto it = s.window_surfaces.find(w);
    if (it == s.window_surfaces.end()) return Set_Error(Err_No_Window);
    // While a hard copy is made the screen stays as it is, and the copy has the redraw itself.
    if (s.hardcopy_open) return;
    // Putting a bitmap back covers the whole window: what was drawn before it is gone.
    Draw_Op op;
    op.kind = Draw_Op::Kind::Bitmap;
    op.bitmap = bitmap;
    it->second.ops.clear();
    it->second.ops.push_back(op);
    for (const auto& o : s.bitmaps[bitmap].ops) it->second.ops.push_back(o);
    backend::Surface_Changed(Target_Window, w);
}

void WBitmapDestroy(int bitmap) {
    if (!S().bitmaps.erase(bitmap)) Set_Error(Err_Bad_Argument);
}

void IGrSaveImage(std::string_view file) {
    Record("save image " + std::string(file));
    const std::string name(file);
    const Surface& picture = Current_Surface();
    if (!Write_Beside(name, [&](const std::string& path) { return backend::Save_Image(picture, path, Extension(name)); }))
        Set_Error(Err_Export);
}

void IGrLoadImage(std::string_view file) {
    if (IOsFileSize(file) < 0) return Set_Error(Err_File);
    Draw_Op op = Pen(Draw_Op::Kind::Image);
    op.text = file;
    Add(op);
}

int Display_List_Size() { return static_cast<int>(Current_Surface().ops.size()); }

}  // namespace kit

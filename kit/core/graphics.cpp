// Drawing into windows, panes and bitmaps through a display list: a repaint or an export is a
// replay of the list, so pictures, printing and later devices draw what the window shows.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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

bool Same_Pen(const Draw_Op& a, const Draw_Op& b) {
    return a.colour == b.colour && a.line == b.line && a.width == b.width && a.fill == b.fill && a.mode == b.mode &&
           a.clip == b.clip && a.marker_width == b.marker_width && a.marker_height == b.marker_height &&
           a.ax1 == b.ax1 && a.ay1 == b.ay1 && a.ax2 == b.ax2 &&
           a.ay2 == b.ay2 && a.ux1 == b.ux1 && a.uy1 == b.uy1 && a.ux2 == b.ux2 && a.uy2 == b.uy2;
}

// A segment that starts where the last one of the same pen ended joins it as a polyline, and a
// marker after one of the same pen joins it as a run: a curve is one record, drawn as before.
// The pen is the operation's own; its kind, marker and points are given apart.
bool Joined(std::vector<Draw_Op>& ops, const Draw_Op& pen, Draw_Op::Kind kind, int marker, float x1, float y1, float x2,
            float y2) {
    if (ops.empty() || (kind != Draw_Op::Kind::Line && kind != Draw_Op::Kind::Marker)) return false;
    Draw_Op& last = ops.back();
    if (last.marker != marker || !Same_Pen(last, pen)) return false;
    if (kind == Draw_Op::Kind::Line) {
        if (last.kind == Draw_Op::Kind::Line && last.x2 == x1 && last.y2 == y1) {
            last.kind = Draw_Op::Kind::Polyline;
            last.points = {{last.x1, last.y1}, {last.x2, last.y2}};
        } else if (last.kind != Draw_Op::Kind::Polyline || last.points.back().x != x1 || last.points.back().y != y1) {
            return false;
        }
    } else if (last.kind == Draw_Op::Kind::Marker) {
        last.kind = Draw_Op::Kind::Markers;
        last.points = {{last.x1, last.y1}};
    } else if (last.kind != Draw_Op::Kind::Markers) {
        return false;
    }
    last.points.push_back({kind == Draw_Op::Kind::Line ? x2 : x1, kind == Draw_Op::Kind::Line ? y2 : y1});
    return true;
}

bool Joined(std::vector<Draw_Op>& ops, const Draw_Op& op) {
    return Joined(ops, op, op.kind, op.marker, op.x1, op.y1, op.x2, op.y2);
}

// The display list the next operation goes to: an open hard copy's, else the target's (null
// for a target that is gone).
std::vector<Draw_Op>* Current_Ops() {
    State& s = S();
    if (s.hardcopy_open) return &s.hardcopy.ops;
    const bool real = (s.target_kind == Target_Bitmap ? s.bitmaps.count(s.target) : s.window_surfaces.count(s.target)) != 0;
    return real ? &Current_Surface().ops : nullptr;
}

// A segment or marker joined to the last record with the current pen, without making a record
// of it first: a curve of many points costs a point each.
bool Joined_Here(Draw_Op::Kind kind, int marker, float x1, float y1, float x2, float y2) {
    State& s = S();
    std::vector<Draw_Op>* ops = Current_Ops();
    if (!ops || !Joined(*ops, s.pen, kind, marker, x1, y1, x2, y2)) return false;
    if (!s.hardcopy_open) backend::Surface_Changed(s.target_kind, s.target);
    return true;
}

void Add(Draw_Op op) {
    State& s = S();
    if (s.hardcopy_open) {
        // A copy being made takes the drawing; the screen keeps what it shows.
        if (op.kind == Draw_Op::Kind::Clear && s.pen.ax1 == 0 && s.pen.ay1 == 0 && s.pen.ax2 == 1 && s.pen.ay2 == 1)
            s.hardcopy.ops.clear();
        if (!Joined(s.hardcopy.ops, op)) s.hardcopy.ops.push_back(std::move(op));
        return;
    }
    const bool real = (s.target_kind == Target_Bitmap ? s.bitmaps.count(s.target) : s.window_surfaces.count(s.target)) != 0;
    if (!real) return Set_Error(Err_No_Window);
    Surface& surface = Current_Surface();
    if (op.kind == Draw_Op::Kind::Clear && s.pen.ax1 == 0 && s.pen.ay1 == 0 && s.pen.ax2 == 1 && s.pen.ay2 == 1)
        surface.ops.clear();  // a whole clear forgets what it covers
    if (!Joined(surface.ops, op)) surface.ops.push_back(std::move(op));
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

void IGrFillPattern(int fill, int density, int angle) {
    if (fill < Fill_Hollow || fill > Fill_Cross_Hatched || density < 1 || density > 4 || angle < Hatch_Diagonal_Up ||
        angle > Hatch_Vertical)
        return Set_Error(Err_Bad_Argument);
    Draw_Op& p = S().pen;
    p.fill = fill, p.hatch_density = density, p.hatch_angle = angle;
}

void IGrPlotMode(int mode) { S().pen.mode = mode; }
void IGrClearColourN(int rgb) { S().pen.clear_colour = rgb & 0xffffff; }
void IGrAreaClear() { Add(Pen(Draw_Op::Kind::Clear)); }

void IGrMoveTo(float x, float y) {
    S().pen_x = x;
    S().pen_y = y;
}

void IGrLineTo(float x, float y) {
    const float x1 = S().pen_x, y1 = S().pen_y;
    IGrMoveTo(x, y);
    if (Joined_Here(Draw_Op::Kind::Line, S().pen.marker, x1, y1, x, y)) return;
    Draw_Op op = Pen(Draw_Op::Kind::Line);
    op.x1 = x1, op.y1 = y1, op.x2 = x, op.y2 = y;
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

void IGrPolygon(std::span<const float> x, std::span<const float> y) {
    if (x.size() != y.size() || x.size() < 3) return Set_Error(Err_Bad_Argument);
    Draw_Op op = Pen(Draw_Op::Kind::Polygon);
    op.points.reserve(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) op.points.push_back({x[i], y[i]});
    Add(std::move(op));
}

void IGrMarker(float x, float y, int marker) {
    if (Joined_Here(Draw_Op::Kind::Marker, marker, x, y, 0, 0)) return;
    Draw_Op op = Pen(Draw_Op::Kind::Marker);
    op.x1 = x, op.y1 = y, op.marker = marker;
    Add(op);
}

void IGrMarkerSize(float width, float height) {
    if (!(width >= 0) || !(height >= 0)) return Set_Error(Err_Bad_Argument);
    S().pen.marker_width = width;
    S().pen.marker_height = height;
}

void IGrArrowJoin(float x1, float y1, float x2, float y2, int head) {
    if (head != Arrow_Open && head != Arrow_Filled) return Set_Error(Err_Bad_Argument);
    Draw_Op op = Pen(Draw_Op::Kind::Arrow);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.head = head;
    Add(op);
}

void WGrTextFont(std::string_view family, float height) { WGrTextFont(family, height, 0); }

void WGrTextFont(std::string_view family, float height, int style) {
    if (style < 0 || style > (Font_Bold | Font_Italic | Font_Underline | Font_Opaque)) return Set_Error(Err_Bad_Argument);
    S().pen.font = family;
    S().pen.font_height = height;
    S().pen.font_style = style;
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

float IGrCharLength(std::string_view text) {
    const State& s = S();
    const Draw_Op& p = s.pen;
    const Surface& target = s.hardcopy_open ? s.hardcopy : Current_Surface();
    const int width = std::max(1, target.width), height = std::max(1, target.height);
    const double pixels = backend::Text_Width(p.font, p.font_height, p.font_style, std::string(text), width, height);
    const double area = std::max(1e-9, static_cast<double>(p.ax2 - p.ax1) * width);
    return static_cast<float>(pixels / area * std::fabs(p.ux2 - p.ux1));
}

namespace {

// Tick steps 1, 2 or 5 times a power of ten, numbered: step n is {1, 2, 5}[n mod 3] 10^(n div 3).
struct Nice_Step {
    int n = 0;
    int Exponent() const { return n >= 0 ? n / 3 : -((-n + 2) / 3); }
    int Mantissa() const {
        static constexpr int mantissas[] = {1, 2, 5};
        return mantissas[n - 3 * Exponent()];
    }
    // k steps, exactly where a power of ten divides.
    double Times(long long k) const {
        const double v = static_cast<double>(k) * Mantissa();
        const int e = Exponent();
        return e >= 0 ? v * std::pow(10.0, e) : v / std::pow(10.0, -e);
    }
};

// The step nearest to a span cut into count parts.
Nice_Step Step_For(double span, int count) {
    const double raw = span / std::max(1, count);
    Nice_Step best{3 * static_cast<int>(std::floor(std::log10(raw))) - 1};
    for (Nice_Step c{best.n + 1}; c.n <= best.n + 4; ++c.n)
        if (std::fabs(std::log(c.Times(1) / raw)) < std::fabs(std::log(best.Times(1) / raw))) best = c;
    return best;
}

// A label with just the decimals of its step; far from unity in the exponent form.
std::string Tick_Label(double value, Nice_Step step, double largest) {
    char b[64];
    const int e = step.Exponent();
    if (e > 6 || e < -6) {
        const int digits = std::max(0, static_cast<int>(std::floor(std::log10(largest))) - e);
        std::snprintf(b, sizeof b, "%.*e", digits, value);
    } else {
        std::snprintf(b, sizeof b, "%.*f", std::max(0, -e), value);
    }
    return b;
}

// Pixels of the target, y downwards.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Meets(const Box& o, double gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
};

struct Label {
    double value = 0;  // the tick's
    std::string text;
    Box box;
};

// One kind of the axes' texts: its pen and its font's extent in the target's pixels.
struct Axes_Font {
    std::string family;
    float height = 0;
    int style = 0, colour = 0;
    double ascent = 0, descent = 0, em = 0;
    int width = 1, target_height = 1;
    double Width(const std::string& text) const {
        return backend::Text_Width(family, height, style, text, width, target_height);
    }
};

Axes_Font Resolve(const Text_Style& t, const Draw_Op& pen, int width, int height) {
    Axes_Font f;
    f.family = t.family.empty() ? pen.font : std::string(t.family);
    f.height = t.height > 0 ? t.height : pen.font_height;
    f.style = t.family.empty() && t.height <= 0 && t.style == 0 ? pen.font_style : t.style;
    f.colour = t.colour >= 0 ? t.colour & 0xffffff : pen.colour;
    f.width = width, f.target_height = height;
    backend::Font_Extent(f.family, f.height, f.style, width, height, f.ascent, f.descent);
    f.em = f.ascent + f.descent;
    return f;
}

// The texts drawn by the axes: at a point of the target's pixels, justified, turned, in a font.
struct Axes_Text {
    double px = 0, py = 0;
    char justify = 'C';
    float angle = 0;
    std::string text;
    const Axes_Font* font = nullptr;
};

}  // namespace

void IGrAxes(int x_ticks, int y_ticks, std::string_view x_title, std::string_view y_title, std::string_view title) {
    IGrAxes(x_ticks, y_ticks, x_title, y_title, title, Axes_Styles{});
}

void IGrAxes(int x_ticks, int y_ticks, std::string_view x_title, std::string_view y_title, std::string_view title,
             const Axes_Styles& styles) {
    const Draw_Op p = S().pen;
    IGrRectangle(p.ux1, p.uy1, p.ux2, p.uy2);
    const float tx = (p.uy2 - p.uy1) * 0.02f, ty = (p.ux2 - p.ux1) * 0.02f;
    // The frame in the pixels of the target the drawing goes to (a copy being made, or the
    // target), and the fonts' extents there.
    const State& s = S();
    const Surface& target = s.hardcopy_open ? s.hardcopy : Current_Surface();
    const int width = std::max(1, target.width), height = std::max(1, target.height);
    const Box frame{p.ax1 * width, (1 - p.ay2) * height, p.ax2 * width, (1 - p.ay1) * height};
    const double fw = std::max(1e-6, frame.x1 - frame.x0), fh = std::max(1e-6, frame.y1 - frame.y0);
    auto PX = [&](double x) { return frame.x0 + (x - p.ux1) / (p.ux2 - p.ux1) * fw; };
    auto PY = [&](double y) { return frame.y1 - (y - p.uy1) / (p.uy2 - p.uy1) * fh; };
    auto UX = [&](double px) { return p.ux1 + (px - frame.x0) / fw * (p.ux2 - p.ux1); };
    auto UY = [&](double py) { return p.uy1 + (frame.y1 - py) / fh * (p.uy2 - p.uy1); };
    const Axes_Font xf = Resolve(styles.x_labels, p, width, height), yf = Resolve(styles.y_labels, p, width, height);
    const Axes_Font xtf = Resolve(styles.x_title, p, width, height), ytf = Resolve(styles.y_title, p, width, height);
    const Axes_Font tf = Resolve(styles.title, p, width, height);
    const double gap = std::max(2.0, 0.3 * std::max({xf.em, yf.em, xtf.em, ytf.em, tf.em}));

    // Ticks every nice step near the count asked for, labelled. Where labels would touch they
    // go on every 2nd, 5th, ... tick (a nice step still); a coarser step that is no multiple of
    // the ticks' takes the ticks with it.
    auto Axis = [&](bool x_axis, int count) {
        std::vector<Label> labels;
        const Axes_Font& lf = x_axis ? xf : yf;
        const double a = x_axis ? p.ux1 : p.uy1, b = x_axis ? p.ux2 : p.uy2;
        const double lo = std::min(a, b), hi = std::max(a, b);
        if (!(hi > lo) || !std::isfinite(hi - lo)) return labels;
        const Nice_Step fine = Step_For(hi - lo, count);
        const double largest = std::max(std::fabs(lo), std::fabs(hi));
        Nice_Step ticks = fine;
        long long first = 0, last = 0;  // the ticks' multiples of their step inside the range
        auto Multiples = [&] {
            first = static_cast<long long>(std::ceil(lo / ticks.Times(1) - 1e-4));
            last = static_cast<long long>(std::floor(hi / ticks.Times(1) + 1e-4));
        };
        for (Nice_Step l = fine; l.n < fine.n + 30; ++l.n) {
            const double ratio = l.Times(1) / fine.Times(1);
            const bool multiple = std::fabs(ratio - std::round(ratio)) < 1e-6 * ratio;
            ticks = multiple ? fine : l;
            const long long every = multiple ? std::llround(ratio) : 1;
            Multiples();
            if (last - first > 1000) return labels;
            labels.clear();
            for (long long k = first; k <= last; ++k) {
                if (k % every != 0) continue;
                Label t;
                t.value = ticks.Times(k);
                t.text = Tick_Label(t.value, l, largest);
                const double w = lf.Width(t.text);
                if (x_axis) {
                    const double c = PX(t.value);
                    t.box = {c - w / 2, frame.y1 + gap, c + w / 2, frame.y1 + gap + lf.em};
                } else {
                    const double c = PY(t.value);
                    t.box = {frame.x0 - gap - w, c - lf.em / 2, frame.x0 - gap, c + lf.em / 2};
                }
                labels.push_back(t);
            }
            bool apart = true;
            for (std::size_t i = 1; i < labels.size() && apart; ++i)
                apart = !labels[i].box.Meets(labels[i - 1].box, x_axis ? 0.5 * lf.em : 0.2 * lf.em);
            if (apart) break;
        }
        Multiples();
        for (long long k = first; k <= last; ++k) {
            const float v = static_cast<float>(ticks.Times(k));
            if (x_axis) {
                IGrMoveTo(v, p.uy1);
                IGrLineTo(v, p.uy1 + tx);
            } else {
                IGrMoveTo(p.ux1, v);
                IGrLineTo(p.ux1 + ty, v);
            }
        }
        return labels;
    };
    std::vector<Label> xs = Axis(true, x_ticks), ys = Axis(false, y_ticks);
    // At the corner the first x label would meet the lowest y label (both 0 on a map): the x
    // labels' row goes down below it rather than one of them being dropped.
    double x_row = frame.y1 + gap;
    for (const Label& x : xs)
        for (const Label& y : ys)
            if (x.box.Meets(y.box, 0)) x_row = std::max(x_row, y.box.y1 + 0.2 * xf.em);
    if (x_row > frame.y1 + gap)
        for (Label& x : xs) x.box.y0 = x_row, x.box.y1 = x_row + xf.em;

    // Titles: the x title under the x labels, the y title turned upwards left of the widest
    // y label, the title over the frame; no label may meet one, nor a label of the other axis.
    std::vector<Axes_Text> texts;
    std::vector<Box> titles;
    const double cx = (frame.x0 + frame.x1) / 2, cy = (frame.y0 + frame.y1) / 2;
    if (!x_title.empty()) {
        const double top = std::min(height - xtf.em, xs.empty() ? frame.y1 + gap : x_row + xf.em + gap);
        const double w = xtf.Width(std::string(x_title));
        texts.push_back({cx, top + xtf.ascent, 'C', 0, std::string(x_title), &xtf});
        titles.push_back({cx - w / 2, top, cx + w / 2, top + xtf.em});
    }
    if (!y_title.empty()) {
        double widest = 0;
        for (const Label& l : ys) widest = std::max(widest, l.box.x1 - l.box.x0);
        // Kept on the target: the labels it would then meet give way.
        const double right = std::max(ytf.em, frame.x0 - gap - (ys.empty() ? 0.0 : widest + gap));
        const double w = ytf.Width(std::string(y_title));
        texts.push_back({right - ytf.descent, cy, 'C', 90, std::string(y_title), &ytf});
        titles.push_back({right - ytf.em, cy - w / 2, right, cy + w / 2});
    }
    if (!title.empty()) {
        const double bottom = std::max(tf.em, frame.y0 - gap), w = tf.Width(std::string(title));
        texts.push_back({cx, bottom - tf.descent, 'C', 0, std::string(title), &tf});
        titles.push_back({cx - w / 2, bottom - tf.em, cx + w / 2, bottom});
    }
    auto Clear_Of = [&](const Label& l, const std::vector<Label>& others) {
        for (const Box& t : titles)
            if (l.box.Meets(t, 0)) return false;
        for (const Label& o : others)
            if (l.box.Meets(o.box, 0)) return false;
        return true;
    };
    std::vector<Label> kept_y;
    for (const Label& l : ys) {
        if (!Clear_Of(l, {})) continue;
        kept_y.push_back(l);
        texts.push_back({l.box.x1, PY(l.value) + (yf.ascent - yf.descent) / 2, 'R', 0, l.text, &yf});
    }
    for (const Label& l : xs)
        if (Clear_Of(l, kept_y)) texts.push_back({PX(l.value), l.box.y0 + xf.ascent, 'C', 0, l.text, &xf});
    for (const Axes_Text& t : texts) {
        Draw_Op op = Pen(Draw_Op::Kind::Text);
        op.x1 = static_cast<float>(UX(t.px)), op.y1 = static_cast<float>(UY(t.py));
        op.justify = t.justify;
        op.angle = t.angle;
        op.text = t.text;
        op.font = t.font->family;
        op.font_height = t.font->height;
        op.font_style = t.font->style;
        op.colour = t.font->colour;
        Add(op);
    }
}

int model::Held_Buttons(int kind, int button) {
    int& held = S().held_buttons;
    const int bit = button == 1 ? Held_Left : button == 2 ? Held_Right : button == 3 ? Held_Middle : 0;
    if (kind == Mouse_Button_Down) held |= bit;
    if (kind == Mouse_Button_Up) held &= ~bit;
    return held;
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
    State& s = S();
    // A target that is gone has no picture: a blank one would pass for it.
    if (s.target_kind == Target_Bitmap ? !s.bitmaps.count(s.target) : !s.windows.count(s.target))
        return Set_Error(Err_No_Window);
    if (s.target_kind == Target_Window && s.windows[s.target].kind == Child_OpenGL) {
        // What GL drew is in the framebuffer, not in the display list.
        int error = Err_Export;
        if (!Write_Beside(name, [&](const std::string& path) {
                error = backend::Save_Gl_Image(s.target, path, Extension(name));
                return error == Err_None;
            }))
            Set_Error(error == Err_None ? Err_Export : error);
        return;
    }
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

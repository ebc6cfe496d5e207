// The vector hard-copy devices: each replays the display list in the target's pixels, y upwards,
// one device unit a pixel, so a copy matches the picture the window shows.
#include "kit/vector_devices.h"

#include "kit/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace kit::devices {

using model::Draw_Op;
using model::Surface;

namespace {

// An operation's points in the picture's pixels, y upwards.
struct Place {
    // The drawing area in pixels: its left edge and width, then its bottom edge and height. The
    // operation holds the area as fractions of the surface, so ax1 = 0.1 and ax2 = 0.9 on a
    // surface 500 wide give ax = 50 and aw = 400.
    double ax, aw, ay, ah, height;
    explicit Place(const Draw_Op& op, const Surface& s)
        : ax(op.ax1 * s.width), aw((op.ax2 - op.ax1) * s.width), ay(op.ay1 * s.height), ah((op.ay2 - op.ay1) * s.height),
          height(s.height), ux1(op.ux1), ux2(op.ux2), uy1(op.uy1), uy2(op.uy2) {}
    // Maps a user coordinate linearly onto the area. With ux1 = 0, ux2 = 10, ax = 50 and aw = 400,
    // x = 2.5 lands at 150. An axis that runs backwards (ux1 > ux2) works too, but the two ends
    // must differ, since their distance is the divisor.
    double X(float x) const { return ax + (x - ux1) / (ux2 - ux1) * aw; }
    double Y(float y) const { return ay + (y - uy1) / (uy2 - uy1) * ah; }
    // Scaled by the x axis alone, so a circle stays round when the two axes have different scales.
    // The absolute value keeps the radius positive on a reversed axis.
    double Radius(float r) const { return std::fabs(r / (ux2 - ux1) * aw); }
    // The user coordinates that fall on the area's left, right, bottom and top edges.
    float ux1, ux2, uy1, uy2;
};

// Colour parts from 0 to 255. PostScript wants them divided by 255, CGM takes them as they are.
struct Rgb {
    int r, g, b;
};
// Takes the colour as 0xRRGGBB and drops any higher bits: 0xff8000 gives 255, 128, 0.
Rgb Split(int c) { return {(c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff}; }

// A line keeps its two ends in fixed fields while a polyline keeps a list, so both come out here
// as one list. The list of a polyline without points is empty, and the callers must allow for
// that.
std::vector<std::pair<double, double>> Points_Of(const Draw_Op& op, const Place& p) {
    std::vector<std::pair<double, double>> v;
    if (op.kind == Draw_Op::Kind::Line) {
        v = {{p.X(op.x1), p.Y(op.y1)}, {p.X(op.x2), p.Y(op.y2)}};
    } else {
        for (const auto& q : op.points) v.emplace_back(p.X(q.x), p.Y(q.y));
    }
    return v;
}

// The centres of a marker or a run of markers.
std::vector<model::Pixel_Point> Centres_Of(const Draw_Op& op, const Place& p) {
    // A single marker has its centre in x1, y1; a run has its centres in the point list. The
    // writers can then loop over both kinds alike.
    if (op.kind != Draw_Op::Kind::Markers) return {{p.X(op.x1), p.Y(op.y1)}};
    std::vector<model::Pixel_Point> v;
    for (const auto& q : op.points) v.push_back({p.X(q.x), p.Y(q.y)});
    return v;
}

// Hatched shapes take a separate path in the three writers, because outline and hatch lines are
// drawn as plain strokes. Test the kind as well before acting on this, as the fill field also
// exists on operations that are not shapes.
bool Hatched(const Draw_Op& op) { return op.fill == Fill_Hatched || op.fill == Fill_Cross_Hatched; }

// The outline of a filled shape in the picture's pixels, y upwards (a circle as 72 sides).
std::vector<model::Pixel_Point> Outline_Of(const Draw_Op& op, const Place& p) {
    // The corners come in order round the shape and the first is not repeated at the end, so
    // whoever draws the outline has to close it.
    switch (op.kind) {
    case Draw_Op::Kind::Rectangle:
        return {{p.X(op.x1), p.Y(op.y1)}, {p.X(op.x2), p.Y(op.y1)}, {p.X(op.x2), p.Y(op.y2)}, {p.X(op.x1), p.Y(op.y2)}};
    case Draw_Op::Kind::Triangle: return {{p.X(op.x1), p.Y(op.y1)}, {p.X(op.x2), p.Y(op.y2)}, {p.X(op.x3), p.Y(op.y3)}};
    case Draw_Op::Kind::Circle: {
        std::vector<model::Pixel_Point> v;
        // For a circle x2 holds the radius, in units of the x axis, not a second corner.
        const double r = p.Radius(op.x2);
        for (int k = 0; k < 72; ++k) {
            // Steps of pi/36, or 5 degrees. The last of the 72 points stands at 355 degrees, so
            // the start is not doubled.
            const double t = k * 3.14159265358979323846 / 36;
            v.push_back({p.X(op.x1) + r * std::cos(t), p.Y(op.y1) + r * std::sin(t)});
        }
        return v;
    }
    // A polygon, whose corners are in the point list.
    default: {
        std::vector<model::Pixel_Point> v;
        for (const auto& q : op.points) v.push_back({p.X(q.x), p.Y(q.y)});
        return v;
    }
    }
}

// Works from the same outline the writers stroke, so the hatch lines end on the drawn edge,
// including the 72-sided form of a circle.
std::vector<model::Pixel_Segment> Hatch_Of(const Draw_Op& op, const Place& p) {
    return model::Hatch_Lines(Outline_Of(op, p), op.fill, op.hatch_density, op.hatch_angle, true);
}

// The font height is a fraction of the surface's height, cut down to whole pixels and held to at
// least 6. On a surface 500 high, 0.025 gives 12.5 and so 12, while 0.005 gives 2.5 and so 6. A
// height of zero or less means the default of 12.
double Font_Pixels(const Draw_Op& op, const Surface& s) {
    return op.font_height > 0 ? std::max(6.0, std::floor(static_cast<double>(op.font_height) * s.height)) : 12.0;
}

// Written in binary so that line ends stay as composed on every platform. An empty text counts as
// a failure, although the file has been created or emptied by then.
bool Write_Text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a disk that fills up at the last moment still shows in the
    // fail() test below.
    out.close();
    return !out.fail() && !text.empty();
}

// Makes a PostScript string literal. Brackets and backslashes get a backslash before them, as a
// bare bracket could end the string early: a(b becomes (a\(b).
std::string PS_String(const std::string& t) {
    std::string o = "(";
    for (char c : t) {
        if (c == '(' || c == ')' || c == '\\') o += '\\';
        o += c;
    }
    return o + ")";
}

// The standard font of a family and a style.
std::string PS_Font(const std::string& family, int style) {
    // The style is a set of bits, so bold and italic can both be on.
    const bool bold = style & Font_Bold, italic = style & Font_Italic;
    // rfind with position 0 is a test for a prefix, so "Courier New" is taken as Courier. Symbol
    // comes back without regard to bold or italic.
    if (family.rfind("Symbol", 0) == 0) return "/Symbol";
    if (family.rfind("Courier", 0) == 0)
        return bold && italic ? "/Courier-BoldOblique" : bold ? "/Courier-Bold" : italic ? "/Courier-Oblique" : "/Courier";
    if (family.rfind("Times", 0) == 0)
        return bold && italic ? "/Times-BoldItalic" : bold ? "/Times-Bold" : italic ? "/Times-Italic" : "/Times-Roman";
    // Any family not matched above falls to Helvetica.
    return bold && italic ? "/Helvetica-BoldOblique" : bold ? "/Helvetica-Bold" : italic ? "/Helvetica-Oblique" : "/Helvetica";
}

// Lengths on and off in turn, in pixels: [6 3] draws six and skips three. The empty array is
// PostScript's solid line.
const char* PS_Dash(int line) {
    switch (line) {
    case Line_Dashed: return "[6 3]";
    case Line_Dotted: return "[1 3]";
    case Line_Dash_Dot: return "[6 3 1 3]";
    case Line_Dash_Dot_Dot: return "[6 3 1 3 1 3]";
    default: return "[]";
    }
}

// The result ends in the operator without a space, so the caller has to put one before whatever
// comes next.
std::string PS_Rgb(int colour) {
    const Rgb c = Split(colour);
    char b[64];
    std::snprintf(b, sizeof b, "%.4f %.4f %.4f setrgbcolor", c.r / 255.0, c.g / 255.0, c.b / 255.0);
    return b;
}

// Adds points to the current path and paints nothing; the caller writes newpath before it and
// stroke or fill after it.
void PS_Path(std::ostringstream& o, const std::vector<model::Pixel_Point>& v, bool closed) {
    char b[96];
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::snprintf(b, sizeof b, "%.2f %.2f %s\n", v[i].x, v[i].y, i == 0 ? "moveto" : "lineto");
        o << b;
    }
    if (closed) o << "closepath\n";
}

// A shape's outline with its hatch lines, in solid strokes.
void PS_Hatched(std::ostringstream& o, const Draw_Op& op, const Place& p) {
    o << "newpath\n";
    PS_Path(o, Outline_Of(op, p), true);
    // The outline keeps the operation's own dash pattern. The pattern is cleared for the hatch
    // lines inside gsave, so grestore brings it back.
    o << "stroke gsave [] 0 setdash\n";
    for (const model::Pixel_Segment& l : Hatch_Of(op, p)) PS_Path(o, {l.a, l.b}, false), o << "stroke\n";
    o << "grestore\n";
}

}  // namespace

// Replays the operations in list order, so later ones cover earlier ones as on the screen. Colour,
// width, dash and cap are written anew for the operations that draw, so none relies on what the
// one before left behind.
bool Write_PostScript(const Surface& s, const std::string& path) {
    std::ostringstream o;
    // Negative margins count as zero.
    const int left = std::max(0, Hardcopy_Option(Hardcopy_Left)), bottom = std::max(0, Hardcopy_Option(Hardcopy_Bottom));
    // The box includes the margins: left 36, bottom 36 and a picture of 400 by 300 give 36 36 436
    // 336.
    o << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " << left << ' ' << bottom << ' ' << left + s.width << ' ' << bottom + s.height
      << "\n%%Pages: 1\n%%EndComments\n";
    // Moves the origin to the picture's lower left corner, so the coordinates that follow are the
    // surface's own pixels.
    o << "%%Page: 1 1\n" << left << ' ' << bottom << " translate\n";
    // Paints the whole picture white first, so that parts no operation touches do not show the
    // page beneath.
    o << "1 setlinecap 1 setlinejoin\n1 1 1 setrgbcolor 0 0 " << s.width << ' ' << s.height << " rectfill\n";
    char b[256];
    for (const Draw_Op& op : s.ops) {
        const Place p(op, s);
        const Rgb c = Split(op.colour);
        // Dashes end square, so a dot stays a dot; solid lines keep their round ends and joins.
        std::snprintf(b, sizeof b, "%.4f %.4f %.4f setrgbcolor %.2f setlinewidth %s 0 setdash %d setlinecap\n", c.r / 255.0,
                      c.g / 255.0, c.b / 255.0, op.width, PS_Dash(op.line), op.line == Line_Solid ? 1 : 0);
        // Bitmaps and images write no drawing here, so they need no pen.
        if (op.kind != Draw_Op::Kind::Bitmap && op.kind != Draw_Op::Kind::Image) o << b;
        // This gsave is matched by the grestore after the switch. The cases must therefore leave
        // by break; a return or continue inside them would leave the clip in force for the rest of
        // the page.
        if (op.clip) {
            std::snprintf(b, sizeof b, "gsave %.2f %.2f %.2f %.2f rectclip\n", p.ax, p.ay, p.aw, p.ah);
            o << b;
        }
        switch (op.kind) {
        // Fills the operation's area with the clear colour, in its own gsave so that the pen
        // colour survives.
        case Draw_Op::Kind::Clear:
            std::snprintf(b, sizeof b, "gsave %s %.2f %.2f %.2f %.2f rectfill grestore\n", PS_Rgb(op.clear_colour).c_str(),
                          p.ax, p.ay, p.aw, p.ah);
            o << b;
            break;
        case Draw_Op::Kind::Line:
        case Draw_Op::Kind::Polyline: {
            const auto v = Points_Of(op, p);
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::snprintf(b, sizeof b, "%.2f %.2f %s\n", v[i].first, v[i].second, i == 0 ? "moveto" : "lineto");
                o << b;
            }
            // Without points there is no path to stroke. Otherwise stroke also empties the path,
            // ready for the next moveto.
            if (!v.empty()) o << "stroke\n";
            break;
        }
        case Draw_Op::Kind::Rectangle:
            if (Hatched(op)) {
                PS_Hatched(o, op, p);
                break;
            }
            // The corners may come in any order and an axis may be reversed, so the lower left
            // corner is the smaller of each pair and the size is a positive distance: x from 80 to
            // 20 becomes 20 with width 60.
            std::snprintf(b, sizeof b, "%.2f %.2f %.2f %.2f %s\n", std::min(p.X(op.x1), p.X(op.x2)),
                          std::min(p.Y(op.y1), p.Y(op.y2)), std::fabs(p.X(op.x2) - p.X(op.x1)),
                          std::fabs(p.Y(op.y2) - p.Y(op.y1)), op.fill == Fill_Solid ? "rectfill" : "rectstroke");
            o << b;
            break;
        case Draw_Op::Kind::Circle:
            if (Hatched(op)) {
                PS_Hatched(o, op, p);
                break;
            }
            // Without newpath, arc would draw a line from a leftover current point to the start of
            // the circle.
            std::snprintf(b, sizeof b, "newpath %.2f %.2f %.2f 0 360 arc %s\n", p.X(op.x1), p.Y(op.y1), p.Radius(op.x2),
                          op.fill == Fill_Solid ? "fill" : "stroke");
            o << b;
            break;
        case Draw_Op::Kind::Triangle:
        case Draw_Op::Kind::Polygon:
            if (Hatched(op)) {
                PS_Hatched(o, op, p);
                break;
            }
            o << "newpath\n";
            PS_Path(o, Outline_Of(op, p), true);
            // The even-odd fill leaves the middle of a self-crossing star open, where the ordinary
            // fill would paint it.
            o << (op.fill == Fill_Solid ? "eofill\n" : "stroke\n");
            break;
        case Draw_Op::Kind::Arrow: {
            const model::Pixel_Point a{p.X(op.x1), p.Y(op.y1)}, e{p.X(op.x2), p.Y(op.y2)};
            o << "newpath\n";
            PS_Path(o, {a, e}, false);
            o << "stroke\n";
            const std::vector<model::Pixel_Point> head = model::Arrow_Head(a, e);
            // Leaves before the gsave below is written, so gsave and grestore stay in balance. The
            // shaft has been drawn already.
            if (head.empty()) break;
            // The head is drawn solid even when the shaft is dashed.
            o << "gsave [] 0 setdash newpath\n";
            // A filled head is a closed shape. An open one is a single stroke from head[1] through
            // head[0] to head[2], so head[0] is the corner where both sides meet.
            if (op.head == Arrow_Filled) PS_Path(o, head, true), o << "fill\n";
            else PS_Path(o, {head[1], head[0], head[2]}, false), o << "stroke\n";
            o << "grestore\n";
            break;
        }
        case Draw_Op::Kind::Marker:
        case Draw_Op::Kind::Markers: {
            double hx = 0, hy = 0;
            // Sets hx and hy, half the marker's width and height in pixels. They hold for the
            // whole run, so they are fetched once, before the loop.
            model::Marker_Half_Size(op, s.width, s.height, hx, hy);
            const char* paint = op.fill == Fill_Solid ? "fill" : "stroke";
            o << "gsave [] 0 setdash\n";
            for (const model::Pixel_Point& q : Centres_Of(op, p)) {
                const model::Marker_Shape m = model::Marker_Outline(op.marker, q.x, q.y, hx, hy, true);
                // Equal halves make a true circle, which needs no change of matrix.
                if (m.circle && hx == hy) {
                    std::snprintf(b, sizeof b, "newpath %.2f %.2f %.1f 0 360 arc %s\n", q.x, q.y, hx, paint);
                    o << b;
                } else if (m.circle) {
                    // An ellipse is a unit circle drawn under a scaled matrix. The old matrix
                    // waits on the operand stack and is put back before the painting, because a
                    // stroke under the scaled one would have a stretched, uneven pen.
                    std::snprintf(b, sizeof b, "newpath matrix currentmatrix %.2f %.2f translate %.2f %.2f scale 0 0 1 0 360 arc setmatrix %s\n",
                                  q.x, q.y, hx, hy, paint);
                    o << b;
                } else if (m.closed) {
                    o << "newpath\n";
                    PS_Path(o, m.points, true);
                    o << paint << '\n';
                } else {
                    // An open marker's points come in pairs, each a stroke of its own: four points
                    // give two separate lines, 0 to 1 and 2 to 3.
                    for (std::size_t i = 0; i + 1 < m.points.size(); i += 2)
                        o << "newpath\n", PS_Path(o, {m.points[i], m.points[i + 1]}, false), o << "stroke\n";
                }
            }
            o << "grestore\n";
            break;
        }
        case Draw_Op::Kind::Text: {
            const double size = Font_Pixels(op, s);
            // The share of the text's width by which its start shifts from the anchor. Centred
            // text 80 wide starts at -40, right-justified at -80; any letter other than R or C
            // means left.
            const double k = op.justify == 'R' ? -1 : op.justify == 'C' ? -0.5 : 0;
            // Moves the origin to the anchor and then turns the axes, so shift, box and underline
            // below are reckoned along the text, whatever its angle.
            std::snprintf(b, sizeof b, "gsave %s findfont %.1f scalefont setfont %.2f %.2f translate %.1f rotate\n",
                          PS_Font(op.font, op.font_style).c_str(), size, p.X(op.x1), p.Y(op.y1), op.angle);
            // The width is measured by the interpreter and kept as kw, since no font measures are
            // at hand here. The dup leaves the string on the stack until show takes it, so nothing
            // in between may disturb the stack. The text goes straight to the stream and is not
            // bound by the size of b.
            o << b << PS_String(op.text) << " dup stringwidth pop /kw exch def\n";
            // Opaque text on a box of the clear colour, as high as the font; underlined beneath.
            if (op.font_style & Font_Opaque) {
                // For a size of 20 the box runs from 5 below the baseline to 19 above it. It must
                // come before show, or it would cover the text, and its gsave keeps the clear
                // colour from reaching the letters.
                std::snprintf(b, sizeof b, "gsave %s kw %.2f mul %.2f kw %.2f rectfill grestore\n", PS_Rgb(op.clear_colour).c_str(),
                              k, -0.25 * size, 1.2 * size);
                o << b;
            }
            std::snprintf(b, sizeof b, "kw %.2f mul 0 moveto show\n", k);
            o << b;
            if (op.font_style & Font_Underline) {
                // Lies 0.12 of the size beneath the baseline and is 0.06 of it thick, but at least
                // 0.5: for a size of 20, 2.4 below and 1.2 thick.
                std::snprintf(b, sizeof b, "newpath kw %.2f mul %.2f moveto kw 0 rlineto %.2f setlinewidth [] 0 setdash stroke\n", k,
                              -0.12 * size, std::max(0.5, 0.06 * size));
                o << b;
            }
            o << "grestore\n";
            break;
        }
        case Draw_Op::Kind::Bitmap:
        case Draw_Op::Kind::Image: break;  // a bitmap's drawing follows it in the list; pictures stay out
        }
        if (op.clip) o << "grestore\n";
    }
    o << "showpage\n%%EOF\n";
    return Write_Text(path, o.str());
}

namespace {

// A DXF group: its code and value, one line each.
void Group(std::ostringstream& o, int code, const std::string& value) { o << code << '\n' << value << '\n'; }
// Coordinates and sizes take this form, with four decimals. Wrapping the buffer in a string
// selects the overload that does the writing.
void Group(std::ostringstream& o, int code, double value) {
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", value);
    Group(o, code, std::string(b));
}
// For flags, counts and colours, which are written without a decimal point. The argument's type
// picks the form, hence the casts to double where the writer passes on a coordinate held as an
// integer.
void Group(std::ostringstream& o, int code, int value) { Group(o, code, std::to_string(value)); }

// Opens an entity on layer 0; the groups the caller adds next belong to it, until the next group
// 0.
void Entity(std::ostringstream& o, const char* kind, int colour) {
    Group(o, 0, std::string(kind));
    Group(o, 8, std::string("0"));
    // A palette colour for readers that pass over the true colour in group 420.
    Group(o, 62, 7);
    Group(o, 420, colour & 0xffffff);  // true colour 0xRRGGBB, as the kit's
}

// Written as a header, one VERTEX for each point and a closing SEQEND. Group 66 announces that
// vertices follow, and group 70 with 1 joins the last to the first, so a closed outline must not
// repeat its first point.
void Dxf_Polyline(std::ostringstream& o, const std::vector<std::pair<double, double>>& v, int colour, bool closed) {
    Entity(o, "POLYLINE", colour);
    Group(o, 66, 1);
    Group(o, 70, closed ? 1 : 0);
    for (const auto& [x, y] : v) {
        Entity(o, "VERTEX", colour);
        Group(o, 10, x);
        Group(o, 20, y);
    }
    Group(o, 0, std::string("SEQEND"));
}

// Turns the points into pairs and hands them to the overload above.
void Dxf_Polyline(std::ostringstream& o, const std::vector<model::Pixel_Point>& v, int colour, bool closed) {
    std::vector<std::pair<double, double>> w;
    for (const model::Pixel_Point& q : v) w.emplace_back(q.x, q.y);
    Dxf_Polyline(o, w, colour, closed);
}

// Groups 10 and 20 hold the start, 11 and 21 the end.
void Dxf_Line(std::ostringstream& o, model::Pixel_Point a, model::Pixel_Point b, int colour) {
    Entity(o, "LINE", colour);
    Group(o, 10, a.x);
    Group(o, 20, a.y);
    Group(o, 11, b.x);
    Group(o, 21, b.y);
}

void Dxf_Circle(std::ostringstream& o, double x, double y, double r, int colour) {
    Entity(o, "CIRCLE", colour);
    Group(o, 10, x);
    Group(o, 20, y);
    Group(o, 40, r);
}

// A filled outline as SOLID quadrilaterals (the format's one filled entity), by the even-odd rule
// the screen fills with: the outline cut into slabs at its vertices' heights and where its edges
// cross, and in each slab the edges, left to right, bounding the filled stretches pair by pair.
void Dxf_Filled(std::ostringstream& o, const std::vector<model::Pixel_Point>& v, int colour) {
    const std::size_t n = v.size();
    // Fewer than three corners enclose nothing.
    if (n < 3) return;
    // Edge i runs from corner i to the next. The remainder takes the last edge back to corner 0,
    // which closes the outline.
    auto edge = [&](std::size_t i) { return std::pair<model::Pixel_Point, model::Pixel_Point>{v[i], v[(i + 1) % n]}; };
    std::vector<double> cuts;
    for (const model::Pixel_Point& q : v) cuts.push_back(q.y);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const auto [a, b] = edge(i);
            const auto [c, d] = edge(j);
            // The cross product of the two directions. It is near zero for parallel edges, which
            // have no single crossing point and would make the divisions below useless.
            const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
            if (std::abs(den) < 1e-12) continue;
            // t and u say how far along each edge the crossing lies, from 0 to 1. For
            // (0,0)-(10,10) and (10,0)-(0,10), den is 200 and both are 0.5, which adds a cut at
            // height 5.
            const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
            const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
            // Strictly inside both edges: a meeting at a corner is already in the list by its
            // vertex.
            if (t > 0 && t < 1 && u > 0 && u < 1) cuts.push_back(a.y + t * (b.y - a.y));
        }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        // No corner or crossing lies between two neighbouring cuts, so the edges found at the
        // middle height span the whole slab and keep their order from left to right.
        const double y0 = cuts[k], y1 = cuts[k + 1], ym = (y0 + y1) / 2;
        // Corners of equal height give a slab of no height. Skipping it here means the cuts need
        // not be made unique.
        if (y1 - y0 < 1e-9) continue;
        // Where an edge stands at the slab's middle, bottom and top.
        struct Crossing {
            double at_middle, at_low, at_high;
        };
        std::vector<Crossing> crossings;
        for (std::size_t i = 0; i < n; ++i) {
            const auto ends = edge(i);
            const auto& a = ends.first;
            const auto& b = ends.second;
            // Both ends on the same side of the middle: the edge misses this slab. Level edges
            // drop out here too, so the division by b.y - a.y below is never by zero.
            if ((a.y > ym) == (b.y > ym)) continue;
            auto x = [&](double y) { return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y); };
            crossings.push_back({x(ym), x(y0), x(y1)});
        }
        // Sorted at the middle because edges may touch at the slab's bottom or top, where their
        // order would be a tie.
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.at_middle < r.at_middle; });
        // Stretches 0 to 1 and 2 to 3 are filled and the gap from 1 to 2 is left, which is the
        // even-odd rule. A closed outline crosses a height an even number of times, so the pairs
        // come out whole.
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
            Entity(o, "SOLID", colour);
            // SOLID wants its corners left and right at the bottom, then left and right at the
            // top; in order round the shape they would make a bow tie. The triangle (0,0), (10,0),
            // (5,10) has one slab and gives (0,0), (10,0), (5,10), (5,10).
            const double corners[4][2] = {{crossings[c].at_low, y0}, {crossings[c + 1].at_low, y0},
                                          {crossings[c].at_high, y1}, {crossings[c + 1].at_high, y1}};
            for (int q = 0; q < 4; ++q) {
                // The four corners use groups 10 to 13 for x and 20 to 23 for y.
                Group(o, 10 + q, corners[q][0]);
                Group(o, 20 + q, corners[q][1]);
            }
        }
    }
}

// A hatched shape: its outline and its lines.
void Dxf_Hatched(std::ostringstream& o, const Draw_Op& op, const Place& p) {
    Dxf_Polyline(o, Outline_Of(op, p), op.colour, true);
    for (const model::Pixel_Segment& l : Hatch_Of(op, p)) Dxf_Line(o, l.a, l.b, op.colour);
}

}  // namespace

bool Write_DXF(const Surface& s, const std::string& path) {
    std::ostringstream o;
    Group(o, 0, std::string("SECTION"));
    Group(o, 2, std::string("HEADER"));
    // The extents tell a reader the drawing's corners: the origin and the surface's size in
    // pixels.
    Group(o, 9, std::string("$EXTMIN"));
    Group(o, 10, 0.0);
    Group(o, 20, 0.0);
    Group(o, 9, std::string("$EXTMAX"));
    Group(o, 10, static_cast<double>(s.width));
    Group(o, 20, static_cast<double>(s.height));
    Group(o, 0, std::string("ENDSEC"));
    Group(o, 0, std::string("SECTION"));
    Group(o, 2, std::string("ENTITIES"));
    for (const Draw_Op& op : s.ops) {
        const Place p(op, s);
        // Hatched shapes are done here and skip the switch, so its shape cases deal with solid and
        // outlined ones. The kinds are named because a marker's fill, for one, must not lead here.
        if (Hatched(op) && (op.kind == Draw_Op::Kind::Rectangle || op.kind == Draw_Op::Kind::Triangle ||
                            op.kind == Draw_Op::Kind::Circle || op.kind == Draw_Op::Kind::Polygon)) {
            Dxf_Hatched(o, op, p);
            continue;
        }
        if (op.clip && (op.kind == Draw_Op::Kind::Line || op.kind == Draw_Op::Kind::Polyline)) {
            // Cut to the area as the screen clips it; a line stays a line, a run of a curve a polyline.
            std::vector<model::Pixel_Point> v;
            for (const auto& [x, y] : Points_Of(op, p)) v.push_back({x, y});
            // A curve that leaves the area and comes back yields several runs, and one wholly
            // outside yields none. A straight line needs just the two ends of its run.
            for (const auto& run : model::Clipped_Polyline(v, p.ax, p.ay, p.ax + p.aw, p.ay + p.ah)) {
                if (op.kind == Draw_Op::Kind::Line) Dxf_Line(o, run.front(), run.back(), op.colour);
                else Dxf_Polyline(o, run, op.colour, false);
            }
            continue;
        }
        switch (op.kind) {
        case Draw_Op::Kind::Line: Dxf_Line(o, {p.X(op.x1), p.Y(op.y1)}, {p.X(op.x2), p.Y(op.y2)}, op.colour); break;
        case Draw_Op::Kind::Polyline: Dxf_Polyline(o, Points_Of(op, p), op.colour, false); break;
        case Draw_Op::Kind::Rectangle: {
            const double x1 = p.X(op.x1), y1 = p.Y(op.y1), x2 = p.X(op.x2), y2 = p.Y(op.y2);
            if (op.fill == Fill_Solid) {
                Entity(o, "SOLID", op.colour);
                // The same zigzag order as in Dxf_Filled, while the outline below goes round the
                // rectangle.
                const double corners[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
                for (int k = 0; k < 4; ++k) {
                    Group(o, 10 + k, corners[k][0]);
                    Group(o, 20 + k, corners[k][1]);
                }
            } else {
                Dxf_Polyline(o, std::vector<std::pair<double, double>>{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, op.colour, true);
            }
            break;
        }
        case Draw_Op::Kind::Triangle:
        case Draw_Op::Kind::Polygon:
            if (op.fill == Fill_Solid) Dxf_Filled(o, Outline_Of(op, p), op.colour);
            else Dxf_Polyline(o, Outline_Of(op, p), op.colour, true);
            break;
        case Draw_Op::Kind::Circle: Dxf_Circle(o, p.X(op.x1), p.Y(op.y1), p.Radius(op.x2), op.colour); break;
        case Draw_Op::Kind::Arrow: {
            const model::Pixel_Point a{p.X(op.x1), p.Y(op.y1)}, e{p.X(op.x2), p.Y(op.y2)};
            Dxf_Line(o, a, e, op.colour);
            const std::vector<model::Pixel_Point> head = model::Arrow_Head(a, e);
            // No head to draw; the shaft is already written.
            if (head.empty()) break;
            if (op.head == Arrow_Filled) Dxf_Filled(o, head, op.colour);
            else Dxf_Polyline(o, std::vector<model::Pixel_Point>{head[1], head[0], head[2]}, op.colour, false);
            break;
        }
        case Draw_Op::Kind::Marker:
        case Draw_Op::Kind::Markers: {
            double hx = 0, hy = 0;
            model::Marker_Half_Size(op, s.width, s.height, hx, hy);
            for (const model::Pixel_Point& q : Centres_Of(op, p)) {
                // A marker is kept or dropped whole by its centre. One centred on the area's edge
                // stays, and may reach past it.
                if (op.clip && (q.x < p.ax || q.x > p.ax + p.aw || q.y < p.ay || q.y > p.ay + p.ah)) continue;
                const model::Marker_Shape m = model::Marker_Outline(op.marker, q.x, q.y, hx, hy, true);
                if (m.circle) Dxf_Circle(o, q.x, q.y, hx, op.colour);
                else if (m.closed) Dxf_Polyline(o, m.points, op.colour, true);
                else
                    for (std::size_t i = 0; i + 1 < m.points.size(); i += 2) Dxf_Line(o, m.points[i], m.points[i + 1], op.colour);
            }
            break;
        }
        case Draw_Op::Kind::Text: {
            Entity(o, "TEXT", op.colour);
            Group(o, 10, p.X(op.x1));
            Group(o, 20, p.Y(op.y1));
            Group(o, 40, Font_Pixels(op, s));
            Group(o, 1, op.text);
            Group(o, 50, static_cast<double>(op.angle));
            // Group 72 sets the justification: 0 left, 1 centre, 2 right.
            Group(o, 72, op.justify == 'R' ? 2 : op.justify == 'C' ? 1 : 0);
            // For centred and right-justified text the format places the string by this second
            // point, so the anchor is written here as well as in groups 10 and 20.
            Group(o, 11, p.X(op.x1));
            Group(o, 21, p.Y(op.y1));
            break;
        }
        case Draw_Op::Kind::Clear:
        case Draw_Op::Kind::Bitmap:
        case Draw_Op::Kind::Image: break;
        }
    }
    Group(o, 0, std::string("ENDSEC"));
    Group(o, 0, std::string("EOF"));
    return Write_Text(path, o.str());
}

namespace {

// Begins with a space, so points can be strung directly after a command word and after one
// another.
std::string Cgm_Point(double x, double y) {
    char b[64];
    std::snprintf(b, sizeof b, " (%.2f,%.2f)", x, y);
    return b;
}

std::string Cgm_Points(const std::vector<model::Pixel_Point>& v) {
    std::string o;
    for (const model::Pixel_Point& q : v) o += Cgm_Point(q.x, q.y);
    return o;
}

// CGM's clear text doubles a quote inside a string: it's becomes 'it''s'.
std::string Cgm_String(const std::string& t) {
    std::string o = "'";
    for (char c : t) o += c == '\'' ? std::string("''") : std::string(1, c);
    return o + "'";
}

// The format's own numbers: 1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5 dash-dot-dot.
int Cgm_Line_Type(int line) {
    switch (line) {
    case Line_Dashed: return 2;
    case Line_Dotted: return 3;
    case Line_Dash_Dot: return 4;
    case Line_Dash_Dot_Dot: return 5;
    default: return 1;
    }
}

}  // namespace

bool Write_CGM(const Surface& s, const std::string& path) {
    std::ostringstream o;
    // Direct colour mode lets the commands below give red, green and blue values in place of
    // palette numbers.
    o << "BEGMF 'bremtok';\nMFVERSION 1;\nMFELEMLIST 'DRAWINGPLUS';\nBEGPIC 'picture';\nCOLRMODE DIRECT;\n";
    // The extent equals the surface in pixels, so coordinates need no further scaling.
    o << "VDCEXT" << Cgm_Point(0, 0) << Cgm_Point(s.width, s.height) << ";\nBEGPICBODY;\n";
    for (const Draw_Op& op : s.ops) {
        const Place p(op, s);
        const Rgb c = Split(op.colour);
        const std::string colour = " " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
        char b[128];
        std::snprintf(b, sizeof b, "LINECOLR%s;\nLINEWIDTH %.2f;\nLINETYPE %d;\n", colour.c_str(), op.width, Cgm_Line_Type(op.line));
        // Kept as a string because b is used again for radii and text settings.
        const std::string pen = b;
        // Colour and type without a width, so written after pen it keeps the operation's width and
        // merely ends its dashes.
        const std::string solid_pen = "LINECOLR" + colour + ";\nLINETYPE 1;\n";
        const std::string fill = "FILLCOLR" + colour + ";\nINTSTYLE " + (op.fill == Fill_Solid ? "SOLID" : "HOLLOW") + ";\n";
        const bool shape = op.kind == Draw_Op::Kind::Rectangle || op.kind == Draw_Op::Kind::Triangle ||
                           op.kind == Draw_Op::Kind::Circle || op.kind == Draw_Op::Kind::Polygon;
        // Hatched shapes, circles included, go out as a polygon with single lines and skip the
        // switch.
        if (shape && Hatched(op)) {
            // The outline and its hatch lines, as on the screen.
            o << pen << "INTSTYLE HOLLOW;\nEDGEVIS ON;\nEDGECOLR" << colour << ";\nPOLYGON" << Cgm_Points(Outline_Of(op, p))
              << ";\n" << solid_pen;
            for (const model::Pixel_Segment& l : Hatch_Of(op, p)) o << "LINE" << Cgm_Points({l.a, l.b}) << ";\n";
            continue;
        }
        switch (op.kind) {
        case Draw_Op::Kind::Line:
        case Draw_Op::Kind::Polyline: {
            o << pen << "LINE";
            for (const auto& [x, y] : Points_Of(op, p)) o << Cgm_Point(x, y);
            o << ";\n";
            break;
        }
        case Draw_Op::Kind::Rectangle:
            // The edge is hidden on a solid rectangle and shown on a hollow one, which would
            // otherwise have nothing to see.
            o << pen << fill << "EDGEVIS " << (op.fill == Fill_Solid ? "OFF" : "ON") << ";\nEDGECOLR" << colour << ";\nRECT"
              << Cgm_Point(p.X(op.x1), p.Y(op.y1)) << Cgm_Point(p.X(op.x2), p.Y(op.y2)) << ";\n";
            break;
        case Draw_Op::Kind::Triangle:
        case Draw_Op::Kind::Polygon:
            o << fill << "EDGEVIS " << (op.fill == Fill_Solid ? "OFF" : "ON") << ";\nEDGECOLR" << colour << ";\nPOLYGON"
              << Cgm_Points(Outline_Of(op, p)) << ";\n";
            break;
        case Draw_Op::Kind::Circle:
            std::snprintf(b, sizeof b, " %.2f;\n", p.Radius(op.x2));
            o << fill << "EDGEVIS ON;\nEDGECOLR" << colour << ";\nCIRCLE" << Cgm_Point(p.X(op.x1), p.Y(op.y1)) << b;
            break;
        case Draw_Op::Kind::Arrow: {
            const model::Pixel_Point a{p.X(op.x1), p.Y(op.y1)}, e{p.X(op.x2), p.Y(op.y2)};
            o << pen << "LINE" << Cgm_Points({a, e}) << ";\n";
            const std::vector<model::Pixel_Point> head = model::Arrow_Head(a, e);
            if (head.empty()) break;
            if (op.head == Arrow_Filled)
                o << "FILLCOLR" << colour << ";\nINTSTYLE SOLID;\nEDGEVIS OFF;\nPOLYGON" << Cgm_Points(head) << ";\n";
            else
                o << solid_pen << "LINE" << Cgm_Points({head[1], head[0], head[2]}) << ";\n";
            break;
        }
        case Draw_Op::Kind::Marker:
        case Draw_Op::Kind::Markers: {
            double hx = 0, hy = 0;
            model::Marker_Half_Size(op, s.width, s.height, hx, hy);
            // Attributes stay in force until changed, so they are set once for the whole run of
            // markers.
            o << solid_pen << (op.fill == Fill_Solid ? "FILLCOLR" + colour + ";\nINTSTYLE SOLID;\n" : "INTSTYLE HOLLOW;\n")
              << "EDGEVIS ON;\nEDGECOLR" << colour << ";\n";
            for (const model::Pixel_Point& q : Centres_Of(op, p)) {
                const model::Marker_Shape m = model::Marker_Outline(op.marker, q.x, q.y, hx, hy, true);
                if (m.circle) {
                    std::snprintf(b, sizeof b, " %.2f;\n", hx);
                    o << "CIRCLE" << Cgm_Point(q.x, q.y) << b;
                } else if (m.closed) {
                    o << "POLYGON" << Cgm_Points(m.points) << ";\n";
                } else {
                    for (std::size_t i = 0; i + 1 < m.points.size(); i += 2)
                        o << "LINE" << Cgm_Points({m.points[i], m.points[i + 1]}) << ";\n";
                }
            }
            break;
        }
        case Draw_Op::Kind::Text: {
            const double a = op.angle * 3.14159265358979 / 180;
            // CHARORI takes the text's up direction and then its base direction. At 90 degrees
            // these are (-1, 0) and (0, 1), so the text climbs the page.
            std::snprintf(b, sizeof b, "CHARHEIGHT %.2f;\nCHARORI %.4f %.4f %.4f %.4f;\n", Font_Pixels(op, s), -std::sin(a),
                          std::cos(a), std::cos(a), std::sin(a));
            // The alignment moves the string about the anchor on its baseline, so no width is
            // needed here. FINAL marks the string as complete.
            o << "TEXTCOLR" << colour << ";\n" << b << "TEXTALIGN "
              << (op.justify == 'R' ? "RIGHT" : op.justify == 'C' ? "CTR" : "LEFT") << " BASE 0.0 0.0;\nTEXT"
              << Cgm_Point(p.X(op.x1), p.Y(op.y1)) << " FINAL " << Cgm_String(op.text) << ";\n";
            break;
        }
        case Draw_Op::Kind::Clear:
        case Draw_Op::Kind::Bitmap:
        case Draw_Op::Kind::Image: break;
        }
    }
    o << "ENDPIC;\nENDMF;\n";
    return Write_Text(path, o.str());
}

// Writes pixels held as 0xRRGGBB, row after row, as a PCX file of three 8-bit planes.
bool Write_PCX(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path) {
    // The header keeps sizes in 16 bits. The pixel count must match exactly, because the loops
    // below index by width and height without further tests.
    if (width < 1 || height < 1 || width > 65535 || height > 65535 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    // The format wants an even count: a width of 5 gives 6.
    const int line = width + (width & 1);  // each plane's bytes a line, an even count
    std::vector<unsigned char> out(128, 0);
    // The format's signature, its version, run-length coding and 8 bits a pixel in each plane.
    out[0] = 10, out[1] = 5, out[2] = 1, out[3] = 8;
    // Stores a 16-bit number low byte first, whatever the machine's own order: 0x1234 becomes 34
    // 12.
    auto Word = [&](int at, int v) {
        out[static_cast<std::size_t>(at)] = static_cast<unsigned char>(v & 0xff);
        out[static_cast<std::size_t>(at + 1)] = static_cast<unsigned char>((v >> 8) & 0xff);
    };
    // The header holds the last column and row, not the size. The first ones stay zero from the
    // cleared header.
    Word(8, width - 1);
    Word(10, height - 1);
    Word(12, 72);
    Word(14, 72);
    // Three planes: red, green and blue.
    out[65] = 3;
    Word(66, line);
    Word(68, 1);
    std::vector<unsigned char> plane(static_cast<std::size_t>(line));
    // Each row is stored as its full red line, then green, then blue. The shift picks the part out
    // of the pixel, and the padding byte of an odd width is zero.
    for (int y = 0; y < height; ++y)
        for (int shift : {16, 8, 0}) {
            for (int x = 0; x < line; ++x)
                plane[static_cast<std::size_t>(x)] =
                    x < width ? static_cast<unsigned char>((pixels[static_cast<std::size_t>(y) * width + x] >> shift) & 0xff) : 0;
            // Coded plane by plane, so a run does not cross from one line into the next.
            for (std::size_t i = 0; i < plane.size();) {
                // A run stops at 63, the most that six bits can count: 100 equal bytes become runs
                // of 63 and 37.
                std::size_t run = 1;
                while (i + run < plane.size() && run < 63 && plane[i + run] == plane[i]) ++run;
                // A byte with its two top bits set is read as a count. Five bytes of 0x20 become
                // C5 20 and a lone 0x20 stays as it is, but a lone 0xF0 needs C1 F0, or it would
                // be taken for a count itself.
                if (run > 1 || plane[i] >= 0xc0) out.push_back(static_cast<unsigned char>(0xc0 | run));
                out.push_back(plane[i]);
                i += run;
            }
        }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closed before the test, so that a failed flush is reported too.
    f.close();
    return !f.fail();
}

// Ties the hard-copy kinds to their writers, and has to run before a copy to one of them is asked
// for. Write_PCX takes finished pixels instead of a Surface, so it does not fit this table.
void Register_Devices() {
    model::Register_Hardcopy_Device(Hardcopy_PostScript, Write_PostScript);
    model::Register_Hardcopy_Device(Hardcopy_DXF, Write_DXF);
    model::Register_Hardcopy_Device(Hardcopy_CGM, Write_CGM);
    model::Register_Hardcopy_Device(Hardcopy_Metafile, Write_Metafile);
}

}  // namespace kit::devices

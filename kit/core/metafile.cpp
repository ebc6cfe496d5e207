// The enhanced metafile: a header, the picture's operations as GDI records (pens, brushes and
// fonts made when the pen changes), and the end record. Coordinates are the picture's pixels
// with y downwards, so a converter shows the curves where the window shows them.
#include "kit/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "kit/kit.h"

namespace kit::devices {

using model::Draw_Op;
using model::Surface;

namespace {

// Record types and the GDI constants the records carry.
enum : std::uint32_t {
    // These numbers go into the file as each record's first four bytes, so they must stay equal to
    // the values the enhanced metafile format assigns.
    Emr_Header = 1, Emr_Polygon = 3, Emr_Polyline = 4, Emr_Eof = 14, Emr_Set_Map_Mode = 17, Emr_Set_Bk_Mode = 18,
    Emr_Set_Poly_Fill_Mode = 19,
    Emr_Set_Text_Align = 22, Emr_Set_Text_Color = 24, Emr_Set_Bk_Color = 25, Emr_Intersect_Clip_Rect = 30, Emr_Save_Dc = 33,
    Emr_Restore_Dc = 34, Emr_Select_Object = 37, Emr_Create_Pen = 38, Emr_Create_Brush = 39, Emr_Delete_Object = 40,
    Emr_Ellipse = 42, Emr_Rectangle = 43, Emr_Create_Font = 82, Emr_Ext_Text_Out_W = 84,
};
// Stock objects carry the top bit and belong to GDI, so they are selected without a create record
// and are not deleted.
constexpr std::uint32_t Stock_Null_Brush = 0x80000005, Stock_Null_Pen = 0x80000008, Stock_System_Font = 0x8000000d;
// Slots in the metafile's handle table. One slot for each kind is enough because an object is
// deleted before its successor is made. Slot 0 is the metafile's own, so a fourth object here also
// means a larger handle count in the header.
constexpr std::uint32_t Pen_Handle = 1, Brush_Handle = 2, Font_Handle = 3;

// A position in whole pixels, y downwards, already converted from an operation's units.
struct Point {
    std::int32_t x, y;
};

// Builds the file image in memory. Begin writes a record's type and a zero size and returns its
// offset; the caller appends the fields; End pads and fills in the size. Records don't nest, so
// each Begin needs its End before the next one, or the sizes overlap.
class Emf {
public:
    std::vector<unsigned char> bytes;
    // Counted by Begin, so a record written past Begin would be missing from the total the header
    // reports.
    std::uint32_t records = 0;

    // Low byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    void U32(std::uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<unsigned char>((v >> (8 * k)) & 0xff));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U16(std::uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v & 0xff));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    // Takes the float's bit pattern, not its value: 1.0f becomes 0x3F800000. Copying bytes avoids
    // reading a float through an integer pointer, which the language leaves undefined.
    void F32(float v) {
        std::uint32_t u = 0;
        static_assert(sizeof u == sizeof v);
        std::copy_n(reinterpret_cast<const unsigned char*>(&v), 4, reinterpret_cast<unsigned char*>(&u));
        U32(u);
    }
    // Overwrites four bytes already written, in the same order as U32. The offset plus four must
    // lie within the bytes so far; nothing is appended.
    void Patch(std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>((v >> (8 * k)) & 0xff);
    }
    // A record: its type now, its size when it ends.
    std::size_t Begin(std::uint32_t type) {
        const std::size_t at = bytes.size();
        U32(type);
        U32(0);
        ++records;
        // An offset, not a pointer, because the vector may move its storage while the fields are
        // appended.
        return at;
    }
    void End(std::size_t at) {
        while (bytes.size() % 4) bytes.push_back(0);
        // The size field sits four bytes into the record, after the type. It counts the type, the
        // size itself and the padding, so a reader can step from record to record by it.
        Patch(at + 4, static_cast<std::uint32_t>(bytes.size() - at));
    }
    // For records whose fields are all 32-bit values. An empty list gives the bare eight bytes of
    // type and size, which is all that saving the device context needs.
    void Simple(std::uint32_t type, std::initializer_list<std::uint32_t> values) {
        const std::size_t at = Begin(type);
        for (std::uint32_t v : values) U32(v);
        End(at);
    }
    void Rect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        I32(x0), I32(y0), I32(x1), I32(y1);
    }
    // Writes the layout Polygon and Polyline share: bounding box, point count, points. The bounds
    // come before the points in the file, hence a first pass over the vector to find them.
    void Points(std::uint32_t type, const std::vector<Point>& v) {
        // Starting from the opposite extremes lets the first point set all four bounds.
        std::int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (const Point& p : v) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        const std::size_t at = Begin(type);
        Rect(x0, y0, x1, y1);
        U32(static_cast<std::uint32_t>(v.size()));
        for (const Point& p : v) I32(p.x), I32(p.y);
        End(at);
    }
};

// 0xRRGGBB as GDI's 0x00BBGGRR.
std::uint32_t Colour_Ref(int c) {
    // 0x112233 becomes 0x332211.
    return static_cast<std::uint32_t>(Swap_Red_Blue(c));
}

// Turns UTF-8 into the 16-bit units GDI's wide text records hold. The result's length is in units,
// not characters: a character above U+FFFF counts twice, and the text record's count and spacing
// rely on that.
std::vector<std::uint16_t> Utf16(const std::string& t) {
    std::vector<std::uint16_t> o;
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        // The lead byte's top bits give the sequence length: 110 is two bytes, 1110 three, 11110
        // four. A stray continuation byte or an invalid lead falls to 1 and is replaced by a
        // question mark below.
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // The shift keeps just the lead's payload bits: 0x1f, 0x0f or 0x07 for two, three or four
        // bytes. For E2 82 AC it leaves 2, and the two following bytes add six bits each to give
        // 0x20AC.
        std::uint32_t u = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < t.size(); ++k)
            u = (u << 6) | (static_cast<unsigned char>(t[i + static_cast<std::size_t>(k)]) & 0x3f);
        // Steps by the announced length, so a sequence cut off by the end of the text also ends
        // the loop.
        i += static_cast<std::size_t>(n);
        if (n == 1 && c >= 0x80) u = '?';
        if (u >= 0x10000) {
            // A surrogate pair carries the 20 bits left after the subtraction. U+1F600 leaves
            // 0xF600, whose upper ten bits are 0x3D and lower ten 0x200, giving D83D DE00.
            u -= 0x10000;
            o.push_back(static_cast<std::uint16_t>(0xd800 + (u >> 10)));
            o.push_back(static_cast<std::uint16_t>(0xdc00 + (u & 0x3ff)));
        } else {
            o.push_back(static_cast<std::uint16_t>(u));
        }
    }
    return o;
}

// Tests only how the family name begins, so variants such as a bold face map to the same Windows
// family; weight and slant travel separately in the font style.
const char* Face_Name(const std::string& family) {
    if (family.rfind("Courier", 0) == 0) return "Courier New";
    if (family.rfind("Times", 0) == 0) return "Times New Roman";
    return "Arial";  // Symbol texts too, turned into the letters they show
}

// The objects in use, made anew only when an operation needs others.
struct Objects {
    // A reference: the records go into the writer's own buffer, in order with the drawing records,
    // and the Emf must outlive this object.
    Emf& emf;
    bool pen_made = false, brush_made = false, font_made = false;
    // What the last create record held: style, width and colour for the pen; style and colour for
    // the brush. They mean something only while the matching made flag is set.
    std::uint32_t pen[3] = {}, brush[2] = {};
    std::int32_t font_height = 0, font_angle = 0;
    int font_style = 0;
    std::string font_face;

    // Retires the current object before its slot is used again. The stock object is selected first
    // because GDI objects must not be deleted while selected. When nothing was made there is no
    // handle to delete, so nothing is written.
    void Replace(std::uint32_t handle, std::uint32_t stock, bool& made) {
        if (!made) return;
        emf.Simple(Emr_Select_Object, {stock});
        emf.Simple(Emr_Delete_Object, {handle});
        made = false;
    }
    void Pen(const Draw_Op& op) {
        // GDI's pen styles: solid, dash, dot, dash-dot, dash-dot-dot.
        const std::uint32_t style = op.line == Line_Dashed ? 1u : op.line == Line_Dotted ? 2u : op.line == Line_Dash_Dot ? 3u
                                    : op.line == Line_Dash_Dot_Dot                       ? 4u
                                                                                         : 0u;
        // Rounded to whole pixels and at least one, so a width of 0.3 still draws as 1.
        const auto width = static_cast<std::uint32_t>(std::max(1L, std::lround(op.width)));
        const std::uint32_t key[3] = {style, width, Colour_Ref(op.colour)};
        // Compares the values as written, after rounding, so widths 1.1 and 1.4 share one pen and
        // cost no records.
        if (pen_made && std::equal(key, key + 3, pen)) return;
        Replace(Pen_Handle, Stock_Null_Pen, pen_made);
        const std::size_t at = emf.Begin(Emr_Create_Pen);
        // Slot, style, width as a point whose y is unused, then colour.
        emf.U32(Pen_Handle), emf.U32(style), emf.U32(width), emf.U32(0), emf.U32(key[2]);
        emf.End(at);
        emf.Simple(Emr_Select_Object, {Pen_Handle});
        std::copy(key, key + 3, pen);
        pen_made = true;
    }
    void Brush(bool solid, int colour) {
        // Style 0 is GDI's solid brush and 1 its hollow one. A hollow brush takes colour 0
        // whatever the caller passes, so hollow shapes of different colours reuse the same brush.
        const std::uint32_t key[2] = {solid ? 0u : 1u, solid ? Colour_Ref(colour) : 0u};
        if (brush_made && std::equal(key, key + 2, brush)) return;
        Replace(Brush_Handle, Stock_Null_Brush, brush_made);
        const std::size_t at = emf.Begin(Emr_Create_Brush);
        emf.U32(Brush_Handle), emf.U32(key[0]), emf.U32(key[1]), emf.U32(0);
        emf.End(at);
        emf.Simple(Emr_Select_Object, {Brush_Handle});
        std::copy(key, key + 2, brush);
        brush_made = true;
    }
    // The height is in pixels and the angle in tenths of a degree.
    void Font(const std::string& face, std::int32_t height, std::int32_t angle, int style) {
        if (font_made && face == font_face && height == font_height && angle == font_angle && style == font_style) return;
        Replace(Font_Handle, Stock_System_Font, font_made);
        const std::size_t at = emf.Begin(Emr_Create_Font);
        emf.U32(Font_Handle);
        // The negative height asks GDI for character height rather than cell height, and width 0
        // lets it choose the proportions. The angle is given twice, for the line of text and for
        // the characters in it, so both turn together.
        emf.I32(-height), emf.I32(0), emf.I32(angle), emf.I32(angle), emf.I32(style & Font_Bold ? 700 : 400);
        // Italic, underline, strike-out, character set .. pitch and family: eight bytes.
        emf.bytes.push_back(style & Font_Italic ? 1 : 0);
        emf.bytes.push_back(style & Font_Underline ? 1 : 0);
        for (int k = 0; k < 6; ++k) emf.bytes.push_back(0);
        std::vector<std::uint16_t> name = Utf16(face);
        // The face name field is a fixed 32 units; the zeros end the name and keep the record's
        // length constant.
        name.resize(32, 0);
        for (std::uint16_t c : name) emf.U16(c);
        emf.End(at);
        emf.Simple(Emr_Select_Object, {Font_Handle});
        font_face = face, font_height = height, font_angle = angle, font_style = style;
        font_made = true;
    }
};

}  // namespace

// Writes the surface's display list to path and returns whether the whole file was written. Each
// operation is converted to pixels, its pen and its brush or font are selected, and its drawing
// records are appended, inside a saved clip if it asks for one. The buffer goes to disk only after
// the header's totals are known.
bool Write_Metafile(const Surface& s, const std::string& path) {
    // A surface without size counts as one pixel, which keeps the bounds and the frame from going
    // negative.
    const int width = std::max(1, s.width), height = std::max(1, s.height);
    Emf emf;
    // The header: bounds and frame of the picture, at 96 pixels an inch.
    const std::size_t head = emf.Begin(Emr_Header);
    // Pixels to hundredths of a millimetre, the unit of the header's frame: 96 pixels are one
    // inch, 2540.
    const auto Hundredths = [](int px) { return static_cast<std::int32_t>(std::lround(px * 2540.0 / 96)); };
    emf.Rect(0, 0, width - 1, height - 1);
    emf.Rect(0, 0, Hundredths(width) - 1, Hundredths(height) - 1);
    emf.U32(0x464D4520), emf.U32(0x00010000);
    emf.U32(0), emf.U32(0);  // bytes and records, once known
    // The count of 4 covers slot 0 and the pen, brush and font slots.
    emf.U16(4), emf.U16(0);  // handles, the 0th the metafile's own
    emf.U32(0), emf.U32(0), emf.U32(0);
    emf.I32(width), emf.I32(height);
    // The device size in whole millimetres; the same size in micrometres closes the header. For 96
    // pixels they are 25 and 25400.
    emf.I32(Hundredths(width) / 100), emf.I32(Hundredths(height) / 100);
    emf.U32(0), emf.U32(0), emf.U32(0);
    emf.I32(Hundredths(width) * 10), emf.I32(Hundredths(height) * 10);
    emf.End(head);
    // Mode 1 makes one logical unit one pixel with y downwards, so the coordinates below need no
    // further scaling.
    emf.Simple(Emr_Set_Map_Mode, {1});
    // Transparent background, so text leaves what lies behind it visible. Opaque text switches
    // this for its own record and must switch it back.
    emf.Simple(Emr_Set_Bk_Mode, {1});
    emf.Simple(Emr_Set_Poly_Fill_Mode, {1});  // alternate: inside where the outline is crossed an odd number of times

    Objects objects{emf, false, false, false, {}, {}, 0, 0, 0, {}};
    for (const Draw_Op& op : s.ops) {
        // The operation's area, given as fractions of the surface, in pixels. Here y still counts
        // upwards from the bottom; Y and Area turn it over.
        const double ax = op.ax1 * width, aw = (op.ax2 - op.ax1) * width, ay = op.ay1 * height, ah = (op.ay2 - op.ay1) * height;
        // Units to pixels. On a surface 400 wide, an area from 0.1 to 0.9 gives ax 40 and aw 320,
        // so x = 5 in units 0 to 10 lands on 200.
        const auto X = [&](float x) { return static_cast<std::int32_t>(std::lround(ax + (x - op.ux1) / (op.ux2 - op.ux1) * aw)); };
        // As X, then subtracted from the height. On a surface 300 high with the same area, y = 2.5
        // of 10 lies 90 above the bottom, which is row 210.
        const auto Y = [&](float y) {
            return static_cast<std::int32_t>(std::lround(height - (ay + (y - op.uy1) / (op.uy2 - op.uy1) * ah)));
        };
        // Scaled by the x units alone, so a circle stays round in pixels even where x and y units
        // differ. The absolute value covers a range that runs backwards.
        const auto Radius = [&](float r) { return std::fabs(r / (op.ux2 - op.ux1) * aw); };
        // Appends the area as left, top, right, bottom; the area's upper edge is the smaller y. It
        // writes fields only, so it must stand between a Begin and its End.
        const auto Area = [&] {
            emf.Rect(static_cast<std::int32_t>(std::lround(ax)), static_cast<std::int32_t>(std::lround(height - ay - ah)),
                     static_cast<std::int32_t>(std::lround(ax + aw)), static_cast<std::int32_t>(std::lround(height - ay)));
        };
        if (op.kind == Draw_Op::Kind::Bitmap || op.kind == Draw_Op::Kind::Image) continue;  // as the other devices
        if (op.kind == Draw_Op::Kind::Clear) {
            // GDI outlines a rectangle with the pen as it fills it with the brush, so the pen gets
            // the clear colour too; otherwise a border in the drawing colour would show.
            Draw_Op white = op;
            white.colour = op.clear_colour;
            white.line = Line_Solid;
            objects.Pen(white);
            objects.Brush(true, op.clear_colour);
            const std::size_t at = emf.Begin(Emr_Rectangle);
            Area();
            emf.End(at);
            continue;
        }
        const bool marks = op.kind == Draw_Op::Kind::Marker || op.kind == Draw_Op::Kind::Markers;
        const bool hatched = op.fill == Fill_Hatched || op.fill == Fill_Cross_Hatched;
        // Markers keep their shape whatever the line type.
        Draw_Op solid = op;
        // The copy also serves hatch lines and arrow heads, which stay solid when the shape's line
        // is dashed.
        solid.line = Line_Solid;
        objects.Pen(marks ? solid : op);
        if (op.kind == Draw_Op::Kind::Text) {
            // The font height is a fraction of the surface height, with a floor of 6 pixels:
            // 0.0625 of 400 is 25, while 0.0625 of 80 would be 5 and becomes 6. Without a height,
            // 12 is used.
            const auto size = static_cast<std::int32_t>(
                op.font_height > 0 ? std::max(6.0, std::floor(static_cast<double>(op.font_height) * height)) : 12.0);
            objects.Font(Face_Name(op.font), size, static_cast<std::int32_t>(std::lround(op.angle * 10)), op.font_style);
        } else {
            // Only a solid fill gets a coloured brush. Hollow and hatched shapes take the hollow
            // one, so what lies behind them shows through.
            objects.Brush(op.fill == Fill_Solid, op.colour);
        }
        // A hatched shape: its outline, then its lines.
        const auto Hatch = [&](const std::vector<Point>& outline) {
            std::vector<model::Pixel_Point> v;
            for (const Point& q : outline) v.push_back({static_cast<double>(q.x), static_cast<double>(q.y)});
            // The outline is written first, while the operation's own pen is selected and keeps
            // its line type; the solid pen for the hatch lines comes after it.
            objects.Brush(false, 0);
            emf.Points(Emr_Polygon, outline);
            objects.Pen(solid);
            for (const model::Pixel_Segment& l : model::Hatch_Lines(v, op.fill, op.hatch_density, op.hatch_angle, false))
                emf.Points(Emr_Polyline, {{static_cast<std::int32_t>(std::lround(l.a.x)), static_cast<std::int32_t>(std::lround(l.a.y))},
                                          {static_cast<std::int32_t>(std::lround(l.b.x)), static_cast<std::int32_t>(std::lround(l.b.y))}});
        };
        if (op.clip) {
            // Intersecting can only shrink the clip region, so the state is saved first and
            // restored after the operation; without that, each clip would also limit the
            // operations that follow.
            emf.Simple(Emr_Save_Dc, {});
            const std::size_t at = emf.Begin(Emr_Intersect_Clip_Rect);
            Area();
            emf.End(at);
        }
        switch (op.kind) {
        case Draw_Op::Kind::Line: emf.Points(Emr_Polyline, {{X(op.x1), Y(op.y1)}, {X(op.x2), Y(op.y2)}}); break;
        case Draw_Op::Kind::Polyline: {
            std::vector<Point> v;
            for (const auto& q : op.points) v.push_back({X(q.x), Y(q.y)});
            // Without points there is no bounding box to compute, so no record is written.
            if (!v.empty()) emf.Points(Emr_Polyline, v);
            break;
        }
        case Draw_Op::Kind::Rectangle: {
            // Sorted after conversion: the corners may come in any order, units may run backwards,
            // and Y turns top and bottom over.
            const std::int32_t x0 = std::min(X(op.x1), X(op.x2)), y0 = std::min(Y(op.y1), Y(op.y2));
            const std::int32_t x1 = std::max(X(op.x1), X(op.x2)), y1 = std::max(Y(op.y1), Y(op.y2));
            if (hatched) {
                Hatch({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
                break;
            }
            const std::size_t at = emf.Begin(Emr_Rectangle);
            emf.Rect(x0, y0, x1, y1);
            emf.End(at);
            break;
        }
        case Draw_Op::Kind::Triangle: {
            const std::vector<Point> v = {{X(op.x1), Y(op.y1)}, {X(op.x2), Y(op.y2)}, {X(op.x3), Y(op.y3)}};
            if (hatched) Hatch(v);
            else emf.Points(Emr_Polygon, v);
            break;
        }
        case Draw_Op::Kind::Polygon: {
            std::vector<Point> v;
            for (const auto& q : op.points) v.push_back({X(q.x), Y(q.y)});
            if (hatched) Hatch(v);
            else emf.Points(Emr_Polygon, v);
            break;
        }
        case Draw_Op::Kind::Circle: {
            const Point c{X(op.x1), Y(op.y1)};
            const auto r = static_cast<std::int32_t>(std::lround(Radius(op.x2)));
            if (hatched) {
                std::vector<Point> v;
                // Hatch needs corner points, so the circle becomes 72 of them, five degrees apart.
                // At k = 18 the point is straight below the centre, since y runs downwards.
                for (int k = 0; k < 72; ++k) {
                    const double t = k * 3.14159265358979323846 / 36;
                    v.push_back({static_cast<std::int32_t>(std::lround(c.x + r * std::cos(t))),
                                 static_cast<std::int32_t>(std::lround(c.y + r * std::sin(t)))});
                }
                Hatch(v);
                break;
            }
            const std::size_t at = emf.Begin(Emr_Ellipse);
            emf.Rect(c.x - r, c.y - r, c.x + r, c.y + r);
            emf.End(at);
            break;
        }
        case Draw_Op::Kind::Arrow: {
            // Built from the rounded pixels the shaft is drawn with, so the head is computed for
            // the line as it appears.
            const model::Pixel_Point a{static_cast<double>(X(op.x1)), static_cast<double>(Y(op.y1))};
            const model::Pixel_Point b{static_cast<double>(X(op.x2)), static_cast<double>(Y(op.y2))};
            emf.Points(Emr_Polyline, {{X(op.x1), Y(op.y1)}, {X(op.x2), Y(op.y2)}});
            const std::vector<model::Pixel_Point> head = model::Arrow_Head(a, b);
            // Without a head the shaft stands alone. The break leaves the switch, not the loop, so
            // the clip is still restored.
            if (head.empty()) break;
            const auto At = [](const model::Pixel_Point& q) {
                return Point{static_cast<std::int32_t>(std::lround(q.x)), static_cast<std::int32_t>(std::lround(q.y))};
            };
            objects.Pen(solid);
            if (op.head == Arrow_Filled) {
                objects.Brush(true, op.colour);
                emf.Points(Emr_Polygon, {At(head[0]), At(head[1]), At(head[2])});
            } else {
                // Begins and ends at the outer points and passes through head[0], so the two
                // strokes meet there and the back stays open.
                emf.Points(Emr_Polyline, {At(head[1]), At(head[0]), At(head[2])});
            }
            break;
        }
        case Draw_Op::Kind::Marker:
        case Draw_Op::Kind::Markers: {
            std::vector<Point> centres;
            if (op.kind == Draw_Op::Kind::Markers)
                for (const auto& q : op.points) centres.push_back({X(q.x), Y(q.y)});
            else
                centres.push_back({X(op.x1), Y(op.y1)});
            double hx = 0, hy = 0;
            model::Marker_Half_Size(op, width, height, hx, hy);
            // The rounded half sizes serve the ellipse record only; other outlines are computed
            // from the exact ones and rounded point by point.
            const auto rx = static_cast<std::int32_t>(std::lround(hx)), ry = static_cast<std::int32_t>(std::lround(hy));
            const auto At = [](const model::Pixel_Point& q) {
                return Point{static_cast<std::int32_t>(std::lround(q.x)), static_cast<std::int32_t>(std::lround(q.y))};
            };
            for (const Point& c : centres) {
                const model::Marker_Shape m = model::Marker_Outline(op.marker, c.x, c.y, hx, hy, false);
                if (m.circle) {
                    const std::size_t at = emf.Begin(Emr_Ellipse);
                    emf.Rect(c.x - rx, c.y - ry, c.x + rx, c.y + ry);
                    emf.End(at);
                } else if (m.closed) {
                    std::vector<Point> v;
                    for (const model::Pixel_Point& q : m.points) v.push_back(At(q));
                    emf.Points(Emr_Polygon, v);
                } else {
                    // An open shape is a list of separate strokes, two points each: 0 to 1, 2 to
                    // 3. The bound also covers an empty list, where size() - 1 would wrap around.
                    for (std::size_t i = 0; i + 1 < m.points.size(); i += 2)
                        emf.Points(Emr_Polyline, {At(m.points[i]), At(m.points[i + 1])});
                }
            }
            break;
        }
        case Draw_Op::Kind::Text: {
            emf.Simple(Emr_Set_Text_Color, {Colour_Ref(op.colour)});
            // 24 puts the reference point on the baseline; 2 aligns right, 6 centres and 0 aligns
            // left. Centred text is therefore 24 | 6 = 30.
            emf.Simple(Emr_Set_Text_Align, {24u | (op.justify == 'R' ? 2u : op.justify == 'C' ? 6u : 0u)});
            // Opaque text stands on its cell in the clear colour.
            if (op.font_style & Font_Opaque) {
                emf.Simple(Emr_Set_Bk_Color, {Colour_Ref(op.clear_colour)});
                emf.Simple(Emr_Set_Bk_Mode, {2});
            }
            // Symbol texts as the Greek letters they show, in a face that has them.
            const std::string shown = model::Is_Symbol_Font(op.font) ? model::Symbol_Text(op.text) : op.text;
            const std::vector<std::uint16_t> chars = Utf16(shown);
            const auto n = static_cast<std::uint32_t>(chars.size());
            // The kit's own width for the text, shared equally among the units, so a substituted
            // face takes about the room the kit measured. It measures op.text in op.font, not the
            // converted letters. Empty text gets 0 and avoids dividing by zero.
            const double advance =
                chars.empty() ? 0 : backend::Text_Width(op.font, op.font_height, op.font_style, op.text, width, height) / n;
            const std::size_t at = emf.Begin(Emr_Ext_Text_Out_W);
            emf.Rect(-1, -1, -1, -1);  // bounds not given
            emf.U32(1), emf.F32(0), emf.F32(0);
            emf.I32(X(op.x1)), emf.I32(Y(op.y1));
            // Offsets from the record's start: the fixed fields take 76 bytes, then come the
            // characters, padded to four, then the spacings. Three characters take 6 bytes, padded
            // to 8, so the spacings start at 84. The padding after the characters must agree with
            // this sum.
            const std::uint32_t string_at = 76, dx_at = string_at + ((2 * n + 3) / 4) * 4;
            emf.U32(n), emf.U32(string_at), emf.U32(0), emf.Rect(0, 0, -1, -1), emf.U32(dx_at);
            for (std::uint16_t c : chars) emf.U16(c);
            while ((emf.bytes.size() - at) % 4) emf.bytes.push_back(0);
            // One spacing per 16-bit unit, as the count field announces.
            for (std::uint32_t k = 0; k < n; ++k) emf.U32(static_cast<std::uint32_t>(std::lround(advance)));
            emf.End(at);
            if (op.font_style & Font_Opaque) emf.Simple(Emr_Set_Bk_Mode, {1});
            break;
        }
        case Draw_Op::Kind::Clear:
        case Draw_Op::Kind::Bitmap:
        case Draw_Op::Kind::Image: break;
        }
        // Restoring to -1 returns to the most recent save. The cases above leave with break, never
        // continue, so each save meets its restore.
        if (op.clip) emf.Simple(Emr_Restore_Dc, {static_cast<std::uint32_t>(-1)});
    }
    // No palette entries, and the record's own size repeated at its end: 8 bytes of type and size
    // plus three values make 20.
    emf.Simple(Emr_Eof, {0, 16, 20});
    // Done last, so that the end record is counted in both totals. Type, size, two rectangles,
    // signature and version put the byte count at 48 and the record count at 52.
    emf.Patch(head + 48, static_cast<std::uint32_t>(emf.bytes.size()));
    emf.Patch(head + 52, emf.records);

    // Binary, so no byte that looks like a line end is translated.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(emf.bytes.data()), static_cast<std::streamsize>(emf.bytes.size()));
    // Closing flushes, so a disk that fills at the last moment is still seen by fail(). A file
    // that could not be opened fails at the write and gives false as well.
    out.close();
    return !out.fail();
}

}  // namespace kit::devices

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
    double ax, aw, ay, ah, height;
    explicit Place(const Draw_Op& op, const Surface& s)
        : ax(op.ax1 * s.width), aw((op.ax2 - op.ax1) * s.width), ay(op.ay1 * s.height), ah((op.ay2 - op.ay1) * s.height),
          height(s.height), ux1(op.ux1), ux2(op.ux2), uy1(op.uy1), uy2(op.uy2) {}
    double X(float x) const { return ax + (x - ux1) / (ux2 - ux1) * aw; }
    double Y(float y) const { return ay + (y - uy1) / (uy2 - uy1) * ah; }
    double Radius(float r) const { return std::fabs(r / (ux2 - ux1) * aw); }
    float ux1, ux2, uy1, uy2;
};

struct Rgb {
    int r, g, b;
};
Rgb Split(int c) { return {(c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff}; }

constexpr double Marker_Radius = 3;

std::vector<std::pair<double, double>> Points_Of(const Draw_Op& op, const Place& p) {
    std::vector<std::pair<double, double>> v;
    if (op.kind == Draw_Op::Kind::Line) {
        v = {{p.X(op.x1), p.Y(op.y1)}, {p.X(op.x2), p.Y(op.y2)}};
    } else {
        for (const auto& q : op.points) v.emplace_back(p.X(q.x), p.Y(q.y));
    }
    return v;
}

// The centres of a circle, a marker or a run of markers.
std::vector<std::pair<double, double>> Centres_Of(const Draw_Op& op, const Place& p) {
    if (op.kind != Draw_Op::Kind::Markers) return {{p.X(op.x1), p.Y(op.y1)}};
    std::vector<std::pair<double, double>> v;
    for (const auto& q : op.points) v.emplace_back(p.X(q.x), p.Y(q.y));
    return v;
}

double Font_Pixels(const Draw_Op& op, const Surface& s) {
    return op.font_height > 0 ? std::max(6.0, std::floor(static_cast<double>(op.font_height) * s.height)) : 12.0;
}

bool Write_Text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return !out.fail() && !text.empty();
}

std::string PS_String(const std::string& t) {
    std::string o = "(";
    for (char c : t) {
        if (c == '(' || c == ')' || c == '\\') o += '\\';
        o += c;
    }
    return o + ")";
}

std::string PS_Font(const std::string& family) {
    if (family.rfind("Courier", 0) == 0) return "/Courier";
    if (family.rfind("Times", 0) == 0) return "/Times-Roman";
    if (family.rfind("Symbol", 0) == 0) return "/Symbol";
    return "/Helvetica";
}

}  // namespace

bool Write_PostScript(const Surface& s, const std::string& path) {
    std::ostringstream o;
    o << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " << s.width << ' ' << s.height << "\n%%Pages: 1\n%%EndComments\n";
    o << "%%Page: 1 1\n1 setlinecap 1 setlinejoin\n1 1 1 setrgbcolor 0 0 " << s.width << ' ' << s.height << " rectfill\n";
    char b[256];
    for (const Draw_Op& op : s.ops) {
        const Place p(op, s);
        const Rgb c = Split(op.colour);
        std::snprintf(b, sizeof b, "%.4f %.4f %.4f setrgbcolor %.2f setlinewidth %s 0 setdash\n", c.r / 255.0, c.g / 255.0,
                      c.b / 255.0, op.width, op.line == Line_Dashed ? "[6 3]" : op.line == Line_Dotted ? "[1 3]" : "[]");
        if (op.kind != Draw_Op::Kind::Bitmap && op.kind != Draw_Op::Kind::Image) o << b;
        if (op.clip) {
            std::snprintf(b, sizeof b, "gsave %.2f %.2f %.2f %.2f rectclip\n", p.ax, p.ay, p.aw, p.ah);
            o << b;
        }
        switch (op.kind) {
        case Draw_Op::Kind::Clear:
            std::snprintf(b, sizeof b, "gsave 1 1 1 setrgbcolor %.2f %.2f %.2f %.2f rectfill grestore\n", p.ax, p.ay, p.aw, p.ah);
            o << b;
            break;
        case Draw_Op::Kind::Line:
        case Draw_Op::Kind::Polyline: {
            const auto v = Points_Of(op, p);
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::snprintf(b, sizeof b, "%.2f %.2f %s\n", v[i].first, v[i].second, i == 0 ? "moveto" : "lineto");
                o << b;
            }
            if (!v.empty()) o << "stroke\n";
            break;
        }
        case Draw_Op::Kind::Rectangle:
            std::snprintf(b, sizeof b, "%.2f %.2f %.2f %.2f %s\n", std::min(p.X(op.x1), p.X(op.x2)),
                          std::min(p.Y(op.y1), p.Y(op.y2)), std::fabs(p.X(op.x2) - p.X(op.x1)),
                          std::fabs(p.Y(op.y2) - p.Y(op.y1)), op.fill == Fill_Solid ? "rectfill" : "rectstroke");
            o << b;
            break;
        case Draw_Op::Kind::Circle:
            std::snprintf(b, sizeof b, "newpath %.2f %.2f %.2f 0 360 arc %s\n", p.X(op.x1), p.Y(op.y1), p.Radius(op.x2),
                          op.fill == Fill_Solid ? "fill" : "stroke");
            o << b;
            break;
        case Draw_Op::Kind::Triangle:
            std::snprintf(b, sizeof b, "newpath %.2f %.2f moveto %.2f %.2f lineto %.2f %.2f lineto closepath %s\n",
                          p.X(op.x1), p.Y(op.y1), p.X(op.x2), p.Y(op.y2), p.X(op.x3), p.Y(op.y3),
                          op.fill == Fill_Solid ? "fill" : "stroke");
            o << b;
            break;
        case Draw_Op::Kind::Marker:
        case Draw_Op::Kind::Markers: {
            for (const auto& [x, y] : Centres_Of(op, p)) {
                std::snprintf(b, sizeof b, "newpath %.2f %.2f %.1f 0 360 arc stroke\n", x, y, Marker_Radius);
                o << b;
            }
            break;
        }
        case Draw_Op::Kind::Text: {
            const double size = Font_Pixels(op, s);
            std::snprintf(b, sizeof b, "gsave %s findfont %.1f scalefont setfont %.2f %.2f translate %.1f rotate\n",
                          PS_Font(op.font).c_str(), size, p.X(op.x1), p.Y(op.y1), op.angle);
            o << b << PS_String(op.text) << " dup stringwidth pop "
              << (op.justify == 'R' ? "neg" : op.justify == 'C' ? "-2 div" : "pop 0") << " 0 moveto show grestore\n";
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
void Group(std::ostringstream& o, int code, double value) {
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", value);
    Group(o, code, std::string(b));
}
void Group(std::ostringstream& o, int code, int value) { Group(o, code, std::to_string(value)); }

void Entity(std::ostringstream& o, const char* kind, int colour) {
    Group(o, 0, std::string(kind));
    Group(o, 8, std::string("0"));
    Group(o, 62, 7);
    Group(o, 420, colour & 0xffffff);  // true colour 0xRRGGBB, as the kit's
}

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

}  // namespace

bool Write_DXF(const Surface& s, const std::string& path) {
    std::ostringstream o;
    Group(o, 0, std::string("SECTION"));
    Group(o, 2, std::string("HEADER"));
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
        switch (op.kind) {
        case Draw_Op::Kind::Line: {
            Entity(o, "LINE", op.colour);
            Group(o, 10, p.X(op.x1));
            Group(o, 20, p.Y(op.y1));
            Group(o, 11, p.X(op.x2));
            Group(o, 21, p.Y(op.y2));
            break;
        }
        case Draw_Op::Kind::Polyline: Dxf_Polyline(o, Points_Of(op, p), op.colour, false); break;
        case Draw_Op::Kind::Rectangle: {
            const double x1 = p.X(op.x1), y1 = p.Y(op.y1), x2 = p.X(op.x2), y2 = p.Y(op.y2);
            if (op.fill == Fill_Solid) {
                Entity(o, "SOLID", op.colour);
                const double corners[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
                for (int k = 0; k < 4; ++k) {
                    Group(o, 10 + k, corners[k][0]);
                    Group(o, 20 + k, corners[k][1]);
                }
            } else {
                Dxf_Polyline(o, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, op.colour, true);
            }
            break;
        }
        case Draw_Op::Kind::Triangle:
            Dxf_Polyline(o, {{p.X(op.x1), p.Y(op.y1)}, {p.X(op.x2), p.Y(op.y2)}, {p.X(op.x3), p.Y(op.y3)}}, op.colour, true);
            break;
        case Draw_Op::Kind::Circle:
        case Draw_Op::Kind::Marker:
        case Draw_Op::Kind::Markers: {
            const auto v = Centres_Of(op, p);
            const double r = op.kind == Draw_Op::Kind::Circle ? p.Radius(op.x2) : Marker_Radius;
            for (const auto& [x, y] : v) {
                Entity(o, "CIRCLE", op.colour);
                Group(o, 10, x);
                Group(o, 20, y);
                Group(o, 40, r);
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
            Group(o, 72, op.justify == 'R' ? 2 : op.justify == 'C' ? 1 : 0);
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

std::string Cgm_Point(double x, double y) {
    char b[64];
    std::snprintf(b, sizeof b, " (%.2f,%.2f)", x, y);
    return b;
}

std::string Cgm_String(const std::string& t) {
    std::string o = "'";
    for (char c : t) o += c == '\'' ? std::string("''") : std::string(1, c);
    return o + "'";
}

}  // namespace

bool Write_CGM(const Surface& s, const std::string& path) {
    std::ostringstream o;
    o << "BEGMF 'bremtok';\nMFVERSION 1;\nMFELEMLIST 'DRAWINGPLUS';\nBEGPIC 'picture';\nCOLRMODE DIRECT;\n";
    o << "VDCEXT" << Cgm_Point(0, 0) << Cgm_Point(s.width, s.height) << ";\nBEGPICBODY;\n";
    for (const Draw_Op& op : s.ops) {
        const Place p(op, s);
        const Rgb c = Split(op.colour);
        const std::string colour = " " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
        char b[128];
        std::snprintf(b, sizeof b, "LINECOLR%s;\nLINEWIDTH %.2f;\nLINETYPE %d;\n", colour.c_str(), op.width,
                      op.line == Line_Dashed ? 2 : op.line == Line_Dotted ? 3 : 1);
        const std::string pen = b;
        const std::string fill = "FILLCOLR" + colour + ";\nINTSTYLE " + (op.fill == Fill_Solid ? "SOLID" : "HOLLOW") + ";\n";
        switch (op.kind) {
        case Draw_Op::Kind::Line:
        case Draw_Op::Kind::Polyline: {
            o << pen << "LINE";
            for (const auto& [x, y] : Points_Of(op, p)) o << Cgm_Point(x, y);
            o << ";\n";
            break;
        }
        case Draw_Op::Kind::Rectangle:
            o << pen << fill << "EDGEVIS " << (op.fill == Fill_Solid ? "OFF" : "ON") << ";\nEDGECOLR" << colour << ";\nRECT"
              << Cgm_Point(p.X(op.x1), p.Y(op.y1)) << Cgm_Point(p.X(op.x2), p.Y(op.y2)) << ";\n";
            break;
        case Draw_Op::Kind::Triangle:
            o << fill << "POLYGON" << Cgm_Point(p.X(op.x1), p.Y(op.y1)) << Cgm_Point(p.X(op.x2), p.Y(op.y2))
              << Cgm_Point(p.X(op.x3), p.Y(op.y3)) << ";\n";
            break;
        case Draw_Op::Kind::Circle:
        case Draw_Op::Kind::Marker:
        case Draw_Op::Kind::Markers: {
            const auto v = Centres_Of(op, p);
            const double r = op.kind == Draw_Op::Kind::Circle ? p.Radius(op.x2) : Marker_Radius;
            o << (op.kind == Draw_Op::Kind::Circle ? fill : "INTSTYLE HOLLOW;\n") << "EDGEVIS ON;\nEDGECOLR" << colour << ";\n";
            for (const auto& [x, y] : v) {
                std::snprintf(b, sizeof b, " %.2f;\n", r);
                o << "CIRCLE" << Cgm_Point(x, y) << b;
            }
            break;
        }
        case Draw_Op::Kind::Text: {
            const double a = op.angle * 3.14159265358979 / 180;
            std::snprintf(b, sizeof b, "CHARHEIGHT %.2f;\nCHARORI %.4f %.4f %.4f %.4f;\n", Font_Pixels(op, s), -std::sin(a),
                          std::cos(a), std::cos(a), std::sin(a));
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

bool Write_PCX(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    const int line = width + (width & 1);  // each plane's bytes a line, an even count
    std::vector<unsigned char> out(128, 0);
    out[0] = 10, out[1] = 5, out[2] = 1, out[3] = 8;
    auto Word = [&](int at, int v) {
        out[static_cast<std::size_t>(at)] = static_cast<unsigned char>(v & 0xff);
        out[static_cast<std::size_t>(at + 1)] = static_cast<unsigned char>((v >> 8) & 0xff);
    };
    Word(8, width - 1);
    Word(10, height - 1);
    Word(12, 72);
    Word(14, 72);
    out[65] = 3;
    Word(66, line);
    Word(68, 1);
    std::vector<unsigned char> plane(static_cast<std::size_t>(line));
    for (int y = 0; y < height; ++y)
        for (int shift : {16, 8, 0}) {
            for (int x = 0; x < line; ++x)
                plane[static_cast<std::size_t>(x)] =
                    x < width ? static_cast<unsigned char>((pixels[static_cast<std::size_t>(y) * width + x] >> shift) & 0xff) : 0;
            for (std::size_t i = 0; i < plane.size();) {
                std::size_t run = 1;
                while (i + run < plane.size() && run < 63 && plane[i + run] == plane[i]) ++run;
                if (run > 1 || plane[i] >= 0xc0) out.push_back(static_cast<unsigned char>(0xc0 | run));
                out.push_back(plane[i]);
                i += run;
            }
        }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    f.close();
    return !f.fail();
}

void Register_Devices() {
    model::Register_Hardcopy_Device(Hardcopy_PostScript, Write_PostScript);
    model::Register_Hardcopy_Device(Hardcopy_DXF, Write_DXF);
    model::Register_Hardcopy_Device(Hardcopy_CGM, Write_CGM);
    model::Register_Hardcopy_Device(Hardcopy_Metafile, Write_Metafile);
}

}  // namespace kit::devices

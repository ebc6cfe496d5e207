// Test helpers for Normix: the fixtures read into rows, reflection files written in a layout
// through the format engine, and the data lines of a .int file parsed back.
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/format.h"

namespace normix_test {

struct Row {
    std::array<int, 3> h{};
    double f2 = 0.0;
    bool absent = false;
    std::array<int, 3> asu{};
};

inline std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }

// p21c_p1.txt: h k l F2 absent asu-h asu-k asu-l.
inline std::vector<Row> P21c_Rows()
{
    std::vector<Row> rows;
    std::ifstream in(Fixture("p21c_p1.txt"));
    Row r;
    int a = 0;
    while (in >> r.h[0] >> r.h[1] >> r.h[2] >> r.f2 >> a >> r.asu[0] >> r.asu[1] >> r.asu[2]) {
        r.absent = a != 0;
        rows.push_back(r);
    }
    return rows;
}

// Every P1 index of the fixture to its asymmetric-unit index.
inline std::map<std::array<int, 3>, std::array<int, 3>> Asu_Map(const std::vector<Row>& rows)
{
    std::map<std::array<int, 3>, std::array<int, 3>> m;
    for (const Row& r : rows) m[r.h] = r.asu;
    return m;
}

// One observation line in layout 0, 1, 4 or 9 (numor n where the layout has one).
inline std::string Layout_Line(int layout, int n, const std::array<int, 3>& h, double inten, double sigma)
{
    namespace io = halvane::io;
    const float i = static_cast<float>(inten), s = static_cast<float>(sigma);
    switch (layout) {
    case 0: return io::Format("(3i4,2f8.2)", {h[0], h[1], h[2], i, s});
    case 1: return io::Format("(3i5,2f14.4)", {h[0], h[1], h[2], i, s});
    case 4: return io::Format("(i6,3i4,2f10.2,4f8.2)", {n, h[0], h[1], h[2], i, s, 0.0f, 0.0f, 0.0f, 0.0f});
    default:
        return io::Format("(i6,3f10.4,2f10.2,4f8.2)", {n, static_cast<float>(h[0]), static_cast<float>(h[1]),
                                                        static_cast<float>(h[2]), i, s, 0.0f, 0.0f, 0.0f, 0.0f});
    }
}

// A data line of a .int file: indices, the two reals after them and the integer after those.
struct Int_Line {
    std::array<int, 3> h{};
    int ivk = 0;  // layouts with a vector number
    double value = 0.0, sigma = 0.0;
    int code = 0;
    std::string text;
};

// Data lines in the (3i4,2f14.4,i5,...) layout; with_ivk for (3i4,i5,2f14.4,i5,...).
inline std::vector<Int_Line> Int_Lines(const std::string& content, std::size_t header, bool with_ivk)
{
    std::vector<Int_Line> v;
    std::istringstream in(content);
    std::size_t k = 0;
    for (std::string l; std::getline(in, l); ++k) {
        if (k < header) continue;
        Int_Line x;
        x.text = l;
        if (with_ivk) {
            if (halvane::io::Read_Internal(l, "(3i4,i5,2f14.4,i5)", {x.h[0], x.h[1], x.h[2], x.ivk, x.value, x.sigma,
                                                                   x.code}) != 0)
                continue;
        } else {
            float a = 0, b = 0;
            if (halvane::io::Read_Internal(l, "(3i4,2f14.4,i5)", {x.h[0], x.h[1], x.h[2], a, b, x.code}) != 0) continue;
            x.value = a;
            x.sigma = b;
        }
        v.push_back(x);
    }
    return v;
}

// The number after the label on the summary line that starts with it.
inline double Summary_Value(const std::string& out, const std::string& label)
{
    const std::size_t p = out.rfind(label);
    if (p == std::string::npos) return -1.0e30;
    return std::stod(out.substr(p + label.size(), 12));
}

}  // namespace normix_test

// Fuzz target: the viewer's convex hull on random and degenerate point sets. Input: the first
// byte picks the layout (bits 0-1: 3 values a point, or 2 or 4; bit 2: points on an integer
// grid, one byte a coordinate, 16 steps of a power of two from bits 3-5; else four bytes a
// coordinate, as a float kept finite and within 1e3), the rest are the coordinates. Promise:
// an error with one of the four messages (or, off the grid, for coordinates too far apart in
// scale for single precision, "not closed") and nothing drawn, or a closed hull whose faces are
// consistently oriented (each edge once in each direction, V - E + F = 2) and, on the grid,
// where the arithmetic is exact, outward with every point inside or on it.
//
// Damage table: The structure viewer's convex hull of a polyhedron's ligands
//   table: vsr_reader
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "kit/gl.h"
#include "viewer/hull.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using bremtok_fuzz::Check;
    namespace v = bremtok::vistrom;
    if (size < 1) return 0;
    const std::uint8_t mode = data[0];
    const int dimension = (mode & 3) == 1 ? 2 : (mode & 3) == 2 ? 4 : 3;
    const bool grid = (mode & 4) != 0;
    const float step = std::ldexp(1.0f, ((mode >> 3) & 7) - 3);
    const std::string_view rest = bremtok_fuzz::As_Text(data + 1, size - 1);
    std::vector<float> values;
    if (grid) {
        for (char c : rest) values.push_back(static_cast<float>(static_cast<unsigned char>(c) % 16) * step - 8.0f * step);
    } else {
        for (std::size_t k = 0; k + 4 <= rest.size(); k += 4) {
            const float x = bremtok_fuzz::Bytes_Float(rest, k);
            values.push_back(std::isfinite(x) ? std::clamp(x, -1e3f, 1e3f) : 0.0f);
        }
    }
    values.resize(values.size() - values.size() % static_cast<std::size_t>(dimension));

    static kit::gl::List list;
    kit::gl::New_List(list.Id());
    v::chull3D(values, dimension, {1, 0, 0, 1}, true, {0, 0, 0}, 1.0f);
    kit::gl::End_List();
    const auto& state = v::Hull_State();
    if (state.Error) {
        const std::string m(std::string_view(state.Message));
        const std::string t = m.substr(0, m.find_last_not_of(' ') + 1);
        Check(t == " Points not of dimension 3" || t == " At least 4 points are required for 3D convex Hull" ||
                  t == "All points are colinear." || t == "The Hull is coplanar." ||
                  (!grid && t == "The Hull is not closed."),
              "an error without one of its messages");
        Check(kit::gl::Recorded_List(list.Held()).empty(), "an error drew something");
        return 0;
    }
    Check(dimension == 3 && values.size() >= 12, "a hull of a set the hull must refuse");
    const auto faces = v::Hull_Faces();
    Check(faces.size() >= 4, "a hull of fewer than four faces");
    std::map<std::pair<int, int>, int> directed;
    std::set<int> corners;
    for (const auto& f : faces)
        for (int i = 0; i < 3; ++i) {
            ++directed[{f[i], f[(i + 1) % 3]}];
            corners.insert(f[i]);
        }
    for (const auto& [e, n] : directed) {
        Check(n == 1, "a directed edge in two faces");
        Check(directed.count({e.second, e.first}) == 1, "an edge with one face");
    }
    const auto edges = static_cast<long>(directed.size() / 2);
    Check(static_cast<long>(corners.size()) - edges + static_cast<long>(faces.size()) == 2, "V - E + F is not 2");
    Check(static_cast<long>(v::Hull_Edges().size()) == edges, "the edge list is not the faces' edges");
    if (!grid) return 0;
    const std::size_t n = values.size() / 3;
    auto p = [&](int k) {
        const auto i = static_cast<std::size_t>(3 * (k - 1));
        return std::array<double, 3>{values[i], values[i + 1], values[i + 2]};
    };
    for (const auto& f : faces) {
        const auto a = p(f[0]), b = p(f[1]), c = p(f[2]);
        const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w{c[0] - b[0], c[1] - b[1], c[2] - b[2]};
        const std::array<double, 3> nrm{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        for (std::size_t k = 1; k <= n; ++k) {
            const auto q = p(static_cast<int>(k));
            const double side = nrm[0] * (q[0] - a[0]) + nrm[1] * (q[1] - a[1]) + nrm[2] * (q[2] - a[2]);
            Check(side <= 0.0, "a point outside a face");
        }
    }
    return 0;
}

// The 3D model over the GL calls of whichever back end is linked.
#include "kit/w3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/whole_file.h"
#include "kit/gl.h"
#include "kit/kit.h"
#include "kit/model.h"

namespace kit {

using model::Set_Error;

namespace {

// The state the W3d calls share: the model being built, and the settings that W3dRevolve and
// W3dText copy into whatever they add. Changing a setting later therefore leaves solids and texts
// already added as they were. Light and eye are different: they are read at the time of drawing.
struct W3d_Session {
    W3d_Model model;
    int material = 1;
    W3d_Matrix transform{};
    int justification = 0;
    float width = 0.05f, height = 0.12f, depth = 0.08f;
    float light[3] = {0, 10, 10};
    float eye[3] = {0, 0, 20};
};

// Matrices are held by columns, as GL takes them: element (row, col) is at col * 4 + row, so a
// translation sits in 12, 13 and 14.
constexpr W3d_Matrix Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// One session serves the whole program and is made at the first call. Its transform is set here
// because the member's own initialiser gives a zero matrix, which would collapse every solid and
// text to a point.
W3d_Session& Session() {
    static W3d_Session s = [] {
        W3d_Session t;
        t.transform = Identity();
        return t;
    }();
    return s;
}

// Gives a times b, so b acts on a point first and a afterwards. For translations by 2 (a) and 3
// (b) along x, c[12] = a[0] * b[12] + a[12] * b[15] = 3 + 2 = 5.
W3d_Matrix Product(const W3d_Matrix& a, const W3d_Matrix& b) {
    W3d_Matrix c{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += a[k * 4 + row] * b[col * 4 + k];
            c[col * 4 + row] = v;
        }
    return c;
}

void Mult(const W3d_Matrix& m) {
    float a[16];
    std::copy(m.begin(), m.end(), a);
    gl::Mult_Matrix(a);
}

// The new transformation acts before the earlier ones: it multiplies on the right.
void Then(const W3d_Matrix& m) { Session().transform = Product(Session().transform, m); }

// Red is in the low byte: 33023 (255 + 256 * 128) gives 1, 0.502, 0. The fourth part is always 1,
// fully opaque.
void Rgb(int rgb, float (&c)[4]) {
    c[0] = static_cast<float>(rgb & 255) / 255.0f;
    c[1] = static_cast<float>((rgb >> 8) & 255) / 255.0f;
    c[2] = static_cast<float>((rgb >> 16) & 255) / 255.0f;
    c[3] = 1.0f;
}

struct Vec {
    float x, y, z;
};
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector has no direction, so (0, 1, 0) stands in for it. This keeps a facet without area,
// or a vertex that no facet uses, from dividing by zero.
Vec Unit(Vec a) {
    const float n = std::sqrt(Dot(a, a));
    return n > 0 ? Vec{a.x / n, a.y / n, a.z / n} : Vec{0, 1, 0};
}

// Vertex numbers count from 1, the arrays from 0. The number is not checked here; W3dFacet refuses
// those outside 1 to the vertex count.
Vec Vertex_Of(const W3d_Model& m, int k) {
    const auto i = static_cast<std::size_t>(k - 1);
    return {m.x[i], m.y[i], m.z[i]};
}

// Facets come clockwise seen from their front, so the front normal is minus Newell's.
Vec Facet_Normal(const W3d_Model& m, const W3d_Facet& f) {
    // Sums over each edge, the one from the last vertex back to the first included. A closed
    // facet's repeated vertex makes an edge of no length that adds nothing, so Corners is not
    // needed here. For (0,0,0), (0,1,0), (1,0,0), clockwise seen from +z, only the middle edge
    // counts: n.z = -(0 - 1) * (1 + 0) = 1, towards that viewer.
    Vec n{0, 0, 0};
    for (std::size_t i = 0; i < f.vertices.size(); ++i) {
        const Vec a = Vertex_Of(m, f.vertices[i]), b = Vertex_Of(m, f.vertices[(i + 1) % f.vertices.size()]);
        n.x -= (a.y - b.y) * (a.z + b.z);
        n.y -= (a.z - b.z) * (a.x + b.x);
        n.z -= (a.x - b.x) * (a.y + b.y);
    }
    return Unit(n);
}

void Use_Material(const W3d_Model& m, int material, bool lit) {
    // A material number without a colour draws black.
    float c[4] = {0, 0, 0, 1};
    if (material >= 1 && material <= static_cast<int>(m.material_rgb.size()))
        Rgb(m.material_rgb[static_cast<std::size_t>(material - 1)], c);
    // With lighting on, GL takes the surface colour from the material and ignores the current
    // colour; without it the reverse holds. So lit has to match the lighting state W3dDraw has
    // set.
    if (lit)
        gl::Material(gl::Front_And_Back, gl::Ambient_And_Diffuse, c);
    else
        gl::Colour(c[0], c[1], c[2]);
}

// A closed facet repeats its first vertex; GL closes polygons itself.
std::size_t Corners(const W3d_Facet& f) {
    // The vertices 1 2 3 1 have 3 corners. A single vertex is its own front and back, hence the
    // test for n > 1.
    std::size_t n = f.vertices.size();
    if (n > 1 && f.vertices.front() == f.vertices.back()) --n;
    return n;
}

// Fills the facets. Flat drawing gives a facet one normal; smooth drawing gives each vertex the
// mean direction of the facets that meet there, so that the light runs on across their edges.
void Draw_Facets(const W3d_Model& m, bool lit, bool smooth) {
    std::vector<Vec> normals;
    if (smooth) {
        normals.assign(m.x.size(), Vec{0, 0, 0});
        for (const W3d_Facet& f : m.facets) {
            const Vec n = Facet_Normal(m, f);
            for (std::size_t i = 0; i < Corners(f); ++i) {
                // The facet normals added here have unit length, so a small facet weighs as much
                // as a large one. Only the corners are visited: a closing vertex counted again
                // would give its facet double weight there.
                Vec& v = normals[static_cast<std::size_t>(f.vertices[i] - 1)];
                v = {v.x + n.x, v.y + n.y, v.z + n.z};
            }
        }
        for (Vec& v : normals) v = Unit(v);
    }
    for (const W3d_Facet& f : m.facets) {
        Use_Material(m, f.material, lit);
        const Vec n = Facet_Normal(m, f);
        // The fan spreads from the first corner, which fills convex facets properly.
        gl::Begin(gl::Triangle_Fan);
        // GL keeps the current normal until the next one is given, so this single call serves the
        // whole facet.
        if (!smooth) gl::Normal(n.x, n.y, n.z);
        for (std::size_t i = 0; i < Corners(f); ++i) {
            const Vec v = Vertex_Of(m, f.vertices[i]);
            if (smooth) {
                const Vec s = normals[static_cast<std::size_t>(f.vertices[i] - 1)];
                gl::Normal(s.x, s.y, s.z);
            }
            gl::Vertex(v.x, v.y, v.z);
        }
        gl::End();
    }
}

// Sets a plain colour, so it needs lighting off; W3dDraw calls it just for the two unlit methods.
// An edge shared by two facets is drawn twice.
void Draw_Edges(const W3d_Model& m, int edge_rgb) {
    float c[4];
    Rgb(edge_rgb, c);
    gl::Colour(c[0], c[1], c[2]);
    for (const W3d_Facet& f : m.facets) {
        gl::Begin(gl::Line_Loop);
        for (std::size_t i = 0; i < Corners(f); ++i) {
            const Vec v = Vertex_Of(m, f.vertices[i]);
            gl::Vertex(v.x, v.y, v.z);
        }
        gl::End();
    }
}

// Turns the profile of (radius, height) points about the y axis. Each pair of neighbouring points
// makes a band of s.segments quads, and the solid's own transform then places it among the facets.
void Draw_Solid(const W3d_Model& m, const W3d_Solid& s, bool lit) {
    Use_Material(m, s.material, lit);
    gl::Push_Matrix();
    Mult(s.transform);
    const double step = 2 * std::numbers::pi / s.segments;
    gl::Begin(gl::Quads);
    // Written as p + 1 < size because size() is unsigned: size() - 1 would wrap round for an empty
    // profile.
    for (std::size_t p = 0; p + 1 < s.radius.size(); ++p) {
        const float dr = s.radius[p + 1] - s.radius[p], dh = s.height[p + 1] - s.height[p];
        // The profile's direction (dr, dh) turned by a right angle. A cylinder with dr = 0, dh = 2
        // gives (1, 0); a cone with dr = -1, dh = 1 gives (0.707, 0.707), leaning up with its
        // slope. It points outwards for a profile that runs upwards.
        const Vec side = Unit({dh, -dr, 0});  // outwards in the (radial, y) plane
        for (int k = 0; k < s.segments; ++k) {
            // Each angle is worked out from k rather than by adding steps, so a quad's second edge
            // and the next quad's first have the same value and leave no crack.
            const float a0 = static_cast<float>(k * step), a1 = static_cast<float>((k + 1) * step);
            const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
            // Each normal covers the two vertices after it, which lie at the same angle. The bands
            // share no normals, so the profile's corners stay sharp while the round is shaded
            // smoothly.
            gl::Normal(side.x * c0, side.y, side.x * s0);
            gl::Vertex(s.radius[p] * c0, s.height[p], s.radius[p] * s0);
            gl::Vertex(s.radius[p + 1] * c0, s.height[p + 1], s.radius[p + 1] * s0);
            gl::Normal(side.x * c1, side.y, side.x * s1);
            gl::Vertex(s.radius[p + 1] * c1, s.height[p + 1], s.radius[p + 1] * s1);
            gl::Vertex(s.radius[p] * c1, s.height[p], s.radius[p] * s1);
        }
    }
    gl::End();
    gl::Pop_Matrix();
}

// The outline font's mean advance, in character heights, places justified texts.
constexpr float Outline_Advance = 0.6f;

// GL applies the last matrix call to the glyphs first: the justifying shift, then the scale, the
// text's transform and last its position. The transform therefore turns the text about its own
// anchor and not about the model's origin.
void Draw_Text(const W3d_Model& m, const W3d_Text& t, bool lit) {
    Use_Material(m, t.material, lit);
    gl::Push_Matrix();
    gl::Translate(t.x, t.y, t.z);
    Mult(t.transform);
    // Dividing by the mean advance makes an average character t.width wide: for 0.05 the scale is
    // 0.0833, and 0.6 * 0.0833 = 0.05.
    gl::Scale(t.width / Outline_Advance, t.height, t.depth);
    // In units before scaling: justification 0 shifts by nothing, 1 by half the text's estimated
    // length, 2 by all of it. Ten characters centred shift by -0.5 * 1 * 0.6 * 10 = -3. The length
    // is counted in bytes.
    gl::Translate(-0.5f * static_cast<float>(t.justification) * Outline_Advance * static_cast<float>(t.text.size()),
                  0, 0);
    gl::Text_Font(gl::Sans_Serif_Family, 1.0f);
    gl::Outline_Text(t.text);
    gl::Pop_Matrix();
}

// Multiplies in the view from the eye towards the origin with y upwards. View_Projector builds the
// same three axes, so a change to one belongs in the other.
void Look_At(const float (&e)[3]) {
    const Vec eye{e[0], e[1], e[2]};
    const Vec f = Unit({-eye.x, -eye.y, -eye.z});
    const Vec s = Unit(Cross(f, {0, 1, 0}));
    // Needs no Unit: s and f are at right angles and of length 1.
    const Vec u = Cross(s, f);
    // The rows are s, u and -f, written out by columns; the last column brings the eye to the
    // origin. For the eye (0, 0, 20), f is (0, 0, -1) and Dot(f, eye) is -20, so the model's
    // origin lands 20 in front of the viewer, who looks along -z.
    const float m[16] = {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0,
                         -Dot(s, eye), -Dot(u, eye), Dot(f, eye), 1};
    gl::Mult_Matrix(m);
}

// A maximum of zero or less means no limit.
bool In_Range(int count, int max) { return max <= 0 || count <= max; }

}  // namespace

// Begins an empty model with new limits, material 1 and no transformation. The text style, the
// light and the eye carry over from before.
void W3dStorage(int max_vertices, int max_facets, int max_materials) {
    W3d_Session& s = Session();
    s.model = W3d_Model{};
    s.model.max_vertices = max_vertices;
    s.model.max_facets = max_facets;
    s.model.max_materials = max_materials;
    s.material = 1;
    s.transform = Identity();
}

// Replaces the whole vertex list; it does not add to it. Refused input leaves the old list in
// place.
void W3dVertices(std::span<const float> x, std::span<const float> y, std::span<const float> z) {
    W3d_Model& m = Session().model;
    if (x.size() != y.size() || x.size() != z.size() || !In_Range(static_cast<int>(x.size()), m.max_vertices))
        return Set_Error(Err_Bad_Argument);
    m.x.assign(x.begin(), x.end());
    m.y.assign(y.begin(), y.end());
    m.z.assign(z.begin(), z.end());
}

// The vertices have to be set first, as the numbers are checked against the present list. The
// material is not checked: a number without a colour is drawn black.
void W3dFacet(std::span<const int> vertices, int material) {
    W3d_Model& m = Session().model;
    const int n = static_cast<int>(m.x.size());
    // Counts the facet about to be added: with a limit of 2 and 2 held, 3 is tested and refused.
    bool good = vertices.size() >= 3 && In_Range(static_cast<int>(m.facets.size()) + 1, m.max_facets);
    for (int v : vertices) good = good && v >= 1 && v <= n;
    if (!good) return Set_Error(Err_Bad_Argument);
    m.facets.push_back({material, std::vector<int>(vertices.begin(), vertices.end())});
}

// Goes to the solids and texts added after it; facets bring their own material number.
void W3dMaterialN(int material) { Session().material = material; }

void W3dMaterial(int material, int rgb) {
    W3d_Model& m = Session().model;
    if (material < 1 || !In_Range(material, m.max_materials)) return Set_Error(Err_Bad_Argument);
    // Materials may be set in any order. Setting number 3 first makes the list 3 long, with 1 and
    // 2 black until they are given colours.
    if (static_cast<int>(m.material_rgb.size()) < material) m.material_rgb.resize(static_cast<std::size_t>(material), 0);
    m.material_rgb[static_cast<std::size_t>(material - 1)] = rgb;
}

void W3dRevolve(std::span<const float> radius, std::span<const float> height, int segments) {
    // A profile needs two points to make a band, and a round needs three segments to enclose any
    // space.
    if (radius.size() != height.size() || radius.size() < 2 || segments < 3) return Set_Error(Err_Bad_Argument);
    W3d_Session& s = Session();
    s.model.solids.push_back({s.material, segments, std::vector<float>(radius.begin(), radius.end()),
                              std::vector<float>(height.begin(), height.end()), s.transform});
}

void W3dReset() { Session().transform = Identity(); }

void W3dRotate(float degrees, int axis) {
    if (axis < 1 || axis > 3) return Set_Error(Err_Bad_Argument);
    const double a = degrees * std::numbers::pi / 180;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    W3d_Matrix r = Identity();
    // The two axes turned, as (first, second) column-order indices of the 2 x 2 block.
    const int p = axis == 1 ? 1 : axis == 2 ? 2 : 0, q = axis == 1 ? 2 : axis == 2 ? 0 : 1;
    // Turns p towards q, which is counterclockwise seen from the axis's positive end. For axis 3,
    // p is x and q is y: at 90 degrees r[1] = 1 and r[4] = -1, so x goes to y and y to -x.
    r[p * 4 + p] = c;
    r[q * 4 + q] = c;
    r[p * 4 + q] = s;
    r[q * 4 + p] = -s;
    Then(r);
}

void W3dTranslate(float dx, float dy, float dz) {
    W3d_Matrix t = Identity();
    t[12] = dx;
    t[13] = dy;
    t[14] = dz;
    Then(t);
}

void W3dTextStyle(int /*style: one outline font*/, int justification, float width, float height, float depth) {
    W3d_Session& s = Session();
    // Anything but 0, 1 or 2 becomes 0 without an error. W3dDrawFlat picks from a table of three
    // with this value, so the limit has to hold.
    s.justification = justification < 0 || justification > 2 ? 0 : justification;
    s.width = width;
    s.height = height;
    s.depth = depth;
}

// The text takes a copy of the style, material and transform in force now.
void W3dText(std::string_view text, float x, float y, float z) {
    W3d_Session& s = Session();
    s.model.texts.push_back({s.material, s.justification, s.width, s.height, s.depth, x, y, z, s.transform,
                             std::string(text)});
}

// Refers to the live model: later W3d calls show through it, and W3dStorage empties it.
const W3d_Model& W3d_Current() { return Session().model; }
int W3d_Vertex_Count() { return static_cast<int>(Session().model.x.size()); }
int W3d_Facet_Count() { return static_cast<int>(Session().model.facets.size()); }

void W3dLight(float x, float y, float z) {
    float* l = Session().light;
    l[0] = x, l[1] = y, l[2] = z;
}
void W3dEye(float x, float y, float z) {
    float* e = Session().eye;
    e[0] = x, e[1] = y, e[2] = z;
}

// Draws the current model through GL. The GL context of the window meant has to be current
// already, since no call here selects one.
void W3dDraw(int method, int background_rgb, int edge_rgb, int width, int height, float field_of_view) {
    const W3d_Session& s = Session();
    const W3d_Model& m = s.model;
    // Hidden lines are drawn as a plain wireframe and Phong as Gouraud shading; the tests below
    // count on these replacements having been made.
    if (method == W3d_Hidden_Lines) method = W3d_Wireframe;
    if (method == W3d_Lit_Phong) method = W3d_Lit_Gouraud;
    const bool lit = method == W3d_Lit_Flat || method == W3d_Lit_Gouraud;
    float bg[4];
    Rgb(background_rgb, bg);
    gl::Viewport(0, 0, width, height);
    gl::Clear_Colour(bg[0], bg[1], bg[2]);
    gl::Clear();
    gl::Enable(gl::Depth_Test);
    gl::Matrix_Mode(gl::Projection);
    gl::Load_Identity();
    // A window without height would divide by zero, so it gets the aspect 1. What is nearer than
    // 0.1 or farther than 100 along the view is cut off.
    gl::Perspective(field_of_view, height > 0 ? static_cast<double>(width) / height : 1.0, 0.1, 100);
    gl::Matrix_Mode(gl::Modelview);
    gl::Load_Identity();
    // Has to come before the light is placed: GL transforms a light's position by the modelview
    // matrix in force at that call. In this order the light stays fixed in the model while the eye
    // moves.
    Look_At(s.eye);
    if (lit) {
        const float white[4] = {1, 1, 1, 1}, dim[4] = {0.2f, 0.2f, 0.2f, 1};
        // The fourth number 1 makes it a lamp at that point; 0 would make it a direction.
        const float at[4] = {s.light[0], s.light[1], s.light[2], 1};
        gl::Enable(gl::Lighting);
        gl::Enable(gl::Light0);
        // Draw_Text scales the matrix, which changes the lengths of normals too. GL has to bring
        // them back to length 1 or the brightness would follow the scale.
        gl::Enable(gl::Normalize);
        gl::Light(gl::Light0, gl::Position, at);
        gl::Light(gl::Light0, gl::Diffuse, white);
        gl::Light(gl::Light0, gl::Ambient, dim);
        if (method == W3d_Lit_Gouraud) gl::Smooth_Shading();
    } else {
        gl::Disable(gl::Lighting);
    }
    if (method != W3d_Wireframe) Draw_Facets(m, lit, method == W3d_Lit_Gouraud);
    if (method == W3d_Wireframe || method == W3d_Solid_Unlit) Draw_Edges(m, edge_rgb);
    // Solids and texts are filled in every method, wireframe included.
    for (const W3d_Solid& solid : m.solids) Draw_Solid(m, solid, lit);
    for (const W3d_Text& t : m.texts) Draw_Text(m, t, lit);
    if (lit) gl::Disable(gl::Lighting);
    gl::Flush();
}

namespace {

// Model point to the 0..1 units of the area and its distance along the view, as W3dDraw sees it.
struct Projector {
    // The eye, then the view's right, up and forward directions, each of length 1.
    Vec eye, s, u, f;
    float focal, aspect;
    // False for a point at or nearer than 0.1, the near limit of W3dDraw; x and y are then left as
    // they were, while depth is set either way. The far limit is not applied.
    bool At(Vec p, float& x, float& y, float& depth) const {
        const Vec d{p.x - eye.x, p.y - eye.y, p.z - eye.z};
        depth = Dot(d, f);
        if (depth <= 0.1f) return false;
        // The middle of the view is 0.5. With a 90 degree field focal is 1, so from the eye (0, 0,
        // 20) at aspect 1 the point (10, 0, 0) has depth 20 and x = 0.5 + 0.5 * 10 / 20 = 0.75.
        x = 0.5f + 0.5f * focal * Dot(d, s) / (aspect * depth);
        y = 0.5f + 0.5f * focal * Dot(d, u) / depth;
        return true;
    }
};

Projector View_Projector(const float (&e)[3], float aspect, float field_of_view) {
    Projector p;
    p.eye = {e[0], e[1], e[2]};
    p.f = Unit({-e[0], -e[1], -e[2]});
    p.s = Unit(Cross(p.f, {0, 1, 0}));
    p.u = Cross(p.s, p.f);
    p.focal = static_cast<float>(1 / std::tan(field_of_view / 2 * std::numbers::pi / 180));  // as W3dDraw
    p.aspect = aspect > 0 ? aspect : 1;
    return p;
}

// The model's colours (red in the low byte) as the drawing calls take them (red in the high byte).
int Pen(int rgb) { return Swap_Red_Blue(rgb); }

// Scales each colour byte by itself and rounds it: 200 at light 0.5 gives 100. The clamp keeps a
// part from spilling into its neighbour's byte.
int Shaded(int rgb, float light) {
    const auto part = [&](int shift) {
        return std::clamp(static_cast<int>(static_cast<float>((rgb >> shift) & 255) * light + 0.5f), 0, 255) << shift;
    };
    return part(0) | part(8) | part(16);
}

}  // namespace

// Draws the model with the flat area calls in place of GL. There is no depth buffer, so the facets
// are painted from the farthest to the nearest and the near ones cover the far.
void W3dDrawFlat(int method, int background_rgb, int edge_rgb, float aspect, float field_of_view) {
    const W3d_Session& ses = Session();
    const W3d_Model& m = ses.model;
    if (method == W3d_Hidden_Lines) method = W3d_Wireframe;
    // Counts every method from W3d_Lit_Flat upwards as lit, so it depends on the order of the
    // constants. The lit methods all look alike here, with one shade to a facet.
    const bool lit = method >= W3d_Lit_Flat;
    const Projector view = View_Projector(ses.eye, aspect, field_of_view);
    IGrColourN(Pen(background_rgb));
    IGrFillPattern(Fill_Solid);
    IGrRectangle(0, 0, 1, 1);
    struct Shown {
        float depth;
        std::size_t facet;
    };
    std::vector<Shown> order;
    for (std::size_t k = 0; k < m.facets.size(); ++k) {
        float depth = 0, x, y, d;
        bool seen = true;
        const W3d_Facet& f = m.facets[k];
        for (std::size_t i = 0; i < Corners(f); ++i) {
            // Once a corner fails, At is no longer called and d keeps its last value; the sum is
            // then worthless, but the facet is dropped below.
            seen = seen && view.At(Vertex_Of(m, f.vertices[i]), x, y, d);
            depth += d;
        }
        // A facet with even one corner too near is left out whole, as nothing here clips it. The
        // others are ordered by the mean depth of their corners.
        if (seen) order.push_back({depth / static_cast<float>(Corners(f)), k});
    }
    std::sort(order.begin(), order.end(), [](const Shown& a, const Shown& b) { return a.depth > b.depth; });
    // One direction, from the origin to the light, serves all facets, unlike the lamp at a point
    // in W3dDraw.
    const Vec light = Unit({ses.light[0], ses.light[1], ses.light[2]});
    for (const Shown& o : order) {
        const W3d_Facet& f = m.facets[o.facet];
        std::vector<float> px(Corners(f)), py(Corners(f));
        float d;
        // The result needs no test: the same corners passed At when the facet was put in the
        // order.
        for (std::size_t i = 0; i < Corners(f); ++i) view.At(Vertex_Of(m, f.vertices[i]), px[i], py[i], d);
        if (method != W3d_Wireframe) {
            int rgb = f.material >= 1 && f.material <= static_cast<int>(m.material_rgb.size())
                          ? m.material_rgb[static_cast<std::size_t>(f.material - 1)]
                          : 0;
            // abs lights both sides of a facet alike, whichever way its vertices run. Edge-on
            // light leaves 0.2; a cosine of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
            if (lit) rgb = Shaded(rgb, 0.2f + 0.8f * std::abs(Dot(Facet_Normal(m, f), light)));
            IGrColourN(Pen(rgb));
            IGrFillPattern(Fill_Solid);
            for (std::size_t i = 1; i + 1 < px.size(); ++i) IGrTriangle(px[0], py[0], px[i], py[i], px[i + 1], py[i + 1]);
        }
        // The outline follows its own facet's fill, so that nearer facets painted later cover it
        // too. Starting from the last corner closes it.
        if (method == W3d_Wireframe || method == W3d_Solid_Unlit) {
            IGrColourN(Pen(edge_rgb));
            IGrMoveTo(px.back(), py.back());
            for (std::size_t i = 0; i < px.size(); ++i) IGrLineTo(px[i], py[i]);
        }
    }
    IGrFillPattern(Fill_Hollow);
    const auto Material_Colour = [&](int material) {
        return material >= 1 && material <= static_cast<int>(m.material_rgb.size())
                   ? m.material_rgb[static_cast<std::size_t>(material - 1)]
                   : 0;
    };
    // A solid appears only as a line along its axis, from its first height to its last.
    for (const W3d_Solid& solid : m.solids) {
        const auto Place = [&](float h) {
            const W3d_Matrix& t = solid.transform;
            // The transform applied to (0, h, 0): h times the second column plus the translation.
            return Vec{t[4] * h + t[12], t[5] * h + t[13], t[6] * h + t[14]};
        };
        float x0, y0, x1, y1, d;
        if (view.At(Place(solid.height.front()), x0, y0, d) && view.At(Place(solid.height.back()), x1, y1, d)) {
            IGrColourN(Pen(Material_Colour(solid.material)));
            IGrMoveTo(x0, y0);
            IGrLineTo(x1, y1);
        }
    }
    const char justify[] = {'L', 'C', 'R'};
    for (const W3d_Text& t : m.texts) {
        float x, y, d;
        if (!view.At({t.x, t.y, t.z}, x, y, d)) continue;
        IGrColourN(Pen(Material_Colour(t.material)));
        // Turns the text's height into units of the area at its distance, within bounds that keep
        // it readable. At focal 1 a height of 0.12 seen from 20 gives 0.003, raised to 0.005. The
        // text's width, depth and transform play no part here.
        WGrTextFont("Helvetica", std::clamp(0.5f * t.height * view.focal / d, 0.005f, 0.2f));
        IGrCharJustify(justify[t.justification]);
        IGrCharOut(x, y, t.text);
    }
    IGrCharJustify('L');
}

namespace {

// Nine significant digits are enough to bring a float back exactly. The blank before each number
// separates it from what stands in front, which the text lines of W3dSave rely on.
std::string Numbers(std::span<const float> v) {
    std::string line;
    for (float x : v) line += halvane::io::Format("(1x,es15.8)", {x});
    return line;
}

}  // namespace

// Writes the model as lines of text in the order W3d_Read expects: each section has its name and
// count first, then its entries. A change here needs the same change there. The limits, the light
// and the eye are not kept. Returns 0 on success.
int W3dSave(std::string_view file_name) {
    const W3d_Model& m = Session().model;
    std::vector<std::string> r{"w3d 1", "materials " + std::to_string(m.material_rgb.size())};
    for (std::size_t k = 0; k < m.material_rgb.size(); ++k) {
        const int c = m.material_rgb[k];
        r.push_back(std::to_string(k + 1) + " " + std::to_string(c & 255) + " " + std::to_string((c >> 8) & 255) + " " +
                    std::to_string((c >> 16) & 255));
    }
    r.push_back("vertices " + std::to_string(m.x.size()));
    for (std::size_t i = 0; i < m.x.size(); ++i) r.push_back(Numbers(std::array{m.x[i], m.y[i], m.z[i]}));
    r.push_back("facets " + std::to_string(m.facets.size()));
    for (const W3d_Facet& f : m.facets) {
        std::string line = std::to_string(f.material) + " " + std::to_string(f.vertices.size());
        for (int v : f.vertices) line += " " + std::to_string(v);
        r.push_back(line);
    }
    r.push_back("solids " + std::to_string(m.solids.size()));
    for (const W3d_Solid& s : m.solids) {
        r.push_back(std::to_string(s.material) + " " + std::to_string(s.segments) + " " + std::to_string(s.radius.size()));
        r.push_back(Numbers(s.transform));
        for (std::size_t p = 0; p < s.radius.size(); ++p) r.push_back(Numbers(std::array{s.radius[p], s.height[p]}));
    }
    r.push_back("texts " + std::to_string(m.texts.size()));
    for (const W3d_Text& t : m.texts) {
        r.push_back(std::to_string(t.material) + " " + std::to_string(t.justification) +
                    Numbers(std::array{t.width, t.height, t.depth, t.x, t.y, t.z}));
        r.push_back(Numbers(t.transform));
        // The text has a line to itself, so blanks in it need no quoting.
        r.push_back(t.text);
    }
    r.push_back("end");
    const int status = halvane::io::Write_Whole_File(file_name, r);
    if (status != 0) Set_Error(Err_File);
    return status;
}

namespace {

// The w3d file's lines in order, each read through the reading layer; the first refusal is kept.
struct W3d_Lines {
    halvane::reading::Text_File file;
    // The index of the next line, and so also the number, counted from 1, of the line just taken.
    // Record and the messages use it in that second sense.
    std::size_t next = 0;
    std::string refusal;

    // The next line, or the refusal of a file that ends before it.
    const std::string* Line(std::string_view what) {
        // After a refusal no further line is given out, so the first reason survives whatever the
        // caller tries next.
        if (!refusal.empty()) return nullptr;
        if (next < file.lines.size()) return &file.lines[next++];
        refusal = "The file " + file.name + " ends before its " + std::string(what);
        return nullptr;
    }
    // Needs a line taken by Line beforehand; at next = 0 there is none to refer to.
    halvane::reading::Record Record() const { return {file.name, static_cast<int>(next), file.lines[next - 1]}; }
    // The next line's whole numbers, as many as items, nothing more.
    bool Values(std::string_view what, std::span<const halvane::reading::Item> items) {
        if (!Line(what)) return false;
        refusal = halvane::reading::Read_Items(Record(), items, {}, true);
        return refusal.empty();
    }
    bool Floats(std::string_view what, std::span<float> v) {
        std::vector<halvane::reading::Item> items;
        for (float& x : v) items.push_back({x, what});
        return Values(what, items);
    }
    // A count after its section's name: "vertices 12".
    bool Count(std::string_view key, std::size_t& n) {
        const std::string* line = Line(key);
        if (!line) return false;
        std::string_view rest;
        int count = 0;
        if (!halvane::reading::Is_Keyword(*line, key, &rest)) {
            refusal = halvane::reading::Where(file.name, static_cast<int>(next)) + ": \"" + *line + "\" is not the " + std::string(key) + " line";
            return false;
        }
        // Reads what follows the keyword, but under the line's own number, so that a refusal names
        // the right place in the file.
        refusal = halvane::reading::Read_Items({file.name, static_cast<int>(next), rest}, {{count, key, halvane::reading::Non_Negative_Range}}, {}, true);
        n = static_cast<std::size_t>(count);
        return refusal.empty();
    }
};

}  // namespace

// Reads into the caller's model and leaves the session alone. If the file cannot be read at all,
// model keeps its contents; a refusal after that leaves it partly filled, so it is of use only
// when the result is true.
bool W3d_Read(std::string_view file_name, W3d_Model& model, std::string& reason) {
    W3d_Lines in;
    if (std::string problem = halvane::reading::Read_Text_File(file_name, in.file); !problem.empty()) return reason = problem, false;
    model = W3d_Model{};
    const auto fail = [&] { return reason = in.refusal, false; };
    const std::string* head = in.Line("w3d line");
    if (!head || *head != "w3d 1") return reason = "The file " + in.file.name + " is not a w3d file", false;
    std::size_t n = 0;
    if (!in.Count("materials", n)) return fail();
    for (std::size_t k = 0; k < n; ++k) {
        // The number has to be there but does not decide the place: materials are kept in the
        // order of their lines.
        int number = 0, red = 0, green = 0, blue = 0;
        constexpr halvane::reading::Range part{0, 255, "0 to 255"};
        if (!in.Values("material", {{{number, "material"}, {red, "red", part}, {green, "green", part}, {blue, "blue", part}}})) return fail();
        // Puts the bytes back as Rgb takes them apart: 255, 128, 0 gives 33023.
        model.material_rgb.push_back(red + 256 * green + 65536 * blue);
    }
    if (!in.Count("vertices", n)) return fail();
    for (std::size_t k = 0; k < n; ++k) {
        float v[3];
        if (!in.Floats("vertex", v)) return fail();
        model.x.push_back(v[0]), model.y.push_back(v[1]), model.z.push_back(v[2]);
    }
    if (!in.Count("facets", n)) return fail();
    for (std::size_t k = 0; k < n; ++k) {
        // material, count, then as many vertex numbers.
        if (!in.Line("facet")) return fail();
        W3d_Facet f;
        int count = 0;
        // The line is read twice. This first pass learns the count; the second knows how many
        // vertex numbers to ask for and refuses a line with more. Both read the line Line has just
        // taken, so next does not move between them.
        in.refusal = halvane::reading::Read_Items(in.Record(), {{f.material, "material"}, {count, "count", halvane::reading::Non_Negative_Range}});
        if (in.refusal.empty()) {
            std::vector<halvane::reading::Item> items = {{f.material, "material"}, {count, "count"}};
            f.vertices.resize(static_cast<std::size_t>(count));
            for (int& v : f.vertices) items.push_back({v, "vertex"});
            in.refusal = halvane::reading::Read_Items(in.Record(), items, {}, true);
        }
        if (!in.refusal.empty()) return fail();
        model.facets.push_back(std::move(f));
    }
    if (!in.Count("solids", n)) return fail();
    for (std::size_t k = 0; k < n; ++k) {
        W3d_Solid s;
        int points = 0;
        if (!in.Values("solid", {{{s.material, "material"}, {s.segments, "segments"}, {points, "points", halvane::reading::Non_Negative_Range}}}) ||
            !in.Floats("transform", s.transform))
            return fail();
        for (int p = 0; p < points; ++p) {
            float rh[2];
            if (!in.Floats("radius and height", rh)) return fail();
            s.radius.push_back(rh[0]), s.height.push_back(rh[1]);
        }
        model.solids.push_back(std::move(s));
    }
    if (!in.Count("texts", n)) return fail();
    for (std::size_t k = 0; k < n; ++k) {
        W3d_Text t;
        if (!in.Values("text", {{{t.material, "material"}, {t.justification, "justification"}, {t.width, "width"}, {t.height, "height"},
                                 {t.depth, "depth"}, {t.x, "x"}, {t.y, "y"}, {t.z, "z"}}}) ||
            !in.Floats("transform", t.transform))
            return fail();
        const std::string* text = in.Line("text");
        if (!text) return fail();
        t.text = *text;
        model.texts.push_back(std::move(t));
    }
    const std::string* end = in.Line("end line");
    // Tells a file that stops early, where Line has left its reason, from one with some other line
    // in this place. The end line shows that the file was written to its end.
    if (!end || *end != "end") return reason = in.refusal.empty() ? "The file " + in.file.name + " has no end line" : in.refusal, false;
    return true;
}

}  // namespace kit

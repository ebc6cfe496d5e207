// The incremental hull on three circular lists in creation order. Records removed from a list
// stay in their pools until the next call, so a stale pointer never reads freed memory.
#include "viewer/hull.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "halvane/base/vector3d.h"
#include "kit/gl.h"

namespace bremtok::vistrom {

namespace gl = kit::gl;
using math3d::Vec3_SP;

namespace {

// Turns a point list into a closed surface of triangles and sends it to OpenGL. The working state
// sits in the one Hull_Lists that H() returns, so a chull3D call discards the previous hull, and
// the query functions at the end read whatever the last call left. Control passes from clearing
// and reading through the double triangle and the point loop to the closedness test and the
// drawing, and stops after a step that sets an error. Adding a point only flags visible faces and
// hangs new ones beside the old links; Hull_Clean_Up then relinks and removes, in the order edges,
// faces, vertices.
struct Hull_Edge_Type;
struct Hull_Face_Type;

// mark says the construction has taken the point up, onhull that a listed edge ends on it. onhull
// is raised and lowered again within one clean-up; a marked vertex without it is removed.
struct Hull_Vertex_Type {
    Vec3_SP v{};
    int vnum = 0;
    bool onhull = false;
    bool mark = false;
    // The edge from here to the point being added, null outside that step. It lets the two cone
    // faces that meet at this vertex share one edge.
    Hull_Edge_Type* duplicate = nullptr;
    Hull_Vertex_Type* prev = nullptr;
    Hull_Vertex_Type* next = nullptr;
};

struct Hull_Edge_Type {
    Hull_Face_Type* adjface[2] = {nullptr, nullptr};
    Hull_Vertex_Type* endpts[2] = {nullptr, nullptr};
    // The cone face that will replace the visible face in adjface. It waits here until
    // Hull_Clean_Edges because Hull_Make_Ccw still needs the old pair.
    Hull_Face_Type* newface = nullptr;
    bool del = false;
    Hull_Edge_Type* prev = nullptr;
    Hull_Edge_Type* next = nullptr;
};

struct Hull_Face_Type {
    Hull_Edge_Type* edge[3] = {nullptr, nullptr, nullptr};
    Hull_Vertex_Type* vertex[3] = {nullptr, nullptr, nullptr};
    bool visible = false;
    Hull_Face_Type* prev = nullptr;
    Hull_Face_Type* next = nullptr;
};

struct Hull_Lists {
    // Deques, because emplace_back leaves the addresses of existing elements unchanged, and the
    // records point at each other.
    std::deque<Hull_Vertex_Type> vertex_pool;
    std::deque<Hull_Edge_Type> edge_pool;
    std::deque<Hull_Face_Type> face_pool;
    Hull_Vertex_Type* vertices = nullptr;
    Hull_Edge_Type* edges = nullptr;
    Hull_Face_Type* faces = nullptr;
    Hull_Status status;
};

Hull_Lists& H() {
    static Hull_Lists h;
    return h;
}

void Hull_Error(const char* message) {
    H().status.Error = true;
    H().status.Message = message;
}

// Inserts before the head, which in a circular list is the end: creation order holds, and a walk
// from the head meets p last.
template <class T>
void Hull_List_Add(T*& head, T* p) {
    if (head) {
        p->next = head;
        p->prev = head->prev;
        head->prev = p;
        p->prev->next = p;
    } else {
        head = p;
        head->next = head->prev = p;
    }
}

// p must be on the list. The head moves on before p is unlinked, and removing the single record
// leaves a null head, the sign of an empty list.
template <class T>
void Hull_List_Delete(T*& head, T* p) {
    if (!head) return;
    if (head == head->next) {
        head = nullptr;
    } else if (p == head) {
        head = head->next;
    }
    p->next->prev = p->prev;
    p->prev->next = p->next;
}

// Every record of a list once, from its head; f may not remove records.
template <class T, class F>
void For_Each(T* head, F f) {
    T* p = head;
    if (!p) return;
    do {
        T* next = p->next;
        f(p);
        p = next;
    } while (p != head);
}

Hull_Vertex_Type* Hull_Make_Null_Vertex() {
    Hull_Vertex_Type* v = &H().vertex_pool.emplace_back();
    Hull_List_Add(H().vertices, v);
    return v;
}
Hull_Edge_Type* Hull_Make_Null_Edge() {
    Hull_Edge_Type* e = &H().edge_pool.emplace_back();
    Hull_List_Add(H().edges, e);
    return e;
}
Hull_Face_Type* Hull_Make_Null_Face() {
    Hull_Face_Type* f = &H().face_pool.emplace_back();
    Hull_List_Add(H().faces, f);
    return f;
}

// Also nulls the slots of the listed faces that name e, so no face keeps an edge that has left the
// list.
void Hull_Delete_Edge(Hull_Edge_Type* e) {
    Hull_List_Delete(H().edges, e);
    For_Each(H().faces, [&](Hull_Face_Type* f) {
        for (auto*& s : f->edge)
            if (s == e) s = nullptr;
    });
}

void Hull_Delete_Face(Hull_Face_Type* f) {
    Hull_List_Delete(H().faces, f);
    For_Each(H().edges, [&](Hull_Edge_Type* e) {
        for (auto*& s : e->adjface)
            if (s == f) s = nullptr;
    });
}

void Hull_Clear() {
    H().vertices = nullptr;
    H().edges = nullptr;
    H().faces = nullptr;
    H().vertex_pool.clear();
    H().edge_pool.clear();
    H().face_pool.clear();
}

// Signed volume of the face and the point, negative on the outer side.
float Hull_Volume(const Hull_Face_Type* f, const Hull_Vertex_Type* p) {
    const Vec3_SP a = math3d::Difference_SP(f->vertex[0]->v, p->v);
    const Vec3_SP b = math3d::Difference_SP(f->vertex[1]->v, p->v);
    const Vec3_SP c = math3d::Difference_SP(f->vertex[2]->v, p->v);
    // The triple product a . (b x c), six times the tetrahedron's volume. For the face (0,0,0),
    // (1,0,0), (0,1,0) and p = (0,0,1), a is (0,0,-1) and b x c is (1,1,1), which gives -1: p lies
    // on the side the normal points to and sees the face.
    return a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// The limit is absolute, not relative to the spacing: legs of 0.005 at a right angle give a
// product of 0.000025 and count as collinear.
bool Hull_Collinear(const Hull_Vertex_Type* a, const Hull_Vertex_Type* b, const Hull_Vertex_Type* c) {
    const Vec3_SP n = math3d::Cross_Product_SP(math3d::Difference_SP(b->v, a->v), math3d::Difference_SP(c->v, a->v));
    return std::abs(n[0]) < 1e-4f && std::abs(n[1]) < 1e-4f && std::abs(n[2]) < 1e-4f;
}

bool Visible(const Hull_Face_Type* f) { return f && f->visible; }

void Hull_Read_Points(std::span<const float> points, int dimension) {
    H().status.Error = false;
    // Values left over after the last whole point are ignored: 13 values of dimension 3 make 4
    // points.
    const int n = dimension > 0 ? static_cast<int>(points.size() / static_cast<std::size_t>(dimension)) : 0;
    if (dimension != 3) Hull_Error(" Points not of dimension 3");
    if (n < 4) Hull_Error(" At least 4 points are required for 3D convex Hull");
    if (dimension != 3) return;
    for (int j = 0; j < n; ++j) {
        Hull_Vertex_Type* v = Hull_Make_Null_Vertex();
        const auto k = static_cast<std::size_t>(3 * j);
        v->v = {points[k], points[k + 1], points[k + 2]};
        v->vnum = j + 1;
    }
}

// Without a twin the face gets three new edges. With one it takes over the twin's edges and
// rewrites their ends, so the two faces share three edges instead of owning six.
Hull_Face_Type* Hull_Make_Face(Hull_Vertex_Type* a, Hull_Vertex_Type* b, Hull_Vertex_Type* c,
                               Hull_Face_Type* twin) {
    Hull_Edge_Type* e[3];
    if (twin) {
        e[0] = twin->edge[2];
        e[1] = twin->edge[1];
        e[2] = twin->edge[0];
    } else {
        for (auto*& x : e) x = Hull_Make_Null_Edge();
    }
    e[0]->endpts[0] = a;
    e[0]->endpts[1] = b;
    e[1]->endpts[0] = b;
    e[1]->endpts[1] = c;
    e[2]->endpts[0] = c;
    e[2]->endpts[1] = a;
    Hull_Face_Type* f = Hull_Make_Null_Face();
    for (int i = 0; i < 3; ++i) f->edge[i] = e[i];
    f->vertex[0] = a;
    f->vertex[1] = b;
    f->vertex[2] = c;
    for (auto* x : e) x->adjface[0] = f;
    return f;
}

// Tests neighbours in list order until three are not collinear, then lays two faces of opposite
// orientation on them. The result is a closed surface of no volume that the first point off its
// plane can open.
bool Hull_Double_Triangle() {
    Hull_Vertex_Type* a = H().vertices;
    while (Hull_Collinear(a, a->next, a->next->next)) {
        a = a->next;
        if (a == H().vertices) {
            Hull_Error("All points are colinear.");
            return false;
        }
    }
    Hull_Vertex_Type* b = a->next;
    Hull_Vertex_Type* c = b->next;
    a->mark = b->mark = c->mark = true;
    Hull_Face_Type* f0 = Hull_Make_Face(a, b, c, nullptr);
    Hull_Face_Type* f1 = Hull_Make_Face(c, b, a, f0);
    // Both loops meet the same three edges. Making f1 has already put it in slot 0, so f0, written
    // last, is what stays in slot 1.
    for (auto* e : f0->edge) e->adjface[1] = f1;
    for (auto* e : f1->edge) e->adjface[1] = f0;
    Hull_Vertex_Type* d = c->next;
    // A full turn back to a means that every point lies in the plane of the triangle within this
    // tolerance.
    while (std::abs(Hull_Volume(f0, d)) <= 1e-5f) {
        d = d->next;
        if (d == a) {
            Hull_Error("The Hull is coplanar.");
            return false;
        }
    }
    // Hull_Construct starts at the head, so d comes first and gives the hull its volume. A
    // coplanar point taken earlier would see neither face and be dropped as an inner point.
    H().vertices = d;
    return true;
}

// The new face takes the orientation of the visible face it replaces.
void Hull_Make_Ccw(Hull_Face_Type* f, Hull_Edge_Type* e, Hull_Vertex_Type* p) {
    Hull_Face_Type* fv = Visible(e->adjface[0]) ? e->adjface[0] : e->adjface[1];
    int i = 0;
    while (i < 2 && fv->vertex[i] != e->endpts[0]) ++i;
    // If fv runs from endpts[1] to endpts[0], the new face does too. With fv = (1,2,3) and e from
    // 1 to 2 the test fails, and the face becomes (1,2,p). The neighbour that stays runs along e
    // the other way, so directions remain paired.
    if (fv->vertex[(i + 1) % 3] != e->endpts[1]) {
        f->vertex[0] = e->endpts[1];
        f->vertex[1] = e->endpts[0];
    } else {
        f->vertex[0] = e->endpts[0];
        f->vertex[1] = e->endpts[1];
        std::swap(f->edge[1], f->edge[2]);
    }
    f->vertex[2] = p;
}

Hull_Face_Type* Hull_Make_Cone_Face(Hull_Edge_Type* e, Hull_Vertex_Type* p) {
    Hull_Edge_Type* new_edge[2];
    for (int i = 0; i < 2; ++i) {
        // The first border edge at this vertex creates the edge to p; the second finds it in
        // duplicate, which closes the cone between them.
        new_edge[i] = e->endpts[i]->duplicate;
        if (!new_edge[i]) {
            new_edge[i] = Hull_Make_Null_Edge();
            new_edge[i]->endpts[0] = e->endpts[i];
            new_edge[i]->endpts[1] = p;
            e->endpts[i]->duplicate = new_edge[i];
        }
    }
    Hull_Face_Type* f = Hull_Make_Null_Face();
    f->edge[0] = e;
    f->edge[1] = new_edge[0];
    f->edge[2] = new_edge[1];
    Hull_Make_Ccw(f, e, p);
    for (auto* x : new_edge) {
        if (!x->adjface[0])
            x->adjface[0] = f;
        else if (!x->adjface[1])
            x->adjface[1] = f;
    }
    return f;
}

void Hull_Add_Point(Hull_Vertex_Type* p) {
    bool any = false;
    For_Each(H().faces, [&](Hull_Face_Type* f) {
        // Strictly negative, so a point in the plane of a face does not see it.
        if (Hull_Volume(f, p) < 0.0f) f->visible = any = true;
    });
    if (!any) {
        p->onhull = false;
        return;
    }
    // New edges join the list's end and are met too; both their faces are new, never visible.
    Hull_Edge_Type* e = H().edges;
    do {
        Hull_Edge_Type* next = e->next;
        // Two visible faces mean that the edge lies inside the region to be removed. Exactly one
        // means that it is on the border and carries a cone face.
        const bool v0 = Visible(e->adjface[0]), v1 = Visible(e->adjface[1]);
        if (v0 && v1)
            e->del = true;
        else if (v0 || v1)
            e->newface = Hull_Make_Cone_Face(e, p);
        e = next;
    } while (e != H().edges);
}

// Must come before Hull_Clean_Faces: it finds the slot to replace by the visible flag of the old
// face, and deleting that face would null the slot.
void Hull_Clean_Edges() {
    For_Each(H().edges, [](Hull_Edge_Type* e) {
        if (!e->newface) return;
        if (Visible(e->adjface[0]))
            e->adjface[0] = e->newface;
        else
            e->adjface[1] = e->newface;
        e->newface = nullptr;
    });
    while (H().edges && H().edges->del) Hull_Delete_Edge(H().edges);
    if (!H().edges) return;
    // The loop above has settled the head, so it can serve as the fixed end mark while later edges
    // are removed.
    Hull_Edge_Type* e = H().edges->next;
    while (e != H().edges) {
        Hull_Edge_Type* next = e->next;
        if (e->del) Hull_Delete_Edge(e);
        e = next;
    }
}

void Hull_Clean_Faces() {
    while (H().faces && H().faces->visible) Hull_Delete_Face(H().faces);
    if (!H().faces) return;
    Hull_Face_Type* f = H().faces->next;
    while (f != H().faces) {
        Hull_Face_Type* next = f->next;
        if (f->visible) Hull_Delete_Face(f);
        f = next;
    }
}

// Reads the remaining edges to learn which vertices are in use, so the edges must be cleaned
// first. vnext is the caller's next point and is moved on if its vertex is removed.
void Hull_Clean_Vertices(Hull_Vertex_Type*& vnext) {
    For_Each(H().edges, [](Hull_Edge_Type* e) {
        for (auto* v : e->endpts) {
            v->onhull = true;
            v->duplicate = nullptr;
        }
    });
    // Points not yet taken up lack the mark and stay listed, although no edge reaches them.
    auto gone = [](const Hull_Vertex_Type* v) { return v->mark && !v->onhull; };
    while (H().vertices && gone(H().vertices)) {
        Hull_Vertex_Type* v = H().vertices;
        if (v == vnext) vnext = v->next;
        Hull_List_Delete(H().vertices, v);
    }
    if (H().vertices) {
        Hull_Vertex_Type* v = H().vertices->next;
        while (v != H().vertices) {
            Hull_Vertex_Type* next = v->next;
            if (gone(v)) {
                if (v == vnext) vnext = next;
                Hull_List_Delete(H().vertices, v);
            }
            v = next;
        }
    }
    For_Each(H().vertices, [](Hull_Vertex_Type* v) {
        v->duplicate = nullptr;
        v->onhull = false;
    });
}

void Hull_Clean_Up(Hull_Vertex_Type*& vnext) {
    Hull_Clean_Edges();
    Hull_Clean_Faces();
    Hull_Clean_Vertices(vnext);
}

// Runs once round the vertex list. The end test reads the head afresh because a clean-up may have
// removed the vertex it started from.
void Hull_Construct() {
    Hull_Vertex_Type* v = H().vertices;
    do {
        Hull_Vertex_Type* vnext = v->next;
        if (!v->mark) {
            v->mark = true;
            Hull_Add_Point(v);
            Hull_Clean_Up(vnext);
        }
        v = vnext;
    } while (H().vertices && v != H().vertices);
}

// Each edge once in each direction, V - E + F = 2, and the edge list holding the faces' edges
// once each. Coordinates so far apart that single precision cannot tell the sides of a face
// apart can tear the surface, or leave a face on an edge the clean-up removed.
bool Hull_Closed() {
    std::map<std::pair<const void*, const void*>, int> directed;
    std::set<const void*> corners;
    int faces = 0;
    For_Each(H().faces, [&](Hull_Face_Type* f) {
        ++faces;
        for (int i = 0; i < 3; ++i) {
            ++directed[{f->vertex[i], f->vertex[(i + 1) % 3]}];
            corners.insert(f->vertex[i]);
        }
    });
    // Two faces running along an edge in the same direction give a count of 2, and an open border
    // lacks the reverse entry; both fail.
    for (const auto& [e, n] : directed)
        if (n != 1 || !directed.contains({e.second, e.first})) return false;
    std::set<std::pair<const void*, const void*>> listed;
    std::size_t edges = 0;
    For_Each(H().edges, [&](Hull_Edge_Type* e) {
        ++edges;
        listed.insert(std::minmax<const void*>(e->endpts[0], e->endpts[1]));
    });
    if (edges != listed.size() || edges != directed.size() / 2) return false;
    for (const auto& [e, n] : directed)
        if (!listed.contains(std::minmax(e.first, e.second))) return false;
    // A tetrahedron gives 4 - 6 + 4 = 2. The bare double triangle gives 3 - 3 + 2 = 2 as well, so
    // the face count has to exclude it.
    return faces >= 4 && static_cast<long>(corners.size()) - static_cast<long>(directed.size() / 2) + faces == 2;
}

// Not of unit length: it is twice the face's area long.
Vec3_SP Face_Normal(const Hull_Face_Type* f) {
    return math3d::Cross_Product_SP(math3d::Difference_SP(f->vertex[1]->v, f->vertex[0]->v),
                                    math3d::Difference_SP(f->vertex[2]->v, f->vertex[1]->v));
}

// A face without area keeps its zero normal instead of dividing by zero.
Vec3_SP Unit_Normal(const Hull_Face_Type* f) {
    const Vec3_SP n = Face_Normal(f);
    const float r = math3d::Norm_SP(n);
    return r > 0.0f ? Vec3_SP{n[0] / r, n[1] / r, n[2] / r} : n;
}

// Hides the seams between triangles of one flat side. A cube has 12 faces and 18 edges, but the 6
// diagonals join equal normals, so 12 edges are drawn.
bool Drawn(const Hull_Edge_Type* e) {
    if (!e->adjface[0] || !e->adjface[1]) return false;
    const Vec3_SP u0 = Unit_Normal(e->adjface[0]), u1 = Unit_Normal(e->adjface[1]);
    return std::abs(u0[0] - u1[0]) > 0.01f || std::abs(u0[1] - u1[1]) > 0.01f || std::abs(u0[2] - u1[2]) > 0.01f;
}

void Hull_Draw(const std::array<float, 4>& colour, bool edges_on, const std::array<float, 3>& edge_colour,
               float edge_width) {
    const float c[4] = {colour[0], colour[1], colour[2], colour[3]};
    For_Each(H().faces, [&](Hull_Face_Type* f) {
        const Vec3_SP n = Face_Normal(f);
        gl::Material(gl::Front_And_Back, gl::Ambient_And_Diffuse, c);
        gl::Begin(gl::Triangles);
        gl::Normal(n[0], n[1], n[2]);
        for (const auto* v : f->vertex) gl::Vertex(v->v[0], v->v[1], v->v[2]);
        gl::End();
    });
    if (!edges_on) return;
    // The edges take their plain colour with lighting off; the attribute stack restores the
    // lighting state afterwards.
    gl::Push_Attrib(gl::Lighting_Bit);
    gl::Disable(gl::Lighting);
    gl::Line_Width(edge_width);
    gl::Colour(edge_colour[0], edge_colour[1], edge_colour[2]);
    For_Each(H().edges, [&](Hull_Edge_Type* e) {
        if (!Drawn(e)) return;
        gl::Begin(gl::Lines);
        for (const auto* v : e->endpts) gl::Vertex(v->v[0], v->v[1], v->v[2]);
        gl::End();
    });
    gl::Pop_Attrib();
}

}  // namespace

const Hull_Status& Hull_State() { return H().status; }

void chull3D(std::span<const float> points, int dimension, const std::array<float, 4>& colour, bool edges_on,
             const std::array<float, 3>& edge_colour, float edge_width) {
    // Hull_Clear does not touch the status; Hull_Read_Points resets the error flag, so it has to
    // run before the flag is tested.
    Hull_Clear();
    Hull_Read_Points(points, dimension);
    if (H().status.Error || !Hull_Double_Triangle()) return;
    Hull_Construct();
    if (!Hull_Closed()) return Hull_Error("The Hull is not closed.");
    Hull_Draw(colour, edges_on, edge_colour, edge_width);
}

void chull3D(std::span<const Vec3_SP> points, const std::array<float, 4>& colour, bool edges_on,
             const std::array<float, 3>& edge_colour, float edge_width) {
    std::vector<float> flat;
    flat.reserve(3 * points.size());
    for (const Vec3_SP& p : points) flat.insert(flat.end(), p.begin(), p.end());
    chull3D(flat, 3, colour, edges_on, edge_colour, edge_width);
}

// Empty before the first call. The numbers are vnum values, so subtract 1 to index the input
// points.
std::vector<std::array<int, 3>> Hull_Faces() {
    std::vector<std::array<int, 3>> out;
    For_Each(H().faces, [&](Hull_Face_Type* f) {
        out.push_back({f->vertex[0]->vnum, f->vertex[1]->vnum, f->vertex[2]->vnum});
    });
    return out;
}

std::vector<std::array<int, 2>> Hull_Edges() {
    std::vector<std::array<int, 2>> out;
    For_Each(H().edges, [&](Hull_Edge_Type* e) { out.push_back({e->endpts[0]->vnum, e->endpts[1]->vnum}); });
    return out;
}

int Hull_Drawn_Edges() {
    int n = 0;
    For_Each(H().edges, [&](Hull_Edge_Type* e) { n += Drawn(e) ? 1 : 0; });
    return n;
}

}  // namespace bremtok::vistrom

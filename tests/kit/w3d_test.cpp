// The kit's 3D model on the recording back end: the order in which part transformations act, the
// parts each render method draws, refusals, and the .w3d file read back as it was built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/gl.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/w3d.h"

namespace {

using namespace kit;

struct Point {
    float x, y, z;
};
// Reads the matrix column by column: elements 0 to 2 are the image of the x axis, and 12 to 14 are
// the translation. The bottom row is ignored, so this suits only transformations without
// perspective.
Point Apply(const W3d_Matrix& m, Point p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// One type serves both calls: for a rotation b holds the axis, 1 to 3 for x to z, and is cast back
// to int before use; c is then unused.
struct Step {
    bool rotate;
    float a, b, c;  // rotation: degrees, axis; translation: dx, dy, dz
};
struct Placement {
    const char* what;
    std::vector<Step> steps;
    Point in, out;
};

// The last case tells the two orders apart: a move by 1 along x is given first, then a turn of 90
// about z. The turn acts first, so (1, 0, 0) becomes (0, 1, 0) and then (1, 1, 0). The other order
// would give (0, 2, 0).
TEST(W3d, TheTransformationGivenLastActsFirst) {
    const std::vector<Placement> cases = {
        {"rod along x in front", {{true, -90, 3, 0}, {false, 0.5f, 0, 1.1f}}, {0, 1.5f, 0}, {1.5f, -0.5f, 1.1f}},
        {"rod along z at the left", {{true, 90, 1, 0}, {false, -1.65f, 0, 0.5f}}, {0, 1, 0}, {-1.65f, -0.5f, 1}},
        {"turn about y", {{true, 90, 2, 0}}, {1, 0, 0}, {0, 0, -1}},
        {"moved, then turned", {{false, 1, 0, 0}, {true, 90, 3, 0}}, {1, 0, 0}, {1, 1, 0}},
    };
    const float radius[] = {0, 1}, height[] = {0, 1};
    for (const Placement& c : cases) {
        // Every case starts from new storage. The single solid expected below, and numbers worked
        // out from this case's steps alone, need nothing left over from the case before.
        W3dStorage(10, 10, 10);
        for (const Step& s : c.steps)
            s.rotate ? W3dRotate(s.a, static_cast<int>(s.b)) : W3dTranslate(s.a, s.b, s.c);
        // The solid is only a carrier: it records the transformation in force when it is made, so
        // the steps must come before it. Its profile plays no part in the check.
        W3dRevolve(radius, height, 8);
        ASSERT_EQ(W3d_Current().solids.size(), 1u) << c.what;
        const Point p = Apply(W3d_Current().solids[0].transform, c.in);
        // A tolerance is needed because the cosine of 90 degrees does not come out as exactly 0 in
        // floating point.
        EXPECT_NEAR(p.x, c.out.x, 1e-6) << c.what;
        EXPECT_NEAR(p.y, c.out.y, 1e-6) << c.what;
        EXPECT_NEAR(p.z, c.out.z, 1e-6) << c.what;
    }
}

// A unit square in the plane y = 0, with room for exactly four vertices and one facet. The refusal
// test relies on that storage being full.
void Square() {
    W3dStorage(4, 1, 2);
    const float x[] = {0, 1, 1, 0}, y[] = {0, 0, 0, 0}, z[] = {0, 0, 1, 1};
    W3dVertices(x, y, z);
    // The colour is packed with red lowest: 160 red, 50 green, 192 blue. The display list holds
    // the same colour the other way round, as 0xA032C0.
    W3dMaterial(1, 160 + 256 * 50 + 65536 * 192);
    // Vertices are numbered from 1 and the first is repeated to close the outline. Their order
    // decides the front: it is the side from which they run clockwise, here +y, opposite to the
    // right-hand rule.
    const int facet[] = {1, 2, 3, 4, 1};
    W3dFacet(facet, 1);
}

int Count(const std::vector<std::string>& log, std::size_t from, const std::string& line) {
    return static_cast<int>(std::count(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), line));
}

TEST(W3d, EachRenderMethodDrawsItsParts) {
    struct Case {
        int method;
        int lit, fans, loops;
        bool normal_per_vertex;
    };
    const std::vector<Case> cases = {
        {W3d_Wireframe, 0, 0, 1, false}, {W3d_Hidden_Lines, 0, 0, 1, false}, {W3d_Solid_Unlit, 0, 1, 1, false},
        {W3d_Lit_Flat, 1, 1, 0, false},  {W3d_Lit_Gouraud, 1, 1, 0, true},  {W3d_Lit_Phong, 1, 1, 0, true},
    };
    Square();
    for (const Case& c : cases) {
        // The recording keeps growing from draw to draw, so each method is counted only from where
        // its own calls begin.
        const std::size_t from = gl::Recorded().size();
        W3dDraw(c.method, 192 + 256 * 192 + 65536 * 192, 0, 800, 600);
        const auto& log = gl::Recorded();
        EXPECT_EQ(Count(log, from, "enable " + std::to_string(gl::Lighting)), c.lit) << c.method;
        EXPECT_EQ(Count(log, from, "begin " + std::to_string(gl::Triangle_Fan)), c.fans) << c.method;
        EXPECT_EQ(Count(log, from, "begin " + std::to_string(gl::Line_Loop)), c.loops) << c.method;
        // The closing repeat of the first vertex is not sent; the front faces +y (clockwise from above).
        EXPECT_EQ(Count(log, from, "normal 0 1 0"), c.fans == 0 ? 0 : c.normal_per_vertex ? 4 : 1) << c.method;
        // The background's 192 in each channel is sent as 192 / 255 = 0.752941.
        EXPECT_EQ(Count(log, from, "clear colour 0.752941 0.752941 0.752941 1"), 1) << c.method;
    }
}

TEST(W3d, TheFlatCopyFillsFarFacetsFirstShadedByTheLight) {
    W3dStorage(8, 2, 2);
    const float x[] = {0, 1, 1, 0, 0, 1, 1, 0}, y[] = {0, 0, 0, 0, 0, 0, 0, 0}, z[] = {0, 0, 1, 1, -3, -3, -2, -2};
    W3dVertices(x, y, z);
    W3dMaterial(1, 160 + 256 * 50 + 65536 * 192);
    W3dMaterial(2, 30 + 256 * 212 + 65536 * 192);
    const int near_facet[] = {1, 2, 3, 4, 1}, far_facet[] = {5, 6, 7, 8, 5};
    // The near facet is added first on purpose: drawing in the order of adding would then put it
    // before the far one, and the checks on the last two triangles would fail.
    W3dFacet(near_facet, 1);
    W3dFacet(far_facet, 2);
    W3dEye(0, 5, 10);
    struct Case {
        float light_y, light_z;
        int near_rgb;  // as the display list holds it, 0xRRGGBB
    };
    // Straight above: full colour; at 60 degrees from the normal: 0.2 + 0.8 cos 60 = 0.6 of it.
    for (const Case& c : {Case{10, 0, 0xA032C0}, Case{1, 1.7320508f, 0x601E73}}) {
        W3dLight(0, c.light_y, c.light_z);
        // A new bitmap for each light, so that its list holds the triangles of one drawing only.
        const int bitmap = WBitmapCreate(100, 100);
        IGrSelect(Target_Bitmap, bitmap);
        IGrArea(0, 0, 1, 1);
        IGrUnits(0, 0, 1, 1);
        W3dDrawFlat(W3d_Lit_Flat, 0xC0C0C0, 0, 1);
        std::vector<int> triangles;
        for (const model::Draw_Op& op : model::S().bitmaps[bitmap].ops)
            if (op.kind == model::Draw_Op::Kind::Triangle) triangles.push_back(op.colour);
        // Each four-cornered facet is filled as two triangles. Stopping here on another count also
        // keeps the indexing below within the vector.
        ASSERT_EQ(triangles.size(), 4u);
        EXPECT_EQ(triangles[2], c.near_rgb);  // the far facet's two triangles come first
        EXPECT_EQ(triangles[3], c.near_rgb);
        EXPECT_NE(triangles[0], c.near_rgb);
        WBitmapDestroy(bitmap);
    }
}

// The field of view given reaches the window's perspective and the flat copy alike: a corner
// half the view's height above the eye's line lands on the top edge of the copy.
TEST(W3d, TheFieldOfViewGivenServesTheWindowAndTheFlatCopy) {
    W3dStorage(3, 1, 1);
    // The eye stands 10 from the plane z = 0 and half of the 20 degree view is 10 degrees, so the
    // top edge of the view lies at 10 * tan 10 = 1.763.
    const float top = 10 * std::tan(10 * 3.14159265f / 180);
    const float x[] = {-1, 1, 0}, y[] = {0, 0, top}, z[] = {0, 0, 0};
    W3dVertices(x, y, z);
    const int facet[] = {1, 2, 3, 1};
    W3dFacet(facet, 1);
    W3dEye(0, 0, 10);
    W3dLight(0, 0, 10);
    const std::size_t from = gl::Recorded().size();
    W3dDraw(W3d_Solid_Unlit, 0xC0C0C0, 0, 800, 600, 20);
    EXPECT_EQ(Count(gl::Recorded(), from, "perspective 20 1.33333 0.1 100"), 1);
    const int bitmap = WBitmapCreate(100, 100);
    IGrSelect(Target_Bitmap, bitmap);
    IGrArea(0, 0, 1, 1);
    // With units from 0 to 1 both ways, the top edge is y = 1 and the middle is x = 0.5, where the
    // third vertex must land.
    IGrUnits(0, 0, 1, 1);
    W3dDrawFlat(W3d_Solid_Unlit, 0xC0C0C0, 0, 1, 20);
    // Without this flag the test would pass when no triangle was drawn at all.
    bool found = false;
    for (const model::Draw_Op& op : model::S().bitmaps[bitmap].ops)
        if (op.kind == model::Draw_Op::Kind::Triangle) {
            found = true;
            EXPECT_NEAR(op.y3, 1.0f, 1e-5f);
            EXPECT_NEAR(op.x3, 0.5f, 1e-5f);
        }
    EXPECT_TRUE(found);
    WBitmapDestroy(bitmap);
}

TEST(W3d, PartsBeyondTheStorageOrOutsideTheVerticesAreRefused) {
    Square();
    // In turn: a vertex number beyond the four stored, too few vertices for a facet, and a valid
    // facet for which no room is left.
    for (const std::vector<int>& f : {std::vector<int>{1, 2, 5}, std::vector<int>{1, 2}, std::vector<int>{1, 2, 3}}) {
        // Cleared before each call, so that an error from the previous case cannot pass for this
        // one's.
        Clear_Error();
        W3dFacet(f, 1);
        EXPECT_EQ(Info_Error(), Err_Bad_Argument);
        EXPECT_EQ(W3d_Facet_Count(), 1);  // the last one only for exceeding the one facet allowed
    }
    Clear_Error();
    const float five[] = {0, 0, 0, 0, 0};
    W3dVertices(five, five, five);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    EXPECT_EQ(W3d_Vertex_Count(), 4);
    Clear_Error();
}

TEST(W3d, TheSavedFileReadsBackAsBuilt) {
    Square();
    W3dMaterial(2, 30 + 256 * 212 + 65536 * 192);
    // Chooses the material of the solid made below, which is checked as 2 after reading; the facet
    // keeps the 1 it was given.
    W3dMaterialN(2);
    W3dRotate(-90, 3);
    // A third has no finite decimal form. The transformations are compared exactly after reading,
    // so the file must keep enough digits to restore every float bit for bit.
    W3dTranslate(0.25f, 0, 1.0f / 3);
    const float radius[] = {0, 0.025f, 0.005f}, height[] = {-1.5f, -1.5f, -1.495f};
    W3dRevolve(radius, height, 8);
    W3dReset();
    W3dRotate(-90, 1);
    W3dTextStyle(102, 2, 0.05f, 0.12f, 0.08f);
    W3dText("12.5 degrees", -1.68f, -0.8333333f, 0.1f);
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "w3d";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "model.w3d").string();
    ASSERT_EQ(W3dSave(file), 0);
    // The file is read into a separate model, which leaves the current one as it was built to
    // compare with.
    W3d_Model back;
    std::string reason;
    ASSERT_TRUE(W3d_Read(file, back, reason)) << reason;
    const W3d_Model& m = W3d_Current();
    EXPECT_EQ(back.material_rgb, m.material_rgb);
    EXPECT_EQ(back.x, m.x);
    EXPECT_EQ(back.y, m.y);
    EXPECT_EQ(back.z, m.z);
    ASSERT_EQ(back.facets.size(), 1u);
    EXPECT_EQ(back.facets[0].vertices, m.facets[0].vertices);
    EXPECT_EQ(back.facets[0].material, 1);
    ASSERT_EQ(back.solids.size(), 1u);
    EXPECT_EQ(back.solids[0].material, 2);
    EXPECT_EQ(back.solids[0].radius, m.solids[0].radius);
    EXPECT_EQ(back.solids[0].height, m.solids[0].height);
    EXPECT_EQ(back.solids[0].transform, m.solids[0].transform);
    ASSERT_EQ(back.texts.size(), 1u);
    EXPECT_EQ(back.texts[0].text, "12.5 degrees");
    EXPECT_EQ(back.texts[0].justification, 2);
    EXPECT_EQ(back.texts[0].y, m.texts[0].y);
    EXPECT_EQ(back.texts[0].transform, m.texts[0].transform);
    std::filesystem::remove_all(dir);
}

}  // namespace

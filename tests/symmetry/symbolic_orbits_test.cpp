// Symbolic orbits of positions under hand-built groups.
#include <gtest/gtest.h>

#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/symbolic_orbits.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// Builds the full operator list by hand. The zero vector is put first, so centring lists only the
// extra vectors and Num_Centring is their number plus one. Eight operators with one extra vector
// give a Multiplicity of 16.
Space_Group_Type Group(const std::vector<const char*>& ops, const std::vector<math3d::Vec3_SP>& centring)
{
    Space_Group_Type g;
    g.Num_Centring = static_cast<int>(centring.size()) + 1;
    g.Centring_Vectors.push_back({0, 0, 0});
    for (const auto& c : centring) g.Centring_Vectors.push_back(c);
    // The vectors form the outer loop, so the operators as given come first, followed by their
    // centred copies in the same order.
    for (const auto& c : g.Centring_Vectors)
        for (const char* t : ops) {
            Symmetry_Operator_Type o;
            Read_Xyz_Operator(t, 1, o.Rot, &o.Tr);
            for (int i = 0; i < 3; ++i) o.Tr[i] += c[i];
            g.Ops.push_back(o);
        }
    g.Multiplicity = static_cast<int>(g.Ops.size());
    return g;
}

std::vector<std::string> Orbit(const Space_Group_Type& g, const char* text, std::size_t room = 48)
{
    // The entries start filled with '#', so one that the call leaves untouched is not blank and
    // fails the check below.
    std::vector<std::string> o(room, std::string(40, '#'));
    int m = -1;
    Get_Symbolic_Orbit(g, text, m, o);
    std::vector<std::string> out;
    for (int k = 0; k < m; ++k) out.emplace_back(text::Trimmed(o[static_cast<std::size_t>(k)]));
    // Entries past the count must have been blanked. The max keeps a negative count from turning
    // into a huge unsigned index.
    for (std::size_t k = static_cast<std::size_t>(std::max(m, 0)); k < o.size(); ++k) EXPECT_TRUE(text::Is_Blank(o[k]));
    return out;
}

// The order matters: the expected orbits below list the images in the order of these operators,
// with repeats left out.
const std::vector<const char*> Pnma = {"x,y,z",  "-x+1/2,-y,z+1/2", "-x,y+1/2,-z", "x+1/2,-y+1/2,-z+1/2",
                                       "-x,-y,-z", "x+1/2,y,-z+1/2",  "x,-y+1/2,z",  "-x+1/2,y+1/2,z+1/2"};

}  // namespace

TEST(SymbolicOrbits, PrimitiveGroup)
{
    const auto g = Group(Pnma, {});
    // Eight images reduce to four. The fifth operator, for example, turns 1/4 into -1/4, which is
    // 3/4 within the cell, and so repeats the third image -x,3/4,-z.
    EXPECT_EQ(Orbit(g, "x,1/4,z"),
              (std::vector<std::string>{"x,1/4,z", "-x+1/2,3/4,z+1/2", "-x,3/4,-z", "x+1/2,1/4,-z+1/2"}));
    EXPECT_EQ(Orbit(g, "0,0,0"), (std::vector<std::string>{"0,0,0", "1/2,0,1/2", "0,1/2,0", "1/2,1/2,1/2"}));
    EXPECT_EQ(Orbit(g, "x,y,z").size(), 8u);
    // A blank position is no position: the count is zero and the whole array is blank.
    EXPECT_EQ(Orbit(g, "  ").size(), 0u);
}

TEST(SymbolicOrbits, CentredGroupAndEdges)
{
    const auto g = Group({"x,y,z", "-x,-y,z", "-x,y,-z", "x,-y,-z", "-x,-y,-z", "x,y,-z", "x,-y,z", "-x,y,z"},
                         {{0.5f, 0.5f, 0}});
    // Points that differ by a centring vector are listed once. The images in the cell are 1/4,1/4
    // and 3/4,3/4, which differ by (1/2,1/2,0), and likewise 3/4,1/4 and 1/4,3/4, which leaves two
    // entries.
    EXPECT_EQ(Orbit(g, "1/4,1/4,0"), (std::vector<std::string>{"1/4,1/4,0", "3/4,1/4,0"}));
    // A group without operators gives back the position itself as its whole orbit.
    EXPECT_EQ(Orbit(Space_Group_Type{}, "x,y,z"), (std::vector<std::string>{"x,y,z"}));
    // A caller array too small for the orbit stops at its size with the error set.
    const auto p = Group(Pnma, {});
    // The general position has eight images but there is room for three. The count must stay at 3,
    // since the helper reads the array up to that count.
    EXPECT_EQ(Orbit(p, "x,y,z", 3).size(), 3u);
    EXPECT_TRUE(Symmetry_Error);
}

// Completion of a magnetic group from a flat operator list: identity and anti-inversion in
// place, translations apart, the centre, the canonical order, and the failures.
#include "halvane/magnetic/group_from_mcif_ops.h"

#include <gtest/gtest.h>

#include "halvane/magnetic/magnetic_operators.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/symmetry/operator_text.h"

namespace mag = halvane::magnetic;
using halvane::math3d::Vec3_SP;

namespace {

void symmetry_op(const std::string& xyz, int t, mag::Magnetic_Space_Group_Type& g)
{
    halvane::symmetry::Symmetry_Operator_Type op;
    halvane::symmetry::Read_Xyz_Operator(xyz, 1, op.Rot, &op.Tr);
    g.Ops.push_back(op);
    g.MOps.push_back({mag::Moment_Matrix(op.Rot, t), static_cast<float>(t)});
    g.Op_Symbols.emplace_back(xyz);
    g.MOp_Symbols.emplace_back("mx,my,mz");
}

// A list from "x,y,z,t" texts, moment matrices from the rotations and time reversals.
mag::Magnetic_Space_Group_Type List(const std::vector<std::string>& ops)
{
    mag::Magnetic_Space_Group_Type g;
    g.Multiplicity = static_cast<int>(ops.size());
    for (const auto& o : ops) {
        const auto c = o.rfind(',');
        symmetry_op(o.substr(0, c), std::stoi(o.substr(c + 1)), g);
    }
    return g;
}

}  // namespace

TEST(Complete_Magnetic_Group, Cases)
{
    struct Case {
        const char* name;
        std::vector<std::string> ops;
        int kind, reduced, centrings, anti, type;
        const char* first_symbols;  // Op_Symbols of entries 1 and 2 (blank: one entry)
    };
    const std::vector<Case> cases = {
        {"identity alone", {"x,y,z,1"}, 1, 1, 1, 0, 1, "x,y,z"},
        {"inversion sorted first", {"-x,-y,-z,1", "x,y,z,1"}, 2, 1, 1, 0, 1, "x,y,z -x,-y,-z"},
        {"time-reversed inversion", {"x,y,z,1", "-x,-y,-z,-1"}, 1, 2, 1, 0, 3, "x,y,z -x,-y,-z"},
        {"inversion off the origin", {"x,y,z,1", "-x+1/2,-y+1/2,-z+1/2,1"}, 0, 2, 1, 0, 1, "x,y,z -x+1/2,-y+1/2,-z+1/2"},
        {"C centring and an anti-translation",
         {"x,y,z,1", "-x,-y,z,-1", "x+1/2,y+1/2,z,1", "-x+1/2,-y+1/2,z,-1", "x,y,z+1/2,-1", "-x,-y,z+1/2,1",
          "x+1/2,y+1/2,z+1/2,-1", "-x+1/2,-y+1/2,z+1/2,1"},
         1, 2, 2, 2, 4, "x,y,z -x,-y,z"},
        {"grey: time reversal alone", {"x,y,z,1", "x,y,z,-1"}, 1, 1, 1, 1, 4, "x,y,z x,y,z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = List(c.ops);
        mag::Clear_Magnetic_Error();
        mag::Complete_Magnetic_Group_From_Ops(g);
        ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
        EXPECT_EQ(g.Centring_Kind, c.kind);
        EXPECT_EQ(g.Num_Reduced_Ops, c.reduced);
        EXPECT_EQ(g.Num_Centring, c.centrings);
        EXPECT_EQ(g.Num_Anti_Centring, c.anti);
        EXPECT_EQ(g.Mag_Type, c.type);
        std::string first(g.Op_Symbols[0].trimmed());
        if (g.Multiplicity > 1) first += " " + std::string(g.Op_Symbols[1].trimmed());
        EXPECT_EQ(first, c.first_symbols);
        EXPECT_EQ(g.MOp_Symbols[0].trimmed(), "mx,my,mz");
        // Every entry keeps a moment matrix its rotation and time reversal give.
        for (std::size_t k = 0; k < g.Ops.size(); ++k)
            EXPECT_EQ(g.MOps[k].Rot, mag::Moment_Matrix(g.Ops[k].Rot, static_cast<int>(std::lround(g.MOps[k].Phase))));
    }
    // The centred block after the anti-translated one: entries 5 to 8 of the C case.
    auto g = List(cases[4].ops);
    mag::Complete_Magnetic_Group_From_Ops(g);
    EXPECT_EQ(g.Op_Symbols[2].trimmed(), "x,y,z+1/2");
    EXPECT_FLOAT_EQ(g.MOps[2].Phase, -1.0f);
    EXPECT_EQ(g.Op_Symbols[4].trimmed(), "x+1/2,y+1/2,z+1/2");
    EXPECT_FLOAT_EQ(g.MOps[4].Phase, -1.0f);
    EXPECT_EQ(g.Op_Symbols[6].trimmed(), "x+1/2,y+1/2,z");
    EXPECT_FLOAT_EQ(g.MOps[6].Phase, 1.0f);
    auto off = List(cases[3].ops);
    mag::Complete_Magnetic_Group_From_Ops(off);
    EXPECT_FLOAT_EQ(off.Centre_Coord[0], 0.25f);
    EXPECT_EQ(off.Centre_Text.trimmed(), "Centric (-1 not at origin)");
}

TEST(Complete_Magnetic_Group, Failures)
{
    auto none = List({"-x,-y,-z,1", "x+1/2,y,z,1"});
    mag::Complete_Magnetic_Group_From_Ops(none);
    EXPECT_TRUE(mag::Mag_Error);
    EXPECT_EQ(mag::Mag_Error_Message.trimmed(), "The identity operator is not provided in the mCIF file");
    auto open = List({"x,y,z,1", "x+1/2,y+1/2,z,1", "-x,-y,z,1"});
    mag::Complete_Magnetic_Group_From_Ops(open);
    EXPECT_TRUE(mag::Mag_Error);
    EXPECT_EQ(mag::Mag_Error_Message.trimmed(), " Warning! Multip=   3 Calculated Multip:    4");
    // Four operators that pass the count but are no group: 2z with the wrong translation for
    // the product of the two mirrors.
    auto not_group = List({"x,y,z,1", "-x,y,z,1", "x,-y,z,1", "-x,-y,z+1/2,1"});
    mag::Complete_Magnetic_Group_From_Ops(not_group);
    EXPECT_TRUE(mag::Mag_Error);
    EXPECT_EQ(mag::Mag_Error_Message.value.find(" The operators of the mCIF file do not form a group: "), 0u)
        << mag::Mag_Error_Message.trimmed();
}

// The refusals of a list that repeats an operator or whose centrings do not close, each naming
// the operator the ordered search meets first, alike for translations on 24ths (told from keys and
// a grid of 24ths) and off them (compared with the tolerance pair by pair).
TEST(Complete_Magnetic_Group, RepeatsAndOpenCentringsNameTheirOperator)
{
    struct Case {
        const char* name;
        std::vector<std::string> ops;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"an operator again a cell on", {"x,y,z,1", "-x,-y,z,1", "-x,-y,z+1,1", "x,y,z+1/2,1"},
         " The operator -x,-y,z+1 is given twice in the mCIF file"},
        {"the identity again", {"x,y,z,1", "x+1,y,z,1"}, " The operator x+1,y,z is given twice in the mCIF file"},
        {"an operator again off 24ths", {"x,y,z,1", "x+0.3,y,z,1", "x+1.3,y,z,1"},
         " The operator x+1.3,y,z is given twice in the mCIF file"},
        {"time reversal apart is no repeat", {"x,y,z,1", "x,y,z+1/3,1", "x,y,z+2/3,1", "x,y,z+1/3,-1"},
         " The operators of the mCIF file do not form a group: x,y,z+1/3"},
        {"two centrings whose sums are none", {"x,y,z,1", "x+1/2,y,z,1", "x,y+1/3,z,1"},
         " The operators of the mCIF file do not form a group: x,y+1/3,z"},
        {"the same off 24ths", {"x,y,z,1", "x+0.5,y,z,1", "x,y+0.3,z,1"},
         " The operators of the mCIF file do not form a group: x,y+0.3,z"},
        {"a centring the fourfold turns to none",
         {"x,y,z,1", "-y,x,z,1", "-x,-y,z,1", "y,-x,z,1", "x+1/2,y,z,1", "-y+1/2,x,z,1", "-x+1/2,-y,z,1", "y+1/2,-x,z,1"},
         " The operators of the mCIF file do not form a group: x+1/2,y,z"},
        {"time-reversed centrings whose sum is no plain one", {"x,y,z,1", "x+1/2,y,z,-1", "x,y+1/2,z,-1"},
         " The operators of the mCIF file do not form a group: x,y+1/2,z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = List(c.ops);
        mag::Clear_Magnetic_Error();
        mag::Complete_Magnetic_Group_From_Ops(g);
        EXPECT_TRUE(mag::Mag_Error);
        EXPECT_EQ(mag::Mag_Error_Message.trimmed(), c.message);
    }
}

// The stacking-loop check: zero-height loops of one to four layers with their messages, the
// commensurate heights that ask for the adaptive integration, and the ratio test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "stacking/loop_check.h"
#include "stacking/stacking_model.h"

namespace {

namespace st = bremtok::stacking;

// One allowed stacking, origin first; pairs that a case does not list stay forbidden after the
// reset.
struct Step {
    int from, to;
    double z;
};

struct Case {
    const char* what;
    int n;
    std::vector<Step> steps;  // the allowed stackings and their heights
    bool ok;
    bool sharp;
    const char* message;
};

TEST(StackingLoops, ZeroHeightsAndCommensurateLoops)
{
    // Two-layer loops are examined only while no layer stacks on itself, which is why the same
    // cancelling pair fails in one row and passes in another. Order matters too: 0.5 then 1.0 has
    // the whole ratio 2 and stays sharp, whereas 1.0 then 0.5 gives 0.5, which ends the check
    // before the zero height of layer 3 is met.
    const std::vector<Case> cases = {
        {"one layer on itself at no height", 1, {{1, 1, 0.0}}, false, false,
         " L_STEP: Non-physical z-component of stacking vector.\n Rz( 1, 1) = 0.0\n"},
        {"one layer, height 1", 1, {{1, 1, 1.0}}, true, true, ""},
        {"alternating only, heights cancel", 2, {{1, 2, 0.5}, {2, 1, -0.5}}, false, false,
         " L_STEP:Non-physical z-components of stacking vectors\n Rz( 1, 2) + Rz( 2, 1) = 0.0\n"},
        {"alternating, not tested while a layer stacks on itself", 2, {{1, 1, 1.0}, {1, 2, 0.5}, {2, 1, -0.5}}, true,
         true, ""},
        {"heights 0.5 then 1.0", 2, {{1, 1, 0.5}, {2, 2, 1.0}}, true, true, ""},
        {"heights 1.0 then 0.5, a later zero loop unseen", 3, {{1, 1, 1.0}, {2, 2, 0.5}, {3, 3, 0.0}}, true, false, ""},
        {"a three-layer loop", 3, {{1, 2, 0.3}, {2, 3, 0.3}, {3, 1, -0.6}}, false, false,
         " L_STEP:Non-physical z-components of stacking vectors\n Rz( 1, 2) + Rz( 2, 3) + Rz( 3, 1) = 0.0\n"},
        {"the other direction of three", 3, {{1, 3, 0.3}, {3, 2, 0.3}, {2, 1, -0.6}}, false, false,
         " L_STEP:Non-physical z-components of stacking vectors\n Rz( 1, 3) + Rz( 3, 2) + Rz( 2, 1) = 0.0\n"},
        {"a four-layer loop", 4, {{1, 4, 1.0}, {4, 2, 1.0}, {2, 3, -1.0}, {3, 1, -1.0}}, false, false,
         " L_STEP:Non-physical z-components of stacking vectors\n"
         " Rz( 1, 4) + Rz( 4, 2) + Rz( 2, 3) + Rz( 3, 1) = 0.0\n"},
        {"five layers in one loop are never examined", 5, {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 5, 0}, {5, 1, 0}}, true,
         false, ""},
        {"no layers", 0, {}, true, false, ""},
    };
    for (const Case& c : cases) {
        st::Stacking_Model& m = st::Model();
        st::Reset_Stacking_Model(m);
        m.n_layers = c.n;
        for (const Step& s : c.steps) {
            // The model's indices run destination first, the reverse of Step; component 3 is the
            // height.
            m.can_stack(s.to, s.from) = true;
            m.stack_vec(3, s.to, s.from) = s.z;
        }
        // Starts true so that a row expecting false proves that the check cleared the flag.
        m.sharp_features = true;
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::L_STEP(ok, m);
        EXPECT_EQ(ok, c.ok) << c.what;
        // A failure leaves the flag as it was.
        EXPECT_EQ(m.sharp_features, c.ok ? c.sharp : true) << c.what;
        EXPECT_EQ(console.text(), c.message) << c.what;
    }
}

// The first argument is the reference height and may be changed: a zero reference is replaced by
// the height under test, as z1_after shows for 0.0 and 0.7.
TEST(StackingLoops, RatioTest)
{
    struct Ratio {
        double z1, z;
        bool result, ok;
        double z1_after;
    };
    // The result asks whether z / z1 is a positive whole number within a small tolerance: 3.0004
    // passes, 3.01 and -2 do not. A zero height is the one input here that clears ok; a ratio that
    // is merely not whole leaves it true.
    const std::vector<Ratio> cases = {
        {0.0, 0.7, true, true, 0.7},    {1.0, 0.0, false, false, 1.0},  {0.5, 1.0, true, true, 0.5},
        {1.0, 0.5, false, true, 1.0},   {1.0, 3.0004, true, true, 1.0}, {1.0, 3.01, false, true, 1.0},
        {1.0, -2.0, false, true, 1.0},
    };
    for (const Ratio& r : cases) {
        // A copy, because the call can write to it and the table is constant.
        double z1 = r.z1;
        bool ok = true;
        EXPECT_EQ(st::CHECK_Z_RATIO(z1, r.z, ok), r.result) << r.z1 << " " << r.z;
        EXPECT_EQ(ok, r.ok) << r.z1 << " " << r.z;
        EXPECT_EQ(z1, r.z1_after) << r.z1 << " " << r.z;
    }
}

}  // namespace

// The fixed texts of the shift model, rigid bodies and conical phases, and the orthonormal frame
// of two vectors against numpy over vectors of a monoclinic cell.
#include <gtest/gtest.h>

#include "common/work_dir.h"

#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "engine/setup_listing.h"
#include "refinement/engine/setup/comment_listings.h"

using namespace bremtok::engine;
using namespace bremtok_test;
using halvane::math3d::Vec3_SP;

namespace {

using Lines = std::vector<std::string>;

// Each call sets up a new job before listing, and the text is read back from unit 7 afterwards.
// The exact line counts below hold only because Setup_Job starts that unit afresh, so two calls in
// one Work_Dir do not add up. The caller must therefore have its Work_Dir in place before the
// first call.
Lines Shift_Text(Integer ishif)
{
    Setup_Job(1, 1);
    List_Shift_Model(ishif);
    return Unit_Lines(7);
}

TEST(CommentListings, ShiftModelTextBySign)
{
    Work_Dir dir("comments_ShiftModelTextBySign");
    const Lines uniaxial = Shift_Text(1);
    ASSERT_EQ(uniaxial.size(), 6u);
    EXPECT_EQ(uniaxial[0], " => Uniaxial shifts along a direction [S1,S2,S3] ");
    EXPECT_EQ(uniaxial.back(), "");
    EXPECT_EQ(Shift_Text(-1), uniaxial);  // the sine form names itself in the same text
    // Models 101 and 114 and the negative -102 share one text of nine lines, and the refused 100
    // and 115 below mark both ends of the positive range.
    const Lines quartic = Shift_Text(114);
    ASSERT_EQ(quartic.size(), 9u);
    EXPECT_EQ(quartic[4], "     Shift is calculated according to a general expression of the form:");
    EXPECT_EQ(Shift_Text(-102), quartic);
    EXPECT_EQ(Shift_Text(101), quartic);
    const Lines faults = Shift_Text(-10);
    ASSERT_EQ(faults.size(), 8u);
    EXPECT_EQ(faults[1], "        Shv =  Shift(i) * 2.0*d^2*tan(theta)*1.E-02   (TwoTheta space)");
    EXPECT_EQ(Shift_Text(-2), faults);
    // The sign matters for this model: 2 gives five lines, where -2 gives the eight lines of -10.
    EXPECT_EQ(Shift_Text(2).size(), 5u);
    // The refused number is printed in a field of three columns. 3 becomes two blanks and a 3, -11
    // just fits, and -101 needs four characters and so turns into asterisks.
    const std::pair<Integer, std::string> sorry[] = {{0, "  0"},    {3, "  3"},    {100, "100"},
                                                     {-11, "-11"}, {-101, "***"}, {115, "115"}};
    for (const auto& [bad, field] : sorry)
        EXPECT_EQ(Shift_Text(bad), (Lines{" ==> Sorry, no shift model available! " + field})) << bad;
}

TEST(CommentListings, RigidBodyAndConicalTexts)
{
    Work_Dir dir("comments_RigidBodyAndConicalTexts");
    Setup_Job(1, 1);
    // The job has a single phase, yet 3 is accepted, since the number is only printed in the
    // heading.
    List_Rigid_Body_Comment(3);
    const Lines rigid = Unit_Lines(7);
    ASSERT_EQ(rigid.size(), 8u);
    EXPECT_EQ(rigid[0], "");
    EXPECT_EQ(rigid[2], " ==>  Rigid Body constraints for phase  3");
    EXPECT_EQ(rigid.back(), "");
    // Without a second set-up the conical text would follow the rigid-body text in unit 7 and
    // every index below would be off.
    Setup_Job(1, 1);
    List_Conical_Comment(12);
    const Lines conical = Unit_Lines(7);
    ASSERT_EQ(conical.size(), 20u);
    EXPECT_EQ(conical[0], " ==> Comments on Magnetic Refinement of phase: 12");
    EXPECT_EQ(conical[6], "  -> P6 is the magnetic moment of the atom (in Bohr magnetons)");
    // The last two records differ: one holds three blanks and the other is empty, so trailing
    // blanks must survive the reading.
    EXPECT_EQ(conical[18], "   ");
    EXPECT_EQ(conical[19], "");
}

TEST(OrthonormalFrame, AgainstNumpyForAMonoclinicCell)
{
    const Lines lines = Fixture_Lines("orthonormal_frame.txt");
    Expect_Cases(lines, 5, "orthonormal_frame.txt");
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string name;
        in >> name;
        // A fixture line holds a name and 15 numbers: the input u and v at 0 to 5, then the
        // expected u, v and w at 6, 9 and 12.
        std::array<double, 15> x{};
        for (double& d : x) in >> d;
        // The sevens in w and the 5 in ierr are values that a successful call must overwrite.
        Vec3_SP u, v, w{7, 7, 7};
        for (int i = 0; i < 3; ++i) {
            u[i] = static_cast<float>(x[i]);
            v[i] = static_cast<float>(x[3 + i]);
        }
        Integer ierr = 5;
        Orthonormal_Frame(u, v, w, ierr);
        EXPECT_EQ(ierr, 0) << name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(u[i], x[6 + i], 2.0e-6) << name;
            EXPECT_NEAR(v[i], x[9 + i], 2.0e-6) << name;
            EXPECT_NEAR(w[i], x[12 + i], 2.0e-6) << name;
        }
    }
}

TEST(OrthonormalFrame, DegenerateInputs)
{
    // u is scaled to length one, the part of v along it, (1,0,0), is taken away to leave (0,1,0),
    // and w is their cross product (0,0,1).
    Vec3_SP u{2, 0, 0}, v{1, 1, 0}, w{};
    Integer ierr = 5;
    Orthonormal_Frame(u, v, w, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(u, (Vec3_SP{1, 0, 0}));
    EXPECT_EQ(v, (Vec3_SP{0, 1, 0}));
    EXPECT_EQ(w, (Vec3_SP{0, 0, 1}));

    // v is antiparallel to u, so no plane is defined. u has already been normalised by then, v
    // keeps its input, and w has zero length, being the product of two parallel vectors.
    u = {0, 3, 0};
    v = {0, -2, 0};
    w = {7, 7, 7};
    Orthonormal_Frame(u, v, w, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(u, (Vec3_SP{0, 1, 0}));
    EXPECT_EQ(v, (Vec3_SP{0, -2, 0}));
    EXPECT_EQ(w[0] * w[0] + w[1] * w[1] + w[2] * w[2], 0.0f);

    // A u of zero length has no direction, so the call ends before it changes any vector and w
    // keeps its sevens. ierr is put back to 0 first, because the 1 left by the call above would
    // otherwise pass the check.
    u = {0, 0, 0};
    v = {1, 2, 3};
    w = {7, 7, 7};
    ierr = 0;
    Orthonormal_Frame(u, v, w, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(u, (Vec3_SP{0, 0, 0}));
    EXPECT_EQ(v, (Vec3_SP{1, 2, 3}));
    EXPECT_EQ(w, (Vec3_SP{7, 7, 7}));
}

}  // namespace

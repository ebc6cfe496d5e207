// The profile-point table of the listing: full pages, the last page's column order and empty lines, the header by x unit and the field layout.
#include "refinement/engine/output/profile_point_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/open_files.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace io = halvane::io;

namespace {

// Pattern 1 with npts points: x = i / 10, Yobs = 100 i, Ycal = 100 i + 1, variance i.
std::vector<std::string> Listing(Integer npts, Integer uni)
{
    Work_Dir dir("profile_points_" + std::to_string(npts) + "_" + std::to_string(uni));
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 400;
    m.Dimensions.MaxREFLX = 1;
    m.Dimensions.MaxPARAM = 1;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    m.Patterns.NPTS(1) = npts;
    m.Patterns.Uni(1) = uni;
    for (Integer i = 1; i <= npts; ++i) {
        m.Points.TXV(i, 1) = 0.1f * static_cast<Real>(i);
        m.Points.Y(i, 1) = 100.0f * static_cast<Real>(i);
        m.Points.YC(i, 1) = 100.0f * static_cast<Real>(i) + 1.0f;
        m.Points.VAR(i, 1) = static_cast<Real>(i);
    }
    EXPECT_EQ(io::Open_Unit(Listing_Unit, "job.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    List_Profile_Points(1);
    io::Close_Unit(Listing_Unit);
    return Lines_Of(Read_File("job.out"));
}

std::string Group(Integer i, bool wide)
{
    return io::Format(wide ? "(1x,f7.0,3f8.0)" : "(1x,f7.3,3f8.0)",
                      {0.1f * static_cast<Real>(i), 100.0f * static_cast<Real>(i), 100.0f * static_cast<Real>(i) + 1.0f,
                       static_cast<Real>(i)});
}

std::string Line(const std::vector<Integer>& points, bool wide = false)
{
    std::string s;
    for (Integer i : points) s += Group(i, wide);
    return s;
}

const std::string Two_Theta = "2THETA   YOBS    YCALC VARIANCE ";

}  // namespace

TEST(ProfilePointListing, PagesAndColumnOrder)
{
    struct Case {
        Integer npts;
        std::size_t records;
        // Expected lines by record index.
        std::vector<std::pair<std::size_t, std::vector<Integer>>> lines;
    };
    const Case cases[] = {
        // One full page, no last page.
        {240, 62, {{1, {1, 61, 121, 181}}, {60, {60, 120, 180, 240}}}},
        // A full page, then an empty line, the header and 60 lines: ten of one point, fifty empty.
        {250, 62 + 62, {{62, {}}, {64, {241}}, {73, {250}}, {74, {}}, {123, {}}}},
        // A last page of 120 points: line l holds 240 + l and 300 + l.
        {360, 62 + 62, {{64, {241, 301}}, {123, {300, 360}}}},
        // Only a last page: 40 lines of two points, then 20 of one.
        {100, 62, {{0, {}}, {2, {1, 61}}, {41, {40, 100}}, {42, {41}}, {61, {60}}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> r = Listing(c.npts, 0);
        ASSERT_EQ(r.size(), c.records) << c.npts;
        const std::size_t header = c.npts >= 240 ? 0 : 1;
        EXPECT_EQ(r[header], "1 " + Two_Theta + Two_Theta + Two_Theta + Two_Theta) << c.npts;
        for (const auto& [index, points] : c.lines) EXPECT_EQ(r[index], Line(points)) << c.npts << " record " << index;
    }
}

TEST(ProfilePointListing, HeaderAndFieldsFollowTheXUnit)
{
    const std::vector<std::string> e = Listing(5, 2);
    ASSERT_EQ(e.size(), 62u);
    const std::string energy = "Energy   YOBS    YCALC VARIANCE ";
    EXPECT_EQ(e[1], "1 " + energy + energy + energy + energy);
    EXPECT_EQ(e[2], Line({1}, true));
    EXPECT_EQ(e[2], "      0.    100.    101.      1.");
    const std::vector<std::string> t = Listing(1, 1);
    EXPECT_EQ(t[1].substr(2, 32), "T.O.F.   YOBS    YCALC VARIANCE ");
    EXPECT_EQ(Listing(1, 0)[2], "   0.100    100.    101.      1.");
}

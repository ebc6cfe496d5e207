// The numor listings, record for record against gfortran's records of the same edit
// descriptors (scripts/numor_listing_layouts.f90 -> fixtures/numor_listings.txt).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/capture.h"
#include "halvane/patterns/numor_instrument.h"
#include "halvane/patterns/numor_listings.h"
#include "numor_test_files.h"

namespace {

namespace pt = halvane::patterns;
pt::Powder_Numor_Type Powder_Record()
{
    pt::Powder_Numor_Type n;
    // This call gives Counts its 25 cells for each of 2 frames, so it has to come before the loops
    // that fill them.
    pt::Init_Powder_Numor(n, 3, 25, 2);
    n.Numor = 7;
    n.Instrument = "M73";
    n.Header = "exp-alpha    12-Mar-08 10:11:12";
    n.Scan_Type = "2theta";
    // Negative, zero and very large values stand side by side, so sign and field width both show
    // in the listing.
    n.Angles = {1.5f, -2.25f, 0.0f, 1.0e12f, 45.0f};
    n.Scan = {10.0f, 0.05f, 140.0f};
    n.Monitor = 100000.0f;
    n.Time = 60.5f;
    n.Environment = {1.5f, 2.25f, 300.0f, -0.125f, 5.0f};
    n.Calc_Angle_Type = 1;
    n.Principal_Angle = 2;
    // Cell j of frame f holds (j - 1) * 7 * f: frame 1 ends with 24 * 7 = 168. The last cell of
    // frame 2 would be 336 and is then replaced by -3 to bring in a negative count.
    for (int f = 1; f <= 2; ++f)
        for (int j = 1; j <= 25; ++j) n.Counts(j, f) = static_cast<float>((j - 1) * 7 * f);
    n.Counts(25, 2) = -3.0f;
    return n;
}

pt::SXTAL_Numor_Type SXTAL_Record(const std::string& scan_type)
{
    pt::SXTAL_Numor_Type n;
    // Called without sizes, so the frame counts and both arrays are set by hand below and have to
    // agree with each other.
    pt::Init_SXTAL_Numor(n);
    n.Numor = 123456;
    n.Instrument = "V24";
    n.Header = "exp-beta     01-Jan-09 00:00:01";
    n.Title = "A crystal";
    n.Scan_Type = scan_type;
    n.HKL_Min = {-1.0f, -2.5f, 0.0f};
    n.HKL_Max = {1.0f, 2.5f, 3.0f};
    n.Delta_HKL = {0.01f, 0.02f, 0.03f};
    n.Angles = {10.0f, 20.0f, 30.0f, 40.0f, -50.0f};
    n.UB = {{{-0.0989455f, 0.0045075f, -0.1588914f},
             {0.0671905f, -0.1487497f, -0.0460609f},
             {-0.1005396f, -0.0642365f, 0.0607861f}}};
    n.Scan = {-1.5f, 0.1f, 3.0f};
    n.Preset = 1000.0f;
    n.Coupling_Factor = 1.25f;
    n.Environment = {10.0f, 10.5f, 11.0f, 0.0f, -1.0f};
    n.Calc_Angle_Type = 2;
    n.Principal_Angle = 3;
    n.N_Frames = 3;
    n.N_Angles = 2;
    n.N_Pixels = 4;
    // Three values a frame plus one for each of the N_Angles = 2 angles, so rows 4 and 5 hold the
    // angles.
    n.Frame_Values.allocate(5, 3);
    n.Counts.allocate(4, 3);
    // The stored total is a value of its own. It equals the sum of the cells in the first two
    // frames (0.5 + 1 + 1 + 0 = 2.5), but the third frame has 1.0e9 against a sum of 1000.
    const float totals[3] = {2.5f, -2.5f, 1.0e9f};
    const float cells[3][4] = {{0.5f, 1.0f, 1.0f, 0.0f}, {-0.5f, -1.0f, -1.0f, 0.0f}, {100, 200, 300, 400}};
    for (int k = 1; k <= 3; ++k) {
        const float fk = static_cast<float>(k);
        n.Frame_Values(1, k) = 0.5f * fk;
        n.Frame_Values(2, k) = 1000.0f + fk;
        n.Frame_Values(3, k) = totals[k - 1];
        // The added 0.005 lies halfway between two values of a listing with two decimals, so the
        // rounding of the last digit matters.
        n.Frame_Values(4, k) = 10.0f * fk + 0.005f;
        n.Frame_Values(5, k) = -1.125f * fk;
        for (int j = 1; j <= 4; ++j) n.Counts(j, k) = cells[k - 1][j - 1];
    }
    return n;
}

// Both types are named at the call: Group appears only in the result, and Value cannot be deduced
// from nested braces.
template <typename Group, typename Value>
Group Make_Group(std::initializer_list<std::pair<const char*, Value>> entries)
{
    Group g;
    for (const auto& [name, value] : entries) {
        g.Names.emplace_back(name);
        g.Values.push_back(value);
    }
    // N is taken from the list itself, so it cannot disagree with the number of names and values.
    g.N = static_cast<int>(g.Names.size());
    return g;
}

pt::Numor_Type M73_Groups()
{
    pt::Numor_Type n;
    n.Numor = 1234;
    n.Instrument = "M73";
    n.Date = "12-Mar-08 10:11:12";
    n.Experiment_Name = "exp-alpha";
    n.Sample_Information.N = 2;
    // This group pairs names with texts instead of numbers, so Make_Group does not fit and N is
    // set by hand. The second entry has a text but an empty name.
    n.Sample_Information.Names = {halvane::text::Fixed_Text<40>("Sample"), halvane::text::Fixed_Text<40>("")};
    n.Sample_Information.Texts = {halvane::text::Fixed_Text<80>("LaMnO3"), halvane::text::Fixed_Text<80>("no name")};
    using R = pt::Real_Group_Type;
    n.Optics_And_Reactor = Make_Group<R, float>({{"Wavelength", 2.52f}, {"", 1.0f}, {"Flux", 0.0f}});
    n.Monochromator_Motors = Make_Group<R, float>({{"Omega", 1.0e-3f}});
    n.Diffractometer_Motors = Make_Group<R, float>({{"2theta", 123456.78f}});
    n.Detector_And_DAS = Make_Group<R, float>({{"Dead time", -5.5e10f}});
    n.DAQ_Parameters = Make_Group<R, float>({{"Preset", 1.0e8f}});
    n.Sample_Status = Make_Group<R, float>({{"Temp", 300.0f}});
    // Five entries of which one is named, against four named ones in the R7M record.
    n.Counts_Information = Make_Group<pt::Int_Group_Type, int>({{"Counts", 1}, {"", 2}, {"", 3}, {"", 4}, {"", 5}});
    return n;
}

// Groups not set here stay empty, unlike in the M73 record, which fills a different selection.
pt::Numor_Type R7M_Groups()
{
    pt::Numor_Type n;
    n.Numor = 7;
    n.Instrument = "R7M";
    n.DAQ_Flags = Make_Group<pt::Int_Group_Type, int>({{"Flag", 3}, {"", 9}});
    n.DAQ_Parameters = Make_Group<pt::Real_Group_Type, float>({{"Time", 0.5f}});
    n.Counts_Information = Make_Group<pt::Int_Group_Type, int>({{"a", 12345678}, {"b", 2}, {"c", -3}, {"d", 4}});
    return n;
}

TEST(NumorListings, AsGfortranWritesThem)
{
    const auto expected = bremtok_test::Fixture_Sections("numor_listings.txt");
    // The angle unit belongs to the global instrument and not to the numor, so it is fixed here
    // and does not depend on the tests run before.
    pt::Current_Instrument.angl_units = "deg";
    const auto powder = Powder_Record();
    EXPECT_EQ(bremtok_test::Listed([&](int u) { pt::Write_Powder_Numor_Info(powder, u); }), expected.at("powder info"));
    EXPECT_EQ(bremtok_test::Listed([&](int u) { pt::Write_Powder_Numor_Full_Info(powder, u); }), expected.at("powder full info"));
    // The same record is listed twice with different scan types, and each has its own expected
    // section.
    EXPECT_EQ(bremtok_test::Listed([&](int u) { pt::Write_SXTAL_Numor_Info(SXTAL_Record("phi"), u); }),
              expected.at("sxtal info phi"));
    EXPECT_EQ(bremtok_test::Listed([&](int u) { pt::Write_SXTAL_Numor_Info(SXTAL_Record("omega"), u); }),
              expected.at("sxtal info omega"));
    EXPECT_EQ(bremtok_test::Listed([&](int u) { pt::Write_SXTAL_Numor_Full_Info(SXTAL_Record("omega"), u); }),
              expected.at("sxtal full info"));
    EXPECT_EQ(bremtok_test::Listed([&](int u) { pt::Write_Numor_Info(M73_Groups(), u); }), expected.at("m73 groups"));
    EXPECT_EQ(bremtok_test::Listed([&](int u) { pt::Write_Numor_Info(R7M_Groups(), u); }), expected.at("r7m groups"));
}

TEST(NumorListings, RecordsThatHoldLess)
{
    // Without a unit the lines go to standard output.
    bremtok_test::Console_Capture console;
    pt::Powder_Numor_Type header_only;
    // The record claims 25 pixels but has no counts allocated, so the listing must stop at the
    // heading without reading the array.
    header_only.N_Pixels = 25;
    pt::Write_Powder_Numor_Full_Info(header_only);
    const std::string text = console.text();
    // The expected line is 40 characters long, so this compares the very end of the output and
    // proves that no rows follow the heading.
    EXPECT_EQ(text.substr(text.size() - 40), "  Profile with all counts in detector: \n");

    // Fewer than two angles a frame: the missing rows show as zero.
    auto s = SXTAL_Record("omega");
    s.Frame_Values.deallocate();
    // With three rows the places of both angles are missing while N_Angles still says 2; the
    // expected line shows 0.00 twice in their stead.
    s.Frame_Values.allocate(3, 3);
    s.Frame_Values.fill(1.0f);
    const std::string full = bremtok_test::Listed([&](int u) { pt::Write_SXTAL_Numor_Full_Info(s, u); });
    EXPECT_NE(full.find("\n        1.00        1.00        0.00        0.00       1       3\n"), std::string::npos)
        << full;

    // A lower-case instrument stops after the sample information; a counts group without
    // entries lists its heading alone.
    auto m = M73_Groups();
    // The instrument name is compared with regard to case: m73 does not get the motor groups that
    // M73 does.
    m.Instrument = "m73";
    EXPECT_EQ(bremtok_test::Listed([&](int u) { pt::Write_Numor_Info(m, u); }).find("#---- Diffractometer"), std::string::npos);
    m.Instrument = "M73";
    // The heading is followed directly by a line with a single blank, so an empty group must not
    // produce a row of names or values.
    m.Counts_Information = {};
    EXPECT_NE(bremtok_test::Listed([&](int u) { pt::Write_Numor_Info(m, u); }).find("#---- Counts Information ----#\n \n"),
              std::string::npos);
}

}  // namespace

// Single-crystal numors: the J7, W37 and Y83 readers, and V24 frame numors read frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/patterns/numor_sxtal.h"
#include "numor_test_files.h"

namespace {

namespace pt = halvane::patterns;
using bremtok_test::SXTAL_Numor_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

std::string Message() { return std::string(pt::Numor_Error_Message.trimmed()); }

// The frame columns a file's frame k should give.
void Expect_Frame(const pt::SXTAL_Numor_Type& n, int column, int k, const SXTAL_Numor_File& f)
{
    SCOPED_TRACE("column " + std::to_string(column) + ", frame " + std::to_string(k));
    // The file holds times in milliseconds and angles in millidegrees, so the reader must divide
    // both by 1000: frame 2 is written with time 2000 and first angle 21000 and is expected as 2
    // and 21. Monitor and total are taken as written.
    EXPECT_FLOAT_EQ(n.Frame_Values(1, column), 1.0f * k);
    EXPECT_FLOAT_EQ(n.Frame_Values(2, column), 500.0f + k);
    EXPECT_FLOAT_EQ(n.Frame_Values(3, column), 10.0f * k);
    // The angle and cell counts come from f and not from n, so a record read from wider frames can
    // be checked for the values both share.
    for (int j = 1; j <= f.n_angles; ++j) EXPECT_FLOAT_EQ(n.Frame_Values(3 + j, column), 10.0f * k + j);
    for (int j = 1; j <= f.n_pixels; ++j) EXPECT_FLOAT_EQ(n.Counts(j, column), 100.0f * k + j);
}

TEST(NumorSXTAL, HeaderFieldsFromTheBlocks)
{
    Work_Dir dir("sxtal_header");
    SXTAL_Numor_File f;
    Write_File("012345", f.Text(false));
    pt::SXTAL_Numor_Type n;
    // The caller's instrument name may have leading blanks and lower case; the record gets "J7".
    pt::Read_SXTAL_Numor("012345", "  j7", n);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(n.Numor, 12345);
    EXPECT_EQ(n.Instrument, "J7");
    EXPECT_EQ(n.Header, "exp-alpha    12-Mar-08 10:11:12");
    EXPECT_EQ(n.Title, "A crystal at 2 K");
    EXPECT_EQ(n.Scan_Type, "omega");
    EXPECT_EQ(n.Principal_Angle, 3);
    EXPECT_EQ(n.N_Angles, 2);
    EXPECT_EQ(n.N_Frames, 3);
    EXPECT_EQ(n.Calc_Angle_Type, 1);
    EXPECT_EQ(n.N_Pixels, 12);
    // Integer value i of the block, counted from 0, is 100 + i unless the helper sets it. The
    // flags start at value 24 and end with value 30, the last of the 31, so the eighth flag has
    // nothing to take and stays 0.
    EXPECT_EQ(n.Acquisition_Flags[0], 124);
    EXPECT_EQ(n.Acquisition_Flags[6], 130);
    EXPECT_EQ(n.Acquisition_Flags[7], 0);
    // F1 value i is i / 4.
    EXPECT_FLOAT_EQ(n.HKL_Min[2], 0.75f);
    EXPECT_FLOAT_EQ(n.Angles[0], 1.0f);
    EXPECT_FLOAT_EQ(n.UB[0][1], 2.5f);  // value 10
    EXPECT_FLOAT_EQ(n.UB[1][0], 3.0f);  // value 12: the file holds UB row by row
    EXPECT_FLOAT_EQ(n.UB[2][2], 4.25f);
    EXPECT_FLOAT_EQ(n.Wavelength, 4.5f);
    EXPECT_FLOAT_EQ(n.HKL_Max[0], 5.5f);
    EXPECT_FLOAT_EQ(n.Delta_HKL[2], 6.75f);
    EXPECT_FLOAT_EQ(n.Extra_Value, 7.5f);
    EXPECT_FLOAT_EQ(n.Scan[1], 9.25f);
    EXPECT_FLOAT_EQ(n.Preset, 9.75f);
    EXPECT_FLOAT_EQ(n.Coupling_Factor, 10.75f);
    EXPECT_FLOAT_EQ(n.Environment[4], 12.5f);
    // Time, monitor and total take three rows, and the two angles follow them.
    ASSERT_EQ(n.Frame_Values.extent(1), 5);
    ASSERT_EQ(n.Counts.extent(2), 3);
    for (int k = 1; k <= 3; ++k) Expect_Frame(n, k, k, f);
    // The frame list and the file name are filled by the V24 reader; a J7 read leaves them empty.
    EXPECT_TRUE(n.Selected_Frames.empty());
    EXPECT_TRUE(n.File_Name.blank());
}

TEST(NumorSXTAL, MembersOfTheFamily)
{
    Work_Dir dir("sxtal_members");
    for (const std::string inst : {"W37", "Y83"}) {
        SXTAL_Numor_File f;
        f.instrument = inst;
        Write_File("n", f.Text(false));
        pt::SXTAL_Numor_Type n;
        pt::Read_SXTAL_Numor("n", inst, n);
        ASSERT_FALSE(pt::Numor_Error) << inst << ": " << Message();
        Expect_Frame(n, 3, 3, f);

        // Value 2 of the integer block tells the detector kind, and 1 is refused by both readers.
        f.detector = 1;
        Write_File("n", f.Text(false));
        pt::Read_SXTAL_Numor("n", inst, n);
        EXPECT_EQ(Message(), "This numor was made using Point detector in the " + inst + " Instrument");
        EXPECT_EQ(n.Numor, 12345);
        // n held 3 frames from the read before, so the 0 also shows that a new read clears the old
        // record.
        EXPECT_EQ(n.N_Frames, 0);  // stopped before the integer fields
    }
}

TEST(NumorSXTAL, ScanTypes)
{
    Work_Dir dir("sxtal_scans");
    SXTAL_Numor_File f;
    f.scan_type = "";
    Write_File("n", f.Text(false));
    pt::SXTAL_Numor_Type n;
    pt::Read_SXTAL_Numor("n", "J7", n);
    // A blank scan type in the title block is read as a q-scan.
    EXPECT_EQ(n.Scan_Type, "q-scan");

    // Four values a frame keep the written scan type; one frame of six makes it a q-scan and
    // only the first N_Angles + 3 values are kept.
    f.scan_type = "omega";
    f.n_angles = 1;
    Write_File("n", f.Text(false));
    pt::Read_SXTAL_Numor("n", "J7", n);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(n.Scan_Type, "omega");
    std::string text = f.Header_Blocks() + f.Frame(1, false);
    // The header still announces one angle, so a frame should hold 4 values, but frame 2 now holds
    // 6. Its first four are the ones f itself would write, which is why the frame can be checked
    // against f afterwards.
    SXTAL_Numor_File wide = f;
    wide.n_angles = 3;
    text += wide.Frame(2, false) + f.Frame(3, false);
    Write_File("n", text);
    pt::Read_SXTAL_Numor("n", "J7", n);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(n.Scan_Type, "q-scan");
    ASSERT_EQ(n.Frame_Values.extent(1), 4);
    Expect_Frame(n, 2, 2, f);
    // Y83 wants exactly N_Angles + 3 values and infers no q-scan.
    Write_File("n", text);
    f.instrument = "Y83";
    Write_File("y", f.Text(false));
    pt::Read_SXTAL_Numor("y", "Y83", n);
    // n still said "q-scan" from the J7 read, so "omega" must come from this file.
    EXPECT_EQ(n.Scan_Type, "omega");
}

TEST(NumorSXTAL, FaultsAndTheirMessages)
{
    Work_Dir dir("sxtal_faults");
    SXTAL_Numor_File f;
    // Frame 2 gets three reals where two angles call for five. Frame 1 stays whole, so the message
    // must name frame 2.
    auto three_values = [&](const SXTAL_Numor_File& g) {
        return g.Header_Blocks() + g.Frame(1, false) + bremtok_test::F_Block({1, 2, 3}) +
               bremtok_test::I_Block(g.Frame_Counts(2));
    };
    SXTAL_Numor_File y = f;
    y.instrument = "Y83";
    SXTAL_Numor_File v = f;
    v.instrument = "V24";
    struct Case {
        std::string instrument, text, message;
    };
    // The messages give the numor as 012345 although the file is called n, so that text comes from
    // the number in the file, written with six digits. The J7X case holds a good J7 file, which
    // shows that the name passed in is refused by itself.
    const std::vector<Case> cases = {
        {"J7", three_values(f),
         "Problem reading Time, Monitor, Counts, Angles parameters in the Frame: 2, Numor:012345"},
        {"Y83", y.Header_Blocks() + y.Frame(1, false) + bremtok_test::F_Block(bremtok_test::Ramp(4)) +
                    bremtok_test::I_Block(y.Frame_Counts(2)),
         "Problem reading Time, Monitor, Counts, Angles parameters in the Frame: 2, Numor:012345"},
        {"J7", f.Header_Blocks() + f.Frame(1, false) + bremtok_test::F_Block(f.Frame_Reals(2)) +
                   bremtok_test::I_Block(bremtok_test::Int_Ramp(11)),
         "Problem reading Counts in the Frame: 2"},
        {"J7", v.Text(false), "This numor does not correspond with J7 Format"},
        {"W37", "", " Problems trying to read the Numor for W37 Instrument in file n"},
        {"J7X", f.Text(false), " Not Implemented for the SXTAL Instrument name: J7X"},
    };
    for (const auto& c : cases) {
        Write_File("n", c.text);
        pt::SXTAL_Numor_Type n;
        pt::Read_SXTAL_Numor("n", c.instrument, n);
        EXPECT_EQ(Message(), c.message) << c.instrument;
        // Header_Only is shared between reads, so it has to be false again after each one,
        // including those that fail.
        EXPECT_FALSE(pt::Header_Only);
        // Frames read before the faulty one stay in the record.
        if (c.message.find("Counts in the Frame") != std::string::npos) Expect_Frame(n, 1, 1, f);
    }
    // A J7 frame block without values leaves the frame at zero.
    Write_File("n", f.Header_Blocks() + f.Frame(1, false) + bremtok_test::F_Block({}) +
                        bremtok_test::I_Block(f.Frame_Counts(2)) + f.Frame(3, false));
    pt::SXTAL_Numor_Type n;
    pt::Read_SXTAL_Numor("n", "J7", n);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_FLOAT_EQ(n.Frame_Values(1, 2), 0.0f);
    // The counts of frame 2 are still read after its empty real block: 100 * 2 + 1 = 201.
    EXPECT_FLOAT_EQ(n.Counts(1, 2), 201.0f);

    // A folder whose name holds ".Z" is no compression.
    Write_File("exp.Zn2/012345", SXTAL_Numor_File{}.Text(false));
    pt::Read_SXTAL_Numor("exp.Zn2/012345", "J7", n);
    EXPECT_FALSE(pt::Numor_Error) << Message();
    // A compressed name is refused before anything is read; the flag stays clear.
    pt::Read_SXTAL_Numor("dir/012345.Z", "J7", n, true);
    EXPECT_EQ(Message(), " Numor file is compressed. Please uncompress the numor before to use this routine");
    EXPECT_FALSE(pt::Header_Only);
    // A blank name or instrument returns at once, the record untouched.
    n.Numor = 77;
    pt::Read_SXTAL_Numor("", "J7", n);
    EXPECT_FALSE(pt::Numor_Error);
    // The marker value 77 would be lost if the record were cleared before the names are checked.
    EXPECT_EQ(n.Numor, 77);
}

TEST(NumorSXTAL, HeaderOnlyAndNoFrames)
{
    Work_Dir dir("sxtal_header_only");
    SXTAL_Numor_File f;
    Write_File("n", f.Text(false));
    pt::SXTAL_Numor_Type n;
    pt::Read_SXTAL_Numor("n", "J7", n, true);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_FALSE(pt::Header_Only);
    // A header-only read sets the frame and cell numbers but allocates no arrays, so callers must
    // test allocated() before using them.
    EXPECT_FALSE(n.Counts.allocated());
    EXPECT_FALSE(n.Frame_Values.allocated());
    EXPECT_EQ(n.N_Frames, 3);
    EXPECT_EQ(n.N_Pixels, 12);

    f.n_frames = 0;
    Write_File("n", f.Text(false));
    pt::Read_SXTAL_Numor("n", "J7", n);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    // A file with no frames differs from a header-only read: the arrays exist, with zero columns
    // and their usual number of rows.
    ASSERT_TRUE(n.Counts.allocated());
    EXPECT_EQ(n.Counts.extent(2), 0);
    EXPECT_EQ(n.Frame_Values.extent(1), 5);
}

// V24 frame numors.

SXTAL_Numor_File V24_File(int frames = 4)
{
    SXTAL_Numor_File f;
    f.instrument = "V24";
    f.n_frames = frames;
    return f;
}

TEST(NumorV24, FramesInAnyOrder)
{
    Work_Dir dir("v24_frames");
    const SXTAL_Numor_File f = V24_File();
    Write_File("v.num", f.Text(true));
    pt::SXTAL_Numor_Type full;
    pt::Read_SXTAL_Numor("v.num", "v24", full);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(full.File_Name, "v.num");
    EXPECT_EQ(full.Header_Lines, static_cast<int>(bremtok_test::Lines_Of(f.Header_Blocks()).size()));
    EXPECT_EQ(full.Frame_Lines, static_cast<int>(bremtok_test::Lines_Of(f.Frame(1, true)).size()));
    EXPECT_EQ(full.Selected_Frames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(full.Scan_Type, "omega");
    for (int k = 1; k <= 4; ++k) Expect_Frame(full, k, k, f);

    // Forward over two frames, then back over three; the same frame twice; each equals the
    // full read's column.
    struct Case {
        std::vector<int> frames, kept;
    };
    for (const Case& c : {Case{{3, 1}, {3, 1}}, Case{{2, 2}, {2, 2}}, Case{{0, 4, 9}, {4}}, Case{{4, 1, 3}, {4, 1, 3}}}) {
        pt::SXTAL_Numor_Type n;
        pt::Read_SXTAL_Numor("v.num", "V24", n, false, c.frames);
        ASSERT_FALSE(pt::Numor_Error) << Message();
        EXPECT_EQ(n.Selected_Frames, c.kept);
        ASSERT_EQ(n.Counts.extent(2), static_cast<int>(c.kept.size()));
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            const int column = static_cast<int>(i) + 1;
            // Exact equality is right here, since both records read the same digits from the same
            // file.
            for (int row = 1; row <= 5; ++row)
                EXPECT_EQ(n.Frame_Values(row, column), full.Frame_Values(row, c.kept[i]));
            for (int cell = 1; cell <= f.n_pixels; ++cell)
                EXPECT_EQ(n.Counts(cell, column), full.Counts(cell, c.kept[i]));
        }
    }
    pt::SXTAL_Numor_Type n;
    const std::vector<int> none{0, 7};
    // With 0 and 7 both dropped nothing is left to read, and that is an error, unlike a selection
    // that is only partly out of range.
    pt::Read_SXTAL_Numor("v.num", "V24", n, false, none);
    EXPECT_EQ(Message(), " Invalid frames selection.");
    EXPECT_TRUE(n.Selected_Frames.empty());
}

TEST(NumorV24, HeaderKeptForTheSameFile)
{
    Work_Dir dir("v24_same_file");
    SXTAL_Numor_File f = V24_File();
    f.scan_type = "";
    Write_File("v.num", f.Text(true));
    pt::SXTAL_Numor_Type n;
    pt::Read_SXTAL_Numor("v.num", "V24", n, true);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_TRUE(n.Scan_Type.blank());  // no q-scan inferred here
    EXPECT_FALSE(n.Counts.allocated());
    // A matching file name in the record is what tells the next call that the header is already
    // there.
    EXPECT_EQ(n.File_Name, "v.num");
    // The next call reads frames only: a header field changed in the record stays.
    n.Title = "kept";
    const std::vector<int> one{2};
    pt::Read_V24_Numor("v.num", n, one);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(n.Title, "kept");
    // The selected frame 2 is stored in column 1.
    Expect_Frame(n, 1, 2, f);
    // And again from wherever the last call stopped.
    pt::Read_V24_Numor("v.num", n);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    // The call before stopped after frame 2, so the reader has to go back to reach frame 1.
    for (int k = 1; k <= 4; ++k) Expect_Frame(n, k, k, f);
}

TEST(NumorV24, HeaderTrustedOnlyWhenComplete)
{
    Work_Dir dir("v24_trust");
    SXTAL_Numor_File f = V24_File();
    f.instrument = "v24";  // lower case fails the check
    Write_File("v.num", f.Text(true));
    pt::SXTAL_Numor_Type n;
    pt::Read_V24_Numor("v.num", n);
    EXPECT_EQ(Message(), "This numor does not match with V24 Format");
    // After a failed header the name must stay blank, or the next call would take the record as
    // already holding this file's header.
    EXPECT_TRUE(n.File_Name.blank());
    // The next call on the same record reads the header again rather than frames of a
    // header it never had.
    pt::Read_V24_Numor("v.num", n);
    EXPECT_EQ(Message(), "This numor does not match with V24 Format");
    EXPECT_FALSE(n.Counts.allocated());

    // The check on the file's own text accepts a leading blank, though not lower case; the
    // caller's argument may be lower case.
    f.instrument = " V24";
    Write_File("w.num", f.Text(true));
    pt::Read_V24_Numor("w.num", n);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    Expect_Frame(n, 4, 4, f);
}

TEST(NumorV24, OldUnitsClosed)
{
    Work_Dir dir("v24_units");
    const SXTAL_Numor_File f = V24_File(2);
    Write_File("a.num", f.Text(true));
    Write_File("b.num", f.Text(true));
    pt::SXTAL_Numor_Type a, b;
    pt::Read_V24_Numor("a.num", a);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    // The reader leaves its file open between calls. Unit_Of_File gives the unit, or -1 when the
    // file is not open.
    const int unit = halvane::io::Unit_Of_File("a.num");
    EXPECT_GT(unit, 0);
    pt::Read_V24_Numor("a.num", a);
    EXPECT_EQ(halvane::io::Unit_Of_File("a.num"), unit);  // the open unit is used again
    pt::Read_V24_Numor("b.num", b);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    // Opening another numor file closes the one before, so at most one of these two is open at a
    // time.
    EXPECT_EQ(halvane::io::Unit_Of_File("a.num"), -1);
    EXPECT_GT(halvane::io::Unit_Of_File("b.num"), 0);
    // The first record still reads its frames: the file is opened again.
    pt::Read_V24_Numor("a.num", a);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    Expect_Frame(a, 2, 2, f);
    // The last file is still open at this point and is closed before the work directory goes out
    // of scope.
    halvane::io::Close_Unit(halvane::io::Unit_Of_File("a.num"));
}

TEST(NumorV24, FaultsAndTheirMessages)
{
    Work_Dir dir("v24_faults");
    const SXTAL_Numor_File f = V24_File(3);
    SXTAL_Numor_File short_frame = f;
    short_frame.n_angles = 1;  // one value fewer: N_Angles + 2
    SXTAL_Numor_File fewer_cells = f;
    // Eleven counts still take two lines, and four reals still take one, so these frames keep the
    // usual 11 lines. The reader therefore finds the next marker where it expects it, and the
    // fault shows up in the number of values.
    fewer_cells.n_pixels = 11;
    // Frame 2 one line longer than the first: frame 3 no longer starts where the layout says.
    const std::string longer = bremtok_test::S_Block() + bremtok_test::F_Block(f.Frame_Reals(2), {"F", "more"}) +
                               bremtok_test::I_Block(f.Frame_Counts(2));
    struct Case {
        std::string text, message;
        bool header_only = false;
    };
    const std::vector<Case> cases = {
        {f.Header_Blocks() + f.Frame(1, true) + short_frame.Frame(2, true) + f.Frame(3, true),
         "Problem reading Time, Monitor, Counts, Angles parameters in the Frame: 2, Numor:012345"},
        {f.Header_Blocks() + f.Frame(1, true) + f.Frame(2, true) + fewer_cells.Frame(3, true),
         "Problem reading Counts in the Frame: 3"},
        {f.Header_Blocks() + f.Frame(1, true) + longer + f.Frame(3, true),
         " Frame 3 of Numor:012345 does not start at its marker line"},
        {f.Header_Blocks(), " v.num has no frame.", true},
        {f.Frame(1, true), " v.num has no header."},
    };
    for (const auto& c : cases) {
        // A fresh record each time, so every case reads its header.
        Write_File("v.num", c.text);
        pt::SXTAL_Numor_Type n;
        pt::Read_SXTAL_Numor("v.num", "V24", n, c.header_only);
        EXPECT_EQ(Message(), c.message);
        // The unit is closed so that the next case opens its newly written text and does not go on
        // in the old one.
        halvane::io::Close_Unit(halvane::io::Unit_Of_File("v.num"));
    }
    pt::SXTAL_Numor_Type n;
    n.Numor = 5;
    pt::Read_V24_Numor("missing.num", n);
    EXPECT_EQ(Message(), " The file missing.num does not exist.");
    // A missing file is noticed before the record is touched.
    EXPECT_EQ(n.Numor, 5);
}

}  // namespace

// The powder numor readers on synthetic numors of every instrument, whole and header only, and
// their malformed variants with the messages they give.
#include <gtest/gtest.h>

#include <cmath>

#include "common/work_dir.h"
#include "halvane/patterns/powder_numors.h"
#include "patterns/numor_test_files.h"

namespace {

namespace pt = halvane::patterns;
using namespace bremtok_test;

// The expected messages below that start with a blank, such as " Problems trying to read the
// Numor", show that trimmed() leaves leading blanks in place; they must stay in the expected
// strings.
std::string Message() { return std::string(pt::Numor_Error_Message.trimmed()); }

// Builds an I1 block of 31 values from the ramp 100 to 130 and overwrites the entries the readers
// use for sizes. Indices here count from 0, so v[23], the pixel count, is the 24th value of the
// block. Entries left alone keep their ramp value: v[24] to v[30] are 124 to 130, which the R7M
// test finds again as its acquisition flags.
std::vector<int> I1_Values(int principal, int n_angles, int n_frames, int n_pixels, int calc = 0)
{
    std::vector<int> v = Int_Ramp(31, 100);
    v[3] = principal;
    v[4] = n_angles;
    v[6] = n_frames;
    v[7] = 77;  // the acquisition code of R7M's short layouts
    v[8] = calc;
    v[23] = n_pixels;
    return v;
}

// Because F1(n) is n / 2 with n counted from 1, an expected value tells which entry the reader
// took: a wavelength of 9.0 is entry 18, and an environment value of 23.0 is entry 46. The last
// entry is 25.0.
std::vector<double> F1_Values() { return Ramp(50, 0.5, 0.5); }  // F1(n) = n / 2

// W4K: frames of monitor, time (ms), angle (mdeg), a spare value and the 25 cells.
std::vector<int> W4K_Frames(int frames, int extra = 0)
{
    // Frame 2, for example, is 2000, 2502, 20500, 9 and then 201 to 225, which makes 4 + 25 = 29
    // values. Every number differs by frame except the spare 9, so a reader that starts a frame at
    // the wrong offset gives visibly wrong values.
    std::vector<int> v;
    for (int k = 1; k <= frames; ++k) {
        v.insert(v.end(), {1000 * k, 2500 + k, 10000 * k + 500, 9});
        for (int j = 1; j <= 25; ++j) v.push_back(100 * k + j);
    }
    // These trailing values belong to no frame. With 3 frames and 1 extra the block holds 88
    // values where the header implies 3 * 29 = 87.
    for (int i = 0; i < extra; ++i) v.push_back(1);
    return v;
}

// The frame count written in I1 follows the frames really present, so sizes agree unless extra is
// set. The name goes into the A1 text, which lets a test offer a well-formed W4K body under
// another instrument's name.
std::string W4K_Numor(int frames, int extra = 0, const std::string& name = "W4K")
{
    return R_Block(4321) + A_Block(A1_Text(name)) + A_Block(halvane::text::Pad("Sample title of W4K run", 80)) +
           S_Block() + F_Block(F1_Values()) + I_Block(I1_Values(3, 2, frames, 25)) + I_Block(W4K_Frames(frames, extra));
}

// Writes the content to the file "numor", replacing what an earlier call left there, and reads it
// back. The name is relative, so the caller creates its Work_Dir first, and the name also appears
// in some expected messages. The object is returned after a failed read too, so a test can look at
// what was filled; success is told by Numor_Error alone, which describes the latest read.
pt::Powder_Numor_Type Read(const std::string& content, const std::string& instrument,
                           std::optional<bool> header_only = std::nullopt)
{
    Write_File("numor", content);
    pt::Powder_Numor_Type n;
    pt::Read_Powder_Numor("numor", instrument, n, header_only);
    return n;
}

// Traces values from the file blocks to the fields. Counts and Frame_Values are indexed from 1,
// with the frame as the second index, whereas Environment and Scan are indexed from 0.
TEST(PowderNumorW4K, FramesCountsMonitorAndTime)
{
    Work_Dir dir("numor_w4k");
    // The leading blank and the lower case are deliberate input: the name must still select the
    // W4K reader, and the Instrument field must come out as "W4K".
    const auto n = Read(W4K_Numor(3), " w4k");
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(n.Numor, 4321);
    EXPECT_EQ(n.Instrument, "W4K");
    EXPECT_EQ(n.Header.str(), halvane::text::Pad("exp-alpha    12-Mar-08 10:11:12", 32));
    EXPECT_EQ(n.Title, "Sample title of W4K run");
    EXPECT_EQ(n.Scan_Type, "2theta");
    EXPECT_EQ(n.Principal_Angle, 3);
    EXPECT_EQ(n.N_Angles, 2);
    EXPECT_EQ(n.N_Frames, 3);
    EXPECT_EQ(n.N_Pixels, 25);
    EXPECT_FLOAT_EQ(n.Wavelength, 9.0f);
    EXPECT_FLOAT_EQ(n.Environment[0], 23.0f);
    EXPECT_FLOAT_EQ(n.Environment[4], 25.0f);
    ASSERT_EQ(n.Counts.extent(1), 25);
    ASSERT_EQ(n.Frame_Values.extent(1), 4);
    EXPECT_FLOAT_EQ(n.Counts(1, 1), 101.0f);
    // Cell 25 of frame 3 was written as 100 * 3 + 25.
    EXPECT_FLOAT_EQ(n.Counts(25, 3), 325.0f);
    // The rows are not in file order. The file holds monitor before time, while row 1 is the time,
    // 2502 ms as 2.502 s, and row 2 the monitor.
    EXPECT_FLOAT_EQ(n.Frame_Values(1, 2), 2.502f);
    EXPECT_FLOAT_EQ(n.Frame_Values(2, 2), 2000.0f);
    // The third frame's angle was written as 10000 * 3 + 500 = 30500 mdeg.
    EXPECT_FLOAT_EQ(n.Frame_Values(3, 3), 30.5f);
    // The fourth row is zero, although the file has the spare value 9 in that place.
    EXPECT_FLOAT_EQ(n.Frame_Values(4, 3), 0.0f);
    // Times are summed over the frames, but the monitor is not: 2000 is the mean of 1000, 2000 and
    // 3000, and their sum would be 6000.
    EXPECT_NEAR(n.Time, 2.501 + 2.502 + 2.503, 1e-5);
    EXPECT_FLOAT_EQ(n.Monitor, 2000.0f);
}

TEST(PowderNumorW4K, HeaderOnlyAndMalformedVariants)
{
    Work_Dir dir("numor_w4k_bad");
    const auto h = Read(W4K_Numor(3), "W4K", true);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    // The header_only argument must not leave the module's own flag set, or later reads that pass
    // no argument would be affected.
    EXPECT_FALSE(pt::Header_Only);
    EXPECT_EQ(h.N_Pixels, 25);
    EXPECT_FALSE(h.Counts.allocated());
    // The header gives the sizes, but time and monitor are stored with the frames, so a
    // header-only read leaves them at zero.
    EXPECT_EQ(h.Monitor + h.Time, 0.0f);

    // One value too many makes the block disagree with its header. The read fails, yet the header
    // fields stay filled and Counts is allocated with zeros, so a caller must test Numor_Error and
    // not rely on an empty array.
    const auto extra = Read(W4K_Numor(3, 1), "W4K");
    EXPECT_EQ(Message(), "Counts problems in Numor format for W4K Instrument");
    EXPECT_EQ(extra.N_Frames, 3);
    ASSERT_TRUE(extra.Counts.allocated());
    for (float c : extra.Counts) EXPECT_EQ(c, 0.0f);

    struct Case {
        std::string content;
        std::string message;
    };
    // The variants go from a wrong name and a surplus F block to blocks too short for the entries
    // wanted: 20 integers cannot supply the 24th, the pixel count, and 47 reals cannot supply the
    // 50th, an environment value. With 99999999 frames of 99999999 cells the product is near 1e16,
    // far beyond a 32-bit int, so the sizes have to be refused before they are used to allocate.
    // The last variant is an empty file.
    const std::vector<Case> cases = {
        {W4K_Numor(1, 0, "R7M"), "This numor does not correspond with W4K Format"},
        {W4K_Numor(1) + F_Block({1.0}), "This numor does not correspond with W4K Format"},
        {R_Block(7) + A_Block(A1_Text("W4K")) + A_Block("t") + S_Block() + F_Block(F1_Values()) +
             I_Block(Int_Ramp(20)) + I_Block({1}),
         "Too few values in block I1 of Numor:000007"},
        {R_Block(7) + A_Block(A1_Text("W4K")) + A_Block("t") + S_Block() + F_Block(Ramp(47)) +
             I_Block(I1_Values(0, 2, 1, 25)) + I_Block({1}),
         "Too few values in block F1 of Numor:000007"},
        // One angle: frames of 28 values leave no room for the cells after the fourth.
        {R_Block(7) + A_Block(A1_Text("W4K")) + A_Block("t") + S_Block() + F_Block(F1_Values()) +
             I_Block(I1_Values(0, 1, 1, 25)) + I_Block(Int_Ramp(28)),
         "Counts problems in Numor format for W4K Instrument"},
        {R_Block(7) + A_Block(A1_Text("W4K")) + A_Block("t") + S_Block() + F_Block(F1_Values()) +
             I_Block(I1_Values(0, 2, 99999999, 99999999)) + I_Block({1}),
         "Impossible numor sizes in Numor:000007"},
        {"", " Problems trying to read the Numor for W4K Instrument in file numor"},
    };
    for (const auto& c : cases) {
        // The returned object is ignored here; the error flag and message of this read are what
        // the case checks.
        Read(c.content, "W4K");
        EXPECT_TRUE(pt::Numor_Error) << c.message;
        EXPECT_EQ(Message(), c.message);
    }
}

std::string R7M_Numor(int layout, int numor)
{
    std::string s = R_Block(numor) + A_Block(A1_Text("R7M")) + A_Block("R7M title") + S_Block();
    if (layout == 1)
        return s + F_Block(F1_Values()) + F_Block({4000, 1234, 7.5, 20000, 30000}) + I_Block(I1_Values(2, 1, 1, 12, 4)) +
               I_Block(Int_Ramp(12, 10));
    // Monitor, time and angle come first in the counts block, so its 6 values leave 6 - 3 = 3
    // cells.
    if (layout == 2) return s + F_Block(F1_Values()) + I_Block(Int_Ramp(8)) + I_Block({555, 3000, 4500, 7, 8, 9});
    // Here the counts are reals in the second F block, and monitor and time are the first two
    // entries of the 18-value F1.
    return s + F_Block(Ramp(18, 0.5, 0.5)) + F_Block({1.5, 2.5, 3.5}) + I_Block(Int_Ramp(8));
}

// Reads the layouts one after another, then a header, a wrong name and the malformed or negative
// variants. The expected numbers show which block each field was taken from.
TEST(PowderNumorR7M, ThreeLayouts)
{
    Work_Dir dir("numor_r7m");
    // Text after the instrument name is ignored when a blank separates it. "R7MX" further down is
    // refused, so the name is not matched by its first letters alone.
    auto one = Read(R7M_Numor(1, 102576), "R7M extra text");
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_FLOAT_EQ(one.Scan[1], 0.2f);
    EXPECT_FLOAT_EQ(one.Scan[0], 3.5f);
    EXPECT_EQ(one.N_Pixels, 12);
    EXPECT_EQ(one.Calc_Angle_Type, 4);
    // The flags start at the 25th value of I1, which the ramp set to 100 + 24 = 124.
    EXPECT_EQ(one.Acquisition_Flags[0], 124);
    EXPECT_EQ(one.Acquisition_Flags[6], 130);
    EXPECT_FLOAT_EQ(one.Time, 4.0f);
    EXPECT_FLOAT_EQ(one.Monitor, 1234.0f);
    // The five values are those of the second F block in file order. The time and the last two are
    // divided by 1000, so 20000 becomes 20.0, while 7.5 is kept as it is.
    ASSERT_EQ(one.Frame_Values.extent(1), 5);
    EXPECT_FLOAT_EQ(one.Frame_Values(3, 1), 7.5f);
    EXPECT_FLOAT_EQ(one.Frame_Values(4, 1), 20.0f);
    EXPECT_FLOAT_EQ(one.Frame_Values(5, 1), 30.0f);
    EXPECT_FLOAT_EQ(one.Counts(12, 1), 21.0f);

    auto two = Read(R7M_Numor(2, 102577), "R7M");
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_FLOAT_EQ(two.Scan[1], 0.1f);
    EXPECT_EQ(two.N_Pixels, 3);
    // The I1 block of this layout has just 8 values, 1 to 8, and the first flag is the last of
    // them.
    EXPECT_EQ(two.Acquisition_Flags[0], 8);
    EXPECT_FLOAT_EQ(two.Monitor, 555.0f);
    EXPECT_FLOAT_EQ(two.Time, 3.0f);
    // The angle 4500 from the counts block is divided by 1000, as is the time 3000.
    EXPECT_FLOAT_EQ(two.Scan[0], 4.5f);
    EXPECT_FLOAT_EQ(two.Environment[2], 24.0f);
    EXPECT_FLOAT_EQ(two.Counts(3, 1), 9.0f);
    EXPECT_FALSE(two.Frame_Values.allocated());

    auto three = Read(R7M_Numor(3, 9), "R7M");
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(three.N_Pixels, 3);
    // Entry 1 of the halves ramp is the monitor, 0.5, entry 2 the time, 1.0, and entry 15 the
    // first environment value, 7.5.
    EXPECT_FLOAT_EQ(three.Monitor, 0.5f);
    EXPECT_FLOAT_EQ(three.Time, 1.0f);
    EXPECT_FLOAT_EQ(three.Scan[0], 1.5f);
    EXPECT_FLOAT_EQ(three.Environment[0], 7.5f);
    EXPECT_FLOAT_EQ(three.Counts(2, 1), 2.5f);

    auto header = Read(R7M_Numor(2, 5), "R7M", true);
    // The pixel count of this layout comes from the length of the counts block, so it is known
    // even when the counts themselves are not kept.
    EXPECT_EQ(header.N_Pixels, 3);
    EXPECT_FALSE(header.Counts.allocated());

    Read(R7M_Numor(1, 5), "R7MX");
    EXPECT_EQ(Message(), " Not Implemented for the Powder Instrument name: R7MX");
    std::string bad = R7M_Numor(1, 5);
    bad.replace(bad.rfind("IIIIIIIIII"), 0, F_Block({1}));
    Read(bad, "R7M");
    EXPECT_EQ(Message(), "This numor does not correspond with R7M Format");

    // A negative count in each layout: its variance would give a sigma that is not a number.
    const std::string s = R_Block(9) + A_Block(A1_Text("R7M")) + A_Block("R7M title") + S_Block();
    // The negative value is the second cell in each layout, so one expected message serves all
    // three. In the second layout it is the fifth value of its block, which checks that the
    // message counts cells and not block entries.
    const std::vector<std::string> negative = {
        s + F_Block(F1_Values()) + F_Block({4000, 1234, 7.5, 20000, 30000}) + I_Block(I1_Values(2, 1, 1, 3, 4)) +
            I_Block({10, -11, 12}),
        s + F_Block(F1_Values()) + I_Block(Int_Ramp(8)) + I_Block({555, 3000, 4500, 7, -8, 9}),
        s + F_Block(Ramp(18, 0.5, 0.5)) + F_Block({1.5, -2.5, 3.5}) + I_Block(Int_Ramp(8)),
    };
    for (const std::string& numor : negative) {
        Read(numor, "R7M");
        EXPECT_TRUE(pt::Numor_Error);
        EXPECT_EQ(Message(), "A negative count (cell 2) in Numor:" + pt::Numor_Name(9));
    }
    // A count that is not a number passes no comparison with 0: refused with its line and value.
    Read(s + F_Block(Ramp(18, 0.5, 0.5)) + F_Block({1.5, std::nan(""), 3.5}) + I_Block(Int_Ramp(8)), "R7M");
    EXPECT_TRUE(pt::Numor_Error);
    EXPECT_EQ(Message(), " Unreadable numbers at line 23 of the numor\n => numor, line 23, item 2: \"NAN\" is not a finite number");
}

// A numor cut short, within its counts or within an earlier block, is refused whole: the counts
// it lacks are no zeros, whatever block is read after the cut one. The whole file reads.
TEST(PowderNumorR7M, ANumorCutShortIsRefused)
{
    Work_Dir dir("numor_r7m_cut");
    const std::string s = R_Block(9) + A_Block(A1_Text("R7M")) + A_Block("R7M title") + S_Block();
    // Three leading values and 40 cells, 101 to 140, follow the second R7M layout. The block is
    // long enough to be cut both inside a line and between lines.
    std::vector<int> counts = {555, 3000, 4500};
    for (int j = 1; j <= 40; ++j) counts.push_back(100 + j);
    const std::string whole = s + F_Block(F1_Values()) + I_Block(Int_Ramp(8)) + I_Block(counts);
    // The uncut file has to read first; otherwise the refusals below could come from something
    // other than the cut.
    Read(whole, "R7M");
    ASSERT_FALSE(pt::Numor_Error) << Message();
    // Cut within a line of counts, after a whole line of them, and after half of F1's lines.
    const std::string cut_counts = whole.substr(0, whole.size() - 100);
    const std::string f1 = F_Block(F1_Values());
    std::size_t at = 0;
    // Each pass moves to the character after the next line end, so the loop stops at the start of
    // the ninth line of the block.
    for (int line = 0; line < 8; ++line) at = f1.find('\n', at) + 1;
    const std::string cut_f1 = s + f1.substr(0, at) + I_Block(Int_Ramp(8)) + I_Block(counts);
    // Cut inside a line: that line is refused, with the layer's note of the cut.
    Read(cut_counts, "R7M");
    EXPECT_TRUE(pt::Numor_Error);
    EXPECT_NE(Message().find("which has no line end: the file was cut"), std::string::npos) << Message();
    for (const std::string& numor : {whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1), cut_f1}) {
        const auto n = Read(numor, "R7M");
        EXPECT_TRUE(pt::Numor_Error);
        EXPECT_NE(Message().find(" of them are in the file"), std::string::npos) << Message();
        // Position 0 means that the message begins with this text, leading blank included.
        EXPECT_EQ(Message().find(" The numor ends within a block of "), 0u) << Message();
    }
}

// Writes a pair of blocks for each frame, five reals and then four counts. A header_frames above 0
// replaces the frame count in I1 without changing the frames written, so the header can promise
// more than the file holds.
std::string H6W_Numor(int frames, int extra_in_frame2 = 0, int header_frames = 0)
{
    // The scan type sits behind the title, from character 73 on, so the title has to be padded to
    // 72.
    std::string title = halvane::text::Pad("H6W title", 72) + "2theta  ";
    std::string s = R_Block(200) + A_Block(A1_Text("H6W")) + A_Block(title) + S_Block() + F_Block(F1_Values()) +
                    I_Block(I1_Values(1, 2, header_frames > 0 ? header_frames : frames, 4, 6));
    for (int k = 1; k <= frames; ++k) {
        std::vector<double> f = {1000.0 * k, 50.0 * k, 2.5 * k, 100.0, 200.0};
        // Lengthens the reals of the second frame alone, so that the first still reads and the
        // failure must name frame 2.
        if (k == 2) f.resize(f.size() + static_cast<std::size_t>(extra_in_frame2), 1.0);
        s += F_Block(f) + I_Block(Int_Ramp(4, 10 * k));
    }
    return s;
}

TEST(PowderNumorH6W, FramesAndTheirFailures)
{
    Work_Dir dir("numor_h6w");
    auto n = Read(H6W_Numor(2), "H6W");
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(n.Scan_Type, "2theta");
    EXPECT_FLOAT_EQ(n.Scan[0], 18.0f);
    EXPECT_EQ(n.Calc_Angle_Type, 6);
    // Times add up, 1 + 2 s, while the monitor is the mean of 50 and 100.
    EXPECT_FLOAT_EQ(n.Time, 3.0f);
    EXPECT_FLOAT_EQ(n.Monitor, 75.0f);
    EXPECT_FLOAT_EQ(n.Frame_Values(3, 2), 5.0f);
    // The fourth and fifth reals are written as 100 and 200; the fifth is expected divided by
    // 1000. The third is kept, 2.5 * 2 = 5.0 in frame 2.
    EXPECT_FLOAT_EQ(n.Frame_Values(5, 1), 0.2f);
    EXPECT_FLOAT_EQ(n.Counts(4, 2), 23.0f);

    auto h = Read(H6W_Numor(2), "H6W", true);
    // In a header-only read the time and monitor are those of the first frame, not the sum and the
    // mean.
    EXPECT_FLOAT_EQ(h.Time, 1.0f);
    EXPECT_FLOAT_EQ(h.Monitor, 50.0f);

    auto bad = Read(H6W_Numor(2, 1), "H6W");
    EXPECT_EQ(Message(), "Problem reading Time, Monitor, Counts, Angles parameters in Frame: 2 Numor:000200");
    // Frames read before the failing one keep their counts.
    EXPECT_FLOAT_EQ(bad.Counts(1, 1), 10.0f);
    // Frames the file does not hold: the frame message, no read past the block table.
    Read(H6W_Numor(2, 0, 5), "H6W");
    EXPECT_EQ(Message(), "Problem reading Time, Monitor, Counts, Angles parameters in Frame: 3 Numor:000200");
    Read(W4K_Numor(1), "H6W");
    EXPECT_EQ(Message(), "This numor does not correspond to H6W Format");
}

std::string V6_Numor(int banks, const std::string& a2)
{
    std::vector<double> f1 = Ramp(39);
    std::string s = R_Block(66) + A_Block(A1_Text("v6")) + A_Block(a2) + F_Block(f1) + F_Block({301, 302, 303});
    for (int k = 1; k <= banks; ++k) s += I_Block(Int_Ramp(64, 1000 * k));
    return s;
}

TEST(PowderNumorV6, BanksTitleAndFrameValues)
{
    Work_Dir dir("numor_v6");
    // The trailing blanks of the requested name and the lower-case "v6" in the file must both be
    // accepted.
    auto n = Read(V6_Numor(9, "Title: my sample Subtitle: none"), "V6  ");
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(n.Instrument, "V6");
    // The title is what stands between "Title:" and "Subtitle:", with the blanks around it kept.
    EXPECT_EQ(n.Title.str().substr(0, 11), " my sample ");
    EXPECT_EQ(n.Scan_Type, "2Theta");
    EXPECT_FLOAT_EQ(n.Wavelength, 5.0f);
    EXPECT_FLOAT_EQ(n.Monitor, 1.0f);
    // The three values 301, 302 and 303 end up in reverse: the last one comes first.
    EXPECT_FLOAT_EQ(n.Environment[0], 303.0f);
    EXPECT_FLOAT_EQ(n.Environment[2], 301.0f);
    EXPECT_FLOAT_EQ(n.Frame_Values(1, 1), 2.0f);
    EXPECT_FLOAT_EQ(n.Frame_Values(3, 1), 11.0f);
    EXPECT_FLOAT_EQ(n.Frame_Values(3, 2), 39.0f);
    EXPECT_FLOAT_EQ(n.Frame_Values(4, 2), 0.0f);
    EXPECT_FLOAT_EQ(n.Counts(64, 9), 9063.0f);

    auto h = Read(V6_Numor(9, "no title here"), "V6", true);
    EXPECT_TRUE(h.Title.blank());
    // Passes for an unallocated array as well as for one of zeros.
    for (float c : h.Counts) EXPECT_EQ(c, 0.0f);
    // Four banks are present, so the first missing one, 5, is named.
    Read(V6_Numor(4, "x"), "V6");
    EXPECT_EQ(Message(), "Problem reading Counts for Detector 5 for V6 Instrument");
}

// Writes six F blocks, or more with extra_f, and the counts in a J block. Block k starts at 10 *
// k, so a value shows its origin: the fifth, with 52 entries, runs from 50 to 101 and ends with
// the monitor, 100, and the time, 101.
std::string M73_Numor(int counts, const std::string& a2, int extra_f = 0)
{
    std::string s = R_Block(412345) + A_Block(A1_Text("M73")) + A_Block(a2) + S_Block();
    s += F_Block(Ramp(5), {"optics", "lambda1         lambda2         lambda3         wavelength"});
    for (int k = 2; k <= 6 + extra_f; ++k) s += F_Block(Ramp(k == 5 ? 52 : 6, 10.0 * k));
    return s + J_Block(Int_Ramp(counts));
}

std::string M73_Sample_Text()
{
    return halvane::text::Pad("Title : a title", 80) + halvane::text::Pad("Local contact: x", 80) +
           halvane::text::Pad("SAMPLE             : NiO", 80) + halvane::text::Pad("Experimentalist: y", 80);
}

TEST(PowderNumorM73, CountsTitleAndHeaderOnly)
{
    Work_Dir dir("numor_m73");
    auto n = Read(M73_Numor(1600, M73_Sample_Text()), "M73");
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(n.Numor, 412345);
    // The title joins the sample, "--" and the title text.
    EXPECT_EQ(n.Title, " NiO-- a title");  // the blank after the colon is kept
    EXPECT_EQ(n.N_Pixels, 1600);
    EXPECT_FLOAT_EQ(n.Scan[1], 0.1f);
    EXPECT_EQ(n.Counts.extent(1), 1600);
    EXPECT_FLOAT_EQ(n.Counts(1600, 1), 1600.0f);
    EXPECT_FLOAT_EQ(n.Wavelength, 4.0f);
    EXPECT_FLOAT_EQ(n.Monitor, 100.0f);
    EXPECT_FLOAT_EQ(n.Time, 101.0f);
    EXPECT_FLOAT_EQ(n.Environment[0], 61.0f);
    EXPECT_FLOAT_EQ(n.Scan[0], 64.0f);

    auto h = Read(M73_Numor(1600, "Title : only\nLocal"), "M73", true);
    // Here the pixel count is not known without the counts, unlike in the R7M header read, and the
    // scan step stays zero with it.
    EXPECT_EQ(h.N_Pixels, 0);
    EXPECT_EQ(h.Scan[1], 0.0f);
    EXPECT_FALSE(h.Counts.allocated());
    EXPECT_FLOAT_EQ(h.Time, 101.0f);

    // A seventh F block is enough for a refusal.
    Read(M73_Numor(10, "x", 1), "M73");
    EXPECT_EQ(Message(), "This numor: numor does not correspond with M73 Format");
    auto sample_only = Read(M73_Numor(3, halvane::text::Pad("SAMPLE             : Fe", 80) + "Experimentalist"), "M73");
    // The "--" stays even when no title follows the sample.
    EXPECT_EQ(sample_only.Title, " Fe--");
}

TEST(PowderNumorM73, ParameterGroups)
{
    Work_Dir dir("numor_m73_groups");
    // The text is 91 characters long: two tab-separated "name:value" pairs, then blanks that must
    // not count as a third pair.
    Write_File("long", M73_Numor(3, "Name:NiO\tLocal Contact:someone\t" + std::string(60, ' ')));
    pt::Numor_Type g;
    pt::Read_M73_Numor_Groups("long", g);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(g.Instrument, "M73");
    EXPECT_EQ(g.Experiment_Name, "exp-alpha");
    ASSERT_EQ(g.Sample_Information.N, 2);
    EXPECT_EQ(g.Sample_Information.Names[1], "Local Contact");
    EXPECT_EQ(g.Sample_Information.Texts[0], "NiO");
    // The block has five values but four names, so N follows the values.
    ASSERT_EQ(g.Optics_And_Reactor.N, 5);
    EXPECT_EQ(g.Optics_And_Reactor.Names[3], "wavelength");
    EXPECT_TRUE(g.Monochromator_Motors.Names[0].blank());
    EXPECT_EQ(g.DAQ_Parameters.N, 52);
    EXPECT_EQ(g.Counts_Information.Values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g.Counts_Information.Names.size(), 1u);
    EXPECT_EQ(g.DAQ_Flags.N + g.Spare_Group.N, 0);

    Write_File("short", M73_Numor(3, "short text"));
    // The same object is read into again: the two pairs of the first read must give way to the
    // four fixed names, and the short text becomes the title.
    pt::Read_M73_Numor_Groups("short", g);
    ASSERT_EQ(g.Sample_Information.N, 4);
    EXPECT_EQ(g.Sample_Information.Names[3], "Proposal Number");
    EXPECT_EQ(g.Title, "short text");
}

TEST(PowderNumorDispatch, KeysAndCompressedNames)
{
    Work_Dir dir("numor_dispatch");
    Write_File("sub/numor", W4K_Numor(1));
    pt::Powder_Numor_Type n;
    // A backslash in the path has to lead to the file written with a forward slash.
    pt::Read_Powder_Numor("sub\\numor", "W4K", n);
    EXPECT_FALSE(pt::Numor_Error) << Message();
    // No file of this name was written, so the message shows that the ending is checked before any
    // attempt to open it.
    pt::Read_Powder_Numor("sub/numor.Z", "W4K", n);
    EXPECT_EQ(Message(), " Numor file is compressed. Please uncompress the numor before to use this routine");
    // A ".Z" inside a name that does not end in it is no compression.
    Write_File("exp.Zn2/w.Zr", W4K_Numor(1));
    pt::Read_Powder_Numor("exp.Zn2/w.Zr", "W4K", n);
    EXPECT_FALSE(pt::Numor_Error) << Message();
    // The lower-case ending is not taken for compression; the read goes on and fails for want of
    // the file.
    pt::Read_Powder_Numor("sub/numor.z", "W4K", n);
    EXPECT_EQ(Message(), " Problems trying to read the Numor for W4K Instrument in file sub/numor.z");
    pt::Read_Powder_Numor("", "W4K", n);
    // An empty file name is no error, and the message of the call before must not linger.
    EXPECT_FALSE(pt::Numor_Error);
}

}  // namespace

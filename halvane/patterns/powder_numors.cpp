/*
 * Turns the blocks of a numor file into a Powder_Numor_Type, with Read_Powder_Numor choosing the
 * reader from the instrument name. The readers here follow one route: load the lines, locate and
 * check the blocks, test that the format is theirs, then copy parameters and counts.
 * Read_Numor_Block leaves its block in shared state that Int_Value, Real_Value and the N_Block
 * counts look at, so values must be taken out before the next block is read. Failures go to the
 * numor error, and fields filled before a failure stay in the record.
 */
#include "halvane/patterns/powder_numors.h"

#include <array>
#include <cmath>
#include <string>

#include "halvane/base/string_basics.h"
#include "halvane/patterns/numor_blocks.h"
#include "halvane/patterns/numor_paths.h"
#include "halvane/patterns/numor_reading.h"

namespace halvane::patterns {

using namespace numor_detail;

namespace {

using Layout = std::array<int, 7>;

// Index counts from 1 and gives 0 when the key is absent, hence the test against 0. The comparison
// is made on text passed through Upper by the callers, so keys must be written in capitals.
bool Contains(std::string_view text, std::string_view key) { return text::Index(text, key) > 0; }

std::string Upper(std::string_view text) { return strings::U_Case(text); }

}  // namespace

void Read_W4K_Numor(std::string_view file_name, Powder_Numor_Type& numor)
{
    Init_Powder_Numor(numor);
    Clear_Numor_Error();
    std::vector<std::string> lines;
    if (!Load_Numor_Lines(file_name, " Problems trying to read the Numor for W4K Instrument in file ", lines)) return;
    if (Block_Counts != Layout{1, 2, 1, 1, 2, 0, 0}) {
        Set_Numor_Error("This numor does not correspond with W4K Format");
        return;
    }
    Locate_Numor_Blocks(lines, static_cast<int>(lines.size()));
    Check_Numor_Blocks(lines);
    numor.Numor = Read_R_Numor(lines);
    if (const auto a1 = Read_A_Block(lines, 1); a1.nchars >= 1) {
        numor.Instrument = Instrument_Of(a1.text);
        numor.Header = Header_Of(a1.text);
    }
    // These block counts are also those of layout 2 in Read_R7M_Numor, so the instrument name is
    // needed to tell the two formats apart.
    if (!Contains(Upper(numor.Instrument.str()), "W4K")) {
        Set_Numor_Error("This numor does not correspond with W4K Format");
        return;
    }
    if (const auto a2 = Read_A_Block(lines, 2); a2.nchars >= 1) numor.Title = a2.text.substr(0, 32);
    Read_Numor_Block(lines, Block_I, 1);
    if (N_Block_Ints > 0) {
        // 24 is the highest index taken from this block, so the check must grow with any later
        // index. An empty block is no error here: the fields then keep what Init_Powder_Numor gave
        // them.
        if (!Ints_Hold(24, "I1", numor.Numor)) return;
        numor.Principal_Angle = Int_Value(4);
        numor.N_Angles = Int_Value(5);
        numor.N_Frames = Int_Value(7);
        numor.N_Pixels = Int_Value(24);
    }
    Read_Numor_Block(lines, Block_F, 1);
    if (N_Block_Reals > 0) {
        // The last environment value is at 46 + 4 = 50, which sets the length asked for.
        if (!Reals_Hold(50, "F1", numor.Numor)) return;
        numor.Scan_Type = "2theta";
        numor.Wavelength = Real_Value(18);
        for (int i = 0; i < 5; ++i) numor.Environment[static_cast<std::size_t>(i)] = Real_Value(46 + i);
    }
    if (Header_Only) return;
    if (!Allocate_Numor_Array(numor.Counts, numor.N_Pixels, numor.N_Frames, numor.Numor)) return;
    // The 2LL makes the sum a long long, so an N_Angles near the int limit read from the file
    // cannot overflow before the size is judged.
    if (!Allocate_Numor_Array(numor.Frame_Values, numor.N_Angles + 2LL, numor.N_Frames, numor.Numor)) return;
    Read_Numor_Block(lines, Block_I, 2);
    if (N_Block_Ints <= 0) return;
    // Each frame: monitor, time, angle, one value not kept, the cells, the further angles.
    const long long frame = static_cast<long long>(numor.N_Pixels) + numor.N_Angles + 2;
    // The exact total keeps every index of the loop inside Block_Ints. Fewer than 2 angles would
    // make a frame shorter than its four leading values plus cells, and the last cells would be
    // taken from beyond it.
    if (static_cast<long long>(N_Block_Ints) != numor.N_Frames * frame || numor.N_Angles < 2) {
        Set_Numor_Error("Counts problems in Numor format for W4K Instrument");
        return;
    }
    float monitor = 0.0f;
    for (int k = 1; k <= numor.N_Frames; ++k) {
        const long long base = frame * (k - 1);
        // m counts from 1 within the frame: with 645 values a frame, v(1) of frame 2 is
        // Block_Ints[645].
        auto v = [&](int m) { return static_cast<float>(Block_Ints[static_cast<std::size_t>(base + m - 1)]); };
        // The file has the monitor first and the time second, while the rows hold time first. Time
        // and angle are stored as thousandths, so 60000 becomes 60; the monitor is taken as it is.
        numor.Frame_Values(1, k) = 0.001f * v(2);
        numor.Frame_Values(2, k) = v(1);
        numor.Frame_Values(3, k) = 0.001f * v(3);
        for (int j = 1; j <= numor.N_Pixels; ++j) numor.Counts(j, k) = v(4 + j);
        numor.Time += numor.Frame_Values(1, k);
        monitor += v(1);
    }
    // Time stays the sum over the frames, but Monitor becomes the mean per frame; without frames
    // the division is skipped.
    numor.Monitor = numor.N_Frames > 0 ? monitor / static_cast<float>(numor.N_Frames) : 0.0f;
}

// Handles three block layouts of one instrument, and the layout number steers every later step:
// which parameters exist, how long a block must be and where the counts are. The result is a
// single frame in each case.
void Read_R7M_Numor(std::string_view file_name, Powder_Numor_Type& numor)
{
    Init_Powder_Numor(numor);
    Clear_Numor_Error();
    std::vector<std::string> lines;
    if (!Load_Numor_Lines(file_name, " Problems trying to read the Numor for R7M Instrument in file ", lines)) return;
    constexpr std::array<Layout, 3> layouts{Layout{1, 2, 1, 2, 2, 0, 0}, Layout{1, 2, 1, 1, 2, 0, 0},
                                            Layout{1, 2, 1, 2, 1, 0, 0}};
    // The layout number is the table index plus 1, which leaves 0 to mean no match and also ends
    // the loop at the first match. Reordering the table would change the meaning of the tests on 1
    // and 2 below.
    int layout = 0;
    for (int i = 0; i < 3 && layout == 0; ++i)
        if (Block_Counts == layouts[static_cast<std::size_t>(i)]) layout = i + 1;
    if (layout == 0) {
        Set_Numor_Error("This numor does not correspond with R7M Format");
        return;
    }
    Locate_Numor_Blocks(lines, static_cast<int>(lines.size()));
    Check_Numor_Blocks(lines);
    Init_Powder_Numor(numor);
    numor.Scan_Type = "2theta";
    numor.N_Frames = 1;
    numor.Numor = Read_R_Numor(lines);
    // The value depends on the numor itself: 102576 gives 0.2, 102577 gives 0.1. Read_R_Numor must
    // have run before this.
    numor.Scan[1] = numor.Numor < 102577 ? 0.2f : 0.1f;
    if (const auto a1 = Read_A_Block(lines, 1); a1.nchars >= 1) {
        numor.Instrument = Instrument_Of(a1.text);
        numor.Header = Header_Of(a1.text);
    }
    if (const auto a2 = Read_A_Block(lines, 2); a2.nchars >= 1) numor.Title = a2.text.substr(0, 32);
    Read_Numor_Block(lines, Block_I, 1);
    if (N_Block_Ints > 0) {
        if (layout == 1) {
            if (!Ints_Hold(31, "I1", numor.Numor)) return;
            numor.Principal_Angle = Int_Value(4);
            numor.Calc_Angle_Type = Int_Value(9);
            numor.N_Angles = Int_Value(5);
            numor.N_Pixels = Int_Value(24);
            for (int i = 0; i < 7; ++i) numor.Acquisition_Flags[static_cast<std::size_t>(i)] = Int_Value(25 + i);
        } else {
            // Layouts 2 and 3 take a single flag here, and their N_Pixels follows later from the
            // length of the counts block.
            if (!Ints_Hold(8, "I1", numor.Numor)) return;
            numor.Acquisition_Flags[0] = Int_Value(8);
        }
    }
    Read_Numor_Block(lines, Block_F, 1);
    if (N_Block_Reals > 0) {
        // The lengths follow the highest index read: 46 + 4 = 50 for layout 1, 46 + 2 = 48 for
        // layout 2, and 18, the wavelength, for layout 3, whose environment ends at 17.
        if (!Reals_Hold(layout == 1 ? 50 : layout == 2 ? 48 : 18, "F1", numor.Numor)) return;
        numor.Wavelength = Real_Value(18);
        if (layout == 1) {
            numor.Scan[0] = Real_Value(7);
            for (int i = 0; i < 5; ++i) numor.Environment[static_cast<std::size_t>(i)] = Real_Value(46 + i);
        } else if (layout == 2) {
            for (int i = 0; i < 3; ++i) numor.Environment[static_cast<std::size_t>(i)] = Real_Value(46 + i);
        } else {
            numor.Scan[0] = Real_Value(3);
            for (int i = 0; i < 3; ++i) numor.Environment[static_cast<std::size_t>(i)] = Real_Value(15 + i);
            // Layout 3 has its monitor and time in this block; the other two take them from their
            // second block further down.
            numor.Monitor = Real_Value(1);
            numor.Time = Real_Value(2);
        }
    }
    const std::string name = Numor_Name(numor.Numor);
    if (layout == 1) {
        if (!Allocate_Numor_Array(numor.Counts, numor.N_Pixels, 1, numor.Numor)) return;
        // The sign is tested apart from the allocation because N_Angles = -1 would still ask for 3
        // rows, a size that looks valid.
        if (numor.N_Angles < 0 || !Allocate_Numor_Array(numor.Frame_Values, numor.N_Angles + 4LL, 1, numor.Numor)) {
            Set_Numor_Error("Impossible numor sizes in Numor:" + name);
            return;
        }
        numor.Monitor = numor.Time = 0.0f;
        Read_Numor_Block(lines, Block_F, 2);
        if (N_Block_Reals <= 0) {
            Set_Numor_Error("Problem reading Time, Monitor, Counts, Angles parameters in Numor:" + name);
            return;
        }
        // Values beyond the rows (N_Angles + 4) are not kept.
        const int rows = std::min(N_Block_Reals, numor.N_Angles + 4);
        for (int r = 1; r <= rows; ++r)
            numor.Frame_Values(r, 1) = (r == 2 || r == 3) ? Real_Value(r) : 0.001f * Real_Value(r);
        numor.Time = numor.Frame_Values(1, 1);
        numor.Monitor = numor.Frame_Values(2, 1);
        // The header-only exit comes after the second F block, since that is where time and
        // monitor are found.
        if (Header_Only) return;
        Read_Numor_Block(lines, Block_I, 2);
        if (N_Block_Ints != numor.N_Pixels) {
            Set_Numor_Error("Problem reading Counts in Numor:" + name);
            return;
        }
        for (int j = 1; j <= numor.N_Pixels; ++j) numor.Counts(j, 1) = static_cast<float>(Int_Value(j));
    } else if (layout == 2) {
        Read_Numor_Block(lines, Block_I, 2);
        if (N_Block_Ints <= 0) return;
        if (!Ints_Hold(3, "I2", numor.Numor)) return;
        // Monitor, time and scan start precede the cells in the same block, so 1603 integers mean
        // 1600 cells. The block is read even for a header, which needs those three values.
        numor.N_Pixels = N_Block_Ints - 3;
        numor.Monitor = static_cast<float>(Int_Value(1));
        numor.Time = 0.001f * static_cast<float>(Int_Value(2));
        numor.Scan[0] = 0.001f * static_cast<float>(Int_Value(3));
        // A block of exactly 3 integers has no cells, and the read ends with the parameters only.
        if (Header_Only || numor.N_Pixels < 1) return;
        if (!Allocate_Numor_Array(numor.Counts, numor.N_Pixels, 1, numor.Numor)) return;
        for (int j = 1; j <= numor.N_Pixels; ++j) numor.Counts(j, 1) = static_cast<float>(Int_Value(3 + j));
    } else {
        Read_Numor_Block(lines, Block_F, 2);
        if (N_Block_Reals <= 0) return;
        numor.N_Pixels = N_Block_Reals;
        if (Header_Only) return;
        if (!Allocate_Numor_Array(numor.Counts, numor.N_Pixels, 1, numor.Numor)) return;
        for (int j = 1; j <= numor.N_Pixels; ++j) numor.Counts(j, 1) = Real_Value(j);
    }
    // A count is never below 0 (nor not a number): its variance, the count, would give no sigma.
    for (int j = 1; j <= numor.N_Pixels; ++j)
        if (!(numor.Counts(j, 1) >= 0.0f)) {
            // The condition is a negated >= because comparisons with NaN are false: a plain < 0
            // would let NaN through. The cell number in the message counts from 1.
            Set_Numor_Error(std::string(std::isnan(numor.Counts(j, 1)) ? "A count that is not a number" : "A negative count") +
                            " (cell " + std::to_string(j) + ") in Numor:" + name);
            return;
        }
}

void Read_H6W_Numor(std::string_view file_name, Powder_Numor_Type& numor)
{
    Init_Powder_Numor(numor);
    Clear_Numor_Error();
    std::vector<std::string> lines;
    if (!Load_Numor_Lines(file_name, " Problems trying to read the Numor for H6W Instrument in file ", lines)) return;
    Locate_Numor_Blocks(lines, static_cast<int>(lines.size()));
    Check_Numor_Blocks(lines);
    const auto a1 = Read_A_Block(lines, 1);
    // The name is looked for in the first four characters of the block, before any field of the
    // record is filled.
    if (!Contains(Upper(a1.text.substr(0, 4)), "H6W")) {
        Set_Numor_Error("This numor does not correspond to H6W Format");
        return;
    }
    numor.Numor = Read_R_Numor(lines);
    if (a1.nchars >= 1) {
        numor.Instrument = Instrument_Of(a1.text);
        numor.Header = Header_Of(a1.text);
    }
    if (const auto a2 = Read_A_Block(lines, 2); a2.nchars >= 1) {
        numor.Title = a2.text.substr(0, 32);
        numor.Scan_Type = a2.text.substr(72, 8);
    }
    Read_Numor_Block(lines, Block_I, 1);
    if (N_Block_Ints > 0) {
        if (!Ints_Hold(31, "I1", numor.Numor)) return;
        Take_I1_Fields(numor);
    }
    Read_Numor_Block(lines, Block_F, 1);
    if (N_Block_Reals > 0) {
        if (!Reals_Hold(50, "F1", numor.Numor)) return;
        numor.Wavelength = Real_Value(18);
        for (int i = 0; i < 3; ++i) numor.Scan[static_cast<std::size_t>(i)] = Real_Value(36 + i);
        for (int i = 0; i < 5; ++i) numor.Environment[static_cast<std::size_t>(i)] = Real_Value(46 + i);
    }
    const std::string name = Numor_Name(numor.Numor);
    // N_Angles = -1 would still give 2 rows, and the loop below writes row 3.
    if (numor.N_Angles < 0) {
        Set_Numor_Error("Impossible numor sizes in Numor:" + name);
        return;
    }
    if (!Allocate_Numor_Array(numor.Counts, numor.N_Pixels, numor.N_Frames, numor.Numor)) return;
    if (!Allocate_Numor_Array(numor.Frame_Values, numor.N_Angles + 3LL, numor.N_Frames, numor.Numor)) return;
    numor.Time = numor.Monitor = 0.0f;
    for (int k = 1; k <= numor.N_Frames; ++k) {
        // A frame whose blocks are missing reads as a block without values.
        Read_Numor_Block(lines, Block_F, k + 1);
        // Three leading values and then the angles: with 2 angles the block must have exactly 5
        // reals, otherwise the rows would be filled from the wrong places.
        if (N_Block_Reals != numor.N_Angles + 3) {
            Set_Numor_Error("Problem reading Time, Monitor, Counts, Angles parameters in Frame: " + std::to_string(k) +
                            " Numor:" + name);
            return;
        }
        numor.Frame_Values(1, k) = 0.001f * Real_Value(1);
        numor.Frame_Values(2, k) = Real_Value(2);
        numor.Frame_Values(3, k) = Real_Value(3);
        for (int j = 1; j <= numor.N_Angles; ++j) numor.Frame_Values(3 + j, k) = 0.001f * Real_Value(3 + j);
        numor.Time += numor.Frame_Values(1, k);
        numor.Monitor += numor.Frame_Values(2, k);
        // For a header the read ends inside the first frame, so Time and Monitor are then those of
        // frame 1 alone, without summing or averaging over the rest.
        if (Header_Only) return;
        Read_Numor_Block(lines, Block_I, k + 1);
        if (N_Block_Ints != numor.N_Pixels) {
            Set_Numor_Error("Problem reading Counts in Frame: " + std::to_string(k));
            return;
        }
        for (int j = 1; j <= numor.N_Pixels; ++j) numor.Counts(j, k) = static_cast<float>(Int_Value(j));
    }
    // Turns the sum into a mean: monitors of 1000 and 1200 give 1100. Time remains the total.
    if (numor.N_Frames > 0) numor.Monitor /= static_cast<float>(numor.N_Frames);
}

// Has fixed sizes, 9 detectors of 64 cells, so they are set here rather than read, and a detector
// takes the place of a frame in Counts(j, k).
void Read_V6_Numor(std::string_view file_name, Powder_Numor_Type& numor)
{
    Init_Powder_Numor(numor);
    Clear_Numor_Error();
    std::vector<std::string> lines;
    if (!Load_Numor_Lines(file_name, " Problems trying to read the Numor for V6 Instrument in file ", lines)) return;
    Locate_Numor_Blocks(lines, static_cast<int>(lines.size()));
    Check_Numor_Blocks(lines);
    const auto a1 = Read_A_Block(lines, 1);
    if (!Contains(Upper(a1.text.substr(0, 4)), "V6")) {
        Set_Numor_Error("This numor does not correspond with V6 Format");
        return;
    }
    numor.N_Frames = 9;
    numor.N_Pixels = 64;
    Allocate_Numor_Array(numor.Counts, 64, 9, 0);
    Allocate_Numor_Array(numor.Frame_Values, 9, 9, 0);
    numor.Numor = Read_R_Numor(lines);
    if (a1.nchars >= 1) {
        numor.Instrument = Upper(Instrument_Of(a1.text));
        numor.Header = Header_Of(a1.text);
    }
    if (const auto a2 = Read_A_Block(lines, 2); a2.nchars >= 1) {
        numor.Scan_Type = "2Theta";
        // The title is the text after the first colon between "Title" and "Subtitle". In "Title:
        // Fe2O3 Subtitle: x" from is 6 and sub is 14, which cuts out ": Fe2O3 ", and what follows
        // the colon is stored. Without a later "Subtitle", or without a colon, Title is left
        // alone.
        if (const std::size_t t = text::Index(a2.text, "Title"); t > 0) {
            const std::size_t from = t + 5;  // 1-based position after "Title"
            const std::size_t sub = text::Index(a2.text, "Subtitle");
            std::string part = sub > from ? a2.text.substr(from - 1, sub - from) : std::string();
            part = text::Adjust_Left(part);
            if (const std::size_t c = text::Index(part, ":"); c > 0) numor.Title = part.substr(c);
        }
    }
    Read_Numor_Block(lines, Block_F, 1);
    if (N_Block_Reals > 0) {
        if (!Reals_Hold(39, "F1", numor.Numor)) return;
        numor.Wavelength = Real_Value(5);
        numor.Scan[0] = Real_Value(12);
        numor.Monitor = Real_Value(1);
        numor.Time = Real_Value(2);
        std::array<float, 12> first{Real_Value(2), Real_Value(1), Real_Value(11)};
        for (int i = 0; i < 9; ++i) first[static_cast<std::size_t>(3 + i)] = Real_Value(31 + i);
        std::copy(first.begin(), first.end(), numor.Frame_Values.begin());
    }
    Read_Numor_Block(lines, Block_F, 2);
    if (N_Block_Reals > 0) {
        if (!Reals_Hold(3, "F2", numor.Numor)) return;
        // The order is reversed: the third value of the block goes to the first place.
        numor.Environment[0] = Real_Value(3);
        numor.Environment[1] = Real_Value(2);
        numor.Environment[2] = Real_Value(1);
    }
    if (Header_Only) return;
    for (int k = 1; k <= 9; ++k) {
        Read_Numor_Block(lines, Block_I, k);
        if (N_Block_Ints != 64) {
            Set_Numor_Error("Problem reading Counts for Detector " + std::to_string(k) + " for V6 Instrument");
            return;
        }
        for (int j = 1; j <= 64; ++j) numor.Counts(j, k) = static_cast<float>(Int_Value(j));
    }
}

// Prepares the path and the shared flags, hands over to one reader and then lets a cut block
// override the outcome. A blank file or instrument name returns with an initialised record and no
// error set.
void Read_Powder_Numor(std::string_view file_name, std::string_view instrument, Powder_Numor_Type& numor,
                       std::optional<bool> header_only)
{
    Init_Powder_Numor(numor);
    Clear_Numor_Error();
    // Must be emptied before the reader runs: text left from an earlier numor would refuse this
    // one at the end.
    Cut_Block_Message.clear();
    if (text::Is_Blank(file_name) || text::Is_Blank(instrument)) return;
    // Leading blanks and case do not matter, so " r7m" becomes "R7M". The trim takes off the
    // padding again; without it the three-letter keys below would not match.
    const std::string key(text::Trimmed(text::Pad(Upper(text::Adjust_Left(instrument)), 4)));
    const std::string_view name = text::Trimmed(file_name);
    const std::size_t cut = Last_Path_Separator(name);
    // cut is where the file part starts in name. The min limits the directory to 512 characters
    // without touching the file part.
    const std::string directory(text::Trimmed(name.substr(0, std::min<std::size_t>(cut, 512))));
    const std::string file(text::Trimmed(text::Pad(name.substr(cut), 80)));
    if (Is_Compressed_Numor_Name(file)) {
        Set_Numor_Error(" Numor file is compressed. Please uncompress the numor before to use this routine");
        return;
    }
    // The readers have no argument for this and test the shared Header_Only, so the scope object
    // has to live until the chosen reader has returned.
    const Header_Only_Scope scope(header_only.value_or(false));
    const std::string path = Native_Path(directory) + file;
    if (key == "W4K") Read_W4K_Numor(path, numor);
    else if (key == "R7M") Read_R7M_Numor(path, numor);
    else if (key == "H6W") Read_H6W_Numor(path, numor);
    else if (key == "V6") Read_V6_Numor(path, numor);
    else if (key == "M73") Read_M73_Numor(path, numor);
    else Set_Numor_Error(" Not Implemented for the Powder Instrument name: " + std::string(text::Trimmed(instrument)));
    // A numor cut within a block, or with a value that does not read, is refused whole for that,
    // whatever its reader made of it after.
    if (!Cut_Block_Message.empty()) Set_Numor_Error(Cut_Block_Message);
    End_Numor_Text();
}

}  // namespace halvane::patterns

#include "halvane/patterns/numor_sxtal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/patterns/numor_blocks.h"
#include "halvane/patterns/numor_paths.h"
#include "halvane/patterns/numor_reading.h"

namespace halvane::patterns {

using namespace numor_detail;

namespace {

// What sets the J7, W37 and Y83 readers apart.
struct SXTAL_Member {
    // Searched for, case included, in the first four characters of the A1 text, and also written
    // into the messages.
    std::string_view name;
    bool area_check;        // value 2 of I1 must be 2
    bool empty_frame_fails; // a frame F block without values ends the reading
    bool exact_values;      // a frame F block holds exactly N_Angles + 3 values
    bool q_scan_from_frames;
};

constexpr SXTAL_Member J7{"J7", false, false, false, true};
constexpr SXTAL_Member W37{"W37", true, false, false, true};
constexpr SXTAL_Member Y83{"Y83", true, true, true, false};

void Read_Member_Numor(std::string_view file_name, SXTAL_Numor_Type& numor, const SXTAL_Member& m)
{
    Init_SXTAL_Numor(numor);
    Clear_Numor_Error();
    const std::string name(m.name);
    std::vector<std::string> lines;
    if (!Load_Numor_Lines(file_name, " Problems trying to read the Numor for " + name + " Instrument in file ", lines))
        return;
    Locate_Numor_Blocks(lines, static_cast<int>(lines.size()));
    Check_Numor_Blocks(lines);
    if (Read_A_Block(lines, 1).text.substr(0, 4).find(name) == std::string::npos) {
        Set_Numor_Error("This numor does not correspond with " + name + " Format");
        return;
    }
    if (!Fill_SXTAL_Header(lines, numor, m.area_check ? m.name : std::string_view{})) return;
    // Only an A2 block that is present but names no scan type gets this default; without A2 the
    // type stays blank here.
    if (Read_A_Block(lines, 2).nchars >= 1 && numor.Scan_Type.blank()) numor.Scan_Type = "q-scan";
    if (Header_Only) return;

    const int rows = std::max(numor.N_Angles + 3, 0);
    if (!Allocate_Numor_Array(numor.Counts, std::max(numor.N_Pixels, 0), std::max(numor.N_Frames, 0), numor.Numor))
        return;
    if (!Allocate_Numor_Array(numor.Frame_Values, rows, std::max(numor.N_Frames, 0), numor.Numor)) return;
    bool q_scan = false;
    for (int k = 1; k <= numor.N_Frames; ++k) {
        // Block 1 of each type belongs to the header, so frame k is in block k + 1.
        Read_Numor_Block(lines, Block_F, k + 1);
        const int n = N_Block_Reals;
        // With 2 angles an exact reader wants 5 values. The others refuse 1 to 3 values, which
        // leave no angle, but accept an empty block, whose column in Frame_Values then stays zero.
        const bool bad = m.exact_values ? n != numor.N_Angles + 3 : n >= 1 && n <= 3;
        if (bad || (m.empty_frame_fails && n < 1)) {
            Set_Numor_Error("Problem reading Time, Monitor, Counts, Angles parameters in the Frame: " +
                            Frame_Number_Text(k) + ", Numor:" + Numor_Name(numor.Numor));
            return;
        }
        // Values 2 and 3 are kept as written and the rest are scaled, so 12500 in place 1 or 4
        // becomes 12.5. Values beyond the allocated rows are dropped.
        for (int j = 1; j <= std::min(n, rows); ++j)
            numor.Frame_Values(j, k) = j == 2 || j == 3 ? Real_Value(j) : Real_Value(j) * 0.001f;
        // Six values are the three leading ones plus at least three angles; one such frame is
        // enough to replace the scan type taken from A2.
        if (m.q_scan_from_frames && n >= 6) q_scan = true;
        Read_Numor_Block(lines, Block_I, k + 1);
        if (N_Block_Ints != numor.N_Pixels) {
            Set_Numor_Error("Problem reading Counts in the Frame: " + Frame_Number_Text(k));
            return;
        }
        for (int j = 1; j <= numor.N_Pixels; ++j) numor.Counts(j, k) = static_cast<float>(Int_Value(j));
        // A frame block the numor lacks reads as empty.
        Clear_Numor_Error();
    }
    if (q_scan) numor.Scan_Type = "q-scan";
}

}  // namespace

// Called directly, these three readers do without the compressed-name test, the cut-block refusal
// and the line-end note that Read_SXTAL_Numor adds.
void Read_J7_Numor(std::string_view file_name, SXTAL_Numor_Type& numor) { Read_Member_Numor(file_name, numor, J7); }

void Read_W37_Numor(std::string_view file_name, SXTAL_Numor_Type& numor) { Read_Member_Numor(file_name, numor, W37); }

void Read_Y83_Numor(std::string_view file_name, SXTAL_Numor_Type& numor) { Read_Member_Numor(file_name, numor, Y83); }

void Read_SXTAL_Numor(std::string_view file_name, std::string_view instrument, SXTAL_Numor_Type& numor,
                      std::optional<bool> header_only, std::optional<std::span<const int>> frames)
{
    Clear_Numor_Error();
    // Emptied so that a cut block met in an earlier read cannot refuse this one.
    Cut_Block_Message.clear();
    if (text::Is_Blank(file_name) || text::Is_Blank(instrument)) return;
    const std::string adjusted = text::Adjust_Left(instrument);
    // " w37" becomes "W37" and matches, while "y83abc" becomes "Y83A" and ends as not implemented.
    const std::string key(text::Trimmed(strings::U_Case(adjusted.substr(0, std::min<std::size_t>(adjusted.size(), 4)))));
    const std::string name(text::Trimmed(file_name));
    if (Is_Compressed_Numor_Name(name)) {
        Set_Numor_Error(" Numor file is compressed. Please uncompress the numor before to use this routine");
        return;
    }
    const Header_Only_Scope scope(header_only.value_or(false));
    if (key == "J7") Read_J7_Numor(name, numor);
    else if (key == "W37") Read_W37_Numor(name, numor);
    else if (key == "Y83") Read_Y83_Numor(name, numor);
    else if (key == "V24") Read_V24_Numor(name, numor, frames);
    else Set_Numor_Error(" Not Implemented for the SXTAL Instrument name: " + std::string(text::Trimmed(instrument)));
    // A numor cut within a block, or with a value that does not read, is refused whole for that,
    // whatever its reader made of it after.
    if (!Cut_Block_Message.empty()) Set_Numor_Error(Cut_Block_Message);
    // Comes last because the line-end note is added to the error message as it finally stands.
    End_Numor_Text();
}

}  // namespace halvane::patterns

// The M73 numor readers: the powder record and the parameter-group record.
#include <string>

#include "halvane/patterns/numor_blocks.h"
#include "halvane/patterns/numor_reading.h"
#include "halvane/patterns/powder_numors.h"

namespace halvane::patterns {

using namespace numor_detail;

namespace {

// A file whose block counts differ in one entry is refused, so the readers below can ask for A
// blocks 1 and 2, F blocks 1 to 6 and J block 1 by number.
constexpr std::array<int, 7> M73_Layout{1, 2, 1, 6, 0, 1, 0};
constexpr std::size_t M73_Text_Length = 1024;

// The common start: false after the missing-file or layout message.
bool Load_M73(std::string_view file_name, std::vector<std::string>& lines)
{
    Clear_Numor_Error();
    if (!Load_Numor_Lines(file_name, " Problems trying to read the numor for M73 Instrument in file ", lines)) return false;
    // The comparison needs the block counts of this file, so it follows the load, and it comes
    // before the blocks are located so that a foreign layout goes no further.
    if (Block_Counts != M73_Layout) {
        Set_Numor_Error("This numor: " + std::string(text::Trimmed(file_name)) + " does not correspond with M73 Format");
        return false;
    }
    Locate_Numor_Blocks(lines, static_cast<int>(lines.size()));
    Check_Numor_Blocks(lines);
    return true;
}

// Text from 1-based position a to b (empty when b < a), within the text.
std::string Between(const std::string& text, std::size_t a, long long b)
{
    // The end is signed because callers subtract 2 from a position that is 0 when a label is
    // absent; the resulting -2 gives an empty text. In "abcdef", 2 to 4 gives "bcd".
    if (b < static_cast<long long>(a) || a < 1) return {};
    const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(b), text.size());
    return a > end ? std::string() : text.substr(a - 1, end - a + 1);
}

// Cuts the title out between two labels and puts the sample name in front as "sample--title". With
// neither label present the result is 32 blanks.
std::string M73_Title(const std::string& text)
{
    std::string title(32, ' ');
    if (const std::size_t t = text::Index(text, "Title :"); t >= 1) {
        // The label has 7 characters, so the title starts at t + 7 and ends two positions before
        // "Local": in "Title :abc Local" that is 8 to 10. Without "Local" the title is blank.
        const auto l = static_cast<long long>(text::Index(text, "Local"));
        title = text::Pad(Between(text, t + 7, l - 2), 32);
    }
    if (const std::size_t s = text::Index(text, "SAMPLE             :"); s >= 1) {
        const auto e = static_cast<long long>(text::Index(text, "Experimentalist"));
        const std::string sample(text::Trimmed(Between(text, s + 20, e - 2)));
        title = text::Pad(sample + "--" + std::string(text::Trimmed(title)), 32);
    }
    return title;
}

// Takes its data from the block globals, so it must run straight after the Read_Numor_Block call
// for the same group. An empty block leaves the group as it was.
void Fill_Real_Group(Real_Group_Type& group)
{
    const int m = N_Block_Reals;
    if (m < 1) return;
    group.N = m;
    group.Names.assign(static_cast<std::size_t>(m), {});
    std::size_t next = 0;
    for (std::size_t line = 1; line < Block_Text.size() && next < group.Names.size(); ++line)
        for (std::size_t c = 0; c < 5 && next < group.Names.size(); ++c)
            group.Names[next++] = Block_Text[line].substr(16 * c, 16);
    group.Values.assign(Block_Reals.begin(), Block_Reals.end());
}

}  // namespace

// The F and J reads refill the same globals, so wanted values are copied out before the next read.
// A block too short for a value leaves that field as initialised.
void Read_M73_Numor(std::string_view file_name, Powder_Numor_Type& numor)
{
    Init_Powder_Numor(numor);
    std::vector<std::string> lines;
    if (!Load_M73(file_name, lines)) return;
    Init_Powder_Numor(numor);
    numor.Scan_Type = "2theta";
    numor.N_Frames = 1;
    numor.Numor = Read_R_Numor(lines);
    if (const auto a1 = Read_A_Block(lines, 1, M73_Text_Length); a1.nchars >= 1) {
        numor.Instrument = Instrument_Of(a1.text);
        numor.Header = Header_Of(a1.text);
    }
    if (const auto a2 = Read_A_Block(lines, 2, M73_Text_Length); a2.nchars >= 1) numor.Title = M73_Title(a2.text);
    Read_Numor_Block(lines, Block_F, 1);
    if (N_Block_Reals >= 4) numor.Wavelength = Real_Value(4);
    Read_Numor_Block(lines, Block_F, 5);
    if (N_Block_Reals >= 51) numor.Monitor = Real_Value(51);
    if (N_Block_Reals >= 52) numor.Time = Real_Value(52);
    Read_Numor_Block(lines, Block_F, 6);
    // Values 2 to 4 go to entries 0 to 2 and are checked one by one: a block of three values fills
    // the first two entries.
    for (int i = 0; i < 3; ++i)
        if (N_Block_Reals >= 2 + i) numor.Environment[static_cast<std::size_t>(i)] = Real_Value(2 + i);
    if (N_Block_Reals >= 5) numor.Scan[0] = Real_Value(5);
    // A header-only read ends with no counts allocated and with N_Pixels and the step as
    // initialised.
    if (Header_Only) return;
    Read_Numor_Block(lines, Block_J, 1);
    const int n = N_Block_Ints;
    if (n < 1) return;
    // N_Pixels is set after the allocation, so a refused size does not leave a cell count without
    // its array.
    if (!Allocate_Numor_Array(numor.Counts, n, 1, numor.Numor)) return;
    numor.N_Pixels = n;
    // The step spreads 160 over the cells: 3200 cells give 0.05.
    numor.Scan[1] = 160.0f / static_cast<float>(n);
    for (int j = 1; j <= n; ++j) numor.Counts(j, 1) = static_cast<float>(Int_Value(j));
}

// Keeps whole blocks with their names, where Read_M73_Numor picks single values. The record is
// reset before the load, so a failed load returns an empty one.
void Read_M73_Numor_Groups(std::string_view file_name, Numor_Type& numor)
{
    numor = Numor_Type{};
    std::vector<std::string> lines;
    if (!Load_M73(file_name, lines)) return;
    numor.Numor = Read_R_Numor(lines);
    if (const auto a1 = Read_A_Block(lines, 1, M73_Text_Length); a1.nchars >= 1) {
        numor.Instrument = a1.text.substr(0, 4);
        numor.Experiment_Name = a1.text.substr(4, 10);
        numor.Date = a1.text.substr(14, 18);
    }
    const auto a2 = Read_A_Block(lines, 2, M73_Text_Length);
    auto& sample = numor.Sample_Information;
    // A text of up to 80 characters is kept whole as the first entry, which also serves as the
    // title; the other three entries have names but empty texts.
    if (a2.nchars >= 1 && a2.nchars <= 80) {
        sample.N = 4;
        sample.Names = {"Name", "Local Contact", "Experimentalist", "Proposal Number"};
        sample.Texts.assign(4, {});
        sample.Texts[0] = text::Trimmed(a2.text.substr(0, 80));
        numor.Title = sample.Texts[0].str();
    } else if (a2.nchars > 80) {
        // Rounds up to one entry per 80 characters: 400 gives 5, 401 gives 6.
        sample.N = (a2.nchars + 79) / 80;
        sample.Names.assign(static_cast<std::size_t>(sample.N), {});
        sample.Texts.assign(static_cast<std::size_t>(sample.N), {});
        std::string rest = a2.text;
        for (std::size_t i = 0; i < sample.Names.size(); ++i) {
            const std::size_t tab = rest.find('\t');
            const std::string item = tab == std::string::npos ? std::string() : rest.substr(0, std::min<std::size_t>(tab, 80));
            // Moves past the tab even when the item was cut to 80 characters, so the next item
            // starts at its own beginning.
            if (tab != std::string::npos) rest = rest.substr(tab + 1);
            // The first colon splits the item: "Title: a:b" gives the name "Title" and the text
            // "a:b".
            if (const std::size_t colon = item.find(':'); colon != std::string::npos) {
                sample.Names[i] = item.substr(0, std::min<std::size_t>(colon, 40));
                sample.Texts[i] = text::Trimmed(item.substr(colon + 1));
            } else {
                sample.Texts[i] = text::Trimmed(item);
            }
        }
    }
    // The order matters: entry k - 1 receives F block k.
    Real_Group_Type* groups[6] = {&numor.Optics_And_Reactor, &numor.Monochromator_Motors,
                                  &numor.Diffractometer_Motors, &numor.Detector_And_DAS,
                                  &numor.DAQ_Parameters, &numor.Sample_Status};
    for (int k = 1; k <= 6; ++k) {
        Read_Numor_Block(lines, Block_F, k);
        Fill_Real_Group(*groups[k - 1]);
    }
    Read_Numor_Block(lines, Block_J, 1);
    if (N_Block_Ints >= 1) {
        numor.Counts_Information.N = N_Block_Ints;
        numor.Counts_Information.Names = {" N. of Counts"};
        numor.Counts_Information.Values.assign(Block_Ints.begin(), Block_Ints.end());
    }
}

}  // namespace halvane::patterns

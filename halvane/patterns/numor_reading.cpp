/*
 * Turns a numor file into padded text lines and gives the readers access to the values of its
 * blocks. Lines, block values and errors are shared state, so order matters: lines are loaded and
 * blocks located first, then a block is read, and its values are taken before another read
 * replaces them. The single-crystal header is filled by these same steps. Frame numors are instead
 * opened on a unit that stays open between calls.
 */
#include "halvane/patterns/numor_reading.h"

#include <filesystem>

#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"

namespace halvane::patterns::numor_detail {

bool Load_Numor_Lines(std::string_view file_name, std::string_view problem, std::vector<std::string>& lines)
{
    lines.clear();
    Numor_Warning.clear();
    Numor_Line_Offset = 0;
    // The file told from bytes once, before any line is read: one of no text is refused, named.
    reading::Text_File& file = Numor_Text();
    const std::string name(text::Trimmed(file_name));
    const std::string refusal = reading::Read_Text_File(name, file);
    if (!refusal.empty() || file.lines.empty()) {
        // With the flag left set, End_Numor_Text would add its line-end note to a refusal that has
        // another cause.
        file.unended = false;
        Set_Numor_Error(std::string(problem) + name + (refusal.empty() || refusal.find("not a text file") == std::string::npos
                                                           ? std::string()
                                                           : "\n => " + refusal));
        return false;
    }
    // Room past the 80 columns, so that a line too long (a value too wide for its field) is seen.
    lines.reserve(file.lines.size());
    // With 80 columns, a line of 30 characters becomes 160 wide and one of 200 keeps its length.
    for (const std::string& l : file.lines) lines.push_back(text::Pad(l, std::max(l.size(), 2 * Numor_Line_Length)));
    Count_Numor_Blocks(lines, static_cast<int>(lines.size()));
    return true;
}

void End_Numor_Text()
{
    const reading::Text_File& file = Numor_Text();
    if (!file.unended || file.lines.empty() || text::Trimmed(file.lines.back()).empty()) return;
    if (Numor_Error) {
        const std::string said(text::Trimmed(Numor_Error_Message.str()));
        // The message is copied before it is set again, and the search keeps the note from being
        // added twice.
        if (said.find("which has no line end") == std::string::npos) Set_Numor_Error(said + "\n => " + reading::Cut_Note(file));
    } else {
        Numor_Warning = " => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size()));
    }
}

// A value past the end reads as 0, just like a stored zero; where the difference matters,
// Ints_Hold has to be asked while the block is still the last one read.
int Int_Value(int n) { return n >= 1 && n <= static_cast<int>(Block_Ints.size()) ? Block_Ints[n - 1] : 0; }

float Real_Value(int n) { return n >= 1 && n <= static_cast<int>(Block_Reals.size()) ? Block_Reals[n - 1] : 0.0f; }

namespace {

bool Hold(std::size_t have, int needed, std::string_view block, int numor)
{
    // A negative need counts as 0 and passes; cast unclamped to an unsigned size it would become
    // huge and refuse any block.
    if (have >= static_cast<std::size_t>(std::max(needed, 0))) return true;
    Set_Numor_Error("Too few values in block " + std::string(block) + " of Numor:" + Numor_Name(numor));
    return false;
}

}  // namespace

bool Ints_Hold(int needed, std::string_view block, int numor) { return Hold(Block_Ints.size(), needed, block, numor); }

bool Reals_Hold(int needed, std::string_view block, int numor)
{
    return Hold(Block_Reals.size(), needed, block, numor);
}

A_Block_Text Read_A_Block(std::span<const std::string> lines, int k, std::size_t length)
{
    A_Block_Text a;
    // A missing block comes back as blanks of the length asked for with nchars 0, so fixed columns
    // can be cut from it.
    a.text.assign(length, ' ');
    const int first = Block_First_Line(Block_A, k);
    if (first <= 0) return a;
    Read_A_Type_Block(lines, first, Block_Last_Line(Block_A, k), a.nchars, a.text);
    return a;
}

int Read_R_Numor(std::span<const std::string> lines)
{
    int numor = 0, third = 0;
    if (const int first = Block_First_Line(Block_R, 1); first > 0)
        Read_R_Type_Block(lines, first, Block_Last_Line(Block_R, 1), numor, third);
    return numor;
}

std::string Instrument_Of(const std::string& text) { return text::Pad(text, 80).substr(0, 4); }

std::string Header_Of(const std::string& text)
{
    // substr throws when it starts past the end, so a short text is padded first. The result has
    // 10 + 3 + 18 = 31 characters and fits the 32 of Header.
    const std::string t = text::Pad(text, 80);
    return t.substr(4, 10) + "   " + t.substr(14, 18);
}

bool Allocate_Numor_Array(arrays::Array<float, 2>& a, long long rows, long long columns, int numor)
{
    a.deallocate();
    if (Numor_Shape_Ok(rows, columns) && a.allocate(static_cast<int>(rows), static_cast<int>(columns))) {
        a.fill(0.0f);
        return true;
    }
    Set_Numor_Error("Impossible numor sizes in Numor:" + Numor_Name(numor));
    return false;
}

bool Fill_SXTAL_Header(std::span<const std::string> lines, SXTAL_Numor_Type& numor, std::string_view area_instrument)
{
    numor.Numor = Read_R_Numor(lines);
    if (const auto a1 = Read_A_Block(lines, 1); a1.nchars >= 1) {
        numor.Instrument = Instrument_Of(a1.text);
        numor.Header = Header_Of(a1.text);
    }
    if (const auto a2 = Read_A_Block(lines, 2); a2.nchars >= 1) {
        numor.Title = a2.text.substr(0, 32);
        numor.Scan_Type = a2.text.substr(72, 8);
    }
    if (Read_Numor_Block(lines, Block_I, 1) && N_Block_Ints >= 1) {
        // Checked before Take_I1_Fields, so a refused numor keeps the name and title fields set
        // above but takes no sizes from this block.
        if (!area_instrument.empty() && Int_Value(2) != 2) {
            Set_Numor_Error("This numor was made using Point detector in the " + std::string(area_instrument) +
                            " Instrument");
            return false;
        }
        Take_I1_Fields(numor);
    }
    if (Read_Numor_Block(lines, Block_F, 1) && N_Block_Reals >= 1) {
        for (int i = 0; i < 3; ++i) {
            const auto u = static_cast<std::size_t>(i);
            numor.HKL_Min[u] = Real_Value(1 + i);
            numor.HKL_Max[u] = Real_Value(22 + i);
            numor.Delta_HKL[u] = Real_Value(25 + i);
            numor.Scan[u] = Real_Value(36 + i);
            // UB is stored by rows from value 9: row 3, column 2 (i = 2, j = 1) is value 9 + 6 + 1
            // = 16. Its last element is value 17, just before the wavelength.
            for (int j = 0; j < 3; ++j) numor.UB[u][static_cast<std::size_t>(j)] = Real_Value(9 + 3 * i + j);
        }
        for (int i = 0; i < 5; ++i) {
            numor.Angles[static_cast<std::size_t>(i)] = Real_Value(4 + i);
            numor.Environment[static_cast<std::size_t>(i)] = Real_Value(46 + i);
        }
        numor.Wavelength = Real_Value(18);
        numor.Extra_Value = Real_Value(30);
        numor.Preset = Real_Value(39);
        numor.Coupling_Factor = Real_Value(43);
    }
    // A block the numor lacks reads as empty, not as a failure of the reader.
    Clear_Numor_Error();
    return true;
}

std::string Frame_Number_Text(int frame)
{
    return std::string(text::Trimmed(text::Adjust_Left(io::Format("(i5)", {frame}))));
}

int Open_Frame_Numor(const std::string& file_name)
{
    static std::string last_name;
    static int last_unit = -1;
    // By its absolute name: a relative one would match a file of another directory.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file_name, ec);
    const std::string name = ec ? file_name : absolute.string();
    // A file already open is answered before the statics are touched, so they keep naming the file
    // this function itself opened last.
    if (const int unit = io::Unit_Of_File(name); unit > 0) return unit;
    // Since the last call the unit may have been closed, or reused for another file; it is closed
    // here only while it still holds the remembered file.
    if (!last_name.empty() && last_name != name && io::Is_Unit_Open(last_unit) &&
        io::Unit_Of_File(last_name) == last_unit)
        io::Close_Unit(last_unit);
    const int unit = io::Lowest_Free_Unit();
    if (unit <= 0 || io::Open_Unit(unit, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return -1;
    last_name = name;
    last_unit = unit;
    return unit;
}

}  // namespace halvane::patterns::numor_detail

#include "halvane/patterns/numor_reading.h"

#include "halvane/base/keywords.h"

namespace halvane::patterns::numor_detail {

bool Load_Numor_Lines(std::string_view file_name, std::string_view problem, std::vector<std::string>& lines)
{
    lines.clear();
    int n = 0;
    strings::Count_File_Lines(text::Trimmed(file_name), n);
    if (n < 1) {
        Set_Numor_Error(std::string(problem) + std::string(text::Trimmed(file_name)));
        return false;
    }
    lines.assign(static_cast<std::size_t>(n), std::string(Numor_Line_Length, ' '));
    strings::Read_File_Lines(text::Trimmed(file_name), n, lines);
    Count_Numor_Blocks(lines, n);
    return true;
}

int Int_Value(int n) { return n >= 1 && n <= static_cast<int>(Block_Ints.size()) ? Block_Ints[n - 1] : 0; }

float Real_Value(int n) { return n >= 1 && n <= static_cast<int>(Block_Reals.size()) ? Block_Reals[n - 1] : 0.0f; }

namespace {

bool Hold(std::size_t have, int needed, std::string_view block, int numor)
{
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

}  // namespace halvane::patterns::numor_detail

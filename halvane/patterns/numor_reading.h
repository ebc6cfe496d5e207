// Steps every numor reader shares: the file's lines, the layout check, values of the last
// block read taken with their positions checked, and the headers of the first text block.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/patterns/numor_blocks.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::patterns::numor_detail {

// The file as 80-character lines with its blocks counted; false after setting
// problem + the trimmed name when the file is missing or empty.
bool Load_Numor_Lines(std::string_view file_name, std::string_view problem, std::vector<std::string>& lines);

// Value n (from 1) of the last I/J or F block; 0 past its values.
int Int_Value(int n);
float Real_Value(int n);

// False after "Too few values in block <name> of Numor:<numor>" when the last block read
// holds fewer than needed.
bool Ints_Hold(int needed, std::string_view block, int numor);
bool Reals_Hold(int needed, std::string_view block, int numor);

// Reads block k of the type; A blocks give their characters and 80-character text.
struct A_Block_Text {
    int nchars = 0;
    std::string text = std::string(Numor_Line_Length, ' ');
};
A_Block_Text Read_A_Block(std::span<const std::string> lines, int k, std::size_t length = Numor_Line_Length);
int Read_R_Numor(std::span<const std::string> lines);

// Instrument (columns 1-4) and header (columns 5-14, three blanks, 15-32) of an A1 text.
std::string Instrument_Of(const std::string& text);
std::string Header_Of(const std::string& text);

// Allocates a zero (rows, columns) array; false after "Impossible numor sizes in Numor:<numor>".
bool Allocate_Numor_Array(arrays::Array<float, 2>& a, long long rows, long long columns, int numor);

}  // namespace halvane::patterns::numor_detail

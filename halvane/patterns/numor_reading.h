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

// The file as 80-character lines with its blocks counted, told from bytes before any line is
// read; false after setting problem + the trimmed name when the file is missing or empty (and
// the layer's refusal under them when it is no text).
bool Load_Numor_Lines(std::string_view file_name, std::string_view problem, std::vector<std::string>& lines);

// After a numor's reader: under a refusal, the note that the file's last line has no line end;
// after a whole read of such a file, the layer's warning in Numor_Warning.
void End_Numor_Text();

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

// Sets Header_Only for the life of a dispatch when the caller asked for the header alone.
struct Header_Only_Scope {
    bool active;
    explicit Header_Only_Scope(bool on) : active(on)
    {
        if (active) Header_Only = true;
    }
    ~Header_Only_Scope()
    {
        if (active) Header_Only = false;
    }
    Header_Only_Scope(const Header_Only_Scope&) = delete;
    Header_Only_Scope& operator=(const Header_Only_Scope&) = delete;
};

// The angle codes, sizes and acquisition flags of a first I block, the same in the powder and
// single-crystal records.
template <typename Numor>
void Take_I1_Fields(Numor& numor)
{
    numor.Principal_Angle = Int_Value(4);
    numor.N_Angles = Int_Value(5);
    numor.N_Frames = Int_Value(7);
    numor.Calc_Angle_Type = Int_Value(9);
    numor.N_Pixels = Int_Value(24);
    for (int i = 0; i < 7; ++i) numor.Acquisition_Flags[static_cast<std::size_t>(i)] = Int_Value(25 + i);
}

// The header of a single-crystal numor from its located blocks: R1 numor, A1 instrument and
// header, A2 title and scan type (as written), I1 and F1 values where the blocks hold them.
// With an area_instrument, an I1 whose value 2 is not 2 stops it before the values: false
// after "This numor was made using Point detector in the <instrument> Instrument".
bool Fill_SXTAL_Header(std::span<const std::string> lines, SXTAL_Numor_Type& numor,
                       std::string_view area_instrument = {});

// A frame number as the messages write it: I5, left-adjusted.
std::string Frame_Number_Text(int frame);

// The unit a frame numor is open on, opening it when needed; -1 when it cannot be opened. The
// frame numor opened before is closed first when it is another file still open.
int Open_Frame_Numor(const std::string& name);

}  // namespace halvane::patterns::numor_detail

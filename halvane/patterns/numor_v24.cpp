#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/patterns/numor_blocks.h"
#include "halvane/patterns/numor_paths.h"
#include "halvane/patterns/numor_reading.h"
#include "halvane/patterns/numor_sxtal.h"

namespace halvane::patterns {

using namespace numor_detail;

namespace {

// The open file with the number of lines read from its start, so that a frame is reached by
// moving over whole frames forward or back from wherever the last one ended.
struct Frame_File {
    int unit;
    long long position = 0;

    void Rewind()
    {
        io::Rewind_Unit(unit);
        position = 0;
    }

    // Reads the next line, cut or padded to 80 characters; blank (and false) past the end.
    bool Next(std::string& line)
    {
        std::string rec;
        if (io::Read_Record(unit, rec) != 0) {
            line.assign(Numor_Line_Length, ' ');
            return false;
        }
        line = text::Pad(rec, Numor_Line_Length);
        ++position;
        return true;
    }

    void Move_To(long long target)
    {
        std::string skipped;
        while (position < target && Next(skipped)) {
        }
        while (position > target && io::Backspace_Unit(unit) == 0) --position;
    }

    std::vector<std::string> Lines(long long n)
    {
        std::vector<std::string> lines(static_cast<std::size_t>(n));
        for (auto& line : lines) Next(line);
        return lines;
    }
};

bool Exists(const std::string& name)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

// Steps 5 to 12: the layout and the header. The record names the file only once its header
// is complete, so a failed header is read again on the next call.
bool Read_V24_Header(const std::string& name, Frame_File& file, SXTAL_Numor_Type& numor)
{
    Init_SXTAL_Numor(numor);
    int header_lines = 0, frame_lines = 0;
    Get_Numor_Frame_Layout(name, header_lines, frame_lines);
    if (Numor_Error) return false;
    numor.Header_Lines = header_lines;
    numor.Frame_Lines = frame_lines;
    file.position = 0;
    const std::vector<std::string> lines = file.Lines(header_lines);
    Count_Numor_Blocks(lines, header_lines);
    Locate_Numor_Blocks(lines, header_lines);
    Check_Numor_Blocks(lines);
    if (Read_A_Block(lines, 1).text.substr(0, 4).find("V24") == std::string::npos) {
        Set_Numor_Error("This numor does not match with V24 Format");
        return false;
    }
    Fill_SXTAL_Header(lines, numor);
    numor.File_Name = name;
    return true;
}

}  // namespace

void Read_V24_Numor(std::string_view file_name, SXTAL_Numor_Type& numor, std::optional<std::span<const int>> frames)
{
    Clear_Numor_Error();
    const std::string name(text::Trimmed(file_name));
    if (!Exists(name)) {
        Set_Numor_Error(" The file " + name + " does not exist.");
        return;
    }
    // The file told from bytes before any frame is read: one of no text is refused, named.
    Numor_Text() = reading::Text_File{};
    Numor_Text().name = name;
    Numor_Line_Offset = 0;
    if (const std::string refusal = reading::Text_File_Problem(name); !refusal.empty()) {
        Set_Numor_Error(" The file " + name + " cannot be read\n => " + refusal);
        return;
    }
    Frame_File file{Open_Frame_Numor(name)};
    if (file.unit <= 0) {
        Set_Numor_Error(" The file " + name + " cannot be opened.");
        return;
    }
    const bool known = name == numor.File_Name.trimmed() && numor.Header_Lines > 0 && numor.Frame_Lines > 1;
    if (!known && !Read_V24_Header(name, file, numor)) return;
    if (Header_Only) return;

    numor.Selected_Frames.clear();
    std::vector<int> selected;
    if (frames) {
        for (const int f : *frames)
            if (f >= 1 && f <= numor.N_Frames) selected.push_back(f);
        if (selected.empty()) {
            Set_Numor_Error(" Invalid frames selection.");
            return;
        }
    } else if (numor.N_Frames > 0) {
        if (numor.N_Frames > Max_Numor_Cells) {
            Set_Numor_Error("Impossible numor sizes in Numor:" + Numor_Name(numor.Numor));
            return;
        }
        selected.resize(static_cast<std::size_t>(numor.N_Frames));
        for (std::size_t i = 0; i < selected.size(); ++i) selected[i] = static_cast<int>(i) + 1;
    }
    numor.Selected_Frames = selected;
    const long long n_selected = static_cast<long long>(selected.size());
    const long long rows = std::max(numor.N_Angles + 3LL, 0LL);
    if (!Allocate_Numor_Array(numor.Counts, std::max(numor.N_Pixels, 0), n_selected, numor.Numor)) return;
    if (!Allocate_Numor_Array(numor.Frame_Values, rows, n_selected, numor.Numor)) return;

    const long long header = numor.Header_Lines, length = numor.Frame_Lines;
    file.Rewind();
    file.Move_To(header);
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const int r = selected[i];
        const int column = static_cast<int>(i) + 1;
        file.Move_To(header + (r - 1LL) * length);
        const std::vector<std::string> lines = file.Lines(length);
        Numor_Line_Offset = static_cast<int>(header + (r - 1LL) * length);
        // Frames of another length than the first would be read shifted.
        if (lines.front().compare(0, 10, "SSSSSSSSSS") != 0) {
            // The frames are of other lengths than the first: what a frame read of blocks cut by
            // that is no refusal of its own.
            Cut_Block_Message.clear();
            Set_Numor_Error(" Frame " + Frame_Number_Text(r) + " of Numor:" + Numor_Name(numor.Numor) +
                            " does not start at its marker line");
            return;
        }
        Count_Numor_Blocks(lines, static_cast<int>(length));
        Locate_Numor_Blocks(lines, static_cast<int>(length));
        Check_Numor_Blocks(lines);
        Read_Numor_Block(lines, Block_F, 1);
        if (N_Block_Reals < 1 || N_Block_Reals != numor.N_Angles + 3) {
            Set_Numor_Error("Problem reading Time, Monitor, Counts, Angles parameters in the Frame: " +
                            Frame_Number_Text(r) + ", Numor:" + Numor_Name(numor.Numor));
            return;
        }
        numor.Frame_Values(1, column) = Real_Value(1) * 0.001f;
        numor.Frame_Values(2, column) = Real_Value(2);
        numor.Frame_Values(3, column) = Real_Value(3);
        for (int k = 1; k <= numor.N_Angles; ++k) numor.Frame_Values(3 + k, column) = Real_Value(3 + k) * 0.001f;
        Read_Numor_Block(lines, Block_I, 1);
        if (N_Block_Ints != numor.N_Pixels) {
            Set_Numor_Error("Problem reading Counts in the Frame: " + Frame_Number_Text(r));
            return;
        }
        for (int j = 1; j <= numor.N_Pixels; ++j) numor.Counts(j, column) = static_cast<float>(Int_Value(j));
        Clear_Numor_Error();
    }
    Numor_Line_Offset = 0;
}

}  // namespace halvane::patterns

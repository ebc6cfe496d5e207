// The data-reduction input (.red) as gnormix holds it: the record, its reader (keyword lines
// and the twin-law block) and its writer, the lines Normix reads but the front end does not
// model kept to be written back unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok::gnormix {

// Texts are kept without trailing blanks, cut to their declared lengths.
inline constexpr std::size_t Title_Length = 80;
inline constexpr std::size_t Path_Length = 256;
inline constexpr std::size_t Space_Group_Length = 60;
inline constexpr std::size_t Twin_Name_Length = 80;
inline constexpr std::size_t Diffractometer_Length = 20;
inline constexpr std::size_t Twin_Space_Group_Length = 40;
inline constexpr int Max_Domains = 24;
inline constexpr int Max_Data_Type = 9;

using Matrix = std::array<float, 9>;  // row by row: M11 M12 M13 M21 ... M33

// A line kept as it was read; in the twin block, after how many domain matrices it stood (its
// order among the domains is Normix's domain numbering).
struct Kept_Line {
    int after_domain = 0;
    std::string text;
};

struct Twin_Law_Input {
    std::string Twin_Name;
    int Twin_Type = 0;
    std::string Twin_Diffractometer;
    std::string Twin_Space_Group;
    bool Twin_Space_Group_Given = false;
    int Domain_Count = 0;
    std::array<Matrix, Max_Domains> Domain_Matrices{};
    Matrix UB_Matrix{};
    bool UB_Matrix_Given = false;
    Matrix UB_Transformation{};
    bool UB_Transformation_Given = false;
    std::vector<Kept_Line> Kept;  // TWIN_rot lines
};

struct Red_Input_Type {
    std::string Title;
    std::string Reflection_File;
    std::string Output_Name;
    std::array<float, 6> Cell{};
    bool Cell_Given = false;
    std::string Space_Group;
    float Wavelength = 0.0f;
    bool Wavelength_Given = false;
    int Data_Type = 0;
    Matrix Transformation{};
    bool Transformation_Given = false;
    bool Friedel = true;
    float Epsilon = 0.0f;
    bool Epsilon_Given = false;
    std::array<float, 3> K_Vector{};
    bool K_Vector_Given = false;
    bool Domain_Average = false;
    float Scale_Factor = 0.0f;
    bool Scale_Factor_Given = false;
    bool Powder_Output = false;
    bool Twin = false;
    Twin_Law_Input Twin_Law;
    std::vector<std::string> Kept;  // STATI and WARN lines
};

// The one instance of the program.
Red_Input_Type& Red_Input();

void Clear_Red_Input(Red_Input_Type& data);

// The lines of a file into the data; fields the lines do not name keep their values. A keyword
// is a line's first word, as Normix takes it, and each value is held to the range Normix holds
// it to. False with the box's message when a value cannot be read (what was read before
// stays), the reading layer's refusal under it naming the file (when named) and the line.
bool Read_Red_Lines(const std::vector<std::string>& lines, Red_Input_Type& data, std::string& message,
                    std::string_view file = {});

// The file of that name (relative to the current directory), read whole line by line, and judged
// by Normix's own reader too: a value Normix refuses is no job to show. A failure shows its error
// box.
bool Read_Red_File(std::string_view file_name, Red_Input_Type& data);

// The lines the writer writes, OUTFIL holding the code.
std::vector<std::string> Red_File_Lines(const Red_Input_Type& data, std::string_view code);

// Writes the file whole (a temporary beside it, renamed over it); a failure shows its box.
bool Write_Red_File(std::string_view file_name, std::string_view code, const Red_Input_Type& data);

// The writer's fixed fields of one number (each written after a blank), which a value must fit
// to be written whole: the cell's lengths and angles, the wavelength, the epsilon, and each
// element of a matrix or of the k-vector. SCALE's general field takes any value.
inline constexpr std::string_view Length_Field = "(f11.6)";
inline constexpr std::string_view Angle_Field = "(f11.4)";
inline constexpr std::string_view Wavelength_Field = "(f12.5)";
inline constexpr std::string_view Epsilon_Field = "(f12.4)";
inline constexpr std::string_view Element_Field = "(f11.4)";

// The first of the values too wide for the field, as typed in the message ("" when all fit).
std::string Too_Wide_Value(std::string_view field, std::span<const float> values);

// The SCALE field: twelve characters, four significant digits, fixed point with four trailing
// blanks from 0.1 up to below 10000, else exponent form.
std::string Scale_Text(float scale);

}  // namespace bremtok::gnormix

// The diffraction pattern record, its allocation and purge, and the error pair of the pattern module.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/error_pair.h"
#include "halvane/base/fixed_text.h"

namespace halvane::patterns {

// One pattern. Arrays are indexed from 0 here; point i of the documentation is element i - 1.
struct Diffraction_Pattern_Type {
    text::Fixed_Text<180> Title;
    text::Fixed_Text<20> Diffraction_Kind;
    text::Fixed_Text<20> Scattering_Variable;
    text::Fixed_Text<40> X_Label;
    text::Fixed_Text<40> Y_Label;
    text::Fixed_Text<20> Instrument_Text;
    text::Fixed_Text<512> File_Name;
    text::Fixed_Text<512> File_Path;
    float X_Min = 0.0f, X_Max = 0.0f, Y_Min = 0.0f, Y_Max = 0.0f;
    float Scale = 0.0f, Monitor = 0.0f, Norm_Monitor = 0.0f, Counting_Time = 0.0f;
    float Step = 0.0f, T_Sample = 0.0f, T_Setting = 0.0f;
    int Num_Points = 0;
    bool Constant_Step = false;
    bool Y_Given = false, Ycalc_Given = false, Background_Given = false, Sigma_Given = false;
    bool Sigma_Is_Variance = true;
    bool X_Allocated = false, Y_Allocated = false, Ycalc_Allocated = false, Background_Allocated = false;
    bool Sigma_Allocated = false, Status_Allocated = false;
    std::array<float, 5> Conversion_Constants{};
    std::vector<float> X, Y, Sigma;
    std::vector<int> Status;
    std::vector<float> Ycalc, Background;
    std::vector<int> Contributions;
};

// The module's error pair, shared by every routine of the pattern module. The message holds a
// reader's refusal whole: the format's words, then the file, the line, the item and the word.
inline bool Patterns_Error = false;
inline text::Fixed_Text<2048> Patterns_Error_Message;
// What a whole read left to say (a last line without a line end), "" when nothing.
inline std::string Patterns_Warning;

void Clear_Patterns_Error();
// Sets the pair (flag true, message cut or padded to its 2048 characters).
void Set_Patterns_Error(std::string_view message);

// Allocates and clears the seven arrays for Num_Points points (n replaces Num_Points when
// given); Status is 1 everywhere. Num_Points <= 0 sets the error and touches no array.
void Allocate_Diffraction_Pattern(Diffraction_Pattern_Type& pattern, std::optional<int> n = std::nullopt);

// Frees the arrays a kind of use ("DATA", "DATAS", "RIETV", "GRAPH", any case) does not need;
// another kind frees nothing.
void Purge_Diffraction_Pattern(Diffraction_Pattern_Type& pattern, std::string_view kind);

// Y_Min and Y_Max over points 1..Num_Points (left as they are without points).
void Set_Intensity_Range(Diffraction_Pattern_Type& pattern);

}  // namespace halvane::patterns

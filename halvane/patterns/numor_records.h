// Numor records of the powder and single-crystal instruments, their initialisers and allocators,
// and the error pair and header-only flag of the numor and instrument module.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/error_pair.h"
#include "halvane/base/fixed_text.h"

namespace halvane::patterns {

// One powder numor. Frame_Values(row, frame) and Counts(cell, frame) count from 1.
struct Powder_Numor_Type {
    int Numor = 0;
    int Principal_Angle = 0;
    int Calc_Angle_Type = 0;
    text::Fixed_Text<32> Header;
    text::Fixed_Text<12> Instrument;
    text::Fixed_Text<32> Title;
    text::Fixed_Text<8> Scan_Type;
    std::array<float, 5> Angles{};
    std::array<float, 3> Scan{};
    float Monitor = 0.0f;
    float Time = 0.0f;
    float Wavelength = 0.0f;
    std::array<float, 5> Environment{};
    int N_Pixels = 0;
    int N_Frames = 0;
    int N_Angles = 0;
    std::array<int, 11> Acquisition_Flags{};
    arrays::Array<float, 2> Frame_Values;
    arrays::Array<float, 2> Counts;
};

// One single-crystal numor.
struct SXTAL_Numor_Type {
    text::Fixed_Text<512> File_Name;
    int Numor = 0;
    int Principal_Angle = 0;
    int Calc_Angle_Type = 0;
    text::Fixed_Text<32> Header;
    text::Fixed_Text<12> Instrument;
    text::Fixed_Text<32> Title;
    text::Fixed_Text<8> Scan_Type;
    std::array<float, 3> HKL_Min{};
    std::array<float, 3> HKL_Max{};
    std::array<float, 5> Angles{};
    std::array<std::array<float, 3>, 3> UB{};  // UB[i-1][j-1]: row i, column j
    std::array<float, 3> Delta_HKL{};
    std::array<float, 3> Scan{};
    float Preset = 0.0f;
    float Wavelength = 0.0f;
    float Extra_Value = 0.0f;
    float Coupling_Factor = 0.0f;
    std::array<float, 5> Environment{};
    int N_Pixels = 0;
    int N_Frames = 0;
    int N_Angles = 0;
    std::array<int, 11> Acquisition_Flags{};
    int Header_Lines = 0;
    int Frame_Lines = 0;
    std::vector<int> Selected_Frames;
    arrays::Array<float, 2> Frame_Values;
    arrays::Array<float, 2> Counts;
};

// The module's error pair, shared by every routine of the numor and instrument module.
inline bool Numor_Error = false;
inline Path_Error_Message Numor_Error_Message;
// What a whole read of a numor left to say (a last line without a line end), "" when nothing.
inline std::string Numor_Warning;
// True only while a numor dispatcher runs a reader for a caller that wants the header alone.
inline bool Header_Only = false;

void Clear_Numor_Error();
void Set_Numor_Error(std::string_view message);

// Cells (pixels x frames) or frame values a numor may hold: a larger header is damaged.
inline constexpr long long Max_Numor_Cells = 50'000'000;

// True when a rows x columns real array may be allocated (both at least 0, product within the limit).
bool Numor_Shape_Ok(long long rows, long long columns);

// Resets the record (arrays released, defaults) and allocates zero Frame_Values (N_Angles,
// N_Frames) and Counts (N_Pixels, N_Frames) when N_Frames is given with positive sizes.
void Init_Powder_Numor(Powder_Numor_Type& numor, std::optional<int> n_angles = std::nullopt,
                       std::optional<int> n_pixels = std::nullopt, std::optional<int> n_frames = std::nullopt);
void Init_SXTAL_Numor(SXTAL_Numor_Type& numor, std::optional<int> n_angles = std::nullopt,
                      std::optional<int> n_pixels = std::nullopt, std::optional<int> n_frames = std::nullopt);

// Replaces the array by max(n, 0) records, each initialised with the sizes as given.
void Allocate_Powder_Numors(int n, std::optional<int> n_pixels, std::optional<int> n_angles,
                            std::optional<int> n_frames, std::vector<Powder_Numor_Type>& numors);
void Allocate_SXTAL_Numors(int n, std::optional<int> n_pixels, std::optional<int> n_angles,
                           std::optional<int> n_frames, std::vector<SXTAL_Numor_Type>& numors);

// Separator of the paths the module builds; names given with either separator are split at
// the last of both.
#ifdef _WIN32
inline constexpr char Path_Separator = '\\';
#else
inline constexpr char Path_Separator = '/';
#endif

// The path with every backslash or slash turned to Path_Separator.
std::string Native_Path(std::string_view path);

// Position (1-based) of the last path separator, backslash or slash; 0 without one.
std::size_t Last_Path_Separator(std::string_view path);

// The numor written with six digits, leading zeros included ("012345").
std::string Numor_Name(int numor);

}  // namespace halvane::patterns

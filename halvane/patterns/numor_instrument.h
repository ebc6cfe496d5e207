// The current instrument of the numor module (a diffractometer with one 2D detector, or a Laue
// camera), its definition file, and the current orientation matrix.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/vector3d.h"

namespace halvane::patterns {

inline constexpr int Max_Angular_Motors = 15;
inline constexpr int Max_Displacement_Motors = 10;

struct Instrument_Type {
    text::Fixed_Text<80> info;
    text::Fixed_Text<12> name;
    text::Fixed_Text<15> geom;
    text::Fixed_Text<6> bl_frame;
    text::Fixed_Text<4> dist_units;
    text::Fixed_Text<4> angl_units;
    text::Fixed_Text<30> det_type;
    float dist_sdetr = 0.0f;
    float lambda_min = 0.0f, lambda_max = 0.0f;
    float vert_size = 0.0f, horiz_size = 0.0f;
    float anode_gap = 0.0f, cathode_gap = 0.0f;
    int vert_pxel = 0, horiz_pxel = 0;
    int geom_code = 0;
    int ipsd = 0;
    std::array<float, 3> e1{}, e2{}, e3{};
    int num_ang = 0;
    std::array<text::Fixed_Text<12>, Max_Angular_Motors> ang_names;
    std::array<std::array<float, 2>, Max_Angular_Motors> ang_limits{};  // [motor][0 min, 1 max]
    std::array<float, Max_Angular_Motors> ang_offsets{};
    int num_disp = 0;
    std::array<text::Fixed_Text<12>, Max_Displacement_Motors> disp_names;
    std::array<std::array<float, 2>, Max_Displacement_Motors> disp_limits{};
    std::array<float, Max_Displacement_Motors> disp_offsets{};
    std::array<float, 3> det_offset{};
    arrays::Array<float, 2> det_alphas;  // (horizontal pixel, vertical pixel)
};

inline Instrument_Type Current_Instrument;
inline bool Current_Instrument_Set = false;
inline float Current_Wavelength = 0.0f;
inline math3d::Mat3_SP Current_UB{};
inline math3d::Mat3_SP Current_UB_Inverse{};
inline math3d::Mat3_SP Current_Setting_Matrix{};
inline bool Current_UB_Set = false;

// Reads the instrument definition file into Current_Instrument; does not clear Numor_Error first.
void Read_Current_Instrm(std::string_view file_name);

// The orientation setting x UB (UB alone without a setting); a singular product is refused.
void Set_Current_UB_Matrix(float wave, const math3d::Mat3_SP& ub,
                           const std::optional<math3d::Mat3_SP>& setting = std::nullopt);

// Writes the current instrument and orientation on the unit (standard output when absent):
// with file_form given (whatever its value) in the keyword form the reader takes back, else
// as a readable listing.
void Write_Current_Instrument(std::optional<int> unit = std::nullopt, std::optional<bool> file_form = std::nullopt);

// Puts the wavelength and UB matrix into the instrument file, keeping the old lines in
// <file>.bak; the file is rewritten through a temporary file renamed over it.
void Update_Instrument_File(std::string_view file_name, const math3d::Mat3_SP& ub, float wave);

// Loads the built-in four-circle diffractometer, or with laue given (whatever its value) the
// Laue camera, whose wavelength limits (minimum, maximum) may be given.
void Load_Default_Instrument(std::optional<bool> laue = std::nullopt,
                             std::optional<std::array<float, 2>> lambda_limits = std::nullopt);

// The UB matrix (rows) the default instruments are loaded with.
inline constexpr math3d::Mat3_SP Default_UB{{{-0.0989455f, 0.0045075f, -0.1588914f},
                                             {0.0671905f, -0.1487497f, -0.0460609f},
                                             {-0.1005396f, -0.0642365f, 0.0607861f}}};

}  // namespace halvane::patterns

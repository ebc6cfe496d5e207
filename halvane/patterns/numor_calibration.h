// Calibration files of the powder multidetectors (W4K, H6W, V6, M73): detector positions,
// point efficiencies and the points in use.
#pragma once

#include <string_view>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"

namespace halvane::patterns {

struct Calibration_Record_Type {
    text::Fixed_Text<12> instrument;
    int n_detectors = 0;
    int n_points = 0;
    std::vector<float> positions;            // detector d is element d - 1
    arrays::Array<float, 2> efficiency;      // (point, detector)
    arrays::Array<bool, 2> active;           // (point, detector)
};

// True when the last calibration reader read its file completely.
inline bool Calibration_Loaded = false;
// After an M73 file: the cell numbers (from 1) by increasing position.
inline std::vector<int> M73_Cell_Order;

void Read_Calibration_File(std::string_view file_name, std::string_view instrument, Calibration_Record_Type& cal);
void Read_W4K_Calibration(std::string_view file_name, Calibration_Record_Type& cal);
void Read_H6W_Calibration(std::string_view file_name, Calibration_Record_Type& cal);
void Read_V6_Calibration(std::string_view file_name, Calibration_Record_Type& cal);
void Read_M73_Calibration(std::string_view file_name, Calibration_Record_Type& cal);

}  // namespace halvane::patterns

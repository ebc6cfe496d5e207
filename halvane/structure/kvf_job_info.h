// Job information of a general input file (.kvf): title, phase names, command lines and the
// diffraction patterns with their kind, wavelengths or instrument constants and ranges.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace halvane::structure_files {

struct Value_Pair {
    float Lower = 0.0f;
    float Upper = 0.0f;
};

// One entry per pattern in Pat_Type, the ranges, Lambda, Ratio, Dtt1 and Dtt2; one per phase in
// Phase_Name; one per command line in Cmd (empty without command lines).
struct Job_Info_Type {
    text::Fixed_Text<120> Title;
    std::int32_t Num_Phases = 0;
    std::int32_t Num_Patterns = 0;
    std::int32_t Num_Cmd = 0;
    std::vector<text::Fixed_Text<16>> Pat_Type;
    std::vector<text::Fixed_Text<128>> Phase_Name;
    std::vector<text::Fixed_Text<128>> Cmd;
    std::vector<Value_Pair> Range_Stl;
    std::vector<Value_Pair> Range_Q;
    std::vector<Value_Pair> Range_D;
    std::vector<Value_Pair> Range_2Theta;
    std::vector<Value_Pair> Range_Energy;
    std::vector<Value_Pair> Range_TOF;
    std::vector<Value_Pair> Lambda;
    std::vector<float> Ratio;
    std::vector<float> Dtt1;
    std::vector<float> Dtt2;
};

// Frees every array and restores the defaults (blank title, counts 0).
void Reset_Job_Info(Job_Info_Type& job);

// Rebuilds the job from lines first to last (1-based): TITLE, PHASE_, CMDL and PATT_ lines,
// left-adjusted and in any case. Pattern kinds XRAY_2THE, NEUT_2THE, XRAY_SXTA, NEUT_SXTA,
// NEUT_TOF and XRAY_ENER set their ranges; without pattern lines there is one X-ray powder
// pattern at 1.5405 A over 0-120 degrees. A pattern line that FindFMT cannot match stops the
// reading (its error is left in FindFMT's state). A TITLE, PHASE_, CMDL or PATT_ line longer than
// the 120 columns these are read on is refused with its number, the one error of this module it sets.
void Read_KVF_Job_Info(std::span<const std::string> lines, int first, int last, Job_Info_Type& job);

}  // namespace halvane::structure_files

// Readers of powder numor files (W4K, R7M, H6W, V6, M73) into powder-numor records, and the M73
// reader into the parameter-group record.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::patterns {

struct Text_Group_Type {
    int N = 0;
    std::vector<text::Fixed_Text<40>> Names;
    std::vector<text::Fixed_Text<80>> Texts;
};

struct Real_Group_Type {
    int N = 0;
    std::vector<text::Fixed_Text<40>> Names;
    std::vector<float> Values;
};

struct Int_Group_Type {
    int N = 0;
    std::vector<text::Fixed_Text<40>> Names;
    std::vector<int> Values;
};

// One numor with every parameter group of its blocks.
struct Numor_Type {
    int Numor = 0;
    text::Fixed_Text<4> Instrument;
    text::Fixed_Text<10> Experiment_Name;
    text::Fixed_Text<20> Date;
    text::Fixed_Text<80> Title;
    Text_Group_Type Sample_Information;
    Real_Group_Type Optics_And_Reactor;
    Real_Group_Type Monochromator_Motors;
    Real_Group_Type Diffractometer_Motors;
    Real_Group_Type Detector_And_DAS;
    Int_Group_Type DAQ_Flags;
    Real_Group_Type DAQ_Parameters;
    Real_Group_Type Sample_Status;
    Int_Group_Type Counts_Information;
    Real_Group_Type Spare_Group;
};

// Reads the numor file of the powder instrument named (its first four characters, any case);
// with header_only true the counts are left out.
void Read_Powder_Numor(std::string_view file_name, std::string_view instrument, Powder_Numor_Type& numor,
                       std::optional<bool> header_only = std::nullopt);

void Read_W4K_Numor(std::string_view file_name, Powder_Numor_Type& numor);
void Read_R7M_Numor(std::string_view file_name, Powder_Numor_Type& numor);
void Read_H6W_Numor(std::string_view file_name, Powder_Numor_Type& numor);
void Read_V6_Numor(std::string_view file_name, Powder_Numor_Type& numor);
void Read_M73_Numor(std::string_view file_name, Powder_Numor_Type& numor);
void Read_M73_Numor_Groups(std::string_view file_name, Numor_Type& numor);

}  // namespace halvane::patterns

// The sequential-series dialog of wbrk2k: the starting control file, the data files' code,
// extension and number range, and which outputs of each job are kept.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::wbrk2k {

inline constexpr int Dialog_Sequential = 101;
inline constexpr int Sequential_Calc = 1001;
inline constexpr int Sequential_Browse = 1002;
inline constexpr int Sequential_Data_Group = 1006;
inline constexpr int Sequential_Code = 1007;
inline constexpr int Sequential_Data_Code = 1009;
inline constexpr int Sequential_Pcr_Group = 1010;
inline constexpr int Sequential_Extension = 1011;
inline constexpr int Sequential_First = 1014;
inline constexpr int Sequential_Last = 1015;
inline constexpr int Sequential_Prf = 1017;
inline constexpr int Sequential_Hkl = 1018;
inline constexpr int Sequential_Mic = 1019;
inline constexpr int Sequential_Dis = 1020;
inline constexpr int Sequential_Folder = 1021;  // the folder the series runs in

// Static texts have no id of their own in the resources; negative ids keep them apart.
inline constexpr kit::Field_Template Dialog_101_Fields[] = {
    {Sequential_Folder, kit::Field_Kind::Label, "Folder:"},
    {Sequential_Pcr_Group, kit::Field_Kind::Label, "Starting PCR File"},
    {Sequential_Code, kit::Field_Kind::String, ""},
    {Sequential_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {Sequential_Data_Group, kit::Field_Kind::Label, "Data File Code"},
    {Sequential_Data_Code, kit::Field_Kind::String, ""},
    {-1, kit::Field_Kind::Label, "Extension:"},
    {Sequential_Extension, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "First:"},
    {Sequential_First, kit::Field_Kind::Spinner, ""},
    {-3, kit::Field_Kind::Label, "Last:"},
    {Sequential_Last, kit::Field_Kind::Spinner, ""},
    {Sequential_Prf, kit::Field_Kind::Check_Box, "Save PRF files"},
    {Sequential_Hkl, kit::Field_Kind::Check_Box, "Save HKL files of each phase"},
    {Sequential_Mic, kit::Field_Kind::Check_Box, "Save MIC/STR/SIZ files of each phase"},
    {Sequential_Dis, kit::Field_Kind::Check_Box, "Save DIS files of each phase"},
    {Sequential_Calc, kit::Field_Kind::Check_Box, "Save CALC files"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr kit::Dialog_Template Dialog_101[] = {
    {Dialog_Sequential, "Bremtok Sequential Options", Dialog_101_Fields}};

}  // namespace bremtok::resources::wbrk2k

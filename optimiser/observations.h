// Heatwalk's observations: integrated intensities, groups of overlapping powder reflections and
// the observed powder profile, the records that hold them and the three readers of their files.
//
// The records are module variables, as the cost functions, the listings and the profile writer
// read them directly. Each reader releases what it fills first, sets Obs_Error with its message
// on failure and never clears them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::optimiser {

namespace reflections = halvane::reflections;

// One group of reflections observed as one sum; the arrays hold Num_Members entries each.
struct Observation_Group_Type {
    std::int32_t Num_Members = 0;
    std::vector<reflections::Vec3_I> Member_Hkl;
    std::vector<std::int32_t> Member_Code;
    std::vector<std::int32_t> Member_Refl;  // 1-based position in Obs_Reflections
    float G_Obs = 0.0f;
    float G_Obs_Std = 0.0f;
};

struct Observation_Group_List_Type {
    std::int32_t Num_Groups = 0;
    std::vector<Observation_Group_Type> Groups;  // Groups[i] is group i+1
};

struct Profile_Point_Type {
    float Y_Obs = 0.0f;
    float Y_Calc = 0.0f;
    float Y_Back = 0.0f;
    float Y_Var = 0.0f;
    float X_Point = 0.0f;
    std::int32_t Num_Contrib = 0;
    std::int32_t First_Refl = 0;
    std::int32_t Last_Refl = 0;
    std::vector<float> Contrib;  // reflections First_Refl..Last_Refl
};

inline reflections::Reflection_List_Type Obs_Reflections;
inline Observation_Group_List_Type Obs_Groups;
inline std::vector<Profile_Point_Type> Profile_Points;  // at least Num_Profile_Points entries
inline int Num_Profile_Points = 0;
inline int Profile_Num_Refl = 0;
inline float Sum_Profile_Obs = 0.0f;
inline float Mean_Profile_Var = 0.0f;
inline float Sum_Obs = 0.0f;
inline float Data_Wavelength = 0.0f;
inline std::vector<float> Refl_Position;  // 2-theta per reflection of Obs_Reflections (.int layout)
inline int Num_Selected = 0;
inline bool Int_Format = false;
inline bool Obs_Error = false;
inline std::string Obs_Error_Message = std::string(256, ' ');
inline bool Weight_Given = false;
inline int Weight_Scheme = 0;
inline float Obs_Scale = 1.0f;

// h k l F sigma lines (free layout, up to a 0 0 0 line), or, for a name holding ".int", a title,
// a format line, the wavelength and h k l F sigma . . . 2theta lines; sorted by sin(theta)/lambda.
void Read_Observed_Reflections(std::string_view file_name, const halvane::cells::Cell_Type& cell,
                               const halvane::symmetry::Space_Group_Type& spg, bool friedel,
                               reflections::Reflection_List_Type& list);

// h k l F sigma code lines, a group closed by its first line with F > 0 (three header lines for
// a name holding ".int" or ".INT"); the members' reflections merged into list. Both records are
// emptied first, so that after an error neither holds anything.
void Read_Observation_Groups(std::string_view file_name, const halvane::cells::Cell_Type& cell,
                             const halvane::symmetry::Space_Group_Type& spg, bool friedel,
                             Observation_Group_List_Type& groups, reflections::Reflection_List_Type& list);

// The .spr profile (".spr" added to a name without "."); the reflection numbers of its points
// refer to Obs_Reflections, which must have been read.
void Read_Profile_Points(std::string_view file_name);

}  // namespace bremtok::optimiser

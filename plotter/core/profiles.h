// The plotting program's loaded profiles: each a pattern record and its companion Profile_Info,
// in two arrays of Max_Profiles slots, and the copies, exchanges, resets, trims and the sort.
#pragma once

#include <span>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"
#include "halvane/patterns/diffraction_pattern.h"

namespace bremtok::pendrake {

using halvane::patterns::Diffraction_Pattern_Type;
namespace text = halvane::text;

inline constexpr int Max_Profiles = 2000;
inline constexpr int Max_Excluded_Regions = 100;
inline constexpr int Max_Prf_Phases = 16;

// What the plotting program adds to a pattern. An array not allocated is absent; one allocated
// with no element is empty, and a copy keeps the two apart.
struct Profile_Info {
    text::Fixed_Text<250> File_Name;
    std::string Directory;  // whole: a deep folder goes back into buffer files and peak lists
    text::Fixed_Text<10> File_Kind;
    text::Fixed_Text<30> Format_Name;
    int Num_Phases = 0;
    int Num_Refl = 0;
    halvane::arrays::Array<int, 1> Phase_Num_Kvec;
    halvane::arrays::Array<float, 3> Phase_Kvec;  // (3, largest count of vectors, Num_Phases)
    halvane::arrays::Array<int, 1> Refl_Code;
    halvane::arrays::Array<int, 1> Refl_Kvec;
    halvane::arrays::Array<int, 1> Refl_Phase;
    halvane::arrays::Array<float, 1> Refl_Pos;
    halvane::arrays::Array<text::Fixed_Text<80>, 1> Refl_Label;
    int Num_Excl = 0;
    float Excl_Min[Max_Excluded_Regions] = {};
    float Excl_Max[Max_Excluded_Regions] = {};
};

// The module state: slots 1..nperfiles in display order (element i - 1 here).
struct Loaded_Profiles {
    std::vector<Diffraction_Pattern_Type> Profiles = std::vector<Diffraction_Pattern_Type>(Max_Profiles);
    std::vector<Profile_Info> Profile_Infos = std::vector<Profile_Info>(Max_Profiles);
    int nperfiles = 0;
    int ProfilePRFactive = 0;
};
Loaded_Profiles& Loaded();

// Target becomes an independent copy: the same scalars, the same arrays with their bounds and
// values, the same arrays absent.
void Copy_Profile_Data(const Diffraction_Pattern_Type& source, Diffraction_Pattern_Type& target);
void Copy_Profile_Info(const Profile_Info& source, Profile_Info& target);
// Exchanges the contents of two records (their storage changes hands; nothing is copied).
void Move_Profile_Data(Diffraction_Pattern_Type& a, Diffraction_Pattern_Type& b);
void Move_Profile_Info(Profile_Info& a, Profile_Info& b);
// Title, Scattering_Variable, the counts, extremes and conversion constants cleared; X, Y,
// Ycalc, Sigma and Background released with their flags. Status and Contributions stay.
void Free_Profile_Data(Diffraction_Pattern_Type& pattern);
void Free_Profile_Info(Profile_Info& info);
// X, Y and Ycalc, where allocated, cut to Num_Points values (each must hold that many).
void Trim_Profile_Arrays(Diffraction_Pattern_Type& pattern);
// Mode 1 ascending, 2 descending keys (one per loaded profile, reordered with them); equal keys
// keep their order; any other mode, or fewer than two profiles, changes nothing. moved_from,
// when given, gets for each new slot (from 0) the slot its profile came from (all of them kept
// when nothing moves), so that what the plot keeps per slot can follow.
void Sort_Profiles(int mode, std::span<float> keys, std::vector<std::size_t>* moved_from = nullptr);

}  // namespace bremtok::pendrake

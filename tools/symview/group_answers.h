// Symview's answers on a space group, apart from the window: the group built from a symbol or
// from generators, the change of setting, the information text, the operator, Wyckoff,
// reflection-condition and orbit listings. Texts and records only; the window shows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/symmetry/spacegroup_type.h"
#include "tools/spintab/output_text.h"

namespace bremtok::symview {

using spintab::Output_Text;

inline constexpr int Max_Generators = 10;
inline constexpr std::size_t Generator_Length = 60;
inline constexpr int Max_Orbit_Images = 192;

// The symbols the window shows for the current group.
struct Group_Names {
    std::string hm, hall;
};
// The record's own symbols.
Group_Names Names_Of(const halvane::symmetry::Space_Group_Type& g);

// Which operators the grid and the operator listing show: the radio group's choice.
enum class Operator_Choice { None, Full_List, Reduced_Set, No_Centring };
int Operator_Count(const halvane::symmetry::Space_Group_Type& g, Operator_Choice choice);

// The group of symbol (a number, a Hermann-Mauguin or a Hall symbol), or of the generators when
// they are given; current is replaced only when the library accepts them, so a refused text
// leaves the group shown before. The library's message when it refuses.
std::optional<std::string> Build_Group(std::string_view symbol, const std::vector<std::string>* generators,
                                       halvane::symmetry::Space_Group_Type& current);

// The generators of a typed field: pieces before each ";" (";;" a blank one), the rest when not
// blank, at most ten, each cut to 60 characters.
std::vector<std::string> Split_Generators(std::string_view field);

// The setting as the program reads it: blanks removed. The standard setting is any text whose
// first eleven characters, so read, are "a,b,c;0,0,0".
bool Is_Standard_Setting(std::string_view stripped);
// current in the setting; current unchanged and the parser's or the library's message when it
// cannot be had, or when the setting is left-handed (a negative determinant would turn the
// group into its mirror image: P 41 into P 43). names (when given) receives the symbols of the
// group in the setting: a table setting's, or, where no table setting is the group, those of
// the group it came from followed by the change of basis in parentheses, the new coordinates in
// terms of the old as cctbx writes it: "F m -3 m (x-1/4,y-1/4,z-1/4)", "-F 4 2 3 (x-1/4,y-1/4,z-1/4)".
std::optional<std::string> Change_Setting(std::string_view stripped, halvane::symmetry::Space_Group_Type& current,
                                          Group_Names* names = nullptr);

// "Setting: ", the setting text, an empty line, then the centring vectors beyond the first.
void Write_Setting_Information(const halvane::symmetry::Space_Group_Type& g, Output_Text& out);
// One line per operator, its symmetry element from column 45; no header, no final CR LF.
void Write_Operator_Listing(const halvane::symmetry::Space_Group_Type& g, int n, Output_Text& out);
// The special positions of the group of that name, the last first, three coordinates a line in
// columns 30, 50 and 70; empty when the group has none stored.
void Write_Wyckoff_Positions(const halvane::symmetry::Space_Group_Type& g, std::string_view name, Output_Text& out);
// The library's integral, zonal and serial conditions, one line each.
void Write_Reflection_Conditions(const halvane::symmetry::Space_Group_Type& g, Output_Text& out);
// The distinct images of the position typed (three reals within -50 to 50, blanks or commas
// between, nothing more); "" when written, else the refusal naming the field, the item and the
// word as typed, out unchanged.
std::string Write_Orbit(const halvane::symmetry::Space_Group_Type& g, std::string_view field, Output_Text& out);

}  // namespace bremtok::symview

// The magnetic-group answers of Spintab: the general information and setting of a group, its
// operators with their element symbols, the full database listing, the orbit of a magnetic
// atom, the families of a parent space group and the lists by crystal system and type.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/magnetic_space_group_type.h"
#include "tools/spintab/output_text.h"

namespace bremtok::spintab {

using halvane::magnetic::Magnetic_Space_Group_Type;

// A setting read from a text: matrix rows the new basis vectors, and the origin shift.
struct Setting {
    halvane::math3d::Mat3_SP matrix{};
    halvane::math3d::Vec3_SP origin{};
};

// What is wrong in a setting text, in words ("" when its parts are a basis of three vectors and an
// origin of three numbers): the messages of the setting's reader name only the part it stopped at.
std::string Setting_Fault(std::string_view text);

// The setting of a text (Get_Setting_Transformation); nullopt and why, whole and in words, when it
// does not read or its basis is singular.
std::optional<Setting> Read_Setting(std::string_view text, std::string& why);

// The database's BNS ("62.448") and OG ("62.8.509") labels of a group.
std::string BNS_Label(int group);
std::string OG_Label(int group);
// The group whose BNS or OG label the text is (trailing blanks ignored); 0 when none.
int Group_Of_Label(std::string_view text);

// The magnetic point group of a database group, from its BNS symbol: one element for each
// symbol place ("m'mm'", "4'/mm'm", "-3m1"), screws as rotations, glides as mirrors, primes
// kept; a grey group (type 2, and type 4 through its anti-translations) ends in "1'".
std::string Magnetic_Point_Group(int group);

// The crystal systems of the lists: name (12 characters) and first and last group number.
struct Crystal_System_Range {
    std::string_view name;
    int first = 0, last = 0;
};
const Crystal_System_Range& System_Range(int system);  // 1..7

// The OG-BNS transformation of a type-4 group of the database, "(origin; axes)", trimmed.
std::string Transformation_Text(int group);

// A line of the family and type lists: "  #", the count, the number text, the group number, its
// BNS label and symbol (33 characters), its OG label and symbol followed by the type text
// (og_width characters) and the type; trailing blanks dropped.
std::string Group_Line_Text(int count, std::string_view number_text, int group, std::string_view type_text,
                            std::size_t og_width);
// "           OG-BNS transformation: " and the transformation held in width characters.
std::string Transformation_Line(int group, std::size_t width);

void Write_General_Information(const Magnetic_Space_Group_Type& g, Output_Text& out);
void Write_Operators(const Magnetic_Space_Group_Type& g, Output_Text& out);
// Group 1..1651 of the loaded database, in the standard or the given setting; og asks the
// OG description of a type-4 group.
void Write_Full_Information(int group, const std::optional<Setting>& setting, bool og, Output_Text& out);
// The moment is first made to obey the site symmetry.
void Write_Orbit(const Magnetic_Space_Group_Type& g, const halvane::math3d::Vec3_SP& position,
                 halvane::math3d::Vec3_SP moment, Output_Text& out);
// The family of the space group named by its number or, failing that, by a group's OG (og) or
// BNS symbol.
void Write_Family(std::string_view name, bool og, Output_Text& out);
// system 1..7, type 1..5 (1: all types, else type - 1).
void Write_Group_List(int system, int type, Output_Text& out);

// The family number of an answer: its free-format integer, else the first number of the BNS (or
// OG) number of the group it names: the first whose symbol of that notation equals it, else the
// group of its BNS or OG label, else the first whose symbol of the other notation equals it;
// nullopt when none.
std::optional<int> Family_Number(std::string_view name, bool og);

}  // namespace bremtok::spintab

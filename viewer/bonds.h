// Bond rules in file order: each keeps the bonds it found once and a display list of every copy
// inside the box; the combined list calls the shown rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "viewer/model.h"

namespace bremtok::vistrom {

struct Bond_Rule_Store {
    std::vector<Bond_Rule_Type> Rules;
    kit::gl::List Bonds_List;
};
Bond_Rule_Store& Bond_Rules();

// No rule is added when either name matches no atom.
void Add_Bond_Rule_By_Labels(std::string_view label1, std::string_view label2, float dmin, float dmax, float radius,
                             bool hidden, std::optional<Rgba> colour = std::nullopt);
void Add_Bond_Rule_By_Species(std::string_view species1, std::string_view species2, float dmin, float dmax,
                              float radius, bool hidden, std::optional<Rgba> colour = std::nullopt);
// Rebuilds the combined list at once, so that it never calls the freed list number.
void Delete_Bond_Rule(int n);
void Rebuild_Bonds_List();
void Set_Bond_Rules_Hidden(bool hidden);
void Draw_Bond_Rules();
void Clear_Bond_Rules();
void Build_Bond_Rule_List(Bond_Rule_Type& rule);
std::vector<Bond_Type> Get_Bonds_Of_Atom(std::string_view label, bool& found);
// "label1--label2" per rule (22 characters), then "-New bond-".
std::vector<std::string> List_Bond_Rules();

struct Bond_Rule_Fields {
    std::string Label1 = "???";
    std::string Label2 = "???";
    float Dmin = 0.0f;
    float Dmax = 2.0f;
    float Radius = 1.0f;
    bool By_Species = true;
    bool Colour_Given = true;
    bool Hidden = false;
    Rgba Colour{1.0f, 1.0f, 1.0f, 1.0f};
};
// The n-th rule's fields, or those of a new rule.
Bond_Rule_Fields Get_Bond_Rule(int n);

}  // namespace bremtok::vistrom

// The constraints dialog 129 with its four tab pages of relation trees, and dialog 246 that
// picks a parameter and a factor for a relation or a constraint.
#pragma once

#include <array>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::resources::lodsen {

// ---- Dialog 129
inline constexpr int Dialog_Constraints = 129;
inline constexpr int Constraints_Caption = 1007;
inline constexpr int Constraint_Tabs = 1443;
inline constexpr int Constraint_New = 1449;
inline constexpr int Constraint_Add = 1454;
inline constexpr int Constraint_Delete = 1455;
inline constexpr int Constraint_Modify = 1453;
inline constexpr int Constraints_Help = 9;

// One tab a kind: its page, tree and key of the refined-name lists, in tab order.
struct Constraint_Kind {
    // The page is the id of an entry in Constraint_Dialogs, and the tree is the id of the single
    // field on that page; both must match the tables below.
    int page, tree;
    // The key picks the list of refined names for the tab; the caption repeats the title of the
    // page's dialog.
    std::string_view key, caption;
};
// The position is the tab number, and the ids don't run in order: tab 2 is page 284 with tree
// 1447. Moving an entry moves its tab.
inline constexpr std::array<Constraint_Kind, 4> Constraint_Kinds = {{
    {279, 1446, "glb", "Global Parameters"},
    {285, 1448, "xl", "Atomic Parameters"},
    {284, 1447, "par", "Profile Parameters"},
    {281, 1445, "nvk", "Propagation Vectors"},
}};
// Repeats the page ids above for the Tab field. The order has to stay the same, or a tab would be
// handled with another kind's tree and key.
inline constexpr int Constraint_Pages[] = {279, 285, 284, 281};

inline constexpr kit::Field_Template Page_279_Fields[] = {{1446, kit::Field_Kind::Tree, ""}};
inline constexpr kit::Field_Template Page_285_Fields[] = {{1448, kit::Field_Kind::Tree, ""}};
inline constexpr kit::Field_Template Page_284_Fields[] = {{1447, kit::Field_Kind::Tree, ""}};
inline constexpr kit::Field_Template Page_281_Fields[] = {{1445, kit::Field_Kind::Tree, ""}};

// The {} fills the place for grid columns, so that Constraint_Pages lands in the next one, for tab
// pages.
inline constexpr kit::Field_Template Dialog_129_Fields[] = {
    {Constraints_Caption, kit::Field_Kind::Label, "Refine Parameters"},
    {Constraint_Tabs, kit::Field_Kind::Tab, "", {}, Constraint_Pages},
    {Constraint_New, kit::Field_Kind::Push_Button, "New Constraint Relation"},
    {Constraint_Add, kit::Field_Kind::Push_Button, "Add Constraint"},
    {Constraint_Delete, kit::Field_Kind::Push_Button, "Delete Constraint"},
    {Constraint_Modify, kit::Field_Kind::Push_Button, "Modify Constraint"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Constraints_Help, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 246
inline constexpr int Dialog_Parameter_Choice = 246;
// The same number as Constraints_Caption, which works because the two labels are in different
// dialogs.
inline constexpr int Choice_Caption = 1007;
inline constexpr int Choice_Parameter = 1046;
inline constexpr int Choice_Factor_Caption = 1010;
inline constexpr int Choice_Factor = 1444;

// The menu starts without items here; the parameter names depend on the job.
inline constexpr kit::Field_Template Dialog_246_Fields[] = {
    {Choice_Caption, kit::Field_Kind::Label, "List Parameters on actual PCR File"},
    {Choice_Parameter, kit::Field_Kind::Menu, ""},
    {Choice_Factor_Caption, kit::Field_Kind::Label, "Factor:"},
    {Choice_Factor, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// The four tab pages are listed as dialogs in their own right, since Constraint_Pages names them
// by id.
inline constexpr kit::Dialog_Template Constraint_Dialogs[] = {
    {Dialog_Constraints, "Constraints Definitions", Dialog_129_Fields},
    {279, "Global Parameters", Page_279_Fields},
    {285, "Atomic Parameters", Page_285_Fields},
    {284, "Profile Parameters", Page_284_Fields},
    {281, "Propagation Vectors", Page_281_Fields},
    {Dialog_Parameter_Choice, "Parameters Information", Dialog_246_Fields},
};

}  // namespace bremtok::resources::lodsen

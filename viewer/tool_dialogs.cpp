// The viewer's tool dialogs.
#include "viewer/tool_dialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/tolerance.h"
#include "kit/kit.h"
#include "resources/vistrom/dialogs.h"
#include "viewer/atoms.h"
#include "viewer/bonds.h"
#include "viewer/model.h"
#include "viewer/primitives.h"
#include "viewer/scene.h"
#include "viewer/viewer_main.h"

namespace bremtok::vistrom {

namespace res = resources::vistrom;
using math3d::Vec3_SP;

namespace {

// Moves values between the viewer's tool dialogs and the scene on show. Load_Viewer_Dialogs loads
// the dialogs and sets their field ranges, Refresh_Viewer_Dialogs fills them from the scene, and
// Viewer_Field_Changed and Viewer_Push_Button carry the user's edits back and refill the lists
// concerned. Field calls act on the dialog or page selected last, so the code selects one before
// it touches the fields, and the refresh and both handlers end with Dialog_View selected. List
// positions count from 1, and a position past the last stored atom, bond rule or k vector stands
// for a new one.
std::string Trimmed(std::string_view s) {
    std::string t(s);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Leaves the given dialog selected, so a caller working on another one must select that again
// afterwards. If the menu call sets nothing the result is 0, which the range tests before a
// deletion turn away.
int Selected(int dialog, int field) {
    kit::WDialogSelect(dialog);
    int n = 0;
    kit::WDialogGetMenu(field, n);
    return n;
}

constexpr double Widest_Radius = 100, Farthest_Lamp = 1000;

// Colours and sizes come from the structure and settings files: a value past an int saturates.
int Hundredths(float v) { return halvane::mathgen::Int_Toward_Zero(v * 100.0f); }

// Works on the page selected at the call. Bars and labels change together, so a label is never
// greyed apart from its bar.
void Colour_Fields_State(std::span<const int> bars, std::span<const int> labels, bool active) {
    const int state = active ? kit::Field_Enabled : kit::Field_Disabled;
    for (int f : bars) kit::WDialogFieldState(f, state);
    for (int f : labels) kit::WDialogFieldState(f, state);
}

// The order is that of the components of an Rgba, so one index serves both the bar and the colour.
constexpr int Atom_Bars[4] = {res::Atom_Red, res::Atom_Green, res::Atom_Blue, res::Atom_Transparency};

void Put_List(int dialog, int field, const std::vector<std::string>& items, int selected) {
    kit::WDialogSelect(dialog);
    const int n = static_cast<int>(items.size());
    // The selection is pulled into the new list: position 5 becomes 4 when 4 items are left. The
    // inner max keeps the upper bound at 1 for an empty list, since clamp is undefined when its
    // upper bound lies below the lower.
    kit::WDialogPutMenu(field, items, std::clamp(selected, 1, std::max(n, 1)));
}

// Reads from the dialog selected at the call, and gives 0 if the kit call sets nothing.
// Get_Trackbar works the same way.
float Get_Real(int field) {
    float v = 0;
    kit::WDialogGetReal(field, v);
    return v;
}

int Get_Trackbar(int field) {
    int v = 0;
    kit::WDialogGetTrackbar(field, v);
    return v;
}

}  // namespace

void Load_Viewer_Dialogs() {
    // The resource table is registered before the loop below loads dialogs from it by number.
    kit::Register_Dialogs(res::Dialogs);
    for (int id : {res::Dialog_Symmetry, res::Dialog_Box, res::Dialog_Cell, res::Dialog_About, res::Dialog_Axes,
                   res::Dialog_Atoms, res::Dialog_Bonds, res::Dialog_K_Vectors, res::Dialog_Magnetic_Operators,
                   res::Dialog_Graphics, res::Dialog_Lamp, res::Dialog_Splash, res::Dialog_Moment})
        kit::WDialogLoad(id);
    kit::WDialogSelect(res::Dialog_Box);
    for (int f : res::Box_Fields) kit::WDialogRangeReal(f, -50, 50);
    // Ranges the resources leave open: wide enough for any structure file's values.
    kit::WDialogSelect(res::Page_Atom_Display);
    kit::WDialogRangeReal(res::Atom_Radius, 0, Widest_Radius);
    kit::WDialogSelect(res::Page_Bond_Display);
    kit::WDialogRangeReal(res::Bond_Radius, 0, Widest_Radius);
    kit::WDialogSelect(res::Page_Bond_General);
    for (int f : {res::Bond_Min, res::Bond_Max}) kit::WDialogRangeReal(f, 0, 20);
    kit::WDialogSelect(res::Dialog_Lamp);
    for (int f : res::Lamp_Position) kit::WDialogRangeReal(f, -Farthest_Lamp, Farthest_Lamp);
    kit::WDialogSelect(res::Dialog_Graphics);
    // This bar and the shininess bar carry the stored number itself, unlike the colour bars, which
    // run from 0 to 100 for components of 0 to 1.
    kit::WDialogRangeTrackbar(res::Graphics_Quality, 0, 60);
    kit::WDialogRangeTrackbar(res::Graphics_Shininess, 0, 128);
    for (int f : res::Graphics_Specular) kit::WDialogRangeTrackbar(f, 0, 100);
    kit::WDialogSelect(res::Dialog_Lamp);
    for (int f : res::Lamp_Colour) kit::WDialogRangeTrackbar(f, 0, 100);
    kit::WDialogSelect(res::Dialog_Moment);
    for (int f : {res::Moment_Length, res::Moment_Width, res::Moment_Radius}) kit::WDialogRangeTrackbar(f, 0, 100);
    // The page is selected a second time because other dialogs have been selected since its radius
    // range was set.
    kit::WDialogSelect(res::Page_Atom_Display);
    for (int f : Atom_Bars) kit::WDialogRangeTrackbar(f, 0, 100);
    kit::WDialogSelect(res::Page_Bond_Display);
    for (int f : res::Bond_Colour) kit::WDialogRangeTrackbar(f, 0, 100);
    kit::WDialogSelect(res::Dialog_K_Vectors);
    // The order has to match the letters string in Refresh_Viewer_Dialogs, which turns a lattice
    // letter into a position in this menu.
    static const std::vector<std::string> lattices = {"P", "A", "B", "C", "I", "R", "F"};
    kit::WDialogPutMenu(res::K_Lattice, lattices, 1);
}

void Fill_Symmetry_Dialog() {
    kit::WDialogSelect(res::Dialog_Symmetry);
    const auto& g = Scene().Viewer_SpaceGroup;
    // Without a group only the grid is emptied; the text fields are not written.
    if (!g) {
        kit::WGridRows(res::Sym_Grid, 0);
        return;
    }
    // A multiplicity above zero is the test for a usable group. Any other value takes the branch
    // below, which shows placeholder texts and a single identity row.
    if (g->Multiplicity > 0) {
        kit::WGridRows(res::Sym_Grid, g->Multiplicity);
        for (int i = 1; i <= g->Multiplicity; ++i) {
            kit::WGridLabelRow(res::Sym_Grid, i, halvane::io::Format("(i3)", {i}));
            // Grid rows count from 1 and the operator symbols from 0, so row 1 shows symbol 0.
            kit::WGridPutCellString(res::Sym_Grid, 1, i, Trimmed(std::string_view(g->Op_Symbols[static_cast<std::size_t>(i - 1)])));
        }
        // The operators are shown here as the result of a symbol, so the grid is closed to typing
        // and the button for entry by symbol is set to match.
        kit::WDialogFieldState(res::Sym_Grid, kit::Field_Disabled);
        kit::WDialogPutRadioButton(res::Sym_By_Symbol);
        const std::string hm = Trimmed(std::string_view(g->HM_Symbol));
        // A group without a Hermann-Mauguin symbol puts its Hall symbol into the entry field, so
        // that field still names the group.
        kit::WDialogPutString(res::Sym_Symbol, hm.empty() ? Trimmed(std::string_view(g->Hall_Symbol)) : hm);
        kit::WDialogPutString(res::Sym_HM, hm);
        kit::WDialogPutString(res::Sym_Hall, Trimmed(std::string_view(g->Hall_Symbol)));
        kit::WDialogPutString(res::Sym_System, Trimmed(std::string_view(g->Crystal_System)));
    } else {
        kit::WDialogPutString(res::Sym_Symbol, "--Non valid--");
        for (int f : {res::Sym_HM, res::Sym_Hall, res::Sym_System}) kit::WDialogPutString(f, "-NA-");
        kit::WGridRows(res::Sym_Grid, 1);
        kit::WGridPutCellString(res::Sym_Grid, 1, 1, "X,Y,Z");
    }
}

void Show_Selected_Atom() {
    // The position is read before the pages are selected; everything shown below belongs to that
    // one list entry.
    const int n = Selected(res::Dialog_Atoms, res::Atoms_List);
    const Atom_Fields a = Get_Atom(n);
    kit::WDialogSelect(res::Page_Atom_General);
    kit::WDialogPutString(res::Atom_Label, a.Label);
    kit::WDialogPutString(res::Atom_Species, a.Species);
    kit::WDialogPutReal(res::Atom_X, a.Position[0], "(f10.5)");
    kit::WDialogPutReal(res::Atom_Y, a.Position[1], "(f10.5)");
    kit::WDialogPutReal(res::Atom_Z, a.Position[2], "(f10.5)");
    kit::WDialogPutInteger(res::Atom_Multiplicity, a.Multiplicity);
    // The multiplicity is for display only: the insert button does not read this field back.
    kit::WDialogFieldState(res::Atom_Multiplicity, kit::Field_Read_Only);
    kit::WDialogSelect(res::Page_Atom_Display);
    // The box means "shown" while the atom stores "hidden", hence the negation here and again
    // wherever the box is read.
    kit::WDialogPutCheckBox(res::Atom_Shown, !a.Hidden);
    kit::WDialogPutReal(res::Atom_Radius, a.Radius, "(f6.2)");
    // Components become whole hundredths with the rest cut off: 0.5 puts the bar at 50, and 0.755
    // puts it at 75.
    for (int i = 0; i < 4; ++i) kit::WDialogPutTrackbar(Atom_Bars[i], Hundredths(a.Colour[static_cast<std::size_t>(i)]));
    kit::WDialogPutRadioButton(a.Species_Colour_Used ? res::Atom_From_Table : res::Atom_User_Colour);
    // The bars can be moved only while the atom has a colour of its own; with the species colour
    // in use they merely show it.
    Colour_Fields_State(Atom_Bars, res::Atom_Colour_Labels, !a.Species_Colour_Used);
}

void Show_Selected_Bond_Rule() {
    const int n = Selected(res::Dialog_Bonds, res::Bonds_List);
    const Bond_Rule_Fields r = Get_Bond_Rule(n);
    kit::WDialogSelect(res::Page_Bond_General);
    // The kind of rule decides how the two names below are meant: as species or as atom labels.
    kit::WDialogPutRadioButton(r.By_Species ? res::Bond_By_Symbol : res::Bond_By_Label);
    kit::WDialogPutString(res::Bond_Atom_1, r.Label1);
    kit::WDialogPutString(res::Bond_Atom_2, r.Label2);
    kit::WDialogPutReal(res::Bond_Min, r.Dmin, "(f6.3)");
    kit::WDialogPutReal(res::Bond_Max, r.Dmax, "(f6.3)");
    kit::WDialogSelect(res::Page_Bond_Display);
    kit::WDialogPutCheckBox(res::Bond_Shown, !r.Hidden);
    kit::WDialogPutReal(res::Bond_Radius, r.Radius, "(f6.2)");
    for (int i = 0; i < 4; ++i) kit::WDialogPutTrackbar(res::Bond_Colour[i], Hundredths(r.Colour[static_cast<std::size_t>(i)]));
    kit::WDialogPutRadioButton(r.Colour_Given ? res::Bond_User_Colour : res::Bond_From_Atoms);
    // The bars open only for a rule with a given colour, the same flag that sets the radio button
    // above.
    Colour_Fields_State(res::Bond_Colour, res::Bond_Colour_Labels, r.Colour_Given);
}

void List_Propagation_Vectors() {
    const auto& k = Magnetic_Symmetry().Propagation_Vectors;
    std::vector<std::string> items;
    for (std::size_t i = 0; i < k.size(); ++i)
        items.push_back(halvane::io::Format("(i2,a,3f7.3)", {static_cast<int>(i + 1), "- ", k[i][0], k[i][1], k[i][2]}));
    // This extra last entry is how a new vector is asked for: with 3 vectors it is position 4,
    // which K_Insert recognises as lying past the stored ones.
    items.push_back("-New k vector-");
    // Read before the menu is replaced, so that the user's choice survives the refill.
    const int selected = Selected(res::Dialog_K_Vectors, res::K_List);
    Put_List(res::Dialog_K_Vectors, res::K_List, items, selected);
    // Read again because Put_List may have moved the selection into the shorter list.
    const int n = Selected(res::Dialog_K_Vectors, res::K_List);
    // On the entry for a new vector the three fields are left alone, so numbers already typed stay
    // there.
    if (!k.empty() && n >= 1 && n <= static_cast<int>(k.size())) {
        const Vec3_SP& v = k[static_cast<std::size_t>(n - 1)];
        kit::WDialogPutReal(res::K_X, v[0], "(f7.3)");
        kit::WDialogPutReal(res::K_Y, v[1], "(f7.3)");
        kit::WDialogPutReal(res::K_Z, v[2], "(f7.3)");
    }
}

void Refresh_Viewer_Dialogs() {
    kit::WDialogSelect(res::Dialog_View);
    kit::WDialogPutString(res::View_File, Viewer().Structure_File);
    Fill_Symmetry_Dialog();
    // Cell and box are optional; without one, the fields of its dialog keep what they showed
    // before.
    if (const auto& c = Scene().Cell) {
        kit::WDialogSelect(res::Dialog_Cell);
        const float v[6] = {c->a, c->b, c->c, c->alpha, c->beta, c->gamma};
        for (int i = 0; i < 6; ++i) kit::WDialogPutReal(res::Cell_Fields[i], v[i], "(f10.4)");
    }
    if (const auto& b = Scene().Box_Limits) {
        kit::WDialogSelect(res::Dialog_Box);
        for (int i = 0; i < 6; ++i) kit::WDialogPutReal(res::Box_Fields[i], (*b)[static_cast<std::size_t>(i)], "(f8.3)");
    }
    // The list goes in first with entry 1 chosen, because Show_Selected_Atom asks the list which
    // atom to show. The bond rules below follow the same order.
    Put_List(res::Dialog_Atoms, res::Atoms_List, Atom_Name_List(), 1);
    Show_Selected_Atom();
    Put_List(res::Dialog_Bonds, res::Bonds_List, List_Bond_Rules(), 1);
    Show_Selected_Bond_Rule();
    const std::string_view lattice = Magnetic_Symmetry().Lattice;
    if (!Magnetic_Symmetry().Operators.empty() || lattice != " ") {
        static constexpr std::string_view letters = "PABCIRF";
        // Menu positions count from 1: "I" is found at index 4 and gives position 5. A letter that
        // is not in the string falls back to position 1, "P".
        const std::size_t at = letters.find(lattice.substr(0, 1));
        kit::WDialogSelect(res::Dialog_K_Vectors);
        kit::WDialogPutOption(res::K_Lattice, at == std::string_view::npos ? 1 : static_cast<int>(at) + 1);
    }
    List_Propagation_Vectors();
    kit::WDialogSelect(res::Dialog_Graphics);
    kit::WDialogPutTrackbar(res::Graphics_Quality, Primitives().Fine_Sphere);
    kit::WDialogPutTrackbar(res::Graphics_Shininess, Scene().Material_Shininess);
    for (int i = 0; i < 3; ++i) kit::WDialogPutTrackbar(res::Graphics_Specular[i], Hundredths(Scene().Material_Specular[i]));
    kit::WDialogSelect(res::Dialog_Lamp);
    for (int i = 0; i < 3; ++i) kit::WDialogPutReal(res::Lamp_Position[i], Scene().Light_Position[i], "(f8.2)");
    for (int i = 0; i < 3; ++i) kit::WDialogPutTrackbar(res::Lamp_Colour[i], Hundredths(Scene().Light_Diffuse[i]));
    kit::WDialogSelect(res::Dialog_Moment);
    const Primitive_Settings& p = Primitives();
    kit::WDialogPutTrackbar(res::Moment_Width, halvane::mathgen::Int_Toward_Zero(p.Head_Radius * 100.0));
    // The bar shows the head's share of the arrow while the setting holds the shaft's: a shaft
    // fraction of 0.75 puts it at 25.
    kit::WDialogPutTrackbar(res::Moment_Length, halvane::mathgen::Int_Toward_Zero((1.0 - p.Shaft_Fraction) * 100.0));
    kit::WDialogPutTrackbar(res::Moment_Radius, halvane::mathgen::Int_Toward_Zero(p.Shaft_Radius * 100.0));
    kit::WDialogSelect(res::Dialog_View);
}

void Apply_Box_Dialog() {
    kit::WDialogSelect(res::Dialog_Box);
    float b[6];
    // All six fields are read first and the limits then set in one call, so the box is never
    // changed one side at a time.
    for (int i = 0; i < 6; ++i) b[i] = Get_Real(res::Box_Fields[i]);
    Set_Box_Limits(b[0], b[1], b[2], b[3], b[4], b[5]);
}

void Viewer_Field_Changed(int dialog, int field, bool& read_continuous) {
    Viewer_State& v = Viewer();
    // Read at the start because Selected makes the atom dialog current; the next line goes back to
    // the dialog of the event.
    const int atom = Selected(res::Dialog_Atoms, res::Atoms_List);
    kit::WDialogSelect(dialog);
    switch (dialog) {
    case res::Dialog_View: {
        int mode = res::View_Rotate;
        kit::WDialogGetRadioButton(res::View_Rotate, mode);
        // The identifiers of the radio buttons are taken as consecutive: View_Rotate gives mode 1
        // and the two after it 2 and 3. Anything outside that span is clamped.
        v.Mouse_Mode = std::clamp(mode - res::View_Rotate + 1, 1, 3);
        kit::WDialogGetCheckBox(res::View_Continuous, read_continuous);
        // While continuous reading is on, the file field shows that state in place of the name;
        // switching it off brings the name back.
        kit::WDialogPutString(res::View_File, read_continuous ? "READ CONTINUOUS" : v.Structure_File);
        break;
    }
    case res::Dialog_Symmetry: {
        int by = res::Sym_By_Symbol;
        kit::WDialogGetRadioButton(res::Sym_By_Symbol, by);
        // Entry by symbol and entry through the grid exclude each other, so the two pairs of
        // fields below always get opposite states.
        const bool symbol = by == res::Sym_By_Symbol;
        kit::WDialogFieldState(res::Sym_Label, symbol ? kit::Field_Enabled : kit::Field_Disabled);
        kit::WDialogFieldState(res::Sym_Symbol, symbol ? kit::Field_Enabled : kit::Field_Disabled);
        kit::WDialogFieldState(res::Sym_Group, symbol ? kit::Field_Disabled : kit::Field_Enabled);
        kit::WDialogFieldState(res::Sym_Grid, symbol ? kit::Field_Disabled : kit::Field_Enabled);
        break;
    }
    case res::Dialog_Box: Apply_Box_Dialog(); break;
    case res::Dialog_Atoms:
        if (field == res::Atoms_List) Show_Selected_Atom();
        break;
    case res::Dialog_K_Vectors:
        if (field == res::K_List) List_Propagation_Vectors();
        break;
    case res::Dialog_Bonds:
        if (field == res::Bonds_List) Show_Selected_Bond_Rule();
        break;
    case res::Page_Atom_Display: {
        // Each branch fills only the item the user has just changed, so the other settings of the
        // atom are not part of the request.
        Atom_Changes c;
        if (field == res::Atom_Shown) {
            bool on = true;
            kit::WDialogGetCheckBox(res::Atom_Shown, on);
            c.Hidden = !on;
        } else if (field == res::Atom_Radius) {
            c.Radius = Get_Real(res::Atom_Radius);
        } else if (field == res::Atom_From_Table) {
            c.Species_Colour = true;
        } else if (field == res::Atom_User_Colour) {
            // Choosing a user colour only opens the bars. The break leaves the switch before
            // Set_Atom, so the atom is not changed until a later edit.
            Colour_Fields_State(Atom_Bars, res::Atom_Colour_Labels, true);
            break;
        } else if (field == res::Atom_Red || field == res::Atom_Green || field == res::Atom_Blue ||
                   field == res::Atom_Transparency) {
            // A move of one bar reads all four, since the colour is handed over as a whole; a bar
            // at 37 gives 0.37.
            Rgba col{};
            for (int i = 0; i < 4; ++i) col[static_cast<std::size_t>(i)] = Get_Trackbar(Atom_Bars[i]) / 100.0f;
            c.Colour = col;
        } else {
            break;
        }
        Set_Atom(atom, c);
        // Going back to the species colour changes what the bars should show and closes them, so
        // the page is filled again from the atom.
        if (field == res::Atom_From_Table) Show_Selected_Atom();
        break;
    }
    case res::Dialog_Graphics:
        if (field == res::Graphics_Quality) Set_Primitive_Slices(Get_Trackbar(field));
        if (field == res::Graphics_Shininess) Scene().Material_Shininess = Get_Trackbar(field);
        for (int i = 0; i < 3; ++i)
            if (field == res::Graphics_Specular[i]) Scene().Material_Specular[i] = Get_Trackbar(field) / 100.0f;
        break;
    case res::Dialog_Lamp:
        for (int i = 0; i < 3; ++i) {
            // Lamp values take effect field by field as they are edited; the OK button reads only
            // the three positions once more.
            if (field == res::Lamp_Position[i]) Scene().Light_Position[i] = Get_Real(field);
            if (field == res::Lamp_Colour[i]) Scene().Light_Diffuse[i] = Get_Trackbar(field) / 100.0f;
        }
        break;
    case res::Dialog_Moment:
        // The arrow setters receive the bar's whole number as it is, with no division by 100 at
        // this end.
        if (field == res::Moment_Length) Set_Arrow_Head_Length(Get_Trackbar(field));
        if (field == res::Moment_Width) Set_Arrow_Head_Radius(Get_Trackbar(field));
        if (field == res::Moment_Radius) Set_Arrow_Shaft_Radius(Get_Trackbar(field));
        break;
    default: break;
    }
    kit::WDialogSelect(res::Dialog_View);
}

void Viewer_Push_Button(int button, int dialog) {
    Viewer_State& v = Viewer();
    // The reads and the hide call further down rely on this selection until a branch selects
    // another dialog.
    kit::WDialogSelect(dialog);
    if (button == res::Button_OK) {
        switch (dialog) {
        // The flag is passed by reference, so the check box read in Viewer_Field_Changed is stored
        // straight into the viewer's state.
        case res::Dialog_View: Viewer_Field_Changed(dialog, button, v.Read_Continuous); break;
        case res::Dialog_Symmetry: {
            Viewer_Field_Changed(dialog, button, v.Read_Continuous);
            // Needed because Viewer_Field_Changed ends with Dialog_View selected; the symbol would
            // otherwise be looked for in the wrong dialog.
            kit::WDialogSelect(res::Dialog_Symmetry);
            std::string symbol;
            kit::WDialogGetString(res::Sym_Symbol, symbol, 80);
            // A blank symbol leaves the present group in place.
            if (!Trimmed(symbol).empty()) {
                Set_Viewer_SpaceGroup(Trimmed(symbol));
                // The grid and the group's names are shown anew, and the atom too, since its
                // multiplicity depends on the group.
                Fill_Symmetry_Dialog();
                Show_Selected_Atom();
            }
            break;
        }
        case res::Dialog_Box: Apply_Box_Dialog(); break;
        case res::Dialog_Cell:
            // The fields are in the order a, b, c, alpha, beta, gamma, as Refresh_Viewer_Dialogs
            // fills them: three lengths, then three angles.
            Set_Scene_Cell({Get_Real(res::Cell_Fields[0]), Get_Real(res::Cell_Fields[1]), Get_Real(res::Cell_Fields[2])},
                           {Get_Real(res::Cell_Fields[3]), Get_Real(res::Cell_Fields[4]), Get_Real(res::Cell_Fields[5])});
            break;
        case res::Dialog_Lamp:
            for (int i = 0; i < 3; ++i) Scene().Light_Position[i] = Get_Real(res::Lamp_Position[i]);
            break;
        default: break;
        }
    } else if (button == res::Button_Cancel) {
        kit::WDialogHide();
    } else if (button == res::Button_Help) {
        Open_Help_File();
    } else if (button == res::View_Recentre) {
        Scene().Viewport_Origin = {0, 0};
    } else if (button == res::Atoms_Insert) {
        // The position is taken first because this call selects the atom dialog, while the values
        // are read from its two pages afterwards.
        const int n = Selected(res::Dialog_Atoms, res::Atoms_List);
        kit::WDialogSelect(res::Page_Atom_General);
        std::string label, species;
        kit::WDialogGetString(res::Atom_Label, label, 10);
        kit::WDialogGetString(res::Atom_Species, species, 2);
        // The coordinates have to be read before the display page is selected, as they stand on
        // the general page.
        const Vec3_SP x{Get_Real(res::Atom_X), Get_Real(res::Atom_Y), Get_Real(res::Atom_Z)};
        kit::WDialogSelect(res::Page_Atom_Display);
        const float radius = Get_Real(res::Atom_Radius);
        bool shown = true;
        kit::WDialogGetCheckBox(res::Atom_Shown, shown);
        int from = res::Atom_From_Table;
        kit::WDialogGetRadioButton(res::Atom_From_Table, from);
        // Past the last atom the button adds one; otherwise it rewrites the selected atom. With 5
        // atoms, position 6 adds and position 5 changes.
        if (n > static_cast<int>(Atom_List().Atoms.size())) {
            Add_Atom(Trimmed(label), Trimmed(species), x, 0.5f, radius, !shown);
        } else {
            Atom_Changes c;
            c.Label = Trimmed(label);
            c.Species = Trimmed(species);
            c.Position = x;
            c.Radius = radius;
            c.Species_Colour = from == res::Atom_From_Table;
            Set_Atom(n, c);
        }
        // Keeping n leaves the atom just added or changed selected: a new one takes the position
        // the entry for a new atom had.
        Put_List(res::Dialog_Atoms, res::Atoms_List, Atom_Name_List(), n);
        Show_Selected_Atom();
    } else if (button == res::Atoms_Delete) {
        const int n = Selected(res::Dialog_Atoms, res::Atoms_List);
        // The range test leaves the entry for a new atom, and a list with nothing chosen, without
        // effect.
        if (n >= 1 && n <= static_cast<int>(Atom_List().Atoms.size())) Delete_Atom(n);
        // With n unchanged, the entry that followed the deleted atom is now selected; Put_List
        // clamps it if the list has become too short.
        Put_List(res::Dialog_Atoms, res::Atoms_List, Atom_Name_List(), n);
        Show_Selected_Atom();
    } else if (button == res::Bonds_Insert) {
        const int n = Selected(res::Dialog_Bonds, res::Bonds_List);
        if (n > static_cast<int>(Bond_Rules().Rules.size())) {
            // Radius and check box are read here before the general page is selected for the
            // names, distances and kind of rule.
            kit::WDialogSelect(res::Page_Bond_Display);
            const float radius = Get_Real(res::Bond_Radius);
            bool shown = true;
            kit::WDialogGetCheckBox(res::Bond_Shown, shown);
            kit::WDialogSelect(res::Page_Bond_General);
            std::string a, b;
            kit::WDialogGetString(res::Bond_Atom_1, a, 10);
            kit::WDialogGetString(res::Bond_Atom_2, b, 10);
            const float dmin = Get_Real(res::Bond_Min), dmax = Get_Real(res::Bond_Max);
            int by = res::Bond_By_Symbol;
            kit::WDialogGetRadioButton(res::Bond_By_Symbol, by);
            if (by == res::Bond_By_Symbol)
                Add_Bond_Rule_By_Species(Trimmed(a), Trimmed(b), dmin, dmax, radius, !shown);
            else
                Add_Bond_Rule_By_Labels(Trimmed(a), Trimmed(b), dmin, dmax, radius, !shown);
            // The lists are rebuilt after the rule is added, so position n now names the new rule,
            // and the pages then show it as stored.
            Put_List(res::Dialog_Bonds, res::Bonds_List, List_Bond_Rules(), n);
            Show_Selected_Bond_Rule();
        }
    } else if (button == res::Bonds_Delete) {
        const int n = Selected(res::Dialog_Bonds, res::Bonds_List);
        // Position 0 and the position past the last rule are turned away before the call.
        if (n >= 1 && n <= static_cast<int>(Bond_Rules().Rules.size())) Delete_Bond_Rule(n);
        Put_List(res::Dialog_Bonds, res::Bonds_List, List_Bond_Rules(), n);
        Show_Selected_Bond_Rule();
    } else if (button == res::K_Insert && dialog == res::Dialog_K_Vectors) {
        const int n = Selected(res::Dialog_K_Vectors, res::K_List);
        // Selected has just made the k vector dialog current, which is why these fields can be
        // read without another select.
        const Vec3_SP k{Get_Real(res::K_X), Get_Real(res::K_Y), Get_Real(res::K_Z)};
        if (n > static_cast<int>(Magnetic_Symmetry().Propagation_Vectors.size()))
            Add_Propagation_Vector(k);
        else
            Set_Propagation_Vector(n, k);
        // Refills the menu and, when a stored vector is selected, puts its components back into
        // the fields.
        List_Propagation_Vectors();
    } else if (button == res::K_Delete && dialog == res::Dialog_K_Vectors) {
        const int n = Selected(res::Dialog_K_Vectors, res::K_List);
        if (n >= 1 && n <= static_cast<int>(Magnetic_Symmetry().Propagation_Vectors.size())) Delete_Propagation_Vector(n);
        // After the last of 3 vectors is deleted, position 3 is the entry for a new vector, so the
        // fields keep the deleted numbers.
        List_Propagation_Vectors();
    }
    kit::WDialogSelect(res::Dialog_View);
}

}  // namespace bremtok::vistrom

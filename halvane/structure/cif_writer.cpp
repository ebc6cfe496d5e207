// Writer of CIF files holding a structure's cell, symmetry and atom sites.
#include "halvane/structure/cif_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/units.h"
#include "halvane/base/value_sigma.h"
#include "halvane/crystal/cell_vectors.h"

namespace halvane::structure_files {

namespace {

using atoms::Tensor6_SP;

constexpr double Eight_Pi2 = 8.0 * std::numbers::pi * std::numbers::pi;
constexpr int Default_Unit = 61;
constexpr std::size_t Line_Buffer = 132;

// The value text without its trailing blanks, one blank in front.
std::string Field(float value, float sigma)
{
    std::string t(30, ' ');
    strings::Get_Value_Sigma_Text(value, sigma, t);
    return " " + std::string(text::Trimmed(t));
}

// The type symbol column: the scattering symbol, or the chemical one where none was set.
std::string Type_Symbol(const atoms::Atom_Type& a)
{
    return text::Is_Blank(a.Sfac_Symbol.value) ? text::Pad(a.Chem_Symbol.value, 4) : a.Sfac_Symbol.value;
}

std::string Rule() { return "#" + std::string(77, '='); }

// U values and deviations of an anisotropic atom. Kinds other than beta and u_ij are taken as
// B_ij, the only other kind the readers store, which is 8 pi^2 U.
void Atom_U(const atoms::Atom_Type& a, const cells::Cell_Type& cell, Tensor6_SP& u, Tensor6_SP& s)
{
    if (a.U_Kind.value == "beta") {
        u = cells::Convert_Beta_To_U(a.U, cell);
        s = cells::Convert_Beta_To_U(a.U_Std, cell);
    } else if (a.U_Kind.value == "u_ij") {
        u = a.U;
        s = a.U_Std;
    } else {
        for (int k = 0; k < 6; ++k) {
            u[k] = static_cast<float>(a.U[k] / Eight_Pi2);
            s[k] = static_cast<float>(a.U_Std[k] / Eight_Pi2);
        }
    }
}

// The lines that show a mail route's damage to the character set.
constexpr const char* Character_Set_Lines[4] = {
    "# The following lines are used to test the character set of files sent by     ",
    "# network email or other means. They are not part of the CIF data set.        ",
    "# abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789              ",
    "# !@#$%^&*()_+{}:\"~<>?|\\-=[];'`,./ ",
};

// Opens the file for replacing on the unit already holding it, else unit 61 (or a free one).
int Open_For_Replace(const std::string& name)
{
    int unit = io::Unit_Of_File(name);
    if (unit > 0) io::Close_Unit(unit);
    else unit = io::Is_Unit_Open(Default_Unit) ? io::Lowest_Free_Unit() : Default_Unit;
    io::Open_Options o;
    o.status = io::Open_Status::Replace;
    o.action = io::Open_Action::Write;
    o.atomic_replace = true;
    if (unit < 1 || io::Open_Unit(unit, name, o) != 0) {
        messages::Report_Error("Error opening the CIF file " + name);
        return 0;
    }
    return unit;
}

struct Writer {
    int unit;
    bool ok = true;
    void Line(std::string_view s)
    {
        if (ok) ok = io::Write_Formatted(unit, "(a)", {s}) == 0;
    }
};

void Atom_Loops(Writer& w, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                const atoms::Atom_List_Type& atoms)
{
    for (const char* s : {"loop_", "    _atom_site_label", "    _atom_site_fract_x", "    _atom_site_fract_y",
                          "    _atom_site_fract_z", "    _atom_site_U_iso_or_equiv", "    _atom_site_occupancy",
                          "    _atom_site_adp_type              # Not in version 2.0.1",
                          "    _atom_site_type_symbol"})
        w.Line(s);
    const int n = std::min<int>(atoms.Num_Atoms, static_cast<int>(atoms.Atoms.size()));
    const float m = static_cast<float>(spg.Multiplicity);
    std::vector<float> occ(static_cast<std::size_t>(std::max(n, 0))), socc(occ.size());
    for (int i = 0; i < n; ++i) {
        const atoms::Atom_Type& a = atoms.Atoms[i];
        // A zero multiplicity (never set by the readers) leaves the occupancy as held.
        const float f = (a.Mult > 0 && m > 0) ? static_cast<float>(a.Mult) / m : 1.0f;
        occ[i] = a.Occ / f;
        socc[i] = a.Occ_Std / f;
    }
    if (n > 0) {
        float t = occ[0];
        if (n >= 2) {
            const auto& x1 = atoms.Atoms[0].X;
            const auto& x2 = atoms.Atoms[1].X;
            if (std::fabs(x1[0] - x2[0]) + std::fabs(x1[1] - x2[1]) + std::fabs(x1[2] - x2[2]) < 0.001f)
                t = occ[0] + occ[1];
        }
        // An empty first site would scale by nothing: the occupancies are then written as held.
        if (t != 0.0f)
            for (int i = 0; i < n; ++i) {
                occ[i] /= t;
                socc[i] /= t;
            }
    }
    bool aniso = false;
    for (int i = 0; i < n; ++i) {
        const atoms::Atom_Type& a = atoms.Atoms[i];
        std::string line = " " + std::string(a.Label.trimmed());
        for (int j = 0; j < 3; ++j) line += Field(a.X[j], a.X_Std[j]);
        std::string adp;
        if (a.Thermal_Kind.value == "isotr") {
            adp = "Uiso";
            line += Field(static_cast<float>(a.Biso / Eight_Pi2), static_cast<float>(a.Biso_Std / Eight_Pi2));
        } else if (a.Thermal_Kind.value == "aniso") {
            adp = "Uani";
            aniso = true;
            Tensor6_SP u{}, s{};
            Atom_U(a, cell, u, s);
            // Ueq is the mean of three independent diagonal terms.
            const float ueq = (u[0] + u[1] + u[2]) / 3.0f;
            const float seq = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / 3.0f;
            line += Field(ueq, seq);
        } else {
            adp = ".";
            line += " ?";
        }
        line += Field(occ[i], socc[i]);
        if (line.size() > Line_Buffer) line.resize(Line_Buffer);
        w.Line(std::string(text::Trimmed(line)) + " " + adp + " " + Type_Symbol(a));
    }
    if (!aniso) return;
    for (const char* s : {" ", "loop_", "    _atom_site_aniso_label ", "    _atom_site_aniso_U_11  ",
                          "    _atom_site_aniso_U_22  ", "    _atom_site_aniso_U_33  ", "    _atom_site_aniso_U_12  ",
                          "    _atom_site_aniso_U_13  ", "    _atom_site_aniso_U_23  ",
                          "    _atom_site_aniso_type_symbol"})
        w.Line(s);
    for (int i = 0; i < n; ++i) {
        const atoms::Atom_Type& a = atoms.Atoms[i];
        if (a.Thermal_Kind.value != "aniso") continue;
        Tensor6_SP u{}, s{};
        Atom_U(a, cell, u, s);
        std::string line = " " + std::string(a.Label.trimmed());
        for (int k = 0; k < 6; ++k) line += Field(u[k], s[k]);
        line += "  " + Type_Symbol(a);
        if (line.size() > Line_Buffer) line.resize(Line_Buffer);
        w.Line(line);
    }
}

}  // namespace

void Write_Cif_Submission_Form(std::string_view file_name, int form, std::string_view block_name,
                               const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                               const atoms::Atom_List_Type& atoms)
{
    const std::string name(file_name);
    if (form < 2) {
        messages::Report_Error("The CIF submission templates (forms 0 and 1) are not written yet: " + name);
        return;
    }
    const int unit = Open_For_Replace(name);
    if (unit == 0) return;
    Writer w{unit};
    w.Line(std::string(66, '#'));
    w.Line("###    CIF file from Halvane, contains only structural data    ###");
    w.Line(std::string(66, '#'));
    w.Line(" ");
    w.Line(text::Is_Blank(block_name) ? std::string("data_?") : "data_" + std::string(text::Trimmed(block_name)));
    for (const std::string& s : {std::string(" "), std::string(" "), Rule(), std::string(" ")}) w.Line(s);
    if (form == 2) w.Line("# 6. CRYSTAL DATA");
    w.Line(" ");
    w.Line("_symmetry_cell_setting               ?");
    w.Line("_symmetry_space_group_name_H-M       '" + std::string(spg.HM_Symbol.trimmed()) + "'");
    w.Line("_symmetry_space_group_name_Hall      '" + std::string(spg.Hall_Symbol.trimmed()) + "'");
    w.Line(" ");
    w.Line("loop_");
    w.Line("    _symmetry_equiv_pos_as_xyz   #<--must include 'x,y,z'");
    const int n_ops = std::min<int>(spg.Multiplicity, static_cast<int>(spg.Op_Symbols.size()));
    for (int i = 0; i < n_ops; ++i) w.Line("'" + std::string(spg.Op_Symbols[i].trimmed()) + "'");
    w.Line(" ");
    const char* names[6] = {"_cell_length_a", "_cell_length_b", "_cell_length_c",
                            "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    for (int i = 0; i < 6; ++i) {
        const float v = i < 3 ? cell.Cell_Lengths[i] : cell.Cell_Angles[i - 3];
        const float s = i < 3 ? cell.Cell_Lengths_Std[i] : cell.Cell_Angles_Std[i - 3];
        const std::string t = Field(v, s);
        w.Line(text::Pad(names[i], 37) + t.substr(t.find_first_not_of(' ')));
    }
    if (w.ok) w.ok = io::Write_Formatted(unit, "(a,f14.4)", {text::Pad("_cell_volume", 31), cell.Volume}) == 0;
    for (const char* s : {" ", "#=============================================================================", " ",
                          "# 9. ATOMIC COORDINATES AND DISPLACEMENT PARAMETERS", " "})
        w.Line(s);
    Atom_Loops(w, cell, spg, atoms);
    // A failed write drops the temporary file: the former file stays whole.
    io::Close_Unit(unit, !w.ok);
    if (!w.ok) messages::Report_Error("Error writing the CIF file " + name + "; it was left as it was");
}

void Write_Cif_Powder_Profile(std::string_view file_name, int block_number)
{
    const std::string name(file_name);
    const int unit = Open_For_Replace(name);
    if (unit == 0) return;
    Writer w{unit};
    w.Line("data_profile");
    w.Line(" ");
    if (block_number == 0) w.Line("_pd_block_id      ?");
    else if (w.ok) w.ok = io::Write_Formatted(unit, "(a,i3)", {"_pd_block_id       ", block_number}) == 0;
    for (const std::string& s : {std::string(" "), std::string("loop_"), std::string("_pd_proc_point_id"),
                                 text::Pad("_pd_proc_2theta_corrected", 38) + "# one of ",
                                 text::Pad("_pd_proc_energy_incident", 38) + "# these ",
                                 text::Pad("_pd_proc_d_spacing", 38) + "# three", std::string("_pd_proc_intensity_net"),
                                 std::string("_pd_calc_intensity_net "), std::string("_pd_proc_ls_weight      "),
                                 std::string("?     ?     ?     ?     ?     ?     ?"), std::string(" ")})
        w.Line(s);
    for (const char* s : Character_Set_Lines) w.Line(s);
    io::Close_Unit(unit, !w.ok);
    if (!w.ok) messages::Report_Error("Error writing the CIF file " + name + "; it was left as it was");
}

}  // namespace halvane::structure_files

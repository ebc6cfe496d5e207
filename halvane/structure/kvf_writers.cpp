// Writers of structures as general input (.kvf) text: heading lines and the atom block.
#include "halvane/structure/kvf_writers.h"

#include <algorithm>
#include <array>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/value_sigma.h"
#include "halvane/crystal/cell_vectors.h"

namespace halvane::structure_files {

namespace {

using atoms::Tensor6_SP;

// The number text padded to its 30 columns, so that an A field cuts it on the right.
std::string Sigma_Text(float value, float sigma)
{
    std::string t(30, ' ');
    strings::Get_Value_Sigma_Text(value, sigma, t);
    return t;
}

void Write_Tensor_Line(int unit, std::string_view head, const Tensor6_SP& v, const Tensor6_SP& s)
{
    std::array<std::string, 6> t;
    for (int i = 0; i < 6; ++i) t[i] = Sigma_Text(v[i], s[i]);
    io::Write_Formatted(unit, "(a,6a14)", {head, t[0], t[1], t[2], t[3], t[4], t[5]});
}

void Write_Atom(int unit, const atoms::Atom_Type& a, int w, const cells::Cell_Type* cell)
{
    const std::string label_field = "(a7,a" + std::to_string(w + 1) + ",2x,a2,3x,5a14,2f8.2,3x,'# ',a40)";
    io::Write_Formatted(unit, label_field,
                        {"Atom   ", a.Label.trimmed(), a.Chem_Symbol, Sigma_Text(a.X[0], a.X_Std[0]),
                         Sigma_Text(a.X[1], a.X_Std[1]), Sigma_Text(a.X[2], a.X_Std[2]),
                         Sigma_Text(a.Biso, a.Biso_Std), Sigma_Text(a.Occ, a.Occ_Std), a.Moment, a.Charge, a.Info});
    if (a.Thermal_Kind.value != "aniso") return;
    // The conversions scale each component by its own positive factor, so deviations convert alike.
    if (a.U_Kind.value == "beta") {
        Write_Tensor_Line(unit, "Beta   ", a.U, a.U_Std);
        if (cell)
            Write_Tensor_Line(unit, "!U_ij  ", cells::Convert_Beta_To_U(a.U, *cell),
                              cells::Convert_Beta_To_U(a.U_Std, *cell));
    } else if (a.U_Kind.value == "u_ij") {
        Write_Tensor_Line(unit, "U_ij  ", a.U, a.U_Std);
        if (cell)
            Write_Tensor_Line(unit, "!Beta  ", cells::Convert_U_To_Beta(a.U, *cell),
                              cells::Convert_U_To_Beta(a.U_Std, *cell));
    }
}

}  // namespace

void Write_KVF_Atoms(const atoms::Atom_List_Type& atoms, int unit, const cells::Cell_Type* cell)
{
    const int n = std::min<int>(atoms.Num_Atoms, static_cast<int>(atoms.Atoms.size()));
    if (n <= 0) {
        io::Write_Formatted(unit, "(a)", {"!  No atoms ..."});
        return;
    }
    int w = 4;
    for (int i = 0; i < n; ++i) w = std::max<int>(w, static_cast<int>(atoms.Atoms[i].Label.len_trim()));
    io::Write_Formatted(unit, "(a)",
                        {"!     " + std::string(static_cast<std::size_t>(w - 3), ' ') +
                         "Atom  Type     x/a           y/b           z/c           Biso          Occ           "
                         "Spin    Charge    Info"});
    for (int i = 0; i < n; ++i) Write_Atom(unit, atoms.Atoms[i], w, cell);
}

void Write_KVF(int unit, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
               const atoms::Atom_List_Type& atoms, std::optional<std::string_view> title)
{
    if (title) io::Write_Formatted(unit, "(a)", {"TITLE " + std::string(text::Trimmed(*title))});
    io::Write_Formatted(unit, "(a)", {"!  Automatically generated KVF file (Write_KVF)"});
    io::Write_Formatted(unit, "(a)",
                        {"!         a               b               c            alpha           beta            gamma"});
    std::array<std::string, 6> t;
    for (int i = 0; i < 3; ++i) {
        t[i] = Sigma_Text(cell.Cell_Lengths[i], cell.Cell_Lengths_Std[i]);
        t[i + 3] = Sigma_Text(cell.Cell_Angles[i], cell.Cell_Angles_Std[i]);
    }
    io::Write_Formatted(unit, "(a5,6a16)", {"Cell ", t[0], t[1], t[2], t[3], t[4], t[5]});
    io::Write_Formatted(unit, "(a20,i3)", {"!     Space Group # ", spg.Spg_Number});
    io::Write_Formatted(unit, "(a6,a20)", {"Spgr  ", spg.HM_Symbol});
    Write_KVF_Atoms(atoms, unit, &cell);
}

}  // namespace halvane::structure_files

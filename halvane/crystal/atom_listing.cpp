// Atom-list listing with displacement tensors and principal axes; the stored atom list.
#include "halvane/crystal/atom_listing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/math3d.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_vectors.h"

namespace halvane::atoms {

namespace {

// Prints an atom list as a table, with displacement tensors and principal axes for anisotropic
// atoms, and stores or reloads the list as binary records. The listing converts each tensor to the
// other conventions and passes its beta form to the principal-axes step, which needs a cell. The
// stored form is one record with the count followed by one fixed-size record per atom; Pack_Atom
// and Unpack_Atom must agree on it field by field. Reading builds a separate list and hands it
// over only when every record has passed.
void Line(int unit, std::string_view text) { io::Write_Record(unit, text); }

// "  " and the information text without its trailing blanks, nothing for a blank one.
std::string Info_Tail(const Atom_Type& at)
{
    return at.Info.blank() ? std::string() : "  " + std::string(at.Info.trimmed());
}

void Damaged(std::string_view what)
{
    Set_Error(Atom_Error, Atom_Error_Message, std::string(" Damaged stored atom list: ") + std::string(what));
}

// Writes one row of the tensor table. With first given, the row starts with the atom's label;
// without it, the row continues the same atom, and its kind and six values fall in the same
// columns. The items must be added in the order in which the format consumes them.
void Write_Tensor_Row(int unit, const Tensor6_SP& t, std::string_view kind, const Atom_Type* first)
{
    std::vector<io::Out_Item> items;
    std::string fmt;
    if (first) {
        fmt = "(t5,a,t16,a,t20,6f12.6)";
        items.emplace_back(first->Label);
    } else {
        fmt = "(t16,a,t20,6f12.6)";
    }
    items.emplace_back(kind);
    for (float x : t) items.emplace_back(x);
    io::Write_Formatted(unit, fmt, items);
}

// Turns beta into a Cartesian U matrix as M b M^T / Two_Pi2, with M the cell's Cr_Orth_cel, and
// lists its eigenvalues, eigenvectors and equivalent isotropic values.
void Write_Principal_Axes(int unit, const Tensor6_SP& beta, const cells::Cell_Type& cell)
{
    // The six values are ordered 11, 22, 33, 12, 13, 23, so elements 3, 4 and 5 each fill two
    // mirrored places.
    const math3d::Mat3_SP b{{{beta[0], beta[3], beta[4]}, {beta[3], beta[1], beta[5]}, {beta[4], beta[5], beta[2]}}};
    const math3d::Mat3_SP& m = cell.Cr_Orth_cel;
    math3d::Mat3_SP mb{}, uc{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 3; ++k) s += m[i][k] * b[k][j];
            mb[i][j] = s;
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float s = 0.0f;
            // The index order m[j][k] multiplies by the transpose of M, which keeps the result
            // symmetric as the diagonalisation requires.
            for (int k = 0; k < 3; ++k) s += mb[i][k] * m[j][k];
            uc[i][j] = s / cells::Two_Pi2;
        }
    math3d::Vec3_SP e{};
    math3d::Mat3_SP v{};
    math3d::Diagonalize_Symmetric_3x3(uc, e, v);
    Line(unit, "               U-Eigen Value(A**2) ----       Eigen vector(Orth. syst.)     R.M.S (Angstroms)");
    for (int k = 0; k < 3; ++k) {
        // A negative mean-square displacement has no real root, so the row carries a warning in
        // place of the R.M.S. value. Zero takes the other branch and prints 0.
        if (e[k] < 0.0f)
            io::Write_Formatted(unit, "(t16,f10.5,a,3(1x,f10.5),a)",
                                {e[k], "          --- ", v[0][k], v[1][k], v[2][k],
                                 "   -> Matrix U non-positive definite!"});
        else
            io::Write_Formatted(unit, "(t16,f10.5,a,3(1x,f10.5),a,f14.5)",
                                {e[k], "          ---(", v[0][k], v[1][k], v[2][k], ")", std::sqrt(e[k])});
    }
    // The mean of the eigenvalues is a third of the trace, so their order does not matter: 0.01,
    // 0.02 and 0.03 give Uequiv 0.0200.
    const float ueq = (e[0] + e[1] + e[2]) / 3.0f;
    io::Write_Formatted(unit, "(a,f8.4)", {"               Isotropic temperature factor Uequiv(A**2): ", ueq});
    io::Write_Formatted(unit, "(a,f8.4)",
                        {"               Isotropic temperature factor Bequiv(A**2): ", cells::Eight_Pi2 * ueq});
    Line(unit, "");
}

// Lays out one atom as a flat byte string without tags or lengths between fields. Order and widths
// are therefore the file format: a change here needs the same change in Unpack_Atom and in
// Stored_Atom_Bytes, and records already stored would no longer fit.
std::vector<unsigned char> Pack_Atom(const Atom_Type& at)
{
    io::Binary_Writer w;
    w.bytes.reserve(Stored_Atom_Bytes);
    w.Put_Text(at.Label.str(), 20);
    w.Put_Text(at.Chem_Symbol.str(), 2);
    w.Put_Text(at.Sfac_Symbol.str(), 4);
    w.Put_Logical(at.Active);
    w.Put_Int(at.Atomic_Number);
    w.Put_Int(at.Mult);
    w.Put_Array(at.X);
    w.Put_Array(at.X_Std);
    w.Put_Array(at.X_Mult);
    w.Put_Array(at.X_Codes);
    w.Put_Real(at.Occ);
    w.Put_Real(at.Occ_Std);
    w.Put_Real(at.Occ_Mult);
    w.Put_Int(at.Occ_Code);
    w.Put_Real(at.Biso);
    w.Put_Real(at.Biso_Std);
    w.Put_Real(at.Biso_Mult);
    w.Put_Int(at.Biso_Code);
    w.Put_Text(at.U_Kind.str(), 4);
    w.Put_Text(at.Thermal_Kind.str(), 5);
    w.Put_Array(at.U);
    w.Put_Array(at.U_Std);
    w.Put_Real(at.U_Equiv);
    w.Put_Array(at.U_Mult);
    w.Put_Array(at.U_Codes);
    w.Put_Real(at.Charge);
    w.Put_Real(at.Moment);
    w.Put_Array(at.Ind);
    w.Put_Int(at.Num_Free);
    w.Put_Array(at.Free_Vars);
    w.Put_Array(at.Free_Mult);
    w.Put_Array(at.Free_Codes);
    w.Put_Text(at.Info.str(), 40);
    return w.bytes;
}

// False for a damaged record.
bool Unpack_Atom(const std::vector<unsigned char>& bytes, Atom_Type& at)
{
    io::Binary_Reader r{bytes};
    // Starts from a freshly initialised atom, so nothing from an earlier use of at remains beside
    // the fields read below.
    Init_Atom(at);
    at.Label = r.Get_Text(20);
    at.Chem_Symbol = r.Get_Text(2);
    at.Sfac_Symbol = r.Get_Text(4);
    at.Active = r.Get_Logical();
    at.Atomic_Number = r.Get_Int();
    at.Mult = r.Get_Int();
    r.Get_Array(at.X);
    r.Get_Array(at.X_Std);
    r.Get_Array(at.X_Mult);
    r.Get_Array(at.X_Codes);
    at.Occ = r.Get_Real();
    at.Occ_Std = r.Get_Real();
    at.Occ_Mult = r.Get_Real();
    at.Occ_Code = r.Get_Int();
    at.Biso = r.Get_Real();
    at.Biso_Std = r.Get_Real();
    at.Biso_Mult = r.Get_Real();
    at.Biso_Code = r.Get_Int();
    at.U_Kind = r.Get_Text(4);
    at.Thermal_Kind = r.Get_Text(5);
    r.Get_Array(at.U);
    r.Get_Array(at.U_Std);
    at.U_Equiv = r.Get_Real();
    r.Get_Array(at.U_Mult);
    r.Get_Array(at.U_Codes);
    at.Charge = r.Get_Real();
    at.Moment = r.Get_Real();
    r.Get_Array(at.Ind);
    at.Num_Free = r.Get_Int();
    r.Get_Array(at.Free_Vars);
    r.Get_Array(at.Free_Mult);
    r.Get_Array(at.Free_Codes);
    at.Info = r.Get_Text(40);
    // A record passes only if no read failed, no bytes are left over, and Num_Free lies within the
    // capacity of the free-variable arrays. This can only be judged after the last field, so at is
    // already overwritten when false is returned.
    return !r.failed() && r.Left() == 0 && at.Num_Free >= 0 && at.Num_Free <= Max_Free_Vars;
}

}  // namespace

// Level 0 gives the short table and level 1 adds moment, charge and the active flag. Any other
// level prints the title without atom rows, but the tensor table still follows when an atom is
// anisotropic.
void Write_Atom_List(const Atom_List_Type& a, std::optional<int> level_arg, std::optional<int> unit_arg,
                     const cells::Cell_Type* cell)
{
    const int level = level_arg.value_or(0);
    const int unit = unit_arg.value_or(io::Console_Out);
    if (a.Num_Atoms == 0) {
        Line(unit, "");
        Line(unit, "  => No atoms provided!");
        Line(unit, "");
        return;
    }
    Line(unit, "");
    Line(unit, "        Atoms information:");
    Line(unit, "        ------------------");
    Line(unit, "");
    if (level == 0) {
        io::Write_Formatted(unit, "(t5,a)", {"Atom      Chem        x/a       y/b       z/c       Biso     Occ       Mult"});
        io::Write_Formatted(unit, "(t5,a)", {std::string(75, '=')});
    } else if (level == 1) {
        io::Write_Formatted(unit, "(t5,a)", {"Atom      Chem        x/a       y/b       z/c       Biso      Occ     "
                                             "Moment    Charge   Active   Mult"});
        io::Write_Formatted(unit, "(t5,a)", {std::string(102, '=')});
    }

    // Limits the loops to records that exist: a count of 5 over 3 records lists 3 atoms and sets
    // the error pair. The count is clamped at 0 before it becomes unsigned, so a negative one
    // lists none.
    const int held = static_cast<int>(std::min<std::size_t>(std::max(a.Num_Atoms, 0), a.Atoms.size()));
    if (a.Num_Atoms > held)
        Set_Error(Atom_Error, Atom_Error_Message, " The atom list holds fewer atoms than its count");
    bool any_aniso = false;
    for (int i = 0; i < held; ++i) {
        const Atom_Type& at = a.Atoms[i];
        // Noted for all atoms in this pass, because the tensor table is printed after the whole
        // atom table.
        if (at.Thermal_Kind == "aniso") any_aniso = true;
        const std::string tail = Info_Tail(at);
        if (level == 0)
            io::Write_Formatted(unit, "(t5,a,t16,a,t21,5f10.4,i9,a)",
                                {at.Label, at.Chem_Symbol, at.X[0], at.X[1], at.X[2], at.Biso, at.Occ, at.Mult, tail});
        else if (level == 1)
            io::Write_Formatted(unit, "(t5,a,t16,a,t21,7f10.4,t96,a,t97,i9,a)",
                                {at.Label, at.Chem_Symbol, at.X[0], at.X[1], at.X[2], at.Biso, at.Occ, at.Moment,
                                 at.Charge, at.Active ? " " : "-", at.Mult, tail});
    }
    if (!any_aniso) return;

    Line(unit, "");
    Line(unit, "");
    io::Write_Formatted(unit, "(t5,a)", {"Atom       Type      T_11        T_22        T_33        T_12        T_13        T_23"});
    io::Write_Formatted(unit, "(t5,a)", {std::string(85, '=')});
    for (int i = 0; i < held; ++i) {
        const Atom_Type& at = a.Atoms[i];
        if (!(at.Thermal_Kind == "aniso")) continue;
        // Stays zero when a U or B tensor comes without a cell; the principal axes are then
        // skipped, so the zeros are not used.
        Tensor6_SP beta{};
        if (at.U_Kind == "beta") {
            Write_Tensor_Row(unit, at.U, at.U_Kind.str(), &at);
            // Beta depends on the cell's reciprocal axes, so converting to or from it needs the
            // cell, while U and B differ only by a constant factor.
            if (cell) {
                Write_Tensor_Row(unit, cells::Convert_Beta_To_U(at.U, *cell), "U_ij", nullptr);
                Write_Tensor_Row(unit, cells::Convert_Beta_To_B(at.U, *cell), "B_ij", nullptr);
            }
            beta = at.U;
        } else if (at.U_Kind == "u_ij") {
            Write_Tensor_Row(unit, at.U, at.U_Kind.str(), &at);
            Write_Tensor_Row(unit, cells::Convert_U_To_B(at.U), "B_ij", nullptr);
            if (cell) {
                beta = cells::Convert_U_To_Beta(at.U, *cell);
                Write_Tensor_Row(unit, beta, "Beta", nullptr);
            }
        } else if (at.U_Kind == "b_ij") {
            Write_Tensor_Row(unit, at.U, at.U_Kind.str(), &at);
            Write_Tensor_Row(unit, cells::Convert_B_To_U(at.U), "U_ij", nullptr);
            if (cell) {
                beta = cells::Convert_B_To_Beta(at.U, *cell);
                Write_Tensor_Row(unit, beta, "Beta", nullptr);
            }
        } else {
            // An unrecognised kind gets neither a tensor row nor principal axes, as its values
            // cannot be interpreted.
            continue;
        }
        if (cell) Write_Principal_Axes(unit, beta, *cell);
    }
}

void Write_Atom_List_Unformatted(const Atom_List_Type& a, int unit, Record_Access access)
{
    // Checked before anything is written, so a list that is too short does not leave a count on
    // the unit without its atoms.
    if (a.Num_Atoms > 0 && a.Atoms.size() < static_cast<std::size_t>(a.Num_Atoms)) {
        Set_Error(Atom_Error, Atom_Error_Message, " The atom list holds fewer atoms than its count");
        return;
    }
    io::Binary_Writer count;
    count.Put_Int(a.Num_Atoms);
    io::Write_Stored_Record(unit, count.bytes, access);
    // The loop does not run for a zero or negative count, so such a list is stored as its count
    // record alone.
    for (int i = 0; i < a.Num_Atoms; ++i) io::Write_Stored_Record(unit, Pack_Atom(a.Atoms[i]), access);
}

void Read_Atom_List_Unformatted(Atom_List_Type& a, int unit, bool& ok, Record_Access access)
{
    ok = true;
    std::vector<unsigned char> bytes;
    int status = io::Read_Stored_Record(unit, 4, bytes, access);
    if (status != 0) {
        ok = false;
        // Every failure clears ok, but only a damaged record also sets the error pair; for other
        // statuses the caller has ok alone.
        if (status == io::Stored_Record_Damaged) Damaged("the atom count");
        return;
    }
    const std::int32_t n = io::Binary_Reader{bytes}.Get_Int();
    if (n == 0) {
        a.Num_Atoms = 0;
        return;
    }
    // A negative count is kept as read and the records are dropped, whereas a zero count above
    // leaves the old records in place.
    if (n < 0) {
        a.Num_Atoms = n;
        a.Atoms.clear();
        return;
    }
    // The count is checked against what the file can hold before anything is allocated.
    if (!io::Unit_Holds(unit, static_cast<std::size_t>(n), io::Stored_Record_Bytes(Stored_Atom_Bytes, access))) {
        ok = false;
        Damaged("more atoms counted than the file holds");
        return;
    }
    // Read into a separate list, so a bad record partway leaves the caller's list unchanged.
    std::vector<Atom_Type> atoms;
    // Reserves at most 4096 atoms up front; a longer list grows as its records are read.
    atoms.reserve(std::min<std::size_t>(static_cast<std::size_t>(n), 4096));
    for (std::int32_t i = 0; i < n; ++i) {
        status = io::Read_Stored_Record(unit, Stored_Atom_Bytes, bytes, access);
        Atom_Type at;
        // The status is tested first, so Unpack_Atom sees only bytes that were read successfully.
        if (status != 0 || !Unpack_Atom(bytes, at)) {
            ok = false;
            // A plain read failure is left to ok. Other statuses, and a record that does not
            // unpack, are reported as damage with the atom's number counted from 1.
            if (status != io::Iostat_Read_Failed) Damaged("atom record " + std::to_string(i + 1));
            return;
        }
        atoms.push_back(at);
    }
    a.Num_Atoms = n;
    a.Atoms = std::move(atoms);
}

}  // namespace halvane::atoms

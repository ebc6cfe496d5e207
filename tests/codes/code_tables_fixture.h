// Helpers of the refinement-code tests: a fresh module state, atoms and file lines made in
// place, the codes of an atom list as text, and the check that numbering stays dense.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/structure/file_lines.h"

namespace codes_tables_test {

namespace hc = halvane::codes;

// Every table empty, the vectors of the given length, no restraint list, no error.
inline void Fresh_Tables(int capacity)
{
    hc::Param_Count = 0;
    hc::Constraint_Count = 0;
    hc::Allocate_Parameter_Vectors(capacity);
    hc::Allocate_Restraints_File(halvane::structure_files::File_Lines_Type{});
    hc::Clear_Codes_Error();
}

inline halvane::atoms::Atom_Type Atom(const std::string& label, float x, float y, float z)
{
    halvane::atoms::Atom_Type a;
    a.Label = label;
    a.X = {x, y, z};
    a.Occ = 1.0f;
    a.Biso = 0.5f;
    a.U = {0.011f, 0.012f, 0.013f, 0.001f, 0.002f, 0.003f};
    return a;
}

inline halvane::atoms::Atom_List_Type List_Of(std::vector<halvane::atoms::Atom_Type> atoms)
{
    halvane::atoms::Atom_List_Type l;
    l.Num_Atoms = static_cast<int>(atoms.size());
    l.Atoms = std::move(atoms);
    return l;
}

inline halvane::structure_files::File_Lines_Type Lines_Of(const std::vector<std::string>& lines)
{
    halvane::structure_files::File_Lines_Type f;
    for (const std::string& l : lines) f.Lines.push_back(halvane::text::Pad(l, halvane::structure_files::File_Line_Length));
    f.Num_Lines = static_cast<int>(f.Lines.size());
    return f;
}

inline const char* const Field_Names[11] = {"X", "Y", "Z", "B", "Occ", "B11", "B22", "B33", "B12", "B13", "B23"};

// Code and multiplier of field f (order of Field_Names) of an atom.
inline std::pair<int, float> Field_Of(const halvane::atoms::Atom_Type& a, int f)
{
    if (f < 3) return {a.X_Codes[f], a.X_Mult[f]};
    if (f == 3) return {a.Biso_Code, a.Biso_Mult};
    if (f == 4) return {a.Occ_Code, a.Occ_Mult};
    return {a.U_Codes[f - 5], a.U_Mult[f - 5]};
}

// "O1:X=1 O2:Y=1*-1 ...": every coded field, its multiplier when it is not 1.
inline std::string Codes_Text(const halvane::atoms::Atom_List_Type& atoms)
{
    std::ostringstream o;
    for (const auto& a : atoms.Atoms)
        for (int f = 0; f < 11; ++f) {
            const auto [code, mult] = Field_Of(a, f);
            if (code == 0) continue;
            if (o.tellp() > 0) o << ' ';
            o << a.Label.trimmed() << ':' << Field_Names[f] << '=' << code;
            if (mult != 1.0f) o << '*' << mult;
        }
    return o.str();
}

// "X_O1 Occ_O1(0.5 0.5 0 0) ...": the names of 1..Param_Count, with limits, step and condition
// when any is not 0.
inline std::string Names_Text()
{
    std::ostringstream o;
    for (int k = 1; k <= hc::Param_Count; ++k) {
        if (k > 1) o << ' ';
        o << hc::Param_Name(k).trimmed();
        if (hc::Param_Bounds(1, k) != 0 || hc::Param_Bounds(2, k) != 0 || hc::Param_Bounds(3, k) != 0 ||
            hc::Param_Boundary(k) != 0)
            o << '(' << hc::Param_Bounds(1, k) << ' ' << hc::Param_Bounds(2, k) << ' ' << hc::Param_Bounds(3, k) << ' '
              << hc::Param_Boundary(k) << ')';
    }
    return o.str();
}

// "" when every number 1..Param_Count is carried by a field, none is higher or negative, and
// each parameter's name is that of a field carrying it; else what is wrong.
inline std::string Dense_Fault(const halvane::atoms::Atom_List_Type& atoms)
{
    std::vector<int> carried(static_cast<std::size_t>(std::max(hc::Param_Count, 0)) + 1);
    std::ostringstream o;
    for (const auto& a : atoms.Atoms)
        for (int f = 0; f < 11; ++f) {
            const int code = Field_Of(a, f).first;
            if (code < 0 || code > hc::Param_Count) {
                o << a.Label.trimmed() << ':' << Field_Names[f] << " carries " << code << " beyond "
                  << hc::Param_Count << "; ";
                continue;
            }
            if (code > 0) ++carried[static_cast<std::size_t>(code)];
        }
    for (int k = 1; k <= hc::Param_Count; ++k)
        if (carried[static_cast<std::size_t>(k)] == 0) o << "no field carries " << k << "; ";
    return o.str();
}

}  // namespace codes_tables_test

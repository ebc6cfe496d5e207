// Fourier coefficients under a magnetic operator, form-factor codes and induced moments.
#include "halvane/magnetic/magnetic_atom_services.h"

#include <cmath>
#include <numbers>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/site_constraints.h"

namespace halvane::magnetic {

Complex_Vec3 Apply_Magnetic_Op_Complex(const Magnetic_Operator_Type& op, const Complex_Vec3& v)
{
    const double a = 2.0 * std::numbers::pi * static_cast<double>(op.Phase);
    const std::complex<float> f{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    Complex_Vec3 r{};
    for (std::size_t i = 0; i < 3; ++i) {
        std::complex<float> s{};
        for (std::size_t j = 0; j < 3; ++j) s += static_cast<float>(op.Rot[i][j]) * v[j];
        r[i] = s * f;
    }
    return r;
}

std::string Get_Magnetic_Form_Code(std::string_view label)
{
    std::string w = strings::L_Case(label.substr(0, std::min<std::size_t>(label.size(), 6)));
    w.resize(6, ' ');
    auto digit = [](int q) { return q >= 0 && q <= 9 ? std::string(1, static_cast<char>('0' + q)) : std::string("*"); };
    static const char* rare[] = {"ce", "pr", "nd", "sm", "eu", "gd", "tb", "dy", "ho", "er", "tm", "yb"};
    std::string code;
    bool done = false;
    for (const char* r : rare) {
        if (w.find(r) == std::string::npos) continue;
        // The charge is looked for after the two element letters: "ho3+" leaves "3+  ", the sign
        // is blanked, 3 is read and the code becomes "JHO3". Without a plus sign, or with no
        // readable number, 3 stands.
        std::string t = w.substr(2, 4);
        int q = 3;
        const auto p = t.find('+');
        if (p != std::string::npos) {
            t[p] = ' ';
            if (io::Read_List_Internal(t, {q}) != 0) q = 3;
        }
        code = "j" + w.substr(0, 2) + digit(q);
        done = true;
        break;
    }
    if (!done) {
        // Here the default charge is 2, so "Fe" gives "MFE2". In "fe3+" the character before the
        // plus sign is read as the charge, then both are blanked so that only "fe" goes into the
        // code.
        int q = 2;
        const auto p = w.find('+');
        if (p != std::string::npos) {
            w[p] = ' ';
            q = 3;
            if (p >= 1) {
                if (io::Read_List_Internal(w.substr(p - 1, 1), {q}) != 0) q = 3;
                w[p - 1] = ' ';
            }
        }
        code = "m" + std::string(text::Trimmed(w)) + digit(q);
    }
    code = strings::U_Case(code);
    code.resize(6, ' ');
    return code;
}

void Calc_Induced_Moments(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, float field,
                          const math3d::Vec3_SP& direction, atoms::Magnetic_Atom_List_Type& al, std::optional<int> unit)
{
    const float L = math3d::Matrix_Vector_Modulus(cell.Cr_Orth_cel, direction);
    math3d::Vec3_SP H{};
    // Dividing by the Cartesian length makes the result independent of how long the direction is
    // written. A zero direction gives a zero field instead of a division by zero.
    for (std::size_t i = 0; i < 3; ++i) H[i] = L > 0.0f ? field * direction[i] / L : 0.0f;
    if (unit) io::Write_Formatted(*unit, "(a,3f8.4)", {" => Applied Magnetic Field: ", H[0], H[1], H[2]});
    atoms::Tensor6_I codes{1, 2, 3, 4, 5, 6};
    atoms::Tensor6_SP mult{1, 1, 1, 1, 1, 1};
    int counter = 1;
    const int n = std::min<int>(al.Num_Atoms, static_cast<int>(al.Atoms.size()));
    for (int i = 0; i < n; ++i) {
        auto& a = al.Atoms[static_cast<std::size_t>(i)];
        atoms::Get_Tensor_Constraints(a.X, a.Chi, spg, counter, codes, mult);
        const auto& c = a.Chi;
        // Chi holds the tensor as 11, 22, 33, 12, 13, 23; it is unfolded only after the
        // constraints call, so the moment uses the constrained values.
        const float chi[3][3] = {{c[0], c[3], c[4]}, {c[3], c[1], c[5]}, {c[4], c[5], c[2]}};
        for (std::size_t r = 0; r < 3; ++r) a.SkR[0][r] = chi[r][0] * H[0] + chi[r][1] * H[1] + chi[r][2] * H[2];
        a.SkI[0] = {0.0f, 0.0f, 0.0f};
        if (!unit) continue;
        io::Write_Formatted(*unit, "(a,i3,a,6f8.4)", {" Atom # ", i + 1, " Chi      values: ", c[0], c[1], c[2], c[3], c[4], c[5]});
        io::Write_Formatted(*unit, "(a,6i4,6f6.2)", {"            Chi constraints: ", codes[0], codes[1], codes[2], codes[3],
                                                      codes[4], codes[5], mult[0], mult[1], mult[2], mult[3], mult[4], mult[5]});
        io::Write_Formatted(*unit, "(a,3f8.4)", {"            Induced  Moment: ", a.SkR[0][0], a.SkR[0][1], a.SkR[0][2]});
    }
}

}  // namespace halvane::magnetic

// Listing of a magnetic model, line by line through the shared formatter.
#include "halvane/magnetic/magnetic_model_listing.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/propagation_vectors.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::magnetic {
namespace {

using math3d::Vec3_SP;
using C3 = std::array<std::complex<float>, 3>;
// Bounds the distinct positions kept for one atom. Once the list is full, later operators are
// still applied and compared, but they print nothing.
constexpr std::size_t Max_Kept = 48;

// Gives exp(2 pi i turns), with the angle counted in full turns: 0.25 gives i and 0.5 gives -1, up
// to rounding. A negated argument gives the conjugate. The angle and its cosine and sine are taken
// in double, and only the results are narrowed.
std::complex<float> Cis(float turns)
{
    const double a = 2.0 * std::numbers::pi * static_cast<double>(turns);
    return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

// Lets a call mix texts, integers and reals in one braced list, each converted to an output item
// in the order the format consumes them.
std::vector<io::Out_Item> Items(std::initializer_list<io::Out_Item> a) { return a; }

// Appends three separate items, so each call must be matched by a repeat count of three, such as
// 3f8.4, in the format.
void Add3(std::vector<io::Out_Item>& v, const Vec3_SP& x)
{
    for (float c : x) v.emplace_back(c);
}

}  // namespace

void Write_Magnetic_Model_Info(int u, const Magnetic_Symmetry_Type& ms, const atoms::Magnetic_Atom_List_Type& al,
                               const Magnetic_Domain_Type* dom, const cells::Cell_Type* cell)
{
    auto line = [&](std::string_view t) { io::Write_Record(u, t); };
    auto fmt = [&](std::string_view f, const std::vector<io::Out_Item>& items) { io::Write_Formatted(u, f, items); };
    // The stated counts are cut to the real list sizes, so the loops below can index Atoms and Ops
    // directly. A zero or negative count makes those loops run no times.
    const int natoms = std::min<int>(al.Num_Atoms, static_cast<int>(al.Atoms.size()));
    const int N = std::min<int>(ms.Num_Reduced_Ops, static_cast<int>(ms.Ops.size()));

    line("");
    line("===================================");
    line("== Magnetic Symmetry Information ==");
    line("===================================");
    line("");
    line(" => Magnetic  model name: " + std::string(ms.Model_Name.trimmed()));
    line(" => Crystal lattice type: " + ms.Lattice_Letter.value);
    // Num_Irreps selects the description used in the whole listing. Zero means coefficients
    // transformed by magnetic operators, and a positive value means coefficients on basis
    // functions of irreducible representations.
    if (ms.Num_Irreps == 0) {
        fmt("(a,i2)", Items({" => Number of Magnetic operators/Crystallographic operator: ", ms.Num_MOps_Per_Op}));
    } else {
        fmt("(a,i2)", Items({" => Number of Irreducible Representations: ", ms.Num_Irreps}));
        for (int r = 0; r < ms.Num_Irreps && r < Max_Irreps; ++r) {
            const auto rr = static_cast<std::size_t>(r);
            std::vector<io::Out_Item> v{" => Number of basis functions of Irreducible Representation #", r + 1, " :",
                                        ms.Num_Basis[rr], "  Indicators for real(0)/imaginary(1): "};
            // Num_Basis carries a sign: its magnitude is the number of basis functions, and a
            // negative value also asks for their imaginary parts further down. The header line
            // prints the signed number, so -2 is shown as -2 and followed by two indicators.
            const int nb = std::min(std::abs(ms.Num_Basis[rr]), Max_Basis_Functions);
            for (int b = 0; b < nb; ++b) v.emplace_back(ms.Icomp[rr][static_cast<std::size_t>(b)]);
            // The repeat count is built to fit the indicators just appended. It is held at 1 or
            // more so that an empty representation does not yield a 0i2 field.
            fmt("(a,i3,a,i3,a," + std::to_string(std::max(nb, 1)) + "i2)", v);
        }
    }
    if (natoms >= 1) {
        // Only the value 2 is reported as centric; every other value prints as acentric.
        line(ms.Centring_Kind == 2 ? " => The crystallographic structure is centric (-1 at origin) "
                                   : " => The crystallographic structure is acentric  ");
        // The magnetic wording depends on both kinds. A magnetic kind other than 2 reads as
        // anti-centric when the crystal structure is centric, and as acentric when it is not.
        line(ms.Mag_Centring_Kind == 2 ? " => The magnetic structure is centric "
             : ms.Centring_Kind == 2   ? " => The magnetic structure is anti-centric  "
                                       : " => The magnetic structure is acentric  ");
    }
    fmt("(a,i2)", Items({" => Number of propagation vectors: ", ms.Num_Kvec}));
    for (int k = 0; k < ms.Num_Kvec && k < Max_Model_Kvec; ++k) {
        std::vector<io::Out_Item> v{" => Propagation vectors #", k + 1, " = ("};
        Add3(v, ms.Kvec[static_cast<std::size_t>(k)]);
        v.emplace_back(" )");
        fmt("(a,i2,a,3f8.4,a)", v);
    }
    // The count includes the null translation in entry 0, so the heading shows one less and the
    // loop starts at the second entry. At most three vectors are written, whatever number the
    // heading gives.
    if (ms.Num_Centring > 1) {
        fmt("(a,i3)", Items({" => Centring vectors:", ms.Num_Centring - 1}));
        // Each record holds two entries of 50 characters side by side. The first vector fills the
        // left half, the second the right half, and the third starts the next record.
        std::vector<std::string> buf(1, std::string(100, ' '));
        for (int i = 2; i <= ms.Num_Centring && i <= 4; ++i) {
            std::string t(40, ' ');
            strings::Get_Vector_Text_Denom24(ms.Centring_Vectors[static_cast<std::size_t>(i - 1)], t);
            std::string entry = io::Format("(a,i2,a,a)", {" => Latt(", i - 1, "): ", text::Trimmed(t)});
            // Padding to exactly 50 characters makes the replacement keep the record at 100, so
            // the right half always starts at column 51.
            entry.resize(50, ' ');
            const bool odd = (i - 1) % 2 == 1;
            buf.back().replace(odd ? 0 : 50, 50, entry);
            // A fresh blank record is opened as soon as the right half is filled. With exactly two
            // vectors this record stays empty and is written as a blank line.
            if (!odd) buf.emplace_back(100, ' ');
        }
        for (const auto& l : buf) line(l);
    }
    if (N > 0) {
        line("");
        line(" => List of all Symmetry Operators and Symmetry Symbols");
        line("");
        for (int i = 1; i <= N; ++i) {
            const auto ii = static_cast<std::size_t>(i - 1);
            std::string sym(100, ' ');
            symmetry::Get_Symmetry_Symbol_Xyz(ms.Op_Symbols[ii].value, sym);
            fmt("(a,i3,a,a,t50,a,a)", Items({" => SYMM(", i, "): ", ms.Op_Symbols[ii].trimmed(), "Symbol: ", text::Trimmed(sym)}));
            if (ms.Num_Irreps == 0) {
                // The symbol table is checked at both levels, so an operator with fewer stored
                // symbols than Num_MOps_Per_Op lists just those it has.
                for (int j = 1; j <= ms.Num_MOps_Per_Op && ii < ms.MOp_Symbols.size() &&
                                static_cast<std::size_t>(j) <= ms.MOp_Symbols[ii].size();
                     ++j)
                    fmt("(a,i2,a,i2,a)", Items({"    MSYMM(", i, ",", j, "): " + std::string(ms.MOp_Symbols[ii][static_cast<std::size_t>(j - 1)].trimmed())}));
            } else if (ii < ms.Basis_Functions.size()) {
                for (int r = 1; r <= ms.Num_Irreps && r <= Max_Irreps; ++r) {
                    const auto rr = static_cast<std::size_t>(r - 1);
                    const int nb = std::min(std::abs(ms.Num_Basis[rr]), Max_Basis_Functions);
                    // Writes one record with either the real or the imaginary parts of all basis
                    // functions of representation r under operator i. The item list and the format
                    // grow together in the loop and must stay in step.
                    auto part = [&](const char* head, bool imag) {
                        std::vector<io::Out_Item> v{head, i, ",", r, "): "};
                        std::string f = "(a,i2,a,i2,a";
                        for (int b = 0; b < nb; ++b) {
                            for (int c = 0; c < 3; ++c) {
                                const auto z = ms.Basis_Functions[ii][rr][static_cast<std::size_t>(b)][static_cast<std::size_t>(c)];
                                v.emplace_back(imag ? z.imag() : z.real());
                            }
                            // Each function adds three numbers, set off by two blanks from the one
                            // before. Two functions give (a,i2,a,i2,a,3f9.4,2x,3f9.4), which takes
                            // the five leading items and six values.
                            f += b == 0 ? ",3f9.4" : ",2x,3f9.4";
                        }
                        fmt(f + ")", v);
                    };
                    part("    BASR(", false);
                    // The imaginary record appears only for a negative count, so purely real basis
                    // functions take one line instead of two.
                    if (ms.Num_Basis[rr] < 0) part("    BASI(", true);
                }
            }
        }
    }

    if (natoms >= 1) {
        for (const char* l : {"", "====================================", "== Magnetic Structure Information ==",
                              "====================================", "", " ", "== Magnetic Asymmetric Unit Data ==", " ", ""})
            line(l);
        auto atom_line = [&](const atoms::Magnetic_Atom_Type& a) {
            fmt("(a,a,a,5f10.5)", Items({"   Atom ", a.Label, a.Sfac_Symbol, a.X[0], a.X[1], a.X[2], a.Biso, a.Occ}));
        };
        // Three forms of the asymmetric unit follow: susceptibility tensors for an applied field,
        // Fourier coefficients tied to a magnetic matrix, or coefficients of basis functions. A
        // field is considered only when there are no representations.
        if (ms.Num_Irreps == 0 && al.Field_Applied) {
            fmt("(a,f8.3,a)", Items({"  The magnetic structure is induced by an applied magnetic field of ", al.Field, " Tesla"}));
            std::vector<io::Out_Item> v{"  The direction of the applied magnetic field is: ["};
            Add3(v, al.Field_Dir);
            v.emplace_back(" ] in crystal space");
            fmt("(a,3f8.3,a)", v);
            for (int t = 0; t < natoms; ++t) {
                const auto& a = al.Atoms[static_cast<std::size_t>(t)];
                atom_line(a);
                // The six values are stored with the diagonal first and then 12, 13 and 23. The
                // tensor rebuilt for the primitive cell relies on this same order.
                std::vector<io::Out_Item> c{"     Chi-Tensor( Chi11,Chi22,Chi33,Chi12,Chi13,Chi23) =  ("};
                for (float x : a.Chi) c.emplace_back(x);
                c.emplace_back(")");
                fmt("(a,6f10.5,a)", c);
            }
        } else if (ms.Num_Irreps == 0) {
            line("  The Fourier coefficients are of the form: Sk(j) = 1/2 { Rk(j) + i Ik(j) } exp {-2pi i Mphask(j)}");
            line("  They are written for each atom j as Sk( j)= 1/2 {(Rx Ry Rz)+i( Ix Iy Iz)} exp{-2pi i Mphask} -> MagMatrix # imat");
            line("  In case of k=2H (H reciprocal lattice vector) Sk(j)= (Rx Ry Rz)");
            for (int t = 0; t < natoms; ++t) {
                const auto& a = al.Atoms[static_cast<std::size_t>(t)];
                atom_line(a);
                for (int ik = 0; ik < a.Num_Kvec && ik < atoms::Max_Kvec; ++ik) {
                    const auto k = static_cast<std::size_t>(ik);
                    // When k and -k differ by a reciprocal lattice vector, the coefficient is
                    // written as one real vector, without the factor 1/2, the imaginary part or
                    // the phase. Otherwise all of these are printed.
                    if (kvectors::Is_K_Equivalent_To_Minus_K(ms.Kvec[k], ms.Lattice_Letter.value)) {
                        std::vector<io::Out_Item> v{"     Sk(", ik + 1, ") =  ("};
                        Add3(v, a.SkR[k]);
                        v.emplace_back(")  -> MagMatrix #");
                        v.emplace_back(a.Mag_Matrix_Index[k]);
                        fmt("(a,i2,a,3f11.5,a,i4)", v);
                    } else {
                        std::vector<io::Out_Item> v{"     Sk(", ik + 1, ") = 1/2 {("};
                        Add3(v, a.SkR[k]);
                        v.emplace_back(") + i (");
                        Add3(v, a.SkI[k]);
                        v.emplace_back(")}  exp { -2pi i ");
                        v.emplace_back(a.Mphas[k]);
                        v.emplace_back("}  -> MagMatrix #");
                        v.emplace_back(a.Mag_Matrix_Index[k]);
                        fmt("(a,i2,a,3f11.5,a,3f11.5,a,f9.5,a,i4)", v);
                    }
                }
            }
        } else {
            line("  The Fourier coefficients are of the form: Sk(j) = 1/2 Sum(i){Ci* Basf(i,imat)} exp {-2pi i Mphask(j)}");
            line("  Where Ci are coefficients given below, Basf are the basis functions given above -> Irrep# imat");
            for (int t = 0; t < natoms; ++t) {
                const auto& a = al.Atoms[static_cast<std::size_t>(t)];
                atom_line(a);
                for (int ik = 0; ik < a.Num_Kvec && ik < atoms::Max_Kvec; ++ik) {
                    const auto k = static_cast<std::size_t>(ik);
                    // In this description the field holds a 1-based representation number, not a
                    // magnetic matrix number. A value outside the range gives no coefficients, and
                    // the line then shows only the phase and the number.
                    const int r = a.Mag_Matrix_Index[k];
                    const int nb = r >= 1 && r <= Max_Irreps ? std::abs(ms.Num_Basis[static_cast<std::size_t>(r - 1)]) : 0;
                    std::vector<io::Out_Item> v{"  Coef_BasF(", ik + 1, ") = 1/2 {("};
                    for (int b = 0; b < nb && b < Max_Basis_Functions; ++b) v.emplace_back(a.Coef_BasF[k][static_cast<std::size_t>(b)]);
                    v.emplace_back(")}  exp { -2pi i ");
                    v.emplace_back(a.Mphas[k]);
                    v.emplace_back("}  -> Irrep #");
                    v.emplace_back(r);
                    // No basis functions: the coefficient field is left out of the format.
                    fmt(nb > 0 ? "(a,i2,a," + std::to_string(nb) + "f11.5,a,f9.5,a,i4)" : "(a,i2,a,a,f9.5,a,i4)", v);
                }
            }
        }
        for (const char* l : {"", " ", "== List of all atoms and Fourier coefficients in the primitive cell ==", " ", ""})
            line(l);
        // Induced moments need the cell, because the length of the field direction is measured
        // through its orthogonalisation matrix. Without a cell the listing below falls back to
        // Fourier coefficients, even if a field is applied.
        const bool induced = ms.Num_Irreps == 0 && al.Field_Applied && cell != nullptr;
        Vec3_SP H{};
        if (induced) {
            // Scales the direction, given in crystal components, so that its length equals the
            // field strength. A direction (0,0,2) of modulus 10 with a field of 5 gives H =
            // (0,0,1). A zero modulus leaves H at zero instead of dividing by it.
            const float mod = math3d::Matrix_Vector_Modulus(cell->Cr_Orth_cel, al.Field_Dir);
            for (int i = 0; i < 3; ++i)
                H[static_cast<std::size_t>(i)] = mod > 0.0f ? al.Field * al.Field_Dir[static_cast<std::size_t>(i)] / mod : 0.0f;
        }
        for (int t = 0; t < natoms; ++t) {
            const auto& a = al.Atoms[static_cast<std::size_t>(t)];
            const std::string head = " =>  Atom " + a.Label.value + "(";
            std::vector<Vec3_SP> kept;
            // Only the induced listing reduces positions into the cell, here and after each
            // operator. The coefficient listings show the images exactly as the operators produce
            // them.
            const Vec3_SP start = induced ? mathgen::Reduce_Into_Unit_Cell(a.X) : a.X;
            for (int k = 1; k <= N; ++k) {
                const auto kk = static_cast<std::size_t>(k - 1);
                Vec3_SP x = symmetry::Apply_Symmetry_Operator(ms.Ops[kk], start);
                if (induced) x = mathgen::Reduce_Into_Unit_Cell(x);
                bool seen = false;
                // Images that differ by a lattice vector of this lattice type count as one atom,
                // which limits the list to the primitive cell. An atom at z = 0.25 and an image at
                // z = 1.25 are thus listed once, under the first operator that reaches the
                // position.
                for (const auto& p : kept)
                    if (symmetry::Is_Lattice_Vector({p[0] - x[0], p[1] - x[1], p[2] - x[2]}, ms.Lattice_Letter.value)) {
                        seen = true;
                        break;
                    }
                if (seen || kept.size() >= Max_Kept) continue;
                kept.push_back(x);
                if (induced) {
                    const auto& R = ms.Ops[kk].Rot;
                    const auto& c = a.Chi;
                    // Expands the six stored values into a full symmetric matrix, so c[3]
                    // (component 12) fills both [0][1] and [1][0].
                    const float chi[3][3] = {{c[0], c[3], c[4]}, {c[3], c[1], c[5]}, {c[4], c[5], c[2]}};
                    float T[3][3]{};
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 3; ++j) {
                            // Forms T = R chi R^T, the tensor as seen at the image. For a twofold
                            // axis along z, R = diag(-1,-1,1): component 12 gets (-1)(-1) and
                            // keeps its sign, while component 13 gets (-1)(1) and changes it.
                            float s = 0.0f;
                            for (int p = 0; p < 3; ++p)
                                for (int q = 0; q < 3; ++q)
                                    s += static_cast<float>(R[static_cast<std::size_t>(i)][static_cast<std::size_t>(p)]) * chi[p][q] *
                                         static_cast<float>(R[static_cast<std::size_t>(j)][static_cast<std::size_t>(q)]);
                            T[i][j] = s;
                        }
                    // The moment is the rotated tensor times H. H is the same for every image
                    // because the applied field does not turn with the operators.
                    Vec3_SP m{};
                    for (int i = 0; i < 3; ++i)
                        m[static_cast<std::size_t>(i)] = T[i][0] * H[0] + T[i][1] * H[1] + T[i][2] * H[2];
                    std::vector<io::Out_Item> v{head, k, ") :"};
                    Add3(v, x);
                    v.emplace_back("   Induced moment: [");
                    Add3(v, m);
                    v.emplace_back(" ]");
                    fmt("(a,i2,a,3f11.5,a,3f11.5,a)", v);
                    line("             Local Susceptibility Tensor: ");
                    for (auto& row : T) fmt("(a,3f14.5)", Items({std::string(28, ' '), row[0], row[1], row[2]}));
                    // Leaves the operator here, since an induced structure has no Fourier
                    // coefficients to print.
                    continue;
                }
                const bool basis = ms.Num_Irreps > 0;
                std::vector<io::Out_Item> v{head, k, ") :"};
                Add3(v, x);
                fmt(basis ? "(a,i2,a,3f9.5)" : "(a,i2,a,3f8.5)", v);
                for (int ik = 0; ik < a.Num_Kvec && ik < atoms::Max_Kvec; ++ik) {
                    const auto q = static_cast<std::size_t>(ik);
                    // Starts from zero, so a coefficient whose representation number is out of
                    // range prints as zeros.
                    C3 S{};
                    if (!basis) {
                        C3 s0{};
                        // Joins the real and imaginary vectors into one complex vector, so the
                        // matrix and the phase act on both together.
                        for (int c = 0; c < 3; ++c) s0[static_cast<std::size_t>(c)] = {a.SkR[q][static_cast<std::size_t>(c)], a.SkI[q][static_cast<std::size_t>(c)]};
                        const int j = a.Mag_Matrix_Index[q];
                        // The index counts from 1, hence the j - 1 below. Besides the stated
                        // count, the stored lists are checked before the magnetic operator is
                        // read.
                        if (j >= 1 && j <= ms.Num_MOps_Per_Op && kk < ms.MOps.size() && static_cast<std::size_t>(j) <= ms.MOps[kk].size()) {
                            const auto& mo = ms.MOps[kk][static_cast<std::size_t>(j - 1)];
                            // The atom's phase enters with a minus sign and the operator's with a
                            // plus. With Mphas = 0.25 and Phase = 0.5 the net angle is 0.25 turns,
                            // so the rotated vector is multiplied by i.
                            const auto f = Cis(-a.Mphas[q]) * Cis(mo.Phase);
                            for (int i = 0; i < 3; ++i) {
                                std::complex<float> sum{};
                                for (int p = 0; p < 3; ++p) sum += static_cast<float>(mo.Rot[static_cast<std::size_t>(i)][static_cast<std::size_t>(p)]) * s0[static_cast<std::size_t>(p)];
                                S[static_cast<std::size_t>(i)] = f * sum;
                            }
                        } else {
                            // Without a usable magnetic operator the input coefficient is kept as
                            // it is, with neither rotation nor phase.
                            S = s0;
                        }
                    } else {
                        const int r = a.Mag_Matrix_Index[q];
                        if (r >= 1 && r <= Max_Irreps && kk < ms.Basis_Functions.size()) {
                            const auto rr = static_cast<std::size_t>(r - 1);
                            const int nb = std::min(std::abs(ms.Num_Basis[rr]), Max_Basis_Functions);
                            for (int b = 0; b < nb; ++b) {
                                const auto bb = static_cast<std::size_t>(b);
                                const float ic = static_cast<float>(ms.Icomp[rr][bb]);
                                // Turns the indicator into a weight: 0 gives 1 and 1 gives i. A
                                // coefficient of 2 on a basis component of 1 therefore adds 2 or
                                // 2i, which lets real coefficients describe imaginary
                                // contributions.
                                const std::complex<float> w{1.0f - ic, ic};
                                for (int c = 0; c < 3; ++c)
                                    S[static_cast<std::size_t>(c)] += a.Coef_BasF[q][bb] * w * ms.Basis_Functions[kk][rr][bb][static_cast<std::size_t>(c)];
                            }
                        }
                        // The atom's phase is common to all basis functions, so it is applied
                        // once, after the sum is complete.
                        for (auto& z : S) z *= Cis(-a.Mphas[q]);
                    }
                    std::vector<io::Out_Item> s{"     Sk(", ik + 1, ") = 1/2 {("};
                    for (auto& z : S) s.emplace_back(z.real());
                    s.emplace_back(") + i (");
                    for (auto& z : S) s.emplace_back(z.imag());
                    s.emplace_back(")}");
                    // Both formats take the same ten items and differ only in the width of the
                    // numbers, so a change to the item list above must be made in both.
                    fmt(basis ? "(a,i2,a,3f11.5,a,3f11.5,a)" : "(a,i2,a,3f10.5,a,3f10.5,a)", s);
                }
            }
            // Separates the atoms with a near-blank record, except in the induced listing.
            if (!induced) line("  ");
        }
    }

    // Domains are optional, and a null pointer ends the listing after the atoms.
    if (dom) {
        line(" => Magnetic S-Domains are present");
        if (dom->Chirality) line("    Chirality domains are also present                     Chir-1      Chir-2");
        for (int d = 0; d < dom->Num_Domains && d < Max_Domains; ++d) {
            const auto dd = static_cast<std::size_t>(d);
            // With chirality each domain has two populations, one under each of the Chir-1 and
            // Chir-2 headings. Without it only the first is read.
            if (dom->Chirality)
                fmt("(a,i2,a,2f12.4)", Items({"      Matrix of Magnetic Domain #:", d + 1, " -> Populations: ", dom->Population[dd][0], dom->Population[dd][1]}));
            else
                fmt("(a,i2,a,f12.4)", Items({"      Matrix of Magnetic Domain #:", d + 1, " -> Population: ", dom->Population[dd][0]}));
            for (const auto& row : dom->Dom_Matrix[dd]) fmt("(a,3i4)", Items({std::string(20, ' '), row[0], row[1], row[2]}));
        }
    }
}

}  // namespace halvane::magnetic

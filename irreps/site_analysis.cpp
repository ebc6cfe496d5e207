// Site representations and their decomposition.
#include "irreps/site_analysis.h"

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/math_state.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/rotation_tables.h"
#include "irreps/modegen_text.h"

namespace bremtok::irreps {

namespace io = halvane::io;
using halvane::mathgen::Nint;

namespace {

// Works out how the operators of the little group act on the atoms of one site, and splits the
// resulting representation into irreducible ones. Site_Representations finds, for each operator
// and atom, the atom reached, the lattice vector needed to get there and its phase, and sums them
// into characters held in the shared st.site_rep. Decompose_Representations projects those
// characters on the irreps of st.gk_irreps, so it has to follow Site_Representations for the same
// site. Write_General_Information only prints text and depends on neither. Results go to the
// listing, and warnings about failed lookups or multiplicities to the console.
constexpr double Two_Pi = 6.283185307179586;

// Casts without shifting: atoms, operators and irreps are numbered from 1 and leave element 0 of
// their tables unused, while vector components passed through it run from 0 to 2.
std::size_t Z(int i) { return static_cast<std::size_t>(i); }

Vec3_SP Image(const Gk_Irreps_Type& gk, int g, const Vec3_SP& x)
{
    Vec3_SP y{};
    for (int i = 0; i < 3; ++i) {
        float v = gk.op_trans[Z(g)][Z(i)];
        for (int j = 0; j < 3; ++j) v += static_cast<float>(gk.op_rot[Z(g)][i][j]) * x[Z(j)];
        y[Z(i)] = v;
    }
    return y;
}

// Prints one operator's entry from what Site_Representations has just stored. It reads sr.sign,
// which has no operator index, so it has to run before the next operator is processed.
void Write_Operator_Block(const Modegen_State& st, int g, int n)
{
    const Gk_Irreps_Type& gk = st.gk_irreps;
    const Site_Representation_Type& sr = st.site_rep;
    const int u = Listing_Unit;
    std::string label(30, ' ');
    halvane::symmetry::Get_Rotation_Label_Symbol(gk.op_rot[Z(g)], label);
    std::string sym = Trim_Right(st.op_xyz[Z(g)]);
    sym.resize(30, ' ');
    label.resize(30, ' ');
    io::Write_Formatted(u, "(a,a10,4a)", {" ", gk.op_name[Z(g)], ": ", sym, " : ", label});
    Text_Keeper keep;
    // Atoms are printed four to a row: with n = 6 the first pass covers atoms 1 to 4 and the
    // second 5 and 6. Only the first row carries the label, later rows a blank lead.
    for (int row = 0; row * 4 < n; ++row) {
        if (row > 0 && row > static_cast<int>(static_cast<float>(n) / 4.0001f)) break;
        const int a1 = 4 * row + 1, a2 = std::min(n, 4 * row + 4);
        const std::string lead = row == 0 ? "" : std::string(11, ' ');
        std::vector<io::Out_Item> images{keep(row == 0 ? std::string("       Atoms:") : lead)};
        for (int j = a1; j <= a2; ++j) images.emplace_back(sr.image[Z(j)][Z(g)]);
        // The label has 13 characters and the blank lead 11, so i11 and i13 both end the first
        // number at character 24 and the rows stay aligned.
        io::Write_Formatted(u, row == 0 ? "(a,i11,3i16)" : "(a,i13,3i16)", images);
        std::vector<io::Out_Item> phases;
        // When k is equivalent to -k the phase factors are real, and a sign says everything.
        // Otherwise the phase is printed as k.a in cycles, not multiplied by 2 pi.
        if (st.k_equiv_minus_k) {
            phases.emplace_back(keep(row == 0 ? std::string("       Phase:          ") : lead));
            for (int j = a1; j <= a2; ++j) {
                if (j > a1) phases.emplace_back("               ");
                phases.emplace_back(keep(std::string(1, sr.sign[Z(j)])));
            }
            io::Write_Formatted(u, "(a,a1,3(a,a1))", phases);
        } else {
            phases.emplace_back(keep(row == 0 ? std::string("       Phase:") : lead));
            for (int j = a1; j <= a2; ++j) {
                phases.emplace_back(sr.phase[Z(j)][Z(g)]);
                phases.emplace_back("   ");
            }
            io::Write_Formatted(u, "(a,4(f13.4,a))", phases);
        }
        std::vector<io::Out_Item> vectors{keep(row == 0 ? std::string("      Vector:") : lead)};
        for (int j = a1; j <= a2; ++j) {
            const Vec3_SP& a = sr.returning[Z(j)][Z(g)];
            vectors.emplace_back("    ");
            vectors.emplace_back(a[0]);
            vectors.emplace_back(a[1]);
            vectors.emplace_back(a[2]);
        }
        io::Write_Formatted(u, "(a,4(a,3f4.1))", vectors);
    }
    std::string geometric(19, ' ');
    halvane::symmetry::Get_Rotation_Geometric_Symbol(sr.vec_rep[Z(g)], geometric);
    geometric.resize(19, ' ');
    io::Write_Formatted(u, "(a,a)", {"      Vector Representation: ", geometric});
    // The character of a product representation is the product of the characters, so Chr(T) and
    // Chi(T) are the permutation character times the real vector character: -1 and 4 give -4.
    const float cv = sr.chi_v[Z(g)];
    const std::complex<float> cp = sr.chi_p[Z(g)];
    if (st.k_equiv_minus_k)
        io::Write_Formatted(u, "(a,3(a,f4.1))", {"     ", " Ch(V): ", cv, "  Chr(P): ", cp.real(), "  Chr(T): ", cv * cp.real()});
    else
        io::Write_Formatted(u, "(a,5(a,f6.3))", {"     ", " Ch(V): ", cv, " Chr(P): ", cp.real(), " Chi(P): ", cp.imag(), " Chr(T): ",
                                                 cv * cp.real(), " Chi(T): ", cv * cp.imag()});
    io::Write_Formatted(u, "(a)", {std::string(80, '-')});
}

// Nearest integer of a multiplicity, with the two warnings when it is not one.
int Multiplicity(std::complex<double> sum, int n, const char* non_integer, const char* imaginary)
{
    // The sum over the group divided by its order: a sum of 8 over 4 operators is a multiplicity
    // of 2.
    const double re = sum.real() / n, im = sum.imag() / n;
    if (!halvane::mathgen::Is_Integer(static_cast<float>(re)))
        io::Write_Formatted(io::Console_Out, "(a,f8.5)", {std::string(non_integer), static_cast<float>(re)});
    if (std::fabs(im) > 0.0002) io::Write_Formatted(io::Console_Out, "(a,f8.5)", {std::string(imaginary), static_cast<float>(im)});
    // The rounded value is returned even after a warning, so a run with inexact characters goes on
    // with the nearest integer.
    return Nint(re);
}

// Lists the irreps with nonzero multiplicity, for example 2, 0, 1 as "2 Irep_k( 1) + 1 Irep_k( 3)"
// after some blanks. When all are zero the text is empty, which the exchange section uses as its
// test for nothing to print.
std::string Decomposition_Text(const std::array<int, Max_Gk_Irreps + 1>& mult, int m)
{
    std::string text;
    for (int v = 1; v <= m; ++v)
        if (mult[Z(v)] != 0) text += io::Format("(2(a,i2),a)", {" +", mult[Z(v)], " Irep_k(", v, ")"});
    // Each term begins with " +", so character 1 is the leading plus, blanked here. The size test
    // covers the empty text.
    if (text.size() >= 2) text[1] = ' ';
    return Trim_Right(text);
}

// The two tables are used as the real and the imaginary part of the character, not as a modulus
// and an angle.
std::complex<double> Irrep_Character(const Gk_Irreps_Type& gk, int v, int g)
{
    return {gk.char_mod[Z(v)][Z(g)], gk.char_phase[Z(v)][Z(g)]};
}

}  // namespace

int Find_Returning_Vector(int s, const Vec3_SP& y, Vec3_SP& a)
{
    const Modegen_State& st = Modegen();
    const Site_Type& site = st.sites[Z(s)];
    for (int i = 1; i <= site.sublattice_count; ++i) {
        const Vec3_SP& x = site.position[Z(i)];
        // The vector that has to be added to the image to reach atom i. An image at -0.3 and an
        // atom at 0.7 give 1, a lattice vector.
        a = {x[0] - y[0], x[1] - y[1], x[2] - y[2]};
        if (halvane::symmetry::Is_Lattice_Vector(a, st.lattice_letter)) return i;
    }
    // The run is not stopped here: 0 is only a signal, and the caller decides which atom to
    // record.
    const std::string w = " => Warning! no returning vector found for atom at: ";
    io::Write_Formatted(io::Console_Out, "(a,3f8.4)", {w, y[0], y[1], y[2]});
    io::Write_Formatted(Listing_Unit, "(a,3f8.4)", {w, y[0], y[1], y[2]});
    io::Write_Formatted(Listing_Unit, "(a)", {" subsequent calculations are wrong!!!"});
    io::Write_Formatted(Listing_Unit, "(a)", {" => Check the list of atoms in your input file!"});
    return 0;
}

// Needs the little group and the sublattices of site s in place. It overwrites st.site_rep, so the
// results of one site have to be used before the next one is analysed.
void Site_Representations(int s)
{
    Modegen_State& st = Modegen();
    const Gk_Irreps_Type& gk = st.gk_irreps;
    Site_Representation_Type& sr = st.site_rep;
    const Site_Type& site = st.sites[Z(s)];
    const int n = site.sublattice_count;
    const int u = Listing_Unit;
    const std::string eq = "     ========================== ";
    io::Write_Formatted(u, "(/,/,a)", {eq});
    io::Write_Formatted(u, "(a,i2)", {"     CALCULATIONS FOR SITE :", s});
    io::Write_Formatted(u, "(a,/)", {eq});
    if (st.full_output) {
        io::Write_Formatted(u, "(a)", {std::string(80, '=')});
        io::Write_Formatted(u, "(a)", {"       Sym.Op.     Atoms Numbers, phases and returning Vectors"});
        io::Write_Formatted(u, "(a)", {"      Vector Rep.    Character(V)    Character(Perm)(r,i)  ChM "});
        io::Write_Formatted(u, "(a)", {std::string(80, '=')});
    }
    for (int g = 1; g <= gk.nops; ++g) {
        // Magnetic moments are axial vectors and take the determinant as an extra factor;
        // displacements (polar 1) do not. For the inversion the matrix is minus the identity with
        // character -3 for displacements, but the identity with character 3 for moments.
        const int h = st.polar == 1 ? 1 : st.op_det[Z(g)];
        Mat3_I v{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) v[i][j] = h * gk.op_rot[Z(g)][i][j];
        sr.vec_rep[Z(g)] = v;
        // The trace does not depend on the basis, so the matrix in lattice axes gives the right
        // character without conversion to Cartesian axes.
        sr.chi_v[Z(g)] = static_cast<float>(v[0][0] + v[1][1] + v[2][2]);
        std::complex<float> chi{};
        for (int j = 1; j <= n; ++j) {
            const Vec3_SP y = Image(gk, g, site.position[Z(j)]);
            Vec3_SP a{};
            int i = Find_Returning_Vector(s, y, a);
            // Without a returning vector the last atom tried stands (the listing says so).
            if (i == 0) i = n;
            sr.image[Z(j)][Z(g)] = i;
            sr.returning[Z(j)][Z(g)] = a;
            // The phase in cycles. With k = (0.5, 0, 0) and a = (1, 0, 0) phi is 0.5, the angle pi
            // and the factor -1.
            const float phi = st.k[0] * a[0] + st.k[1] * a[1] + st.k[2] * a[2];
            sr.phase[Z(j)][Z(g)] = phi;
            const float arg = 6.2831853f * phi;
            if (st.k_equiv_minus_k) {
                // Rounding the cosine removes the single-precision error and leaves exactly 1 or
                // -1 for a proper returning vector. A value that rounds to 0 gets a blank sign and
                // adds nothing to the character.
                const int c = Nint(std::cos(arg));
                sr.sign[Z(j)] = c > 0 ? '+' : c < 0 ? '-' : ' ';
                // Only an atom carried onto itself, up to a lattice vector, stands on the diagonal
                // of the permutation matrix and so counts in its trace.
                if (i == j) chi += std::complex<float>(static_cast<float>(c), 0.0f);
            } else if (i == j) {
                // The factor is exp(-2 pi i k.a), hence the minus on the sine: a fixed atom with
                // phi = 0.25 contributes -i.
                chi += std::complex<float>(std::cos(arg), -std::sin(arg));
            }
        }
        sr.chi_p[Z(g)] = chi;
        if (st.full_output) Write_Operator_Block(st, g, n);
    }
}

// Applies the orthogonality of characters: the multiplicity of an irrep is the sum over the
// operators of the character times the conjugate irrep character, divided by the group order. Both
// tables have to use the same operator numbering.
void Decompose_Representations()
{
    Modegen_State& st = Modegen();
    const Gk_Irreps_Type& gk = st.gk_irreps;
    Site_Representation_Type& sr = st.site_rep;
    const int n = gk.nops, m = gk.nirreps;
    const int u = Listing_Unit;
    for (int v = 1; v <= m; ++v) {
        std::complex<double> s{}, t{};
        for (int g = 1; g <= n; ++g) {
            const std::complex<double> cp(sr.chi_p[Z(g)].real(), sr.chi_p[Z(g)].imag());
            const std::complex<double> cn = std::conj(Irrep_Character(gk, v, g));
            // s is for the full representation, t for the permutation part alone. With two
            // operators, vector characters 3 and -1 and permutation characters 1 and 1, the irrep
            // (1, 1) is found (3 - 1) / 2 = 1 time in the full one and once in the permutation
            // part; (1, -1) is found twice and not at all.
            s += static_cast<double>(sr.chi_v[Z(g)]) * cp * cn;
            t += cp * cn;
        }
        sr.n_gamma[Z(v)] = Multiplicity(s, n, " => Warning! Non-integer N_nu! ->", " => Warning! Imaginary N_nu! ->");
        sr.n_perm[Z(v)] = Multiplicity(t, n, " => Warning! Non-integer N_nu(Perm)! ->", " => Warning! Imaginary N_nu(Perm)! ->");
    }
    io::Write_Formatted(u, "(/,a,/)", {" => Decomposition of the Magnetic/Mechanic representation:"});
    if (st.full_output) {
        io::Write_Formatted(u, "(a,/)", {" -> Characters of GAMMA and IRreps:"});
        std::vector<io::Out_Item> head{"  GAMMA   "};
        for (int g = 1; g <= n; ++g) {
            head.emplace_back("    G(");
            head.emplace_back(g);
            head.emplace_back(")");
        }
        io::Write_Formatted(u, "(a,48(a,i2,a))", head);
        std::vector<io::Out_Item> gamma{"          "};
        for (int g = 1; g <= n; ++g) {
            const std::complex<float> c = sr.chi_v[Z(g)] * sr.chi_p[Z(g)];
            gamma.emplace_back(" ");
            gamma.emplace_back(c.real());
            gamma.emplace_back(c.imag());
        }
        io::Write_Formatted(u, "(a,48(a,2f4.1))", gamma);
        for (int v = 1; v <= m; ++v) {
            std::vector<io::Out_Item> ih{"Irep_k(", v, ")"};
            for (int g = 1; g <= n; ++g) {
                ih.emplace_back("    G(");
                ih.emplace_back(g);
                ih.emplace_back(")");
            }
            io::Write_Formatted(u, "(/,a,i2,a,48(a,i2,a))", ih);
            std::vector<io::Out_Item> ic{"          "};
            for (int g = 1; g <= n; ++g) {
                ic.emplace_back(" ");
                ic.emplace_back(gk.char_mod[Z(v)][Z(g)]);
                ic.emplace_back(gk.char_phase[Z(v)][Z(g)]);
            }
            io::Write_Formatted(u, "(a,48(a,2f4.1))", ic);
        }
    }
    io::Write_Formatted(u, "(a,a)", {st.polar == 1 ? " -> GAMMA(Mechanic):" : " -> GAMMA(Magnetic):", Decomposition_Text(sr.n_gamma, m)});
    io::Write_Formatted(u, "(a)", {"  "});
    io::Write_Formatted(u, "(a)", {std::string(80, '-')});
    // The short listing ends here. The permutation multiplicities have been computed by then all
    // the same, with their warnings.
    if (!st.full_output) return;
    io::Write_Formatted(u, "(/,a)", {" => Decomposition of the Permutational Representation:"});
    io::Write_Formatted(u, "(a,a)", {" -> GAMMA(Permutation):", Decomposition_Text(sr.n_perm, m)});
    if (st.polar == 0) {
        io::Write_Formatted(u, "(/,a)", {" => Exchange multiplets: "});
        bool written = false;
        for (int v = 1; v <= m; ++v) {
            // Only irreps present in the permutation representation can give a multiplet, so the
            // others are passed over.
            if (sr.n_perm[Z(v)] == 0) continue;
            std::array<int, Max_Gk_Irreps + 1> exchange{};
            for (int w = 1; w <= m; ++w) {
                std::complex<double> x{};
                for (int g = 1; g <= n; ++g)
                    x += static_cast<double>(sr.chi_v[Z(g)]) * Irrep_Character(gk, v, g) * std::conj(Irrep_Character(gk, w, g));
                exchange[Z(w)] = Multiplicity(x, n, " => Warning! Non-integer N_nu! (In exchange Multiplets) ->",
                                              " => Warning! Imaginary N_nu! (In exchange Multiplets) ->");
            }
            const std::string text = Decomposition_Text(exchange, m);
            if (text.empty()) continue;
            io::Write_Formatted(u, "(/,a,i2,a,a)", {"    Representation Irep_k(", v, ") x Axial:", text});
            written = true;
        }
        if (!written) io::Write_Formatted(u, "(a)", {"    No mixing of representations allowed for isotropic exchange   "});
    }
    io::Write_Formatted(u, "(a)", {"  "});
    io::Write_Formatted(u, "(a)", {std::string(80, '-')});
}

// Only writes text; st.polar selects the wording for moments or displacements, and the sublattice
// labels of site s have to be filled.
void Write_General_Information(int s)
{
    const Modegen_State& st = Modegen();
    const Site_Type& site = st.sites[Z(s)];
    const bool magnetic = st.polar == 0;
    const int u = Listing_Unit;
    const std::string rule = " " + std::string(124, '-');
    auto line = [u](const std::string& t) { io::Write_Formatted(u, "(a)", {t}); };
    io::Write_Formatted(u, "(/,a)", {rule});
    line(magnetic ? "                     General information relating the calculated basis functions with the magnetic structure"
                  : "                     General information relating the calculated basis functions with the displacement vectors");
    io::Write_Formatted(u, "(a,/)", {rule});
    line("       The fundamental hypothesis of the representational analysis is that the vectorial Fourier coefficients are ");
    line("       LINEAR COMBINATIONS of Basis Functions, in a simplified form: Sk(j) = Sum{n}{C(n).BsV(n,j)}");
    Text_Keeper keep;
    std::vector<io::Out_Item> labels{"       The index 'j' labels the sublatices (j=1,2,...na) of the current site: "};
    for (int j = 1; j <= site.sublattice_count; ++j) labels.emplace_back(keep(Trim_Right(site.sublattice_label[Z(j)]) + " "));
    io::Write_Formatted(u, "(a,48a)", labels);
    line("       The simplified notation for C(n) used below, is given by the symbols: u,v,w,p,q ....(may be complex!)");
    line("       The Fourier coefficients are written as: Sk(j) = u BsV(1,j)+ v BsV(2,j)+ w BsV(3,j)+ p BsV(4,j)+ q BsV(5,j)+ ...");
    line("       The atomic components of the basis functions BsV(n,j) are 3D constant vectors (may be complex) written as row matrices");
    line("       BsV(n,j) represents the basis vector 'n' attached to the atom 'j' ");
    line("       BsV(n,1:na) represents the basis vectors 'n' of the atoms 1 up to na (row of na 3D-vectors) ");
    line(magnetic ? "       The magnetic moments should be calculated from the Fourier coefficients using the general formula: "
                  : "       The displacement vectors should be calculated from the Fourier coefficients using the general formula: ");
    const std::string seven(7, ' ');
    line(seven);
    line(magnetic ? "                                 m(L,j) = Sum{k}{ Sk(j) exp[-2pi.i.k.R(L)] }"
                  : "                                 d(L,j) = Sum{k}{ Sk(j) exp[-2pi.i.k.R(L)] }");
    line(seven);
    line("       or for a single pair (k,-k)");
    line(seven);
    line(magnetic ? "                                 m(L,j) = Sk(j) exp{-2pi.i.k.R(L)} +  Sk*(j) exp{2pi.i.k.R(L)}"
                  : "                                 d(L,j) = Sk(j) exp{-2pi.i.k.R(L)} +  Sk*(j) exp{2pi.i.k.R(L)}");
    line(seven);
    line("       Where R(L) is the LATTICE translation giving the vector position of the cell labelled 'L':  R(L) = L1 a + L2 b + L3 c ");
    line(std::string(12, ' '));
    line("       If the lattice is CENTRED the expression of R(L) contains also fractional indices (L1,L2,L3) ");
    line(magnetic ? "       The components of m(L,j), Sk(j) and BsV(n,j) are given with respect to a frame with unit vectors along a,b,c"
                  : "       The components of d(L,j), Sk(j) and BsV(n,j) are given with respect to a frame with unit vectors along a,b,c");
    line(seven);
    const Vec3_SP& k = st.k;
    if (st.k_equiv_minus_k) {
        io::Write_Formatted(u, "(a,3(f8.5,a))", {"       In the present case k = (", k[0], ",", k[1], ",", k[2],
                                                 ") is equivalent to -k and all Sk(j) should be real"});
        // A k this short is taken as zero, so every cell carries the same vector. The shortest
        // other case of interest, a component of 0.5, has the square 0.25 and takes the other
        // branch.
        if (k[0] * k[0] + k[1] * k[1] + k[2] * k[2] < 0.001f)
            line("       The magnetic moments are equal to the Fourier coefficients Sk(j):  m(L,j) = Sk(j) for all L  ");
        else
            io::Write_Formatted(u, "(a,3(i1,a))", {"       Up to a sign, the magnetic moments are identified to the Fourier coefficients Sk(j):  m(L,j) = Sk(j)(-1)^{",
                                                   Nint(2.0f * k[0]), " L1 + ", Nint(2.0f * k[1]), " L2 + ", Nint(2.0f * k[2]), " L3 }"});
    } else {
        io::Write_Formatted(u, "(a,3(f8.5,a))", {"       We consider only the propagation vector pair (k,-k) with k = (", k[0], ",", k[1], ",", k[2], ")"});
    }
}

}  // namespace bremtok::irreps

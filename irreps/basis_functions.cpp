// Projection operators, their listing and the blocks for the refinement program's control file.
#include "irreps/basis_functions.h"

#include <cmath>
#include <span>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/linear_dependence.h"
#include "halvane/base/math_state.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "irreps/fourier_expressions.h"
#include "irreps/modegen_text.h"

namespace bremtok::irreps {

namespace io = halvane::io;
namespace mg = halvane::mathgen;
using mg::Nint;

namespace {

// Phases in this code are fractions of a turn, so they are multiplied by this just before cos and
// sin.
constexpr double Two_Pi = 6.283185307179586;
// Largest part of a vector as the dependence test sees it; the functions kept for output are not
// scaled by it.
constexpr float Dependence_Scale = 0.01f;

// Index cast for the int loops. A negative argument would wrap to a huge index, so callers keep
// theirs at zero or above.
std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// Divides f by the smallest part, real or imaginary, whose size is above 0.01, so that the least
// significant part becomes 1 or -1. Parts 0.5, -1.0 and 0.005 give the divisor 0.5 and the result
// 1, -2 and 0.01. The divisor is real and positive, so signs and relative phases stay as they
// were.
void Normalise(std::array<std::complex<float>, Max_Components>& f, int nc)
{
    float amax = 0.0f;
    for (int i = 0; i < nc; ++i) amax = std::max({amax, std::fabs(f[Z(i)].real()), std::fabs(f[Z(i)].imag())});
    // Starting from the largest part gives a usable divisor when no part exceeds 0.01: the largest
    // then becomes 1.
    float x = amax;
    for (int i = 0; i < nc; ++i)
        for (const float p : {std::fabs(f[Z(i)].real()), std::fabs(f[Z(i)].imag())})
            if (p > 0.01f && p < x) x = p;
    // A null function is left as it is, since the division would be by zero.
    if (x == 0.0f) return;
    for (int i = 0; i < nc; ++i) f[Z(i)] = {f[Z(i)].real() / x, f[Z(i)].imag() / x};
}

// False when the list would pass its limit.
bool Add_Constants(const std::array<std::complex<float>, Max_Components>& f, int nc, std::vector<float>& constants)
{
    // Real parts of all components go before the imaginary ones. The order matters: a constant's
    // position in the list selects its name when Site_Basis_Functions prints the values.
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < nc; ++i) {
            const float v = half == 0 ? f[Z(i)].real() : f[Z(i)].imag();
            if (mg::Is_Integer(v)) continue;
            bool known = false;
            // Only magnitudes are stored, so 0.8660 and -0.8660 share one entry, as do values
            // closer than 0.001.
            for (const float c : constants) known = known || std::fabs(std::fabs(v) - c) < 0.001f;
            if (known) continue;
            // Tested only once a new value has to go in, so a list that is exactly full still
            // passes as long as nothing new turns up.
            if (static_cast<int>(constants.size()) >= Max_Constants) return false;
            constants.push_back(std::fabs(v));
        }
    return true;
}

// One verdict for components from (included) to to (excluded), counted from 0, of either the real
// or the imaginary parts.
bool Integral(const std::array<std::complex<float>, Max_Components>& f, int from, int to, bool imaginary)
{
    std::vector<float> parts;
    for (int i = from; i < to; ++i) parts.push_back(imaginary ? f[Z(i)].imag() : f[Z(i)].real());
    return mg::Is_Integer_Vector(parts);
}

// BASR or BASI of atom j: a "3i3" group for integral components, "3f8.4" otherwise.
std::string Basis_Line(const Basis_Set& b, int j, bool imaginary)
{
    // j counts from 1 and owns components 3(j-1) to 3(j-1)+2, so atom 2 has 3, 4 and 5. With no
    // functions the keyword stands alone on the line.
    std::string line = imaginary ? "BASI " : "BASR ";
    for (int f = 0; f < b.count; ++f) {
        const auto& fn = b.functions[Z(f)];
        std::array<float, 3> a{};
        for (int e = 0; e < 3; ++e) {
            const auto& z = fn[Z(3 * (j - 1) + e)];
            a[Z(e)] = imaginary ? z.imag() : z.real();
        }
        // The choice is made per function and per atom, so one line can mix integer and decimal
        // groups.
        if (mg::Is_Integer_Vector(a)) {
            line += io::Format("(3i3)", {Nint(a[0]), Nint(a[1]), Nint(a[2])}) + " ";
        } else {
            line += io::Format("(3f8.4)", {a[0], a[1], a[2]}) + " ";
        }
    }
    return Trim_Right(line);
}

// Lists the functions in blocks of up to four atoms: n = 6 gives one block for atoms 1 to 4 and
// one for 5 to 6, with every function repeated in both.
void Write_Function_Table(const Basis_Set& b, const Site_Type& site, int n)
{
    const int u = Listing_Unit;
    Text_Keeper keep;
    for (int a1 = 1; a1 <= n; a1 += 4) {
        const int a2 = std::min(n, a1 + 3);
        std::vector<io::Out_Item> symm{"              SYMM  "}, atoms{"              Atoms:    "};
        for (int j = a1; j <= a2; ++j) {
            symm.emplace_back(keep(Trim_Right(site.operator_text[Z(j)]) + "   "));
            std::string label = site.sublattice_label[Z(j)];
            // Pads or cuts the label to the eight characters of the a8 field, keeping the columns
            // in line.
            label.resize(8, ' ');
            atoms.emplace_back("  ");
            atoms.emplace_back(keep(label));
            atoms.emplace_back("        ");
        }
        io::Write_Formatted(u, "(a,4a)", symm);
        io::Write_Formatted(u, "(a,4(a,a8,a))", atoms);
        for (int f = 1; f <= b.count; ++f) {
            const auto& fn = b.functions[Z(f - 1)];
            for (int half = 0; half < 2; ++half) {
                const bool im = half == 1;
                // The flag was set from the projected sums, before Normalise, so a real function
                // takes a single line.
                if (im && !b.imaginary[Z(f - 1)]) continue;
                // Judged over all 3n components rather than this block's, so a function keeps the
                // same number format in all its blocks.
                const bool whole = Integral(fn, 0, 3 * n, im);
                std::vector<io::Out_Item> items;
                if (!im) {
                    items = {" BsV(", f, ",", a1, ":", a2, "):Re "};
                } else {
                    items = {"               Im "};
                }
                for (int j = a1; j <= a2; ++j) {
                    items.emplace_back("(");
                    for (int e = 0; e < 3; ++e) {
                        const auto& z = fn[Z(3 * (j - 1) + e)];
                        const float v = im ? z.imag() : z.real();
                        if (whole) items.emplace_back(Nint(v));
                        else items.emplace_back(v);
                    }
                    items.emplace_back(") ");
                }
                // The real line begins with three text and number pairs for f, a1 and a2; the
                // imaginary line has one blank-led text in their place. The format must match the
                // item list built above, so change the two together.
                const std::string group = whole ? "4(a,3i5,a))" : "4(a,3f5.2,a))";
                io::Write_Formatted(u, im ? "(a," + group : "(3(a,i2),a," + group, items);
            }
        }
        io::Write_Formatted(u, "(a)", {" "});
    }
}

}  // namespace

// Applies the projection operators of irrep v to unit vectors on atom 1 of the site and keeps the
// linearly independent results. Each matrix element (r, c) with each axis e gives one candidate,
// so a dimension of 2 gives 2 x 2 x 3 = 12. The loop order decides which functions of a dependent
// family survive: the first ones met. It reads the irreps and the site representation from
// Modegen(), which must be filled beforehand.
Basis_Set Project_Basis_Functions(int v, int n)
{
    const Modegen_State& st = Modegen();
    const Gk_Irreps_Type& gk = st.gk_irreps;
    const Site_Representation_Type& sr = st.site_rep;
    const int d = gk.irrep_dim[Z(v)];
    const int nc = 3 * n;
    Basis_Set b;
    b.functions.reserve(Max_Basis_Functions);
    // The error flag is read after the dependence tests below, so one left by earlier work must
    // not be taken for theirs.
    mg::Clear_Math_Error();
    // The accepted functions as the columns of a matrix of leading dimension Max_Components.
    std::vector<std::complex<float>> accepted(static_cast<std::size_t>(Max_Components) * Max_Basis_Functions);
    for (int r = 1; r <= d; ++r)
        for (int c = 1; c <= d; ++c)
            for (int e = 1; e <= 3; ++e) {
                // Summed in double precision and narrowed to float only for the finished
                // candidate.
                std::array<std::complex<double>, Max_Components> psi{};
                for (int g = 1; g <= gk.nops; ++g) {
                    // The atom to which operator g takes atom 1; its three components receive this
                    // term.
                    const int m = sr.image[1][Z(g)];
                    const float w = gk.mat_mod[Z(v)][Z(g)][Z(r)][Z(c)];
                    const double x = static_cast<double>(sr.phase[1][Z(g)]) + static_cast<double>(gk.mat_phase[Z(v)][Z(g)][Z(r)][Z(c)]);
                    // The minus sign makes this exp(-2 pi i x), the complex conjugate that a
                    // projection operator needs. For x = 0.25 it is -i.
                    const std::complex<float> z(static_cast<float>(std::cos(Two_Pi * x)), static_cast<float>(-std::sin(Two_Pi * x)));
                    for (int t = 1; t <= 3; ++t) {
                        // Column e of the operator's vector matrix, that is, the image of the unit
                        // vector along axis e.
                        const float wv = w * static_cast<float>(sr.vec_rep[Z(g)][t - 1][e - 1]);
                        const std::complex<float> term = wv * z;
                        // Image atom m = 2 and axis t = 3 land in component 3 x 1 + 2 = 5.
                        psi[Z(3 * (m - 1) + t - 1)] += std::complex<double>(term.real(), term.imag());
                    }
                }
                // s1 measures the whole vector and s2 its imaginary parts alone; s2 also decides
                // the imaginary flag stored with an accepted function.
                double s1 = 0.0, s2 = 0.0;
                for (int i = 0; i < nc; ++i) {
                    s1 += std::abs(psi[Z(i)]);
                    s2 += std::fabs(psi[Z(i)].imag());
                }
                // Drops projections that vanish. It also guarantees a nonzero amax for the
                // division below.
                if (!(s1 > 0.002 || s2 > 0.002)) continue;
                std::array<std::complex<float>, Max_Components> candidate{}, scaled{};
                for (int i = 0; i < nc; ++i)
                    candidate[Z(i)] = {static_cast<float>(psi[Z(i)].real()), static_cast<float>(psi[Z(i)].imag())};
                // The dependence test's tolerance (1e-6) is absolute, and the single-precision sums
                // of up to 48 terms carry errors of about 1e-6 of their largest part: the test sees
                // every vector scaled to a largest part of 0.01, a relative tolerance of 1e-4.
                float amax = 0.0f;
                for (int i = 0; i < nc; ++i) amax = std::max({amax, std::fabs(candidate[Z(i)].real()), std::fabs(candidate[Z(i)].imag())});
                // With a largest part of 4 the factor is 0.0025, which brings that part to 0.01.
                for (int i = 0; i < nc; ++i) scaled[Z(i)] = candidate[Z(i)] * (Dependence_Scale / amax);
                bool dependent = false;
                // No more than nc vectors can be independent in nc dimensions, so a full set needs
                // no test. The first candidate needs none either, having nothing to depend on.
                if (b.count >= nc) {
                    dependent = true;
                } else if (b.count > 0) {
                    // The view covers the b.count columns filled so far, while the stride between
                    // columns stays Max_Components whatever nc is.
                    mg::Linear_DependentC(std::span<const std::complex<float>>(scaled.data(), Z(nc)), nc,
                                          mg::Matrix_View<std::complex<float>>::Column_Major(accepted.data(), Z(nc), Z(b.count), Max_Components),
                                          nc, b.count, dependent);
                    // A failed test is reported on the console and costs only this candidate;
                    // clearing the flag keeps the failure from counting against the next one.
                    if (mg::Math_Error) {
                        io::Write_Formatted(io::Console_Out, "(a)", {std::string(mg::Math_Error_Message.str())});
                        mg::Clear_Math_Error();
                        dependent = true;
                    }
                }
                if (dependent) continue;
                // Reached only by a further independent function, so a set of exactly
                // Max_Basis_Functions is valid. This return comes before normalisation, so the
                // functions of a flagged set are raw and its constants empty.
                if (b.count >= Max_Basis_Functions) {
                    b.too_many_functions = true;
                    return b;
                }
                // The scaled copy serves later tests and the unscaled candidate is what gets
                // listed. Column b.count is the next free one, so the count may rise only after
                // the copy.
                std::copy(scaled.begin(), scaled.begin() + nc, accepted.begin() + static_cast<std::ptrdiff_t>(b.count) * Max_Components);
                b.functions.push_back(candidate);
                b.imaginary.push_back(s2 > 0.002);
                ++b.count;
            }
    // Normalise must come first, because the constants are taken from the values that will be
    // printed. When the constants overflow, the functions after the current one stay unnormalised.
    for (auto& f : b.functions) {
        Normalise(f, nc);
        if (!Add_Constants(f, nc, b.constants)) {
            b.too_many_constants = true;
            return b;
        }
    }
    return b;
}

// For site s, projects the irreps contained in its representation and writes each result to the
// listing and as a block in the control file. The site representation is not indexed by site, so
// it must have been worked out for this s before the call.
void Site_Basis_Functions(int s)
{
    Modegen_State& st = Modegen();
    const Gk_Irreps_Type& gk = st.gk_irreps;
    const Site_Representation_Type& sr = st.site_rep;
    const Site_Type& site = st.sites[Z(s)];
    const int n = site.sublattice_count;
    const int u = Listing_Unit, c4 = Control_Unit, con = io::Console_Out;
    io::Write_Formatted(u, "(/,80a)", {std::string(80, '-')});
    io::Write_Formatted(u, "(/,a)", {" => Atomic components of the BASIS FUNCTIONS using PROJECTION OPERATORS: "});
    io::Write_Formatted(u, "(a,i2)", {"                    Calculation for SITE number: ", s});
    io::Write_Formatted(u, "(a,/)", {"                (Only non-null functions are written) "});
    // Set ahead of the projections and not put back on return, so later work starts from this
    // tolerance unless it sets its own.
    mg::Set_Eps(0.002f);
    const std::string plus87(87, '+');
    for (int v = 1; v <= gk.nirreps; ++v) {
        // A multiplicity of zero means that the irrep is not contained in the site's
        // representation and has nothing to project.
        if (sr.n_gamma[Z(v)] == 0) continue;
        const int d = gk.irrep_dim[Z(v)];
        // A calculated representation yields n_gamma d functions: past the limit it is not projected.
        Basis_Set b;
        // Multiplicity 10 and dimension 4 would give 40 functions, over the limit of 36 named in
        // the message below. In the other two modes the product is not relied on, and the limit
        // inside Project_Basis_Functions decides.
        if (!st.full_group_ir && !st.extended_little_group && sr.n_gamma[Z(v)] * d > Max_Basis_Functions)
            b.too_many_functions = true;
        else
            b = Project_Basis_Functions(v, n);
        const std::vector<io::Out_Item> title{" => Basis functions of Representation IRrep(", v, ") of dimension ", d, " contained",
                                              sr.n_gamma[Z(v)], " times in GAMMA"};
        io::Write_Formatted(u, "(/,a,87a)", {"   ", plus87});
        io::Write_Formatted(u, "(3(a,i2),a)", title);
        std::vector<io::Out_Item> rule{"   "};
        rule.insert(rule.end(), 87, io::Out_Item("+"));
        io::Write_Formatted(u, "(a,87a,/)", rule);
        // The message goes to console, listing and control file alike. Moving on here, before the
        // block is opened, leaves no half-written block and keeps an incomplete set from being
        // used.
        if (b.too_many_functions || b.too_many_constants) {
            const std::string m = io::Format("(a,i2,a,i2,a)", {" => Representation IRrep(", v, ") for site ", s,
                                                               b.too_many_functions ? " has more than 36 basis functions: skipped"
                                                                                    : " needs more than 50 real constants: skipped"});
            io::Write_Formatted(con, "(a)", {m});
            io::Write_Formatted(u, "(a)", {m});
            io::Write_Formatted(c4, "(/,a)", {m});
            continue;
        }
        if (v == 1) {
            io::Write_Formatted(c4, "(a,i2)", {"                 X       Y       Z           for site: ", s});
            for (int j = 1; j <= n; ++j) {
                const Vec3_SP& p = site.position[Z(j)];
                std::string label = site.symmetry_label[Z(j)];
                label.resize(60, ' ');
                std::string name = site.sublattice_label[Z(j)];
                name.resize(8, ' ');
                io::Write_Formatted(c4, "(a,a8,a,3f8.4,2a)", {" -> ", name, ": ", p[0], p[1], p[2], "  : ", label});
            }
        }
        io::Write_Formatted(c4, "(/,3(a,i2),a)", title);
        io::Write_Formatted(c4, "(2(a,i2))", {"    Representation number    : ", v, " for Site: ", s});
        io::Write_Formatted(c4, "(a,i2)", {"    Number of basis functions: ", b.count});
        // Multiplicity 2 and dimension 2 should give 4 functions. A different count only draws a
        // warning, and the block is still written with the functions found.
        if (!st.full_group_ir && !st.extended_little_group) {
            const int expected = sr.n_gamma[Z(v)] * d;
            if (b.count > expected) {
                const std::string m = " => Warning! more basis functions than allowed! Look for linear dependencies ...";
                io::Write_Formatted(con, "(a)", {m});
                io::Write_Formatted(u, "(/,a)", {m});
                io::Write_Formatted(c4, "(a)", {m});
            } else if (b.count < expected) {
                io::Write_Formatted(con, "(a)", {" => Warning! less basis functions than expected ... continue ..."});
                io::Write_Formatted(u, "(/,a)", {" => Warning! less basis functions than expected ... continue ..."});
                io::Write_Formatted(c4, "(a)", {" => Warning! less basis functions than allowed! "});
            }
        }
        Write_Function_Table(b, site, n);
        io::Write_Formatted(u, "(/,a)", {" ----- The Fourier coefficients are LINEAR COMBINATIONS of Basis Functions: coefficients u,v,w,p,q ....(may be complex!)"});
        io::Write_Formatted(u, "(a)", {std::string(7, ' ')});
        io::Write_Formatted(u, "(a)", {"       The general expressions of the Fourier coefficients Sk(j) of the atoms non-related "});
        io::Write_Formatted(u, "(a)", {"       by lattice translations are the following:"});

        io::Write_Formatted(c4, "(/,a)", {" ----- Block-of-lines for PCR start just below this line"});
        io::Write_Formatted(c4, "(a)", {st.lattice_letter.substr(0, 1) + " -1                           <--Space group symbol for hkl generation"});
        io::Write_Formatted(c4, "(a)", {"! Nsym   Cen  Laue Ireps N_Bas "});
        // The first number is n because the block holds one SYMM, BASR and BASI group per atom;
        // the last must equal the number of triplets on the BASR and BASI lines.
        io::Write_Formatted(c4, "(5i6)", {n, 1, 1, -1, b.count});
        io::Write_Formatted(c4, "(a)", {"! Real(0)-Imaginary(1) indicator for Ci"});
        // With no functions a blank line holds the place of the indicators, so the lines after it
        // keep their positions.
        if (b.count == 0) {
            io::Write_Formatted(c4, "(a)", {""});
        } else {
            // One zero per function marks its coefficient as real, even where the function itself
            // has imaginary parts.
            std::vector<io::Out_Item> zeros;
            for (int f = 0; f < b.count; ++f) zeros.emplace_back(0);
            io::Write_Formatted(c4, "(9i3)", zeros);
        }
        for (int j = 1; j <= n; ++j) {
            std::string op = site.operator_text[Z(j)];
            op.resize(60, ' ');
            std::string label = site.sublattice_label[Z(j)];
            label.resize(8, ' ');
            const Vec3_SP& p = site.position[Z(j)];
            io::Write_Formatted(c4, "(a,a)", {"SYMM ", op});
            io::Write_Formatted(u, "(/,a,a,a,a,3f8.4)", {"       SYMM ", op, "   Atom: ", label, p[0], p[1], p[2]});
            io::Write_Formatted(c4, "(a)", {Basis_Line(b, j, false)});
            // Written for real functions too, as zeros, so that every SYMM line is followed by the
            // same two lines.
            io::Write_Formatted(c4, "(a)", {Basis_Line(b, j, true)});
            // Cuts atom j's three components out of each function for the coefficient text, which
            // also gets the list of constants found over the whole set.
            std::vector<std::array<std::complex<float>, 3>> comps(Z(b.count));
            for (int f = 0; f < b.count; ++f)
                for (int e = 0; e < 3; ++e) comps[Z(f)][Z(e)] = b.functions[Z(f)][Z(3 * (j - 1) + e)];
            io::Write_Formatted(u, "(a)", {"       " + Fourier_Coefficient_Text(j, comps, b.constants)});
        }
        if (!b.constants.empty()) {
            io::Write_Formatted(u, "(/,/,a)", {"        Values of real constants r0,r1,..."});
            std::vector<io::Out_Item> items;
            Text_Keeper keep;
            for (std::size_t m = 0; m < b.constants.size(); ++m) {
                // Names are packed two characters apiece, so constant 3 takes characters 6 and 7.
                // Constant_Names must therefore cover every position up to Max_Constants.
                items.emplace_back(keep("    " + std::string(Constant_Names.substr(2 * m, 2)) + " = "));
                items.emplace_back(b.constants[m]);
            }
            io::Write_Formatted(u, "(10x,10(a,f10.6))", items);
            if (st.full_output) {
                io::Write_Formatted(u, "(/,7x,a)", {" To simplify the expressions of the Fourier vector coefficients Sk(j), check combinations of values by pairs "});
                for (const char* l : {" Usually these real constants are related to k-vector, they can constitute real and/or imaginary parts of exp{+/-2.pi.i.K.T },",
                                      " being T the translation associated to a symmetry operator",
                                      " In many simple cases r0=cos(2.pi.k.t) and r1=sin(2.pi.k.t), etc ...",
                                      " Look for common factors and conjugation operations to further simplify the expressions "})
                    io::Write_Formatted(u, "(7x,a)", {std::string(l)});
            }
        }
        // Closes the block opened after the warnings; both marker lines are passed for every irrep
        // that was not skipped.
        io::Write_Formatted(c4, "(a)", {" ----- End-of-block of lines for PCR "});
    }
    io::Write_Formatted(u, "(80a)", {std::string(80, '-')});
}

}  // namespace bremtok::irreps

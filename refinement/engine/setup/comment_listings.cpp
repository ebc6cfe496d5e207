// Fixed explanatory texts of the set-up's phase listing, and the orthonormal frame of two vectors.
#include "refinement/engine/setup/comment_listings.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace math3d = halvane::math3d;
using namespace setup_lines;

namespace {

// Writes the fixed explanations that accompany a phase in the listing, and separately builds a
// right-handed orthonormal frame from two vectors. The three listing functions only print: the
// shift formulas are text and nothing is calculated from them here. They go through Lines, or
// Write where a number is filled in, to the same listing unit. Orthonormal_Frame does no output;
// it changes its arguments in place and reports failure through ierr.
constexpr int L = Listing_Unit;

// Each entry becomes one record, so an empty string gives a blank line.
void Lines(std::initializer_list<std::string_view> lines)
{
    for (std::string_view t : lines) Line(L, t);
}

float Length(const math3d::Vec3_SP& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

// The branches are disjoint, and their order does not matter. Any value outside them, 0 included,
// reaches the last branch, which prints the number and returns without the closing blank line.
void List_Shift_Model(Integer ishif)
{
    if (ishif == 2) {
        Lines({" =>  Shift of Bragg reflections of the form (Ishif= 2): ",
               "        Shv = coeff(hkl) * Shift1 * tan(theta)  ",
               "     Where coeff(hkl) is a user-given coefficient for each", "     reflection read in CODFILn.hkl"});
    } else if (ishif == 1 || ishif == -1) {
        // Both signs are the uniaxial model (cosine and sine forms), as the set-up lists them.
        Lines({" => Uniaxial shifts along a direction [S1,S2,S3] ", "     Shift of Bragg reflections of the form: ",
               "             Shv = Shift1 * cos(Phi)    (Ishif= 1)", "          or Shv = Shift1 * sin(Phi)    (Ishif=-1)",
               "     Where Phi is the angle: between [hkl] and [S1,S2,S3]"});
    } else if (ishif <= -2 && ishif >= -10) {
        // One text serves the whole range -2 to -10. As an example of the first formula, Shift(i)
        // = 1, d = 2 and tan(theta) = 1 give 2.0 * 4 * 1 * 0.01 = 0.08.
        Lines({" =>  Shifts of Bragg reflections according to the expressions: ",
               "        Shv =  Shift(i) * 2.0*d^2*tan(theta)*1.E-02   (TwoTheta space)",
               "        Shv = -Shift(i) * d^3* Dtt1         *1.E-02   (T.O.F.   space)",
               "        Shv =  Shift(i) * 0.5* Dtt1/d       *1.E-02   (Energy   space)",
               "     Shift(i) is the refined parameter for reflections with hkl satisfying the ",
               "     conditions given below, of the form: n1.H+n2.K+n3.L = n4. n + n5",
               "     The presence of this type of shifts is typical of stacking and twin faults "});
    } else if ((ishif >= 101 && ishif <= 114) || ishif == -102) {
        // The 21 coefficients are the monomials in h, k and l: 6 of degree two and 15 of degree
        // four.
        Lines({" =>  Shifts of Bragg reflections according to the expressions: ",
               "        Shv =  Shift * 2.0*d^2*tan(theta)*1.E-02   (TwoTheta space)",
               "        Shv = -Shift * d^3* Dtt1         *1.E-02   (T.O.F.   space)",
               "        Shv =  Shift * 0.5* Dtt1/d       *1.E-02   (Energy   space)",
               "     Shift is calculated according to a general expression of the form:",
               "     Shift = SUM(H+K+L=2){ D2_HKL h^H k^K l^L } + SUM(H+K+L=4){ D4_HKL h^H k^K l^L}",
               "     The refined parameters are the coefficients of the quadratic, D2_HKL,",
               "     and quartic, D4_HKL, forms. A maximum of 21 (6+15) parameters are refinable "});
    } else {
        Write(L, "(a,i3)", {" ==> Sorry, no shift model available! ", ishif});
        return;
    }
    Line(L, "");
}

// Only the phase number varies; the text is the same for every rigid-body phase and ends with a
// blank line.
void List_Rigid_Body_Comment(Integer ph)
{
    Lines({"", ""});
    Write(L, "(a,i2)", {" ==>  Rigid Body constraints for phase ", ph});
    Lines({"==>   General Rigid-Body-constraints/TLS Subroutine for Rietveld Refinements   <==",
           "     Rigid groups: positions from a group centre, orientation angles and TLS terms",
           "                 See Bremtok Manual for more informations",
           "                 =========================================", ""});
}

// The P numbers in the text are the columns the user fills in for each atom, so the wording must
// follow any change in how these parameters are used. P9 and P10 describe the common cone axis and
// are therefore explained for the first atom alone.
void List_Conical_Comment(Integer ph)
{
    Write(L, "(a,i3)", {" ==> Comments on Magnetic Refinement of phase:", ph});
    Lines({"    Magnetic structure factor calculated for a conical", "    structure following the reference:", " ",
           "    moments precessing on cones about a common axis, one cone per atom", " ",
           "  -> P6 is the magnetic moment of the atom (in Bohr magnetons)",
           "  -> P7 is the half-angle cone of the atom (degrees)", "  -> P8 is the magnetic phase of the atom ",
           "  -> P9    of the first atom correspond to Phi", "  -> P10   of the first atom correspond to Theta",
           "  (Phi,Theta) are the spherical angles(degrees) of the cone axis", " ",
           "   It is recommended to generate the reflections using L-1 as ",
           "   Space group symbol and use for conical structures the value",
           "   IRF=0 (Generates satellites+ fundamentals). For a pure helix",
           "   IFR=-1 (only satellites are generated)",
           "   L=P,A,B,C,F,I,R is the lattice type -> Primitive or Centered)", "   ", ""});
}

// Orthogonalises v against u by two cross products. For u = (2,0,0) and v = (1,3,0), u becomes
// (1,0,0), the product is (0,0,3), w becomes (0,0,1) and v becomes (0,1,0). All three arguments
// are overwritten, so a caller that needs the inputs must keep copies.
void Orthonormal_Frame(math3d::Vec3_SP& u, math3d::Vec3_SP& v, math3d::Vec3_SP& w, Integer& ierr)
{
    const float lu = Length(u);
    if (!(lu >= 1.0e-7f)) {  // NaN lengths are refused too
        ierr = 1;
        return;
    }
    // u is scaled before the cross product, so the length tested below depends on v and the angle
    // between them, not on the length of u.
    for (float& x : u) x /= lu;
    ierr = 0;
    const math3d::Vec3_SP t = math3d::Cross_Product_SP(u, v);
    const float lt = Length(t);
    // A short product means v is nearly parallel to u or nearly zero, and no plane is defined. By
    // then u is already a unit vector, w receives the product unscaled, and v keeps its input.
    if (!(lt >= 1.0e-7f)) {
        w = t;
        ierr = 1;
        return;
    }
    for (int i = 0; i < 3; ++i) w[i] = t[i] / lt;
    // No scaling is needed: w and u are perpendicular unit vectors, so their product has length 1.
    // v is replaced last, since the normal was formed from its input value.
    v = math3d::Cross_Product_SP(w, u);
}

}  // namespace bremtok::engine

// The fixed notes that explain each size and strain model, written one line per text.
#include "refinement/engine/setup/microstructure_notes.h"

#include <initializer_list>
#include <string_view>

#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace {

// Prints a fixed block of text to the listing, chosen by the integer code of a size or strain
// model. The two public functions are switches over that code; each hands a literal list to one
// helper, which writes it in order, one record per text. Nothing is computed and no model state is
// read: the formulas are plain text, and nothing here checks them against a calculation. A code
// without a block prints nothing and raises no error.
void Lines(std::initializer_list<std::string_view> lines)
{
    for (std::string_view t : lines) setup_lines::Line(Listing_Unit, t);
}

}  // namespace

// The sign of the code matters: -1 and -14 have texts of their own, different from those of 1 and
// 14, and -2 to -9 share one. Codes 0 and -10 to -13 print nothing. Of the size blocks, just the
// shared one ends with an empty line.
void Write_Size_Model_Notes(Integer model)
{
    // Tested ahead of the switch because eight codes share this text; -1 and -14 lie outside the
    // range and go on to their own cases.
    if (model <= -2 && model >= -9) {
        // An example of the condition in the text: n1 = n2 = 1, n3 = 0, n4 = 2, n5 = 1 selects h+k
        // odd, so (1 0 0) is broadened and (1 1 0) is not.
        Lines({
            " =>  Broadening of Bragg reflections according to the expressions: ",
            "     HL(size) =  SZ * (0.360/pi^2)*Lambda/CosTheta   (TwoTheta space)",
            "     HL(size) =  SZ * (2.0/pi) d^5* Dtt1 *1.E-03     (T.O.F.   space)",
            "     HL(size) =  SZ * 0.5* Dtt1/d        *1.E-03     (Energy   space)",
            "     SZ is the refined parameter for reflections with hkl satisfying the ",
            "     conditions given below, of the form: n1.H+n2.K+n3.L = n4. n + n5",
            "     The presence of this type of broadening is typical of antiphase domains ",
            ""});
        return;
    }
    switch (model) {
        // With sin(Phi), a reflection along [uvw] (Phi = 0) has the width term Y alone, and one at
        // right angles to it has Y + e.
        case -1:
            Lines({
                " => Needle-like size effect: Lorentzian FWHM",
                "    modeled as HL*cos(theta)=Y + e sin(Phi), Y is the isotropic part",
                "    e is the anisotropic component AND phi=[hkl]^[uvw]"});
            break;
        // The reverse of the needle: cos(Phi) gives Y + e along [uvw] and Y alone at right angles
        // to it.
        case 1:
            Lines({
                " => Platelet-like size effect: Lorentzian FWHM",
                "    modeled as HL*cos(theta)=Y + e cos(Phi), Y is the isotropic part",
                "    e is the anisotropic component and Phi=[hkl]^[uvw]"});
            break;
        // Models 2 to 7 name their reflections by the indices that are zero: 2 to 4 leave one
        // index free, 5 to 7 leave two. By these texts (0 0 4) belongs to model 2 and, with H = 0
        // or K = 0, to 6 and 7 as well.
        case 2: Lines({" => Only 00L reflections are broadened by size"}); break;
        case 3: Lines({" => Only 0K0 reflections are broadened by size"}); break;
        case 4: Lines({" => Only H00 reflections are broadened by size"}); break;
        case 5: Lines({" => Only HK0 reflections are broadened by size"}); break;
        case 6: Lines({" => Only H0L reflections are broadened by size"}); break;
        case 7: Lines({" => Only 0KL reflections are broadened by size"}); break;
        case 8: Lines({" => Only satellites are broadened by size effects"}); break;
        // Both indices have to be odd: (1 1 0) qualifies, (2 1 0) does not.
        case 9: Lines({" => Only h=2n+1,k=2m+1 are broadened by size effects"}); break;
        case 10: Lines({" => Only (H0L) wiht H+L=2n are broadened by size effects"}); break;
        case 11: Lines({" => Only (HKL) with H<>K are broadened by size effects"}); break;
        case 12: Lines({" => Only (HKL) with h=2n+1 are broadened by size effects"}); break;
        // Here the parities differ: (2 1 0) qualifies, (1 1 0) does not.
        case 13: Lines({" => Only (HKL) with h=2n, k=2n+1 are broadened by size effects"}); break;
        // This text names the reflections that stay sharp, where the neighbouring ones name those
        // that broaden: (1 1 1) and (2 0 0) are unaffected, (1 0 0) mixes parities and is
        // broadened.
        case -14:
            Lines({
                " => Only (HKL) of the same parity are free from broadening effects (Cu3Au-Antiphase Domains) "});
            break;
        case 14: Lines({" => Only (HKL) with h=2n+1 or k=2m+1 and l=2n+1 are broadened by size effects"}); break;
        // In models 15 to 22 the first digit of a harmonic is its order. The orders listed are
        // even because a Laue class contains the inversion, so (h k l) and (-h -k -l) must get the
        // same width.
        case 15:
            Lines({
                " => Lorentzian broadening for Monoclinic with b-axis up to",
                "    4th-order (Laue class: 2/m, only lorentzian comp.)",
                "    Ylm's: Y00,Y22+,Y22-,Y20,Y44+,Y44-,Y42+,Y42-,Y40",
                "    Reference: symmetrized harmonics expansion, M. Jarvinen, J. Appl. Cryst. 26 (1993) 525-531"});
            break;
        // The threefold axis admits second indices that are multiples of 3, hence 0, 3 and 6 in
        // this list.
        case 16:
            Lines({
                " => Trigonal Anisotropic Broadening using Spherical Harmonics up",
                "    to 6-th order (Laue class: -3 m, hexagonal setting, only lorentzian comp.) ",
                "    Ylm's up to 6th order:  Y00,Y20,Y40,Y43-,Y60,Y63-,Y66+ ",
                "    Reference: symmetrized harmonics expansion, M. Jarvinen, J. Appl. Cryst. 26 (1993) 525-531"});
            break;
        // The second digit numbers the harmonics of one order, so K61 and K62 are both of sixth
        // order. Order 2 is absent because cubic symmetry allows no such term; K00 alone is
        // isotropic broadening.
        case 17:
            Lines({
                " => Cubic Anisotropic Broadening using Cubic Harmonics up",
                "    to 8-th order (only lorentzian comp.) ",
                "    Klm's up to 8th order:  K00, K41, K61, K62, K81 ",
                "    K62 =0 for Laue class m -3 m (SPG:207-230)      ",
                "    No restrictions for Laue class m -3  (SPG:195-206)",
                "    Reference: symmetrized harmonics expansion, M. Jarvinen, J. Appl. Cryst. 26 (1993) 525-531"});
            break;
        // The mirrors of mmm leave the + functions with an even second index, so no - term is
        // listed.
        case 18:
            Lines({
                " => Orthorhombic Anisotropic Broadening using Spherical Harmonics up",
                "    to 4-th order (Laue class: mmm, SPG:16-74, only lorentzian comp.)",
                "    Ylm's up to 4th order: Y00,Y20,Y22+,Y40,Y42+,Y44+ ",
                "    Reference: symmetrized harmonics expansion, M. Jarvinen, J. Appl. Cryst. 26 (1993) 525-531"});
            break;
        // The sixfold axis admits 0 and 6 as second index up to this order.
        case 19:
            Lines({
                " => Hexagonal Anisotropic Broadening using Spherical Harmonics up",
                "    to 6-th order (only lorentzian comp.) ",
                "    Ylm's up to 6th order:  Y00, Y20, Y40, Y60, Y66+, Y66- ",
                "    Y66- =0 for Laue class 6/mmm (SPG:177-194)      ",
                "    No restrictions for Laue class 6/m  (SPG:168-176)",
                "    Reference: symmetrized harmonics expansion, M. Jarvinen, J. Appl. Cryst. 26 (1993) 525-531"});
            break;
        // Class -3 has no mirror, so both Y43- and Y43+ remain, where model 16 for class -3 m
        // keeps Y43- alone.
        case 20:
            Lines({
                " => Trigonal Anisotropic Broadening using Spherical Harmonics up to 4-th order",
                "    (Laue class -3, SPG: 143-148, hexagonal setting, only lorentzian comp.) ",
                "    Ylm's up to 4th order:  Y00, Y20, Y40, Y43-, Y43+  ",
                "    Reference: symmetrized harmonics expansion, M. Jarvinen, J. Appl. Cryst. 26 (1993) 525-531"});
            break;
        // The fourfold axis admits 0 and 4 as second index up to sixth order.
        case 21:
            Lines({
                " => Tetragonal Anisotropic Broadening using Spherical Harmonics up",
                "    to 6-th order (only lorentzian comp.) ",
                "    Ylm's up to 6th order:  Y00, Y20, Y40, Y44+, Y44-, Y60, Y64+, Y64-",
                "    Y44-=0 & Y64=0 for Laue class 4/mmm (SPG:89-142)      ",
                "    No restrictions for Laue class 4/m  (SPG:75-88)",
                "    Reference: symmetrized harmonics expansion, M. Jarvinen, J. Appl. Cryst. 26 (1993) 525-531"});
            break;
        // No symmetry removes a term here: the five functions of order 2 and Y00 make six.
        case 22:
            Lines({
                " => Triclinic Anisotropic Broadening using Spherical Harmonics up",
                "    to 2-th order (only lorentzian comp.) ",
                "    Ylm s up to 2th order:  Y00, Y20, Y21+, Y21-, Y22+, Y22- ",
                "    Reference: symmetrized harmonics expansion, M. Jarvinen, J. Appl. Cryst. 26 (1993) 525-531"});
            break;
        default: break;
    }
}

// Every strain block ends with an empty line.
void Write_Strain_Model_Notes(Integer model)
{
    // In these texts sqrt(8 Ln2), about 2.355, turns a standard deviation into a full width at
    // half maximum, 180/pi turns radians into degrees, and 1.E-03 means the strains are given in
    // thousandths. SQ is the quadratic form in h, k, l, that is 1/d^2, written out in blocks 8, 10
    // and 11.
    switch (model) {
        // The strain splits H from K: for (2 0 0), SQ = 4/a^2 and the width is 2.P.e, while (1 1
        // 0) gives zero.
        case 1:
            Lines({
                " => Orth. strain in a tetragonal lattice ",
                "    Gaussian FWHM=2.0*P*e*ABS(H*H-K*K)/(a*a)/SQ",
                "               P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)",
                ""});
            break;
        // The width follows H alone: a reflection with H = 0 is not broadened by this term.
        case 2:
            Lines({
                " => Strain along a-axis ",
                "    Gaussian FWHM=2.0*P*e*H*H/(a*a)/SQ",
                "         P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)",
                ""});
            break;
        // The width follows H+K, so (1 -1 0) gives zero.
        case 3:
            Lines({
                " => Strain along [110] in a monoclinic P112/m lattice ",
                "    Gaussian FWHM=P*e*{(H+K)/(a*cos(gam/2))}^2/(2.SQ)",
                "               P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)",
                ""});
            break;
        // The two strains add in quadrature: D1 = 0.3 and D2 = 0.4 give a width of 0.5. For (1 1
        // 0) D2 is zero, for (1 -1 0) D1 is.
        case 4:
            Lines({
                " => Strain along [1,1,0] and [1,-1,0] in a P112/m lattice ",
                "    Gaussian FWHM^2= D1^2 + D2^2,  where:",
                "      D1=P*e1*{(H+K)/(a*cos(gam/2))}^2/(2.SQ)",
                "      D2=P*e2*{(H-K)/(b*sin(gam/2))}^2/(2.SQ)",
                "      P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)",
                ""});
            break;
        // With corr(ab) = -1 the braces become the square of sx.(h/a)^2 - sy.(k/b)^2, so the two
        // strains can cancel for some reflections.
        case 5:
            Lines({
                " => Strain along a and/or b in an orthorrombic lattice ",
                "    Gaussian FWHM^2= 4.P^2.{sx**2.(h/a)**4 + sy**2.(k/b)**4 +",
                "       +2.corr(ab).sx.sy.(h/a)**2.(k/b)**2}/SQ.SQ ,  where:",
                "    the refined parameters are: sx,sy and corr(ab)",
                "    P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)",
                ""});
            break;
        case 6:
            Lines({
                " => Strain along a, b and c in an orthorrombic lattice ",
                "    with corr(a,b) = corr(a,c) = -1 and corr(b,c)=0",
                "    Gaussian FWHM^2= 4.P^2.{sx**2.(h/a)**4 + sy**2.(k/b)**4 +",
                "       +sz**2.(l/c)**4}/SQ.SQ ,  where:",
                "    the refined parameters are: sx,sy and sz",
                "    P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)",
                ""});
            break;
        // The width is largest for a reflection along the direction and zero for one at right
        // angles to it.
        case 7:
            Lines({
                " => Uniaxial strain along a direction [S1,S2,S3] ",
                "    Gaussian FWHM= P.E.cos(Phi)",
                "    where E is the refined parameter and Phi=[hkl]^[S1,S2,S3]",
                "    P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)",
                ""});
            break;
        // The text uses m^2 for h^2+k^2+hk. For (1 1 0), m^2 = 3 and l = 0, so Var(SQ) = 9 Saa^2,
        // SQ = 3A and FW = P.Saa/A.
        case 8:
            Lines({
                " => Strain adapted for hexagonal lattices   ",
                "    3 strain parameters corresponding to: ",
                "    Saa=Sigma(A), Scc=Sigma(C) and Cac=Correl(A,C)",
                "  ->    SQ = A (h^2+k^2+hk) + C l^2 = A m^2 + C l^2",
                "  -> Var(SQ)= Saa^2 m^4 + Scc^2 l^4 + 2 Saa Scc Cac m^2 l^2 ",
                " FW^2= Var(SQ)(P/SQ)^2 {P=180/pi*sqrt(8Ln2) 1.E-03 tan(theta)}",
                ""});
            break;
        // For (1 0 0) the terms S(2) to S(4) vanish and Par(1) alone acts; for (0 0 2) the factor
        // of Par(2) is 16/4 = 4.
        case 9:
            Lines({
                " => Strain adapted for compounds LaNi5-like. Formula by:  ",
                "    the anisotropic microstrain of hexagonal LaNi5-type hydrides (see the Bremtok manual)",
                "    Four param.: Gaussian FWHM=Sqrt(Sumj[S(j)]) tan(theta)",
                "    -> S(1) =                                   x   Par(1)",
                "    -> S(2) =  l^4             /(h^2+k^2+l^2)   x   Par(2)",
                "    -> S(3) = (h^2 k^2+k^2 l^2)/(h^2+k^2+l^2)   x   Par(3)",
                "    -> S(4) =  h^2 k^2         /(h^2+k^2+l^2)   x   Par(4)",
                ""});
            break;
        // Var(SQ) is the variance of a sum of correlated terms: for (1 1 0) with Saa = Sbb = s it
        // is 2 s^2 (1 + Cab), which falls to zero at Cab = -1.
        case 10:
            Lines({
                " => Strain adapted for Orthogonal lattices   ",
                "    6 strain parameters corresponding to :",
                "    Saa=Sigma(A), Sbb, Scc, Cab, Cac and Cbc=Correl(B,C) ",
                "  ->     SQ = A h^2+ B k^2 + C l^2 ",
                "  -> Var(SQ)= Saa^2 h^4 + Sbb^2 k^4 + Scc^2 l^4 + ",
                "              2 Saa Sbb Cab h^2 k^2 +",
                "              2 Saa Scc Cac h^2 l^2 +",
                "              2 Sbb Scc Cbc k^2 l^2 ",
                " FW^2= Var(SQ)(P/SQ)^2 {P=180/pi*sqrt(8Ln2) 1.E-03 tan(theta)}",
                ""});
            break;
        // Model 10 with a D hk term added: when h or k is zero the Sdd and Ccd terms vanish and
        // the expression is that of model 10. The correlations of D with A and B have no
        // parameter.
        case 11:
            Lines({
                " => Strain in Monoclinic lattices (001-> 2-fold axis)",
                "    8 strain parameters corresponding to :",
                "    Saa=Sigma(A), Sbb, Scc, Sdd, Cab, Cac, Cbc, Ccd=Corr(C,D)",
                "  ->     SQ = A h^2+ B k^2 + C l^2  + D hk ",
                "  -> Var(SQ)= Saa^2 h^4 + Sbb^2 k^4 + Scc^2 l^4 + (Sdd hk)^2+",
                "              2 Saa Sbb Cab h^2 k^2 +",
                "              2 Saa Scc Cac h^2 l^2 +",
                "              2 Sbb Scc Cbc k^2 l^2 ",
                "              2 Scc Sdd Ccd h k l^2 ",
                " FW^2= Var(SQ)(P/SQ)^2 {P=180/pi*sqrt(8Ln2) 1.E-03 tan(theta)}",
                ""});
            break;
        default: return;
    }
}

}  // namespace bremtok::engine

// Listing of the instrumental resolution of a pattern: the head, then the list, time-of-flight
// or width-polynomial body by kind.
#include "refinement/engine/setup/resolution_listing.h"

#include <algorithm>
#include <string>

#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

using namespace setup_lines;

namespace {

// Writes the instrumental resolution of one pattern to the listing and decides which analytic
// coefficients give way to tabulated lists. List_Resolution_Function prints the head and hands
// over to one of three bodies, chosen by the resolution kind first and the pattern's unit second.
// Coefficients_Replaced_By_Lists is the single rule for the replacement: the time-of-flight
// listing uses it to choose its text, and Zero_Replaced_Coefficients uses it to clear the values.
// Listing before zeroing shows the sigma and gamma coefficients as they were read; listing
// afterwards shows the replaced ones as 0.
constexpr int Out = Listing_Unit;

void Blank() { Line(Out, ""); }

// The lone bars above and below the formula form a bracket that ties the three coefficients to it.
// The formula is only a legend; no energy is calculated here.
void Energy_Head_Of_List(const Resolution_Tables& t, Integer p)
{
    Line(Out, " => The resolution function is for Energy Dispersive mode");
    Write(Out, "(a,f10.5)", {" =>    Zero-inst: ", t.Zero_i(p)});
    Line(Out, " |");
    Write(Out, "(a,f10.5)", {" =>    StE1-inst: ", t.Dtt1_i(p)});
    Line(Out, "  > En(k)= Zero-inst + StE1-inst * S + StE2-inst * S^2");
    Write(Out, "(a,f10.5)", {" =>    StE2-inst: ", t.Dtt2_i(p)});
    Line(Out, " |");
}

// Prints the resolution as a table of points for kinds 4 and 8. The caller has already limited n
// to the table size, so the loops index without a further check, and n = 0 leaves just the
// headings.
void List_Body(const Resolution_Tables& t, Integer p, Integer res, Integer n)
{
    if (Job().Patterns.Uni(p) == 2) Energy_Head_Of_List(t, p);
    Blank();
    // Kind 4 has only the two widths per point; the other kind that comes here, 8, adds the S_L
    // and D_L columns.
    if (res == 4) {
        Line(Out, "   2-Theta/Energy    Gaussian-HW   Lorentzian-HW");
        Blank();
        for (Integer i = 1; i <= n; ++i)
            Write(Out, "(f12.4,4x,f12.6,3x,f12.6)", {t.Irf_Pos(i, p), t.Irf_Sig(i, p), t.Irf_Gam(i, p)});
    } else {
        Line(Out, "   2-Theta/Energy    Gaussian-HW   Lorentzian-HW      S_L(ins)    D_L(ins)");
        Blank();
        for (Integer i = 1; i <= n; ++i)
            Write(Out, "(f12.4,2x,4(2x,f12.6))",
                  {t.Irf_Pos(i, p), t.Irf_Sig(i, p), t.Irf_Gam(i, p), t.Irf_SL(i, p), t.Irf_DL(i, p)});
    }
    Line(Out, " ");
}

// Each heading is built from 14-character columns to match the f14.5 fields, so a changed name
// must keep its padding. One line holds at most four values.
void Header_And_Values(std::string_view header, std::initializer_list<halvane::io::Out_Item> values)
{
    Blank();
    Line(Out, header);
    Write(Out, "(4f14.5)", values);
}

// Reads the coefficients straight from the tables, so the output depends on whether they have been
// zeroed already.
void Sigma_Gamma_Values(const Resolution_Tables& t, Integer p)
{
    Header_And_Values("        Sig2_i        Sig1_i        Sig0_i", {t.Sig2_i(p), t.Sig1_i(p), t.Sig0_i(p)});
    Header_And_Values("      Gamma2_i      Gamma1_i      Gamma0_i", {t.Gam2_i(p), t.Gam1_i(p), t.Gam0_i(p)});
}

void Alpha_Beta_Values(const Resolution_Tables& t, Integer p)
{
    Header_And_Values("      Alpha0_i       Beta0_i       Alpha1_i      Beta1_i",
                      {t.Alph0_i(p), t.Beta0_i(p), t.Alph1_i(p), t.Beta1_i(p)});
    Blank();
}

// Prints the point lists that stand in for coefficients, or the alpha and beta coefficients if no
// list does. The closing sentences say that coefficients have been put to zero, but nothing is
// cleared here; that is the work of Zero_Replaced_Coefficients, which follows the same rule.
void Lists_Of_Kind_5(const Resolution_Tables& t, Integer p, Integer n)
{
    // The choice rests on the table flags and not on the coefficient values, so it comes out the
    // same before and after zeroing.
    switch (Coefficients_Replaced_By_Lists(p)) {
        case Replaced_Coefficients::Both:
            Blank();
            Line(Out, "      Variation of sigma, gamma, alpha, beta and shift parameters with d-spacing:");
            Line(Out, "          d-spacing           Sigma          Gamma           Alpha           Beta       Shift(us)");
            for (Integer i = 1; i <= n; ++i)
                Write(Out, "(f19.5,5(2x,f14.6))",
                      {t.Irf_Pos(i, p), t.Irf_Sig(i, p), t.Irf_Gam(i, p), t.Irf_Alf(i, p), t.Irf_Bet(i, p),
                       t.Irf_Shift(i, p)});
            Line(Out, " ");
            Line(Out, "  The instrumental coefficients: sig_i,gamma_i, alpha_i and beta_i have been put to zero!");
            Line(Out, "  The calculation of the instrumental parameters are done by interpolating the above  values for "
                      "each reflection");
            break;
        case Replaced_Coefficients::Alpha_Beta:
            Blank();
            Line(Out, "      Variation of alpha and beta decay parameters with d-spacing:");
            Line(Out, "          d-spacing          Alpha            Beta");
            for (Integer i = 1; i <= n; ++i)
                Write(Out, "(f19.5,2(2x,f14.6))", {t.Irf_Pos(i, p), t.Irf_Alf(i, p), t.Irf_Bet(i, p)});
            Line(Out, " ");
            Line(Out, "  The instrumental coefficients: Alfa0_i, Beta0_i, Alfa1_i & Beta1_i have been put to zero!");
            Line(Out, "  The calculation of the instrumental Alpha and Beta are done by interpolating the above  values "
                      "for each reflection");
            break;
        case Replaced_Coefficients::Sigma_Gamma:
            Blank();
            Line(Out, "      Variation of Sigma and Gamma FWHM parameters with d-spacing:");
            Line(Out, "          d-spacing          Sigma            Gamma");
            for (Integer i = 1; i <= n; ++i)
                Write(Out, "(f19.5,2(2x,f14.6))", {t.Irf_Pos(i, p), t.Irf_Sig(i, p), t.Irf_Gam(i, p)});
            Line(Out, " ");
            Line(Out, "  The instrumental coefficients: sig_i and gamma_i have been put to zero!");
            Line(Out, "  The calculation of the instrumental Sigma and Gamma are done by interpolating the above  values "
                      "for each reflection");
            break;
        // Without lists the coefficients themselves describe the peak shape, so they are printed
        // instead of a table.
        case Replaced_Coefficients::None: Alpha_Beta_Values(t, p); break;
    }
}

// Handles kinds 5 and 6 in full; any other kind that gets here prints only the range line, if
// there is one.
void Time_Of_Flight_Body(const Resolution_Tables& t, Integer p, Integer res, Integer n)
{
    const Integer npr = Job().Patterns.Npr(p);
    if (res == 5) {
        Header_And_Values("        Dtt1_i       Dtt2_i     TwoThetaBank      Zero_i",
                          {t.Dtt1_i(p), t.Dtt2_i(p), t.Bank_Angle_i(p), t.Zero_i(p)});
        Sigma_Gamma_Values(t, p);
        if (npr == 13) {
            Blank();
            Line(Out, "      Alpha0_i       Beta0_i       Alpha1_i      Kappa_i");
        }
        // Profile function 7 is kept out because the replacement rule answers None for it, which
        // would print alpha and beta values.
        if (npr != 7) Lists_Of_Kind_5(t, p, n);
    } else if (res == 6) {
        // Kind 6 carries two sets of coefficients, the second marked by a t in the names, together
        // with the crossover values xcross and wcross. It has no list replacement, so everything
        // is printed directly.
        Header_And_Values("        Dtt1_i  TwoThetaBank", {t.Dtt1_i(p), t.Bank_Angle_i(p)});
        Header_And_Values("       Dtt1t_i       Dtt2t_i      xcross_i      wcross_i",
                          {t.Dtt1t_i(p), t.Dtt2t_i(p), t.xcross_i(p), t.wcross_i(p)});
        Sigma_Gamma_Values(t, p);
        Alpha_Beta_Values(t, p);
        Header_And_Values("     Alpha0t_i      Beta0t_i     Alpha1t_i      Beta1t_i",
                          {t.Alph0t_i(p), t.Beta0t_i(p), t.Alph1t_i(p), t.Beta1t_i(p)});
        Blank();
    }
    // Independent of the kind: the limits are shown only if the file gave a range, since the two
    // values mean nothing without the flag.
    if (t.Irf_Range(p)) {
        Blank();
        Write(Out, "(a,f12.2,a,f12.2,a)",
              {"  => Time of flight limited to the range: [", t.Tof_Range_Min(p), " , ", t.Tof_Range_Max(p),
               "] microseconds"});
    }
}

// Prints the width polynomials for patterns that are neither tabulated nor time-of-flight. For
// energy-dispersive patterns the legend comes first, because U, V, W, X and Y then act on the
// energy and not on an angle.
void Width_Body(const Resolution_Tables& t, Integer p, Integer res)
{
    if (Job().Patterns.Uni(p) == 2) {
        Line(Out, " => The resolution function is for Energy Dispersive mode");
        Write(Out, "(a,f10.5,a)", {" =>    Zero-inst: ", t.Zero_i(p), " |"});
        Write(Out, "(a,f10.5,a)",
              {" =>    StE1-inst: ", t.Dtt1_i(p), "  > En = Zero-inst + StE1_inst * S + StE2_inst * S^2"});
        Write(Out, "(a,f10.5,a)", {" =>    StE2-inst: ", t.Dtt2_i(p), " |"});
        Line(Out, "    The U,V,W parameters correspond to HG^2 = U * En^2 + V * En + W");
        Line(Out, "    The X,Y,Z parameters correspond to HL = X * En + Y  (Z is not used)");
        if (Job().Patterns.Npr(p) == 7) Line(Out, "    Strains affect U and Sizes affect W in energy space");
    }
    Blank();
    // For kind -1 the fourth and fifth columns, headed Eta and X, are filled from X_inst and
    // Y_inst, and Z_inst is left out. Both layouts print two rows, one for each parameter set g.
    if (res == -1) {
        Line(Out, "   U-inst    V-inst     W-inst     Eta-inst    X-inst");
        for (Integer g = 1; g <= 2; ++g)
            Write(Out, "(5f11.5)", {t.U_inst(g, p), t.V_inst(g, p), t.W_inst(g, p), t.X_inst(g, p), t.Y_inst(g, p)});
    } else {
        Line(Out, "     U-inst     V-inst     W-inst     X-inst     Y-inst     Z-inst");
        for (Integer g = 1; g <= 2; ++g)
            Write(Out, "(6f11.5)",
                  {t.U_inst(g, p), t.V_inst(g, p), t.W_inst(g, p), t.X_inst(g, p), t.Y_inst(g, p), t.Z_inst(g, p)});
    }
    Blank();
}

}  // namespace

// Only time-of-flight patterns of kind 5 with a profile function other than 7 can have
// coefficients replaced; any other pattern gives None even if its table flags are set.
Replaced_Coefficients Coefficients_Replaced_By_Lists(Integer p)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    if (ps.Uni(p) != 1 || ps.Res(p) != 5 || ps.Npr(p) == 7) return Replaced_Coefficients::None;
    const bool ab = m.Resolution.Alf_Bet_Table(p), sg = m.Resolution.Sig_Gam_Table(p);
    // The combined case has to be tested first, or a pattern with both tables would be reported as
    // Alpha_Beta and its sigma and gamma coefficients would stay in force.
    if (ab && sg) return Replaced_Coefficients::Both;
    if (ab) return Replaced_Coefficients::Alpha_Beta;
    if (sg) return Replaced_Coefficients::Sigma_Gamma;
    return Replaced_Coefficients::None;
}

void List_Resolution_Function(Integer p)
{
    const Job_Model& m = Job();
    const Resolution_Tables& t = m.Resolution;
    const Pattern_Setup& ps = m.Patterns;
    const Integer res = ps.Res(p);
    // The limit bounds every loop over the point tables, whatever number of points was stored; a
    // negative number becomes 0.
    const Integer n = std::clamp<Integer>(t.Irf_Npts(p), 0, N_Irf_Row_Max);
    Line(Out, " => Instrumental Resolution read from file: " + std::string(ps.Irf_File(p).trimmed()));
    // The title is not indexed by pattern, unlike the file name above, so this prints whichever
    // title the tables hold at the time of the call.
    Line(Out, " => Title of data: " + std::string(t.Irf_Title.trimmed()));
    Blank();
    Write(Out, "(a,i4,a,i4)", {" => The resolution function is IRESOL:", res, " for profile function #", ps.Npr(p)});
    Line(Out, "    Input resolution parameters:");
    // The list kinds are tested before the unit, so a time-of-flight pattern of kind 4 or 8 still
    // gets the plain table and not the time-of-flight body.
    if (res == 4 || res == 8)
        List_Body(t, p, res, n);
    else if (ps.Uni(p) == 1)
        Time_Of_Flight_Body(t, p, res, n);
    else
        Width_Body(t, p, res);
}

// Clears just the groups that the lists replace and leaves the others in use: with an alpha and
// beta table alone, the sigma and gamma coefficients keep their values. For None nothing changes,
// and a second call has no further effect. The old values are not kept anywhere here, so a listing
// that should show them must come first.
void Zero_Replaced_Coefficients(Integer p)
{
    Resolution_Tables& t = Job().Resolution;
    const Replaced_Coefficients r = Coefficients_Replaced_By_Lists(p);
    if (r == Replaced_Coefficients::Both || r == Replaced_Coefficients::Sigma_Gamma)
        t.Sig2_i(p) = t.Sig1_i(p) = t.Sig0_i(p) = t.Gam2_i(p) = t.Gam1_i(p) = t.Gam0_i(p) = 0.0f;
    if (r == Replaced_Coefficients::Both || r == Replaced_Coefficients::Alpha_Beta)
        t.Alph0_i(p) = t.Beta0_i(p) = t.Alph1_i(p) = t.Beta1_i(p) = 0.0f;
}

}  // namespace bremtok::engine

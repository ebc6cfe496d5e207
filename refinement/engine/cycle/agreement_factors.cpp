// Agreement factors of a powder pattern: sums over the points, R-factors, chi2, Durbin-Watson, Scor.
#include "refinement/engine/cycle/agreement_factors.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/cycle/reflection_ordering.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Compares the observed and calculated profile of a powder pattern point by point and turns the
// differences into agreement statistics, once for all kept points and once for those with Bragg
// contributions. The three public functions share the job's Statistics tables and build on each
// other: Scor_Factor fills the sums and the measured factors, Expected_R_Factors derives the
// degrees of freedom, expected values and chi2 from them, and Agreement_Factors prints both sets.
// They have to run in that order for a pattern, since a later one reads what the earlier ones
// stored. The point counts NPTS_KR and NPTS_Bragg are only read here.
constexpr int Listing = 7, Summary = 8, R_File = 2;

// The nine sums of a set of points, in double so that the Bragg values (all minus non-Bragg)
// keep their digits.
struct Sums {
    // With y observed, yc calculated and w the weight, L sums y ln(y/yc) - (y - yc), ydif sums |y
    // - yc| and residual sums w (y - yc)^2. The net sums use y less the background.
    double L = 0, inv_yc = 0, ydif = 0, residual = 0, yobs = 0, wyobs2 = 0, ycal = 0, ynet = 0, wynet2 = 0;
    void add(double l, double iyc, double ad, double wd2, double y, double wy2, double yc, double yn, double wyn2)
    {
        L += l, inv_yc += iyc, ydif += ad, residual += wd2, yobs += y, wyobs2 += wy2, ycal += yc, ynet += yn,
            wynet2 += wyn2;
    }
    // Gives the sums of the remaining points, provided that the points of o are among those of
    // this set.
    Sums operator-(const Sums& o) const
    {
        Sums s = *this;
        s.L -= o.L, s.inv_yc -= o.inv_yc, s.ydif -= o.ydif, s.residual -= o.residual, s.yobs -= o.yobs,
            s.wyobs2 -= o.wyobs2, s.ycal -= o.ycal, s.ynet -= o.ynet, s.wynet2 -= o.wynet2;
        return s;
    }
};

// A zero denominator gives 0, so a pattern with no kept points ends with zero factors instead of
// infinities.
double Ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// One version (All or Bragg) of the statistics of a pattern.
struct Version {
    // The members are references into the job's Statistics, so writing through a Version passed by
    // value still changes the job. All and Bragg fill them by position and they share one type, so
    // the compiler does not notice two swapped entries; keep the three lists in the same order.
    Table<Real, 1> &SumYdif, &SumYobs, &SumYcal, &SumwYobsSQ, &Residual, &SumYnet, &SumwYnetSQ, &Deviance,
        &Inv_Calc_Sixth, &DW_Stat, &Rp, &Rwp, &Rp_Net, &Rwp_Net, &Dof, &Rexp, &Chi2, &Dev_Star, &DW_Exp,
        &N_Sigma_GoF, &Rexp_Net;
};

Version All(Pattern_Statistics& s)
{
    return {s.SumYdif_All, s.SumYobs_All,   s.SumYcal_All,   s.SumwYobsSQ_All, s.Residual_All, s.SumYnet_All,
            s.SumwYnetSQ_All, s.Deviance_All, s.Inv_Calc_Sixth_All, s.DW_Stat_All, s.Rp_All, s.Rwp_All,
            s.Rp_Net_All, s.Rwp_Net_All, s.Dof_All, s.Rexp_All, s.Chi2_All, s.Dev_Star_All, s.DW_Exp_All,
            s.N_Sigma_GoF_All, s.Rexp_Net_All};
}

Version Bragg(Pattern_Statistics& s)
{
    return {s.SumYdif_Bragg, s.SumYobs_Bragg, s.SumYcal_Bragg, s.SumwYobsSQ_Bragg, s.Residual_Bragg,
            s.SumYnet_Bragg, s.SumwYnetSQ_Bragg, s.Deviance_Bragg, s.Inv_Calc_Sixth_Bragg, s.DW_Stat_Bragg,
            s.Rp_Bragg, s.Rwp_Bragg, s.Rp_Net_Bragg, s.Rwp_Net_Bragg, s.Dof_Bragg, s.Rexp_Bragg, s.Chi2_Bragg,
            s.Dev_Star_Bragg, s.DW_Exp_Bragg, s.N_Sigma_GoF_Bragg, s.Rexp_Net_Bragg};
}

void Store(Version v, Integer n, const Sums& s, double dw_numerator)
{
    v.SumYdif(n) = static_cast<Real>(s.ydif);
    v.SumYobs(n) = static_cast<Real>(s.yobs);
    v.SumYcal(n) = static_cast<Real>(s.ycal);
    v.SumwYobsSQ(n) = static_cast<Real>(s.wyobs2);
    v.Residual(n) = static_cast<Real>(s.residual);
    v.SumYnet(n) = static_cast<Real>(s.ynet);
    v.SumwYnetSQ(n) = static_cast<Real>(s.wynet2);
    v.Deviance(n) = static_cast<Real>(2.0 * s.L);
    v.Inv_Calc_Sixth(n) = static_cast<Real>(s.inv_yc / 6.0);
    v.DW_Stat(n) = static_cast<Real>(Ratio(dw_numerator, s.residual));
    v.Rp(n) = static_cast<Real>(100.0 * Ratio(s.ydif, s.yobs));
    // The absolute value keeps the root real when the Bragg sums, being differences, come out
    // slightly below zero by rounding. A residual of 4 over a weighted sum of 400 gives 100 *
    // sqrt(0.01) = 10.
    v.Rwp(n) = static_cast<Real>(100.0 * std::sqrt(std::abs(Ratio(s.residual, s.wyobs2))));
    v.Rp_Net(n) = static_cast<Real>(100.0 * Ratio(s.ydif, s.ynet));
    v.Rwp_Net(n) = static_cast<Real>(100.0 * std::sqrt(std::abs(Ratio(s.residual, s.wynet2))));
}

// 1 / VAR, or 0 for a variance that cannot weigh a point.
double Weight(float var) { return var > 0.0f && std::isfinite(var) ? 1.0 / var : 0.0; }

// Points inside an excluded region, 1..npts.
std::vector<char> Excluded_Points(Integer n, Integer npts)
{
    // One element more than the points, so that the point number, counted from 1, is the index.
    std::vector<char> out(static_cast<std::size_t>(npts) + 1, 0);
    for (Integer r = 1; r <= std::min<Integer>(Job().Patterns.Nex(n), IEXCL); ++r) {
        Integer first = 0, last = 0;
        Excluded_Region_Points(n, r, first, last);
        // Regions are clipped to the pattern: one covering points 95 to 120 of a 100-point pattern
        // marks 95 to 100. Overlapping regions just set the same mark twice.
        for (Integer i = std::max<Integer>(first, 1); i <= std::min(last, npts); ++i) out[static_cast<std::size_t>(i)] = 1;
    }
    return out;
}

// Both 0 and max_reflx in KR mark a point without a Bragg contribution.
bool Bragg_Point(Integer kr, Integer max_reflx) { return kr != 0 && kr != max_reflx; }

void Scor_Correction(Integer n, const std::vector<char>& excluded)
{
    Job_Model& m = Job();
    const auto& p = m.Points;
    const Integer npts = m.Patterns.NPTS(n), mr = m.Dimensions.MaxREFLX;
    // rp and vp are the residual and variance of the previous usable point, s the sum of the open
    // run of equal signs, and q the squares already closed. Squaring a run after summing it is
    // what makes correlation count: three residuals of 1 give 9 together but 3 apart.
    double rp = 0.0, vp = 1.0, s = 0.0, q = 0.0;
    bool run = false;
    constexpr double Two_Pi = 6.283185307179586;
    for (Integer i = 2; i <= npts; ++i) {
        if (excluded[static_cast<std::size_t>(i)] || !Bragg_Point(p.KR(i, n), mr)) continue;
        const double v = p.VAR(i, n);
        if (!(v > 0.0) || !std::isfinite(v)) continue;  // a point without a variance has no weighted residual
        const double r = static_cast<double>(p.Y(i, n)) - Background_At_Point(i, n) - p.YC(i, n);
        // A change of sign, or a zero residual, closes the open run; the previous point then
        // stands alone in s. With rp starting at 0, the first usable point takes this branch and
        // adds nothing.
        if (rp * r <= 0.0) {
            q += s * s;
            s = std::abs(rp) / std::sqrt(vp);
            run = false;
        } else {
            if (!run) {
                q += s * s;
                s = 0.0;
                run = true;
            }
            const double a = rp * rp / vp;
            const double b = std::sqrt(Two_Pi * (r * r / v + a));
            // c is the share of the previous residual treated as correlated, near 0 for small
            // residuals and near 1 for large ones. With both weighted residuals equal to 1, b =
            // 3.545 and c = 0.639, so s gains 0.639 and q gains 1 - 0.409 = 0.591.
            const double c = b / (b + 2.0);
            s += std::sqrt(a) * c;
            q += a * (1.0 - c * c);
        }
        rp = r;
        vp = v;
    }
    // s * s closes the run still open at the end. Residual_Bragg must already hold this cycle's
    // value, which is why the Bragg sums are stored before this call.
    const float scor = static_cast<float>(std::sqrt(std::abs(Ratio(q + s * s, m.Statistics.Residual_Bragg(n)))));
    m.Statistics.Scor_Bragg(n) = scor;
    io::Write_Formatted(Summary, "(a,f7.4)", {" => Scor:", scor});
    io::Write_Formatted(Listing, "(//a,f7.4/a/a/a/)",
                        {"   Standard deviations have to be multiplied by:", scor,
                         "   (correlated residuals) See references:",
                         "   -J.F. Berar & P. Lelann, J. Appl. Cryst. 24, 1-5 (1991)",
                         "   -J.F. Berar, Acc. in Powder Diffraction II, NIST Sp. Pub. 846, 63 (1992)"});
}

void Expected(Version v, Integer n, Integer N, Integer P)
{
    // With N = 1000, P = 20 and SumwYobsSQ = 98000, dof is 980 and Rexp is 100 * sqrt(0.01) = 10;
    // an Rwp of 15 then gives chi2 = 2.25 and N_Sigma_GoF = 1.25 * sqrt(490) = 27.7.
    const double dof = std::abs(static_cast<double>(N - P));
    const double rexp = 100.0 * std::sqrt(std::abs(Ratio(dof, v.SumwYobsSQ(n))));
    const double chi2 = rexp != 0.0 ? std::pow(v.Rwp(n) / rexp, 2) : 0.0;
    v.Dof(n) = static_cast<Real>(dof);
    v.Rexp(n) = static_cast<Real>(rexp);
    v.Chi2(n) = static_cast<Real>(chi2);
    v.Dev_Star(n) = static_cast<Real>(Ratio(v.Deviance(n), v.Inv_Calc_Sixth(n) + dof));
    v.DW_Exp(n) = static_cast<Real>(dof != 0.0 ? 2.0 * ((N - 1) / dof - 3.0902 / std::sqrt(N + 2.0)) : 0.0);
    v.N_Sigma_GoF(n) = static_cast<Real>((chi2 - 1.0) * std::sqrt(dof / 2.0));
}

void Console_Line(std::string_view format, std::initializer_list<io::Out_Item> items)
{
    std::string text(132, ' ');
    io::Write_Internal(text, format, items);
    Write_Message(text);
}

// The listing and the console share these two formats, so a change of layout shows in both.
constexpr std::string_view R_Factors_Format = "(' => R-Factors: ',2G10.3,' Chi2:',G10.3,' DW-Stat.:',F8.4,'   Patt#:',I3)";
constexpr std::string_view Expected_Format = "(' => Expected :          ',G10.3,26(' '),F8.4)";

void List_Version(Version v, Integer n, Integer N, bool bragg, bool to_listing, bool to_summary, Integer cycle,
                  std::string_view kind)
{
    const Job_Model& m = Job();
    // Integer division gives each pattern an equal share of the refined parameters: 50 over 3
    // patterns counts as 16. Expected_R_Factors uses the same share, and the two have to agree for
    // the printed N-P+C to match Dof.
    const Integer P = m.Flags.N_Patterns > 0 ? m.Flags.N_Refined_Params / m.Flags.N_Patterns : 0;
    const std::string_view heading = bragg ? " ==> RELIABILITY FACTORS FOR POINTS WITH BRAGG CONTRIBUTIONS FOR PATTERN:"
                                           : " ==> RELIABILITY FACTORS WITH ALL NON-EXCLUDED POINTS FOR PATTERN:";
    const float chi2 = v.Chi2(n);
    if (to_listing) {
        io::Write_Formatted(Listing, "(/a,i3/)", {heading, n});
        io::Write_Formatted(Listing, R_Factors_Format, {v.Rp(n), v.Rwp(n), chi2, v.DW_Stat(n), n});
        io::Write_Formatted(Listing, Expected_Format, {v.Rexp(n), v.DW_Exp(n)});
        io::Write_Formatted(Listing, "(' => Deviance :',G10.3,'     Dev*: ',G11.4)", {v.Deviance(n), v.Dev_Star(n)});
        io::Write_Formatted(Listing, "(' => GoF-index:',G9.2,'     Sqrt(Residual/N)')",
                            {static_cast<float>(std::sqrt(std::abs(Ratio(v.Residual(n), N))))});
    }
    // The console gets the values for all points only, whatever the two output flags say.
    if (!bragg) {
        Console_Line(R_Factors_Format, {v.Rp(n), v.Rwp(n), chi2, v.DW_Stat(n), n});
        Console_Line(Expected_Format, {v.Rexp(n), v.DW_Exp(n)});
    }
    if (to_summary) {
        if (bragg) io::Write_Formatted(Summary, "(/a,i3/)", {heading, n});
        else io::Write_Formatted(Summary, "(/a,i3//2(a,i3))", {heading, n, "  => Cycle:", cycle, " => MaxCycle:", m.Flags.NCY});
    }
    if (to_listing) io::Write_Formatted(Listing, "(' => N-P+C: ',I5)", {N - P});
    if (to_summary) io::Write_Formatted(Summary, "(' => N-P+C: ',I5)", {N - P});
    if (to_listing)
        io::Write_Formatted(Listing,
                            "(/' =>    SumYdif       SumYobs      SumYcal      SumwYobsSQ     Residual    Condition'/' ',6G14.4/)",
                            {v.SumYdif(n), v.SumYobs(n), v.SumYcal(n), v.SumwYobsSQ(n), v.Residual(n), m.Flags.Cond_Number});
    // Computed and stored even when nothing is printed; Dof must come from Expected_R_Factors
    // first. Rwp_Net and this value share the same denominator, so it cancels in chi2_net: a
    // residual of 2205 over 980 degrees of freedom gives 2.25 with or without the background,
    // apart from rounding.
    const double rexp_net = 100.0 * std::sqrt(std::abs(Ratio(v.Dof(n), v.SumwYnetSQ(n))));
    v.Rexp_Net(n) = static_cast<Real>(rexp_net);
    const float chi2_net = rexp_net != 0.0 ? static_cast<float>(std::pow(v.Rwp_Net(n) / rexp_net, 2)) : 0.0f;
    const float rexp_net_f = static_cast<float>(rexp_net);
    if (to_listing)
        io::Write_Formatted(Listing,
                            "(/' => Conventional Rietveld Rp,Rwp,Re and Chi2: ',3G10.3,G11.4/' => (Values obtained using "
                            "Ynet, but true sigma(y))'/' =>  SumYnet, Sum(w Ynet**2): ',2G14.4/)",
                            {v.Rp_Net(n), v.Rwp_Net(n), rexp_net_f, chi2_net, v.SumYnet(n), v.SumwYnetSQ(n)});
    if (!bragg) {
        Write_Message_Value(" Conventional Rietveld R-factors for Pattern:", n, 0.0f, 1);
        Console_Line("(a,g10.3,a,g10.3,a,f8.2,a,g10.3)", {" => Rp:", v.Rp_Net(n), " Rwp:", v.Rwp_Net(n), " Rexp:",
                                                           rexp_net_f, "                        Chi2:", chi2_net});
    }
    if (to_summary) {
        io::Write_Formatted(Summary,
                            "(' =>  R-factors (not corrected for background) for Pattern:',I3/' => Rp:',G10.3,' "
                            "Rwp:',G10.3,' Rexp:',F8.2,' Chi2:',G10.3,'  ',A,' refinement')",
                            {n, v.Rp(n), v.Rwp(n), v.Rexp(n), chi2, kind});
        io::Write_Formatted(Summary,
                            "(' => Conventional Rietveld R-factors for Pattern:',I3/' => Rp:',G10.3,' Rwp:',G10.3,' "
                            "Rexp:',F8.2,' Chi2:',G10.3)",
                            {n, v.Rp_Net(n), v.Rwp_Net(n), rexp_net_f, chi2_net});
        io::Write_Formatted(Summary,
                            "(' => Deviance: ',G10.3,'     Dev*  : ',G11.4/' => DW-Stat.: ',F9.4,'     DW-exp: ',F10.4)",
                            {v.Deviance(n), v.Dev_Star(n), v.DW_Stat(n), v.DW_Exp(n)});
        // The R file gets its lines only along with the summary, and only for a positive Rpa.
        if (m.Flags.Rpa > 0) {
            io::Write_Formatted(R_File, "(a,4g11.4)", {bragg ? "RFBR " : "RFAR ", v.Rp(n), v.Rwp(n), v.Rexp(n), chi2});
            io::Write_Formatted(R_File, "(a,4g11.4,i8)",
                                {bragg ? "RFBC " : "RFAC ", v.Rp_Net(n), v.Rwp_Net(n), rexp_net_f, chi2_net, N - P});
            io::Write_Formatted(R_File, "(a,4g11.4)",
                                {bragg ? "DEVB " : "DEVA ", v.Deviance(n), v.Dev_Star(n), v.DW_Stat(n), v.DW_Exp(n)});
        }
        const std::string_view gof = bragg ? "(a,f12.3)" : "(a,f8.3)";
        io::Write_Formatted(Listing, gof, {" => N-sigma of the GoF: ", v.N_Sigma_GoF(n)});
        io::Write_Formatted(Summary, gof, {" => N-sigma of the GoF: ", v.N_Sigma_GoF(n)});
    }
}

}  // namespace

void Scor_Factor(Integer n, Integer cycle, Integer status)
{
    Job_Model& m = Job();
    const auto& p = m.Points;
    const Integer npts = m.Patterns.NPTS(n), mr = m.Dimensions.MaxREFLX;
    const std::vector<char> excluded = Excluded_Points(n, npts);
    Sums all, other;
    // Each Durbin-Watson numerator runs over the points of its own residual: consecutive means
    // consecutive among the kept points, or among the kept Bragg points.
    double dw = 0.0, d_prev = 0.0, dw_bragg = 0.0, d_prev_bragg = 0.0;
    Integer kept = 0, kept_bragg = 0;
    for (Integer i = 1; i <= npts; ++i) {
        if (excluded[static_cast<std::size_t>(i)]) continue;
        ++kept;
        const double y = p.Y(i, n), bk = Background_At_Point(i, n);
        // YC holds the calculated value without the background, so the background is added before
        // comparing with y.
        const double yc = static_cast<double>(p.YC(i, n)) + bk;
        const double delta = y - yc;
        // A point with an unusable variance gets weight 0: it still counts in the plain sums such
        // as ydif and yobs but adds nothing to the weighted ones.
        const double w = Weight(p.VAR(i, n));
        const double d = delta * std::sqrt(w);
        // The first kept point has no predecessor and adds nothing. Weighted differences 1, -1, 1
        // give 4 + 4 = 8, and over a residual of 3 a statistic of 2.67; 1, 1, 1 gives 0.
        if (kept > 1) dw += (d - d_prev) * (d - d_prev);
        d_prev = d;
        const bool tiny = std::abs(yc) <= 1.0e-10 || std::abs(y) <= 1.0e-10;
        // The logarithm needs both values away from zero, so a tiny one makes the term 0. For y =
        // 110 and yc = 100 it is 10.48 - 10 = 0.48.
        const double L = tiny ? 0.0 : y * std::log(std::abs(y / yc)) - delta;
        const double iyc = std::abs(yc) > 1.0e-10 ? 1.0 / yc : 0.0;
        const double ynet = y - bk;
        // The order is that of the parameters of Sums::add. Both sets take the same terms, so the
        // subtraction below leaves just the Bragg points.
        const double terms[9] = {L, iyc, std::abs(delta), w * delta * delta, y, w * y * y, yc, ynet, w * ynet * ynet};
        all.add(terms[0], terms[1], terms[2], terms[3], terms[4], terms[5], terms[6], terms[7], terms[8]);
        if (!Bragg_Point(p.KR(i, n), mr)) {
            other.add(terms[0], terms[1], terms[2], terms[3], terms[4], terms[5], terms[6], terms[7], terms[8]);
        } else {
            // Bragg points keep their own predecessor, so points between two peaks do not break
            // the chain.
            if (++kept_bragg > 1) dw_bragg += (d - d_prev_bragg) * (d - d_prev_bragg);
            d_prev_bragg = d;
        }
    }
    Store(All(m.Statistics), n, all, dw);
    Store(Bragg(m.Statistics), n, all - other, dw_bragg);
    // Runs only in the cycle numbered NCY or with status 123; in other cycles Scor_Bragg keeps its
    // former value.
    if (cycle == m.Flags.NCY || status == 123) Scor_Correction(n, excluded);
}

void Expected_R_Factors(Integer n)
{
    Job_Model& m = Job();
    const Integer P = m.Flags.N_Patterns > 0 ? m.Flags.N_Refined_Params / m.Flags.N_Patterns : 0;
    // The two sets differ in their number of points but share P, so each gets its own degrees of
    // freedom.
    Expected(All(m.Statistics), n, m.Statistics.NPTS_KR(n), P);
    Expected(Bragg(m.Statistics), n, m.Statistics.NPTS_Bragg(n), P);
}

void Agreement_Factors(Integer n, bool to_listing, bool to_summary, Integer cycle, std::string_view kind)
{
    Job_Model& m = Job();
    // With both output flags false this call still writes to the console, and both calls still
    // update Rexp_Net.
    List_Version(All(m.Statistics), n, m.Statistics.NPTS_KR(n), false, to_listing, to_summary, cycle, kind);
    List_Version(Bragg(m.Statistics), n, m.Statistics.NPTS_Bragg(n), true, to_listing, to_summary, cycle, kind);
}

}  // namespace bremtok::engine

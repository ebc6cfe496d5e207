// Xtal_Final_Listings: the reflection listing, .prf rows, bad reflections and Fourier lines of
// an integrated-intensity phase, from the rows of its final agreement pass.
#include "refinement/engine/output/integrated_listings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/integrated_intensities.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/reflections/laue_data.h"
#include "refinement/engine/reflections/merging.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Writes the final output of one phase refined on integrated intensities. Xtal_Final_Listings gets
// the rows from Xtal_Agreement, opens the units it needs, lets Headers write the titles and then
// walks the rows once. Overlapping reflections form a group of adjacent rows: members come first,
// and the carrier, the row that is not a member, closes the group with its observed value and
// residual. Groups are tracked only by the index of their first row, so the row order must not be
// changed. Fourier lines go out as each group closes, while .prf rows are held back and sorted.
// The summary, merging and closing of units come last.
constexpr int Listing = 7, Fourier_Unit = 9, Flipping_Unit = 10, Prf_Unit = 17, Bad_Unit = 77;

// A .prf line held back until all rows are known, since that file is ordered by s and the rows are
// not taken in that order. For a flipping ratio g holds the row's ff instead of the group's
// calculated value.
struct Prf_Row {
    Real s, fo, g, sigma, d;
    Integer h, k, l, ivk;
    std::string text;
};

// The two leading blanks keep the text apart from the number before it; they are there even when
// the stored information is empty.
std::string Extra_Text(const Job_Model& m, Integer slot, Integer n)
{
    return "  " + std::string(halvane::text::Trimmed(m.Reflections.extraSXinfo(slot, n).str()));
}

// M and MiV of a slot, six reals each (real and imaginary parts of x, y, z).
void Vectors(const Job_Model& m, Integer n, Integer p, const Xtal_Row& r, std::vector<io::Out_Item>& items)
{
    // Starts at zero, so without an allocated Mhv the twelve columns are still filled, with zeros,
    // and the formats that count on them stay in step.
    std::array<std::complex<Real>, 3> M{};
    const auto& mhv = m.Reflections.Mhv;
    if (mhv.allocated())
        for (int c = 0; c < 3; ++c) M[static_cast<std::size_t>(c)] = mhv(c + 1, r.slot, n);
    const auto& cell = m.Phases.Phase_Cell(p);
    // The projection needs the phase's own cell, because the components refer to the cell edges,
    // which need not be at right angles.
    const auto V = Magnetic_Interaction_Vector(M, r.hr, r.s, cell.Cell_Lengths, cell.GR);
    // The order, first M and then V, each x, y, z with the real part before the imaginary one, is
    // that of the twelve RMsFx to IMiVz headings.
    for (const auto& v : {M, V})
        for (const auto& c : v) {
            items.emplace_back(c.real());
            items.emplace_back(c.imag());
        }
}

// Lets a list built up in steps, such as one extended by Vectors, go to the same formatted writer
// as the fixed lists.
void Write(int unit, std::string_view format, const std::vector<io::Out_Item>& items)
{
    io::Write_Formatted(unit, format, std::span<const io::Out_Item>(items));
}

// Writes the titles of each output that is in use, so the units must already be open. The
// listing's branches are tried in order: Laue first, then ipow 2 and -2, then flipping ratios, so
// a flipping phase with ipow 2 gets the powder headings. The column texts are aligned by hand with
// the formats in Xtal_Final_Listings, and a change of width has to be made in both places.
void Headers(const Job_Model& m, Integer n, Integer p, bool prf, bool bad, bool hkl)
{
    const Integer ipow = m.Xtal.Phase_ipow(p, n);
    const bool laue = m.Patterns.Uni(n) == 10;
    const std::string title = m.Flags.Title.str();
    if (prf) {
        // A title that starts with COMM loses those four characters: "COMM Test" leaves " Test" to
        // be trimmed.
        io::Write_Formatted(Prf_Unit, "(a)", {halvane::text::Trimmed(title.rfind("COMM", 0) == 0 ? title.substr(4) : title)});
        io::Write_Formatted(Prf_Unit, "(a)",
                            {std::string(" Sinthet/lamb       Gobs        Gcal      Sigma     DIF/Sigma  h   k   l   iv") +
                             "        Additional information            "});
    }
    const Integer fou = m.Patterns.Fou(n);
    // The SHELX reflection files (2, -2) hold reflections alone.
    if (fou == 1 || fou == -1)
        io::Write_Formatted(Fourier_Unit, "(a,i3,1x,a30)", {" Phase no.: ", p, m.Phases.Phase_Name(p).str()});
    const std::string vectors = std::string("    RMsFx       IMsFx       RMsFy       IMsFy       RMsFz       IMsFz") +
                                "         RMiVx       IMiVx       RMiVy       IMiVy       RMiVz       IMiVz";
    if (laue) {
        io::Write_Formatted(Listing, "(a)", {" => Ical= scale*Corr*F2=scale*Lp*Flux*Abs*Eff*Ext*F2"});
        io::Write_Formatted(Listing, "(a)", {std::string("   h   k   l ivk   cod      Iobs         Ical       Ical(mag)") +
                                             "     Dif/sig  Flux.Ext.Abs.Eff    Sinthet/lamb     Lambda "});
    } else if (ipow == 2) {
        io::Write_Formatted(Listing, "(a)", {" => Ical= scale*j*LP*Corr*F2  (C.W.)"});
        io::Write_Formatted(Listing, "(a)", {std::string("   h   k   l ivk   Mult       Iobs         Ical       Ical(mag)") +
                                             "      Dif/sig        F2cal(Nuc+Mag)        jLP     Sinthet/lamb" + vectors});
    } else if (ipow == -2) {
        io::Write_Formatted(Listing, "(a)", {" => Ical=  j*F2  (T.O.F.)"});
        io::Write_Formatted(Listing, "(a)", {std::string("   h   k   l ivk   Mult       Iobs         Ical       Ical(mag)") +
                                             "      Dif/sig        F2cal(Nuc+Mag)        j      Sinthet/lamb" + vectors});
    } else if (m.Xtal.Phase_itypd(p, n) == 2) {
        // Shared by the listing and the flipping file, whose headings differ only in the ivk
        // column that the file lacks.
        const std::string second = "      Mag(A)      Mag(B)   Extinction(y)     Sinthet/lamb    q2=sin^2(alpha)";
        io::Write_Formatted(Listing, "(a)", {" => Flipping Ratios (I+/I-):"});
        io::Write_Formatted(Listing, "(a)", {"   h   k   l ivk   cod  (I+/I-)obs  (I+/I-)cal    Dif/sig      Nucl(A)     Nucl(B)" +
                                             second});
        if (hkl) {
            io::Write_Formatted(Flipping_Unit, "(a)", {" => Flipping Ratios (I+/I-):"});
            io::Write_Formatted(Flipping_Unit, "(a)",
                                {"   h   k   l   cod  (I+/I-)obs  (I+/I-)cal    Dif/sig      Nucl(A)     Nucl(B)" + second});
        }
    } else {
        io::Write_Formatted(Listing, "(a)", {" => F2cal= scale*Corr*F2"});
        io::Write_Formatted(Listing, "(a)", {std::string("   h   k   l ivk   cod      F2obs         F2cal      F2cal(mag)") +
                                             "     Dif/sig   Extinction(y)      Sinthet/lamb  Lambda/2-Contr" + vectors});
    }
    if (bad) {
        // The 0.60 in this text is the factor the caller applies to Max_Dsig when it picks the
        // rows; the two must agree.
        io::Write_Formatted(Bad_Unit, "(a)", {"  LIST OF REFLECTIONS WITH DELTA/SIGMA > 0.60*max(DELTA/SIGMA)"});
        io::Write_Formatted(Bad_Unit, "(a)", {"  ------------------------------------------------------------"});
        io::Write_Formatted(Bad_Unit, "(a)", {"  => PCR-file:" + std::string(m.Patterns.Data_File_Name(0).trimmed()) + ".pcr"});
        if (laue) {
            io::Write_Formatted(Bad_Unit, "(a)", {"  => Ical= scale*Corr*F2=scale*Lp*Flux*Abs*Eff*Ext*F2"});
            io::Write_Formatted(Bad_Unit, "(a)", {"   h   k   l ivk   cod       Iobs          Ical       Dif/sig   "});
        } else {
            io::Write_Formatted(Bad_Unit, "(a)", {"  => F2cal= scale*Corr*F2"});
            io::Write_Formatted(Bad_Unit, "(a)", {"   h   k   l ivk   cod      F2obs         F2cal       Dif/sig   "});
        }
    }
}

// One Fourier-input entry and its line in the layout of |Fou|.
struct Fourier_Entry {
    Integer h, k, l;
    Real fc, phi, fo, sigma, A, B, s;  // phi in degrees
    // Printed only by layouts 4, 5 and 6; the other layouts have no room for the mark.
    std::string Y;
};
// Expects the absolute value of Fou. A value without a case, such as 7, writes nothing.
void Fourier_Line(const Fourier_Entry& e, Integer fou)
{
    switch (fou) {
        case 1: io::Write_Formatted(Fourier_Unit, "(3i5,4f10.4)", {e.h, e.k, e.l, e.fc, e.phi, e.fo, e.sigma}); break;
        case 2: io::Write_Formatted(Fourier_Unit, "(3i4,2f8.2)", {e.h, e.k, e.l, e.fo, e.sigma}); break;
        case 3: io::Write_Formatted(Fourier_Unit, "(3i4,3f10.4,f8.5)", {e.h, e.k, e.l, e.A, e.B, e.fo, e.s}); break;
        case 4: io::Write_Formatted(Fourier_Unit, "(3i4,3f12.4,a)", {e.h, e.k, e.l, e.fo, e.fc, e.phi, e.Y}); break;
        case 5: io::Write_Formatted(Fourier_Unit, "(3i4,5f14.6,a)", {e.h, e.k, e.l, e.fc, e.phi, e.fo, e.sigma, e.s, e.Y}); break;
        case 6:
            // Splits the observed amplitude into its real and imaginary parts using the calculated
            // phase. The division by 57.29578 turns degrees back into radians: fo 10 at 90 degrees
            // gives 0 and 10.
            io::Write_Formatted(Fourier_Unit, "(3i4,3f14.6,a)",
                                {e.h, e.k, e.l, e.fo * std::cos(e.phi / 57.29578f), e.fo * std::sin(e.phi / 57.29578f),
                                 e.sigma, e.Y});
            break;
        default: break;
    }
}

// The Fourier lines of a closed group: one per member with a code, from its first slot down to
// the carrier.
void Fourier_Lines(const Job_Model& m, Integer n, const std::vector<Xtal_Row>& rows, std::size_t first,
                   std::size_t carrier)
{
    const Integer fou = std::abs(m.Patterns.Fou(n));
    const Xtal_Row& c = rows[carrier];
    // The group has only one observed value, so each member receives the same ratio of observed to
    // calculated amplitude. With fo 81 and g 100, r is 0.9, and a member with ff 400 gets fc 20
    // and fo 18. If the calculated sum is not positive, r is 1 and the observed amplitude equals
    // the calculated one.
    const Real r = c.g > 0.0f ? std::sqrt(std::max(c.fo, 0.0f) / c.g) : 1.0f;
    const std::string Y = "    " + c.mark;
    for (std::size_t i = first; i <= carrier; ++i) {
        const Xtal_Row& j = rows[i];
        // A member with code 0 gets no line, although its group still closes normally.
        if (j.cod == 0) continue;
        const Real fc = std::sqrt(std::max(j.ff, 0.0f));
        const Real fo = r * fc;
        // FHASEN is in radians, while the entry carries degrees.
        const Real phi = m.Reflections.FHASEN(j.slot, n) * 57.29578f;
        const Real A = m.Reflections.ASFA(j.slot, n), B = m.Reflections.BSFA(j.slot, n);
        // Scale and correction still separate the observed intensity from F squared, so sigma is
        // divided by their product below.
        const Real sc = j.scale * j.corr;
        // sigma(F) from sigma(F^2): at F^2 = 0 the square root of sigma(F^2) stands for sigma/(2F).
        const Real g = c.fo > 0.0f ? (c.sigma / (2.0f * c.fo)) * r : std::sqrt(std::max(c.sigma, 0.0f));
        // The floor of a thousandth of fo keeps sigma from vanishing for a strong reflection, and
        // it alone remains when sc is not positive. Following the example above with a group sigma
        // of 9 and sc 2: g is 9/162 times 0.9, or 0.05, so sigma is 0.025, above the floor of
        // 0.018.
        const Real sg = std::max(0.001f * fo, sc > 0.0f ? g / sc : 0.0f);
        // The braces fill Fourier_Entry by position, so this list has to follow the order of its
        // fields.
        Fourier_Line({j.h, j.k, j.l, fc, phi, fo, sg, A, B, j.s, Y}, fou);
    }
}

// The Fourier line of a flipping ratio: the magnetic structure factor of the observation alone,
// its modulus standing for both the calculated and the observed amplitude.
void Flipping_Fourier_Line(const Job_Model& m, Integer n, const Xtal_Row& r)
{
    const Real A = m.Reflections.ASFA(r.slot, n), B = m.Reflections.BSFA(r.slot, n);
    // A 3 and B 4 give 5 for both amplitudes; no ratio of observed to calculated is applied here,
    // unlike in Fourier_Lines.
    const Real fc = std::sqrt(A * A + B * B), fo = fc;
    const Real phi = m.Reflections.FHASEN(r.slot, n) * 57.29578f;
    // No sigma belongs to these amplitudes: the token one of the merge's layout for every layout.
    const Real sg = 0.000001f;
    Fourier_Line({r.h, r.k, r.l, fc, phi, fo, sg, A, B, r.s, "    " + r.mark}, std::abs(m.Patterns.Fou(n)));
}

// The corrections of every counted Laue observation of the last pass, by increasing wavelength.
void Write_Correction_File()
{
    // These observations are shared state left by the calculation, so the file must be written
    // before another pass replaces them.
    const auto& obs = Laue_Work().obs;
    int u = -1;
    halvane::strings::Get_Free_Unit(u);
    // When no unit is free or the file cannot be opened, the function returns quietly and the
    // other listings go on without this file.
    if (u < 1 || io::Open_Unit(u, "correction_file.inf", {io::Open_Status::Replace, io::Open_Action::Write}) != 0) return;
    io::Write_Formatted(u, "(a)", {"   h   k   l      Lambda        Flux   Absorption   Efficiency   Extinction"});
    std::vector<std::size_t> order(obs.size());
    std::iota(order.begin(), order.end(), 0);
    // Only the indices are sorted, which leaves the shared observations in their own order; the
    // stable sort keeps equal wavelengths as they came.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return obs[a].lambda < obs[b].lambda; });
    for (std::size_t i : order) {
        const Laue_Observation& o = obs[i];
        io::Write_Formatted(u, "(3i4,5f12.5)", {o.hkl[0], o.hkl[1], o.hkl[2], o.lambda, o.flux, o.abs, o.eff, o.ext});
    }
    io::Close_Unit(u);
}

}  // namespace

// Returns the part of M perpendicular to the scattering vector h, in the same components along the
// cell edges as M itself. For a cubic cell of edge 4, GR has 1/16 on its diagonal, and h = (1, 0,
// 0) has s = 1/8; M = (1, 0, 2) then gives t = 1 and V = (0, 0, 2), since the part along h is
// taken away.
std::array<std::complex<Real>, 3> Magnetic_Interaction_Vector(const std::array<std::complex<Real>, 3>& M,
                                                               const std::array<Real, 3>& h, Real s,
                                                               const std::array<Real, 3>& a,
                                                               const std::array<std::array<Real, 3>, 3>& GR)
{
    std::array<std::complex<Real>, 3> V{};
    // Without a positive s there is no direction to project on and the divisions by 2s would fail,
    // so M comes back unchanged.
    if (s <= 0.0f) return M;
    // Components along the direct axes: m = M/a; the unit scattering vector has contravariant
    // components GR h/(2s) and covariant ones h/(2s).
    std::complex<Real> t{};
    std::array<std::complex<Real>, 3> mm{};
    for (std::size_t j = 0; j < 3; ++j) {
        // An edge that is not positive gives a zero component instead of a division by zero.
        mm[j] = a[j] > 0.0f ? M[j] / a[j] : std::complex<Real>{};
        // One factor is covariant and the other contravariant, so their products add up to the
        // scalar product without the metric, even in an oblique cell.
        t += (h[j] / (2.0f * s)) * mm[j];
    }
    // A second loop is needed because t must hold the sum over all three components before any of
    // them is corrected.
    for (std::size_t j = 0; j < 3; ++j) {
        const Real e = (GR[j][0] * h[0] + GR[j][1] * h[1] + GR[j][2] * h[2]) / (2.0f * s);
        V[j] = a[j] * (mm[j] - e * t);
    }
    return V;
}

void Xtal_Final_Listings(Integer n, Integer p)
{
    Job_Model& m = Job();
    std::vector<Xtal_Row> rows;
    // One call supplies both the rows walked below and the agreement factors, which are kept until
    // the summary near the end.
    const Xtal_Factors f = Xtal_Agreement(n, p, 1, &rows);
    const bool prf = m.Patterns.Prf(n) != 0;
    const bool bad = m.Flags.Cry != 4;
    const bool flipping = m.Xtal.Phase_itypd(p, n) == 2;
    // The separate flipping file needs both a flipping-ratio phase and Hkl 2; this flag governs
    // its opening, its lines and its closing alike.
    const bool hkl = flipping && m.Patterns.Hkl(n) == 2;
    if (hkl) {
        // The flag is cleared first, so that a failure found after the call belongs to this
        // opening and not to an earlier step.
        m.Error.Error_Flag = false;
        Open_Files(8, n, p);
        if (m.Error.Error_Flag) Error_Stop(m.Error.Error_Text.trimmed(), true);
    }
    if (prf) {
        m.Error.Error_Flag = false;
        // Here the phase number is passed negative, unlike in the call for the flipping file.
        Open_Files(11, n, -p);
        if (m.Error.Error_Flag) Error_Stop(m.Error.Error_Text.trimmed(), true);
    }
    if (bad) {
        const std::string name = std::string(m.Patterns.Data_File_Name(0).trimmed()) + "_bad_refl.hkl";
        // The unit is closed before it is opened again, so a file still connected to it does not
        // get in the way.
        io::Close_Unit(Bad_Unit);
        if (io::Open_Unit(Bad_Unit, name, {io::Open_Status::Replace, io::Open_Action::Write}) != 0)
            Error_Stop(" => " + io::Cannot_Open_Message(name), true);
    }
    Headers(m, n, p, prf, bad, hkl);
    const Integer ipow = m.Xtal.Phase_ipow(p, n);
    const bool laue = m.Patterns.Uni(n) == 10;
    // This unit is not opened here: Fourier lines are written only if it is already open, whatever
    // Fou asks for.
    const bool fourier = m.Patterns.Fou(n) != 0 && io::Is_Unit_Open(Fourier_Unit);
    std::vector<Prf_Row> prf_rows;
    // first is the index of the current group's first row, and open tells whether a group is under
    // way. For two members, their carrier and then a single reflection, first stays 0 up to row 2,
    // where the group closes, and becomes 3 for the single one, which is a group of its own.
    std::size_t first = 0;
    bool open = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Xtal_Row& r = rows[i];
        const Integer mlt = m.Reflections.MLT(r.slot, n);
        std::vector<io::Out_Item> items;
        const Real lambda = m.Reflections.REFS(r.slot, 5, n);
        if (r.member) {
            if (!open) first = i;
            open = true;
            if (laue) {
                // The 13x and 14x leave the Iobs and Dif/sig columns blank, as a member has no
                // observed value or residual of its own; these follow on the carrier's line.
                Write(Listing, "(4i4,i6,13x,f13.4,f14.4,14x,f12.5,a,2f14.5,a)",
                      {r.h, r.k, r.l, r.ivk, r.cod, r.ical, r.imag, r.corr, r.mark, r.s, lambda, Extra_Text(m, r.slot, n)});
            } else if (std::abs(ipow) == 2) {
                // For ipow 2 and -2 the fifth column shows the multiplicity instead of the code,
                // matching the Mult heading.
                items = {r.h, r.k, r.l, r.ivk, mlt, r.ical, r.imag, r.ff, r.corr, r.s};
                Vectors(m, n, p, r, items);
                items.emplace_back(Extra_Text(m, r.slot, n));
                Write(Listing, "(4i4,i6,13x,f13.4,f14.4,20x,2f14.4,f14.5,2x,6f12.5,2x,6f12.5,2x,a)", items);
            } else {
                items = {r.h, r.k, r.l, r.ivk, r.cod, r.ical, r.imag, r.corr, r.mark, r.s, r.l2};
                Vectors(m, n, p, r, items);
                items.emplace_back(Extra_Text(m, r.slot, n));
                Write(Listing, "(4i4,i6,13x,f13.4,f14.4,14x,f12.5,a,2f14.5,2x,6f12.5,2x,6f12.5,2x,a)", items);
            }
            continue;
        }
        // A row that is not a member and finds no open group starts one and closes it at once;
        // this test must come before open is cleared.
        if (!open) first = i;
        open = false;
        // Five blanks mean that the observation counts; a row with another mark stays out of the
        // .prf file. The comparison is with the exact string, so the mark must keep its width of
        // five.
        if (prf && r.mark == "     ") {
            const std::string x = Extra_Text(m, r.slot, n);
            // This takes the residual of the agreement pass, before the flipping residual below is
            // worked out. The extra text is cut to 60 characters, its two leading blanks included.
            prf_rows.push_back({r.s, r.fo, flipping ? r.ff : r.g, r.sigma, r.d, r.h, r.k, r.l, r.ivk,
                                x.substr(0, std::min<std::size_t>(60, x.size()))});
        }
        // A flipping ratio lists its plain residual from here on.
        Real d = r.d;
        // An observed ratio of 1.25 against 1.20 with sigma 0.02 gives 2.5. A zero sigma gives 0,
        // which also keeps the row out of the bad reflections.
        if (flipping) d = r.sigma != 0.0f ? (r.fo - r.ff) / r.sigma : 0.0f;
        // The carrier's own calculated value, beside the residual of its whole group.
        const Real own = r.ical;
        if (laue) {
            Write(Listing, "(4i4,i6,2f13.4,2f14.4,f12.5,a,2f14.5)",
                  {r.h, r.k, r.l, r.ivk, r.cod, r.fo, own, r.imag, r.d, r.corr, r.mark, r.s, lambda});
        } else if (ipow == 1) {
            // The carrier is first listed like a member, with its own calculated values and a
            // blank observed column; the group's values go on a second line.
            items = {r.h, r.k, r.l, r.ivk, r.cod, r.ical, r.imag, r.corr, r.mark, r.s, r.l2};
            Vectors(m, n, p, r, items);
            Write(Listing, "(4i4,i6,13x,f13.4,f14.4,14x,f12.5,a,2f14.5,2x,6f12.5,2x,6f12.5)", items);
            // The 22 blanks equal the width of the four indices and the code (4 x 4 + 6), which
            // puts the group's observed and calculated values under the Iobs and Ical headings.
            io::Write_Formatted(Listing, "(22x,2f13.4,14x,f14.4)", {r.fo, r.g, r.d});
        } else if (std::abs(ipow) == 2) {
            items = {r.h, r.k, r.l, r.ivk, mlt, r.ical, r.imag, r.ff, r.corr, r.s};
            Vectors(m, n, p, r, items);
            Write(Listing, "(4i4,i6,13x,f13.4,f14.4,20x,2f14.4,f14.5,2x,6f12.5,2x,6f12.5)", items);
            // The mark goes on this second line because the powder layout has no place for it on
            // the first.
            io::Write_Formatted(Listing, "(22x,2f13.4,14x,f14.4,a)", {r.fo, r.g, r.d, r.mark});
        } else if (flipping) {
            const auto& rf = m.Reflections;
            // In flipping-ratio work these arrays supply the Nucl(A), Nucl(B), Mag(A) and Mag(B)
            // columns, and GAM below supplies the q2 column.
            const Real A = rf.GGI(r.slot, n), B = rf.CCI(r.slot, n), MA = rf.ASFA(r.slot, n), MB = rf.BSFA(r.slot, n);
            const Real q2 = rf.GAM(r.slot, n);
            Write(Listing, "(4i4,i6,8f12.4,a,2f14.5)", {r.h, r.k, r.l, r.ivk, r.cod, r.fo, r.ff, d, A, B, MA, MB, r.corr, r.mark, r.s, q2});
            if (hkl)
                Write(Flipping_Unit, "(3i4,i6,8f12.4,a,2f14.5)",
                      {r.h, r.k, r.l, r.cod, r.fo, r.ff, d, A, B, MA, MB, r.corr, r.mark, r.s, q2});
        } else {
            items = {r.h, r.k, r.l, r.ivk, r.cod, r.fo, r.ical, r.imag, r.d, r.corr, r.mark, r.s, r.l2};
            Vectors(m, n, p, r, items);
            Write(Listing, "(4i4,i6,2f13.4,2f14.4,f12.5,a,2f14.5,2x,6f12.5,2x,6f12.5)", items);
        }
        // An excluded observation is no bad one, whatever residual a flipping ratio lists for it.
        if (bad && r.mark == "     " && m.Flags.Max_Dsig * 0.6f < std::fabs(d))
            io::Write_Formatted(Bad_Unit, "(4i4,i6,2f13.4,f14.4)", {r.h, r.k, r.l, r.ivk, r.cod, r.fo, r.ical, d});
        if (fourier) {
            // A flipping ratio stands for one observation and does not share an intensity among
            // members, so it does not need the index of the group's first row.
            if (flipping) Flipping_Fourier_Line(m, n, r);
            else Fourier_Lines(m, n, rows, first, i);
        }
    }
    if (prf) {
        std::vector<std::size_t> order(prf_rows.size());
        std::iota(order.begin(), order.end(), 0);
        // Reflections with equal s keep the order of the rows, so the file comes out the same for
        // the same input.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return prf_rows[a].s < prf_rows[b].s; });
        for (std::size_t i : order) {
            const Prf_Row& r = prf_rows[i];
            // Flipping ratios are printed with six decimals and intensities with two, in columns
            // of the same width.
            io::Write_Formatted(Prf_Unit, flipping ? "(f12.5,4f12.6,3i4,i5,a)" : "(f12.5,4f12.2,3i4,i5,a)",
                                {r.s, r.fo, r.g, r.sigma, r.d, r.h, r.k, r.l, r.ivk, std::string(halvane::text::Trimmed(r.text))});
        }
    }
    Write_Xtal_Summary(n, p, 1, f);
    if (laue) Write_Correction_File();
    // Merging waits for the last phase, and only Fou 5, not -5, asks for it. Pending lines are
    // flushed before the merge is given the unit, and the unit is closed only afterwards; for any
    // other Fou it is left open here.
    if (m.Patterns.Fou(n) == 5 && p == m.Flags.Nph && io::Is_Unit_Open(Fourier_Unit)) {
        io::Flush_Unit(Fourier_Unit);
        Merge_Reflections(Fourier_Unit, p);
        io::Close_Unit(Fourier_Unit);
    }
    // These closings follow the same flags as the openings above, so a unit that was not opened
    // here is not touched.
    if (bad) io::Close_Unit(Bad_Unit);
    if (prf) io::Close_Unit(Prf_Unit);
    if (hkl) io::Close_Unit(Flipping_Unit);
    const Integer jbt = std::abs(m.Phases.Jbt(p));
    // Only Jbt 1 and 5, of either sign, with the phase's merge flag set go on to the magnetic
    // merge, which runs after the units above are closed.
    if ((jbt == 1 || jbt == 5) && m.Phases.Mag_Merge(p)) {
        Real rf = 0.0f;
        Merge_Magnetic_Reflections(n, p, rf);
    }
}

}  // namespace bremtok::engine

// Profile-parameter listing of a phase in a pattern: scale factors and domains, or the profile
// record of a time-of-flight or constant-wavelength pattern.
#include "refinement/engine/setup/profile_parameter_listing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/names/profile_codewords.h"

namespace bremtok::engine {

namespace io = halvane::io;
using namespace setup_lines;

namespace {

using Items = std::vector<io::Out_Item>;

// Lists the parameters of one phase in one pattern by gathering numbered parameter slots into a
// flat item list and writing it through a fixed record. List_Profile_Parameters is the entry: it
// stores the cell volume, may correct a codeword or a start value in the shared job model, and
// then picks one of three layouts. The same slot number can mean different things in different
// layouts, so slot lists and format text have to be read together. The corrections come before the
// listing so that the printed values are the ones the job goes on with.
Real Slot(Integer ph, Integer s, Integer p) { return Job().Phase_Params.Phase_Par(ph, s, p); }

// The order of slots is the order of printing, because the formats take their values from left to
// right.
void Add_Slots(Items& items, Integer ph, Integer p, std::initializer_list<Integer> slots)
{
    for (Integer s : slots) items.emplace_back(Slot(ph, s, p));
}

void Add_Cell(Items& items, Integer ph, Integer p)
{
    for (Integer i = 1; i <= 6; ++i) items.emplace_back(Job().Phase_Params.Cell_Pattern(i, ph, p));
}

// Uses the general triclinic formula, with angles in degrees, so it holds for every cell. For a =
// b = 5, c = 10 and angles 90, 90, 120 the term q is 1 - 0.25 = 0.75, and the volume is 250 *
// 0.866 = 216.5.
Real Volume(Integer ph, Integer p)
{
    const auto& c = Job().Phase_Params.Cell_Pattern;
    namespace mg = halvane::mathgen;
    const Real ca = mg::Cosd_SP(c(4, ph, p)), cb = mg::Cosd_SP(c(5, ph, p)), cg = mg::Cosd_SP(c(6, ph, p));
    const Real q = 1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg;
    // Angles that cannot form a cell make q negative; the volume then becomes 0 instead of a NaN.
    return c(1, ph, p) * c(2, ph, p) * c(3, ph, p) * std::sqrt(q > 0.0f ? q : 0.0f);
}

// The rows of scale factors of a phase without domains: label, slots, and the count of scale
// factors above which the row is written.
struct Scale_Row {
    std::string_view label;
    // A value of -1 marks the row that is written whatever the count is.
    Integer above;
    Integer first;  // the first scale factor of the row
};
constexpr std::array<Scale_Row, 4> Scale_Rows = {{
    {" => Scale factors ( 1: 6) : ", -1, 1},
    {" => Scale factors ( 7:12) :", 6, 7},
    {" => Scale factors (13:18) :", 12, 13},
    {" => Scale factors (19:24) :", 18, 19},
}};

// The rows of domain fractions by the number of domains: rows of six from the second size on.
constexpr std::array<std::string_view, 4> Fraction_Labels = {
    " => Domain Fractions ( 1: 6): ", "                     ( 7:12): ", "                     (13:18): ",
    "                     (19:24): "};

// Prints whole rows of six, so slots beyond the count are shown as well. A count of 7 passes the
// limit of 6 but not 12, and gives the rows 1 to 6 and 7 to 12.
void List_Scales_Without_Domains(Integer ph, Integer p)
{
    const Integer count = Job().Phase_Params.Num_ScaleFact(ph, p);
    for (const Scale_Row& r : Scale_Rows) {
        if (r.above >= 0 && count <= r.above) continue;
        Items items{r.label};
        for (Integer n = r.first; n < r.first + 6; ++n) items.emplace_back(Slot(ph, Scale_Factor_Slot(n), p));
        Write(Listing_Unit, "(/,a,6g14.6)", items);
    }
}

// Fractions 1..23 sit in the slots of scale factors 2..24; the 24th has no slot and shows 0.
void List_Domain_Fractions(Integer ph, Integer p, Integer domains)
{
    std::array<Real, 24> fraction{};
    for (Integer d = 1; d <= 23; ++d) fraction[static_cast<std::size_t>(d - 1)] = Slot(ph, Scale_Factor_Slot(d + 1), p);
    Write(Listing_Unit, "(/,a)", {" ==> Scale and Domain Fractions:"});
    Write(Listing_Unit, "(/,a,f8.3)", {" => Scale factor : ", Slot(ph, 1, p)});
    // Beyond 24 domains there are no labels or array places left, so only the scale factor is
    // listed.
    if (domains > 24) return;
    if (domains <= 6) {
        Items items{" => Domain Fractions ( 1: 5): "};
        for (Integer d = 1; d <= std::min<Integer>(domains, 5); ++d)
            items.emplace_back(fraction[static_cast<std::size_t>(d - 1)]);
        Write(Listing_Unit, "(/,a,5f8.3)", items);
        // A sixth fraction runs past the five-value record: where the format starts again, a
        // new record after an empty one, the value alone.
        if (domains == 6) Write(Listing_Unit, "(/,f8.3)", {fraction[5]});
        return;
    }
    // For 14 domains the rows start at 1, 7 and 13, and the last one holds two values. The limit
    // of 24 above keeps row at 3 or less, within Fraction_Labels.
    for (Integer row = 0; 6 * row < domains; ++row) {
        Items items{Fraction_Labels[static_cast<std::size_t>(row)]};
        // The smaller bound cuts the last row at the real number of domains.
        for (Integer d = 6 * row + 1; d <= std::min(domains, 6 * row + 6); ++d)
            items.emplace_back(fraction[static_cast<std::size_t>(d - 1)]);
        Write(Listing_Unit, row == 0 ? "(/,a,6f8.3)" : "(a,6f8.3)", items);
    }
}

// The block for integrated data. Slots 13 to 19 are read as extinction parameters and slot 35 as
// the Lambda/2 value, whereas the profile records print the same slots under other headings. A
// negative number of domains prints no scale lines but still gives the rest of the block.
void List_Scale_Domains_And_Extinction(Integer ph, Integer p)
{
    const Integer domains = Job().Phases.N_Domains(ph);
    if (domains == 0)
        List_Scales_Without_Domains(ph, p);
    else if (domains > 0)
        List_Domain_Fractions(ph, p, domains);
    Items ext{" => Extinction  parameters: "};
    Add_Slots(ext, ph, p, {13, 14, 15, 16, 17, 18, 19});
    Write(Listing_Unit, "(a,7f14.4)", ext);
    Items cell{" => Direct cell parameters: "};
    Add_Cell(cell, ph, p);
    Write(Listing_Unit, "(a,6f14.4)", cell);
    Write(Listing_Unit, "(a,f14.4,/)", {" => Lambda/2    parameters: ", Slot(ph, 35, p)});
}

// Takes 30 values strictly in order, 15 slots, 6 cell values and 9 slots, as List_Tof_Record
// supplies them. Moving or adding a field here needs the same change in that list, or every later
// value appears under the wrong label.
constexpr std::string_view Tof_Record =
    "(/,' => Overall scale factor: ',G14.6,/,' => T.O.F. Extinction parameter: ',F8.4,/,"
    "' => Overall temperature factor: ',F12.5,/,' => T.O.F. Gaussian variances Sig-2, Sig-1, Sig-0: ',3F12.5,/,"
    "' => T.O.F. <Unused> Xt,Yt parameters: ',2F12.4,/,"
    "' => T.O.F. Gaussian and <unused> Size parameters Z1,Z0  : ',2F12.5,/,"
    "' => T.O.F. Lorentzian FWHM Gam-2, Gam-1, Gam-0: ',3F12.5,/,"
    "' => T.O.F. Lorentzian strain and size parameters (LStr,LSiz): ',2F12.5,/,"
    "' => Direct cell parameters: ',6F9.4,/,' => Preferred orientation parameters: ',2F8.4,/,"
    "' => T.O.F. Peak shape parameter alpha0,beta0,alpha1,beta1/kappa: ',4F12.5,/,"
    "' => Strain parameters s2,s1,s0: ',3F12.5,/)";

// Takes 25 values in the order built by List_Profile_Record: 8 slots, 6 cell values and 11 slots.
// Slots 34 and 51, the size parameters, come last here but before the Lorentzian widths in the
// time-of-flight record.
constexpr std::string_view Profile_Record =
    "(/,' => Overall scale factor: ',G14.6,/,' => ETA (p-Voigt) OR M (Pearson VII): ',F8.4,/,"
    "' => Overall temperature factor: ',F12.5,/,' => Halfwidth U,V,W: ',3F12.5,/,"
    "' => X and Y parameters: ',2F12.4,/,' => Direct cell parameters: ',6F9.4,/,"
    "' => Preferred orientation parameters: ',2F8.4,/,' => Asymmetry parameters     : ',4F12.5,/,"
    "' => Strain parameters        : ',3F12.5,/,' => Size   parameters        : ',2F12.5)";

void List_Tof_Record(Integer ph, Integer p)
{
    Items items;
    Add_Slots(items, ph, p, {1, 17, 2, 3, 4, 5, 15, 16, 34, 51, 46, 47, 48, 49, 50});
    Add_Cell(items, ph, p);
    Add_Slots(items, ph, p, {12, 13, 14, 35, 36, 37, 18, 19, 20});
    Write(Listing_Unit, Tof_Record, items);
    // Only profile function 10 has the second, thermal set of alpha and beta values, so it is kept
    // out of the common record.
    if (Job().Phases.Npr(ph, p) != 10) return;
    Items thermal{" => Thermal alpha0t,beta0t,alpha1t,beta1t (epithermal-thermal cross-over): "};
    Add_Slots(thermal, ph, p, {60, 61, 62, 63});
    Write(Listing_Unit, "(a,4f10.4)", thermal);
}

void List_Profile_Record(Integer ph, Integer p)
{
    Items items;
    Add_Slots(items, ph, p, {1, 17, 2, 3, 4, 5, 15, 16});
    Add_Cell(items, ph, p);
    Add_Slots(items, ph, p, {12, 13, 14, 35, 36, 37, 18, 19, 20, 34, 51});
    Write(Listing_Unit, Profile_Record, items);
}

}  // namespace

// The steps depend on their order: volume and scale codeword are handled for every layout, the
// integrated layout then returns, and only the profile layouts reach the March-Dollase correction.
void List_Profile_Parameters(Integer ph, Integer p)
{
    Job_Model& m = Job();
    Phase_Pattern_Params& pp = m.Phase_Params;
    const Integer irf = m.Phases.Irf(ph, p);
    // Either the phase's own reflection setting or the job-wide Cry flag is enough to choose the
    // integrated layout.
    const bool integrated = Abs_Is(irf, 4) || m.Flags.Cry == 4;
    Write(Listing_Unit, "(/,a,i3)",
          {integrated ? " =>-------> SCALE FACTORS, EXTINCTION AND CELL PARAMETERS FOR PATTERN:"
                      : " =>-------> PROFILE PARAMETERS FOR PATTERN:",
           p});
    m.Phases.Cell_Volume(ph, p) = Volume(ph, p);
    // The threshold treats a codeword that is practically 0 as already fixed, so the message
    // appears only when a refinement code is really removed.
    if (Abs_Is(m.Phases.Jbt(ph), 2) && std::abs(pp.Phase_Par_Code(ph, 1, p)) >= 1.0e-7f) {
        Write_Message_Value(" Scale factor fixed for phase:", ph, 0.0f, 1);
        pp.Phase_Par_Code(ph, 1, p) = 0.0f;
    }
    if (integrated) {
        List_Scale_Domains_And_Extinction(ph, p);
        return;
    }
    // At exactly 1.0 the March-Dollase function leaves the intensities unchanged. A refined
    // parameter there is moved to 0.999; one with codeword 0 keeps its 1.0, as does a value such
    // as 0.98.
    if (m.Patterns.Nor(p) == 1 && std::abs(pp.Phase_Par_Code(ph, 12, p)) >= 0.2f &&
        std::abs(pp.Phase_Par(ph, 12, p) - 1.0f) < 1.0e-5f)
        pp.Phase_Par(ph, 12, p) = 0.999f;
    // The pattern's kind, not the phase, chooses the record, so all profile phases of a pattern
    // share one layout.
    if (m.Patterns.Uni(p) == 1)
        List_Tof_Record(ph, p);
    else
        List_Profile_Record(ph, p);
}

}  // namespace bremtok::engine

// Site occupancies, atomic masses, ATZ and density of a phase, and their listing in the set-up.
#include "refinement/engine/setup/cell_content.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/math_state.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/elements.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/vary_fix_lines.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace sym = halvane::symmetry;
using namespace setup_lines;

namespace {

// Turns the occupancies of one phase's atoms into a cell content: how full each site is relative
// to the first one, how many atoms and how much mass the cell holds, and from these ATZ and the
// density. List_Cell_Content drives the set-up step and calls List_Atomic_Masses for the
// arithmetic, which can also run without listing. The two share Setup_Work.Occ_Ratio, numbered
// from 1 within the phase, while Atom_Par and Atom_Mult are numbered over the whole job, hence the
// offset first. Occ_Ratio must already hold undivided values on entry to List_Cell_Content,
// because its mean is taken before the masses step overwrites them.
constexpr int L = Listing_Unit;
constexpr int S = Summary_Unit;

// Reads parameter s of job-wide atom a and returns a copy, so a change to a parameter has to go
// through Atom_Par itself.
Real P(Integer a, Integer s) { return Job().Atoms.Atom_Par(a, s); }

// The first two atoms of a phase share a site.
bool Shared_First_Site(Integer first, Integer nat)
{
    // With a single atom there is no second one to compare, and reading first + 2 would reach into
    // the next phase.
    if (nat < 2) return false;
    const Integer a = first + 1, b = first + 2;
    // The three absolute differences are summed, so the tolerance 0.001 covers all coordinates
    // together. Values are compared as they stand: 0.0 and 1.0 count as different sites.
    return std::fabs(P(a, 1) - P(b, 1)) + std::fabs(P(a, 2) - P(b, 2)) + std::fabs(P(a, 3) - P(b, 3)) < 0.001f;
}

// The two-character chemical symbol and the mass multiplier of atom a by its kind.
std::string Element_Symbol(Integer a, Real& f)
{
    const Phase_Atoms& at = Job().Atoms;
    const std::string typ(at.Typ(a).value);
    f = 1.0f;
    std::string s;
    // Type names of this kind carry the element from their second character on, so the first one
    // is skipped.
    if (at.N_t(a) == 1) {
        s = typ.substr(1, 2);
    } else if (at.N_t(a) == 4) {
        s = std::string(at.Atom(a).value).substr(0, 2);
        // The element comes from the atom label here, as the type name does not supply it. The
        // mass is scaled by parameter 20 unless the type starts with MULT, where the multiplier
        // stays 1.
        if (typ.substr(0, 4) != "MULT") f = P(a, 20);
    } else {
        s = typ.substr(0, 2);
    }
    s = halvane::strings::U_Case(s);
    // A second character that is not a letter belongs to a charge or a number, so a label such as
    // O1 becomes O and a blank. The test relies on the upper-casing just above.
    if (s[1] < 'A' || s[1] > 'Z') s[1] = ' ';
    return s;
}

// The stacking-axis coordinate of every atom (of every group centre in a rigid-body phase) of a
// layered phase, from Angstroms to fractions.
void Layer_Coordinates_To_Fractions(Integer ph, Integer first, Integer nat)
{
    Job_Model& m = Job();
    const Integer axis = m.Phases.Layer_Axis(ph);
    // An axis outside 1 to 3 means there is nothing to convert; the check also keeps the index
    // axis - 1 inside the three cell lengths.
    if (axis < 1 || axis > 3) return;
    const Real length = m.Phases.Phase_Cell(ph).Cell_Lengths[static_cast<std::size_t>(axis - 1)];
    // Written as a negation so that a NaN length is refused along with zero and negative ones.
    if (!(length > 0.0f)) return;
    const bool rigid = Abs_Is(m.Phases.Jbt(ph), 4);
    for (Integer a = first + 1; a <= first + nat; ++a) {
        // The division is done in place, so a second call for the same phase would divide again. A
        // coordinate of 5.0 on an axis of 10.0 becomes 0.5. In a rigid-body phase only atoms whose
        // label passes Suffix_Is_One are changed, in parameters 12 to 14.
        if (!rigid) m.Atoms.Atom_Par(a, axis) /= length;
        else if (Suffix_Is_One(m.Atoms.Atom(a).value)) m.Atoms.Atom_Par(a, 11 + axis) /= length;
    }
}

// One record of item groups (value, blank, name, joint), the last joint three blanks.
void Content_Record(std::string_view format, const std::vector<Real>& values, const std::vector<std::string>& names,
                    std::string_view joint)
{
    if (values.empty()) return;
    // One record in the Fortran sense: the items go through one format, lines by its slashes.
    std::vector<halvane::io::Out_Item> items;
    items.reserve(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        items.emplace_back(values[i]);
        items.emplace_back(std::string_view(" "));
        items.emplace_back(std::string_view(names[i]));
        // The last group gets three blanks instead of the joint, not nothing: each value must
        // supply exactly four items to match the repeated f8.4,a,a,a of the formats.
        items.emplace_back(std::string_view(i + 1 == values.size() ? std::string_view("   ") : joint));
    }
    Write(L, format, std::span<const halvane::io::Out_Item>(items));
}

}  // namespace

bool List_Atomic_Masses(Integer n, Real& mass_sum, Real& atz, bool list)
{
    Job_Model& m = Job();
    const Integer nat = m.Phases.Nat(n);
    const Integer first = Atom_Offset(n);
    mass_sum = 0.0f;
    atz = 0.0f;
    m.Phases.Occ_Factor(n) = 0.0f;
    if (nat < 1 || first < 0 || first + nat > NATS) return true;  // no content, nothing to divide
    const sym::Space_Group_Type& g = m.Phases.Spg(n);
    const Real M = static_cast<Real>(g.Multiplicity);
    Real o = P(first + 1, 5);
    // Two atoms sharing the first site fill it together, so their occupancies are added to form
    // the reference.
    if (Shared_First_Site(first, nat)) o += P(first + 2, 5);
    const Integer m1 = sym::Get_Site_Multiplicity({P(first + 1, 1), P(first + 1, 2), P(first + 1, 3)}, g);
    // The reference is the occupancy times M over the site multiplicity m1. With M = 8, m1 = 4 and
    // occupancy 0.25 it is 0.5. A multiplicity of zero gives 0, which ends in the false return
    // instead of a division by zero.
    const Real factor = m1 > 0 ? M * o / static_cast<Real>(m1) : 0.0f;
    m.Phases.Occ_Factor(n) = factor;
    const bool divide = factor != 0.0f;
    for (Integer i = 1; i <= nat; ++i) {
        const Integer k = first + i;
        const Integer mult = sym::Get_Site_Multiplicity({P(k, 1), P(k, 2), P(k, 3)}, g);
        m.Atoms.Atom_Mult(k) = mult;
        Real& ratio = m.Setup_Work.Occ_Ratio(i);
        ratio = mult > 0 ? P(k, 5) * M / static_cast<Real>(mult) : 0.0f;
        Real f = 1.0f;
        const std::string symbol = Element_Symbol(k, f);
        // Relative to the reference 0.5, an atom of occupancy 0.25 on a site of multiplicity 8 (M
        // = 8) has 0.25 / 0.5 = 0.5, a half-filled site. With a zero reference the ratio stays
        // undivided.
        if (divide) ratio /= factor;
        Real mass = 0.0f;
        halvane::scattering::Get_Atomic_Mass(symbol, mass);
        const Real w = f * mass;
        // Multiplicity times ratio is the number of such atoms in the cell, so the sum is the mass
        // of the cell content.
        mass_sum += static_cast<Real>(mult) * ratio * w;
        if (list)
            Write(L, "(5a,f10.4)",
                  {"      -> Atom: ", m.Atoms.Typ(k).value, ",  Chemical element: ", symbol, "  Atomic Mass: ", w});
    }
    if (!divide) return false;
    // The reference enters squared: with a factor of 0.5 and a mass sum of 200, atz is 50.
    atz = factor * factor * mass_sum;
    return true;
}

void List_Cell_Content(Integer ph)
{
    Job_Model& m = Job();
    Phase_Setup& phs = m.Phases;
    const Integer nat = phs.Nat(ph);
    const Integer first = Atom_Offset(ph);
    // The same bounds as in List_Atomic_Masses; when they fail, the loops over atoms are skipped
    // and the content records come out empty.
    const bool atoms_fit = nat >= 1 && first >= 0 && first + nat <= NATS;

    // The mean ratio of the atom tables' occupancy times M / m tells whether sites are full.
    Real estimate = 0.0f, mean = 0.0f;
    if (atoms_fit) {
        const auto& ratio = m.Setup_Work.Occ_Ratio;
        estimate = ratio(1) + (Shared_First_Site(first, nat) ? ratio(2) : 0.0f);
        for (Integer i = 1; i <= nat; ++i) mean += ratio(i);
        mean /= static_cast<Real>(nat);
    }
    Write(L, "(/,a,/,a,/,a)",
          {" => IT IS ASSUMED THAT THE FIRST GIVEN SITE IS FULLY OCCUPIED ",
           "    OR THE FIRST AND SECOND ATOMS ARE IN THE SAME SITE WITH TOTAL FULL OCCUPATION",
           "  (If this is not the case, change the order of atoms to obtain correct values for the content of the "
           "unit cell)"});
    // A mean from 0.9999999 up to just below 1 counts as full but rounded, and neither note is
    // written.
    if (mean < 0.9999999f) Line(L, "    The phase contains sites partially occupied");
    else if (mean >= 1.0f)
        Write(L, "(a,f8.4)", {"    The given occupation factors have been obtained mutiplying m/M by ", estimate});

    // Has to come before the masses, because the site multiplicities are worked out from the
    // coordinates as fractions.
    if (atoms_fit) Layer_Coordinates_To_Fractions(ph, first, nat);

    Real mass_sum = 0.0f, atz = 0.0f;
    const bool have_reference = List_Atomic_Masses(ph, mass_sum, atz, true);
    if (!have_reference) {
        Line(L, " => The occupancy of the first site is zero: no reference for the content of the unit cell");
        Write(L, "(a,f14.2)", {"    ATZ is not calculated; the given value is kept:", phs.ATZ(ph)});
    } else if (phs.ATZ(ph) >= 2.0f && m.Flags.Seq_Mode != 1) {
        Write(L, "(2(a,f14.2))", {" => The given value of ATZ is", phs.ATZ(ph), " the program has calculated: ", atz});
        Line(L, "    The value of ATZ given in the input PCR file will be used for quantitative analysis");
    } else {
        phs.ATZ(ph) = atz;
        Write(L, "(a,f10.2)", {" => The suggested value of ATZ is", phs.ATZ(ph)});
        Line(L, "    This value will be used for quantitative analysis and ouput to the PCR/NEW file");
    }

    std::vector<Real> content, percent;
    std::vector<std::string> types, labels;
    for (Integer i = 1; atoms_fit && i <= nat; ++i) {
        const Integer k = first + i;
        const Real ratio = m.Setup_Work.Occ_Ratio(i);
        // Multiplicity 4 with ratio 0.5 gives 2 atoms in the cell and an occupation of 50 %.
        content.push_back(static_cast<Real>(m.Atoms.Atom_Mult(k)) * ratio);
        percent.push_back(100.0f * ratio);
        types.emplace_back(m.Atoms.Typ(k).value);
        labels.emplace_back(m.Atoms.Atom(k).value);
    }
    Line(L, " => The chemical content of the unit cell is: ");
    Content_Record("(20(5x,10(f8.4,a,a,a),/))", content, types, " + ");
    Line(L, " => The normalized site occupation numbers in % are: ");
    Content_Record("(20(10(5x,f8.4,a,a,a),/))", percent, labels, " : ");

    const Real volume = phs.Phase_Cell(ph).Volume;
    if (volume > 0.0f) {
        // The constant turns atomic mass units per cubic Angstrom into g/cm3: a mass sum of 200 in
        // a volume of 100 gives 3.321. The volume test above prevents a division by zero.
        const Real rho = mass_sum * 1.66058f / volume;
        Write(L, "(a,f8.3,a)", {" => The density (volumic mass) of the compound is: ", rho, " g/cm3"});
        Write(S, "(a,i2,a,f8.3,a)", {" => The density (volumic mass) of phase", ph, " is: ", rho, " g/cm3"});
    }
    halvane::mathgen::Init_Eps();
}

}  // namespace bremtok::engine

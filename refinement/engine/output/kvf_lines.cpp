// Value texts and fixed-column atom lines of the .kvf files.
#include "refinement/engine/output/kvf_lines.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/value_sigma.h"

namespace bremtok::engine {

namespace text = halvane::text;

// Get_Value_Sigma_Text writes into a field whose length is already set, so t starts as 80 blanks;
// the unused tail is trimmed off before the text is returned.
std::string Value_Sigma(Real v, Real s)
{
    std::string t(80, ' ');
    halvane::strings::Get_Value_Sigma_Text(v, s, t);
    return std::string(text::Trimmed(t));
}

std::string Placed_Line(std::string_view label, std::string_view species, std::span<const std::string> texts,
                        std::span<const std::size_t> cuts)
{
    std::string line = "Atom " + text::Pad(label, 6) + " " + text::Pad(species, 4);
    // The pad both extends and cuts, which keeps the columns fixed. With cuts 18 and 32 a text has
    // 14 columns: a 16-character one loses its last two when the next text is placed, while the
    // last text of the line is never cut. The shorter of the two spans ends the loop.
    for (std::size_t i = 0; i < texts.size() && i < cuts.size(); ++i) line = text::Pad(line, cuts[i]) + texts[i];
    return std::string(text::Trimmed(line));
}

std::string Kvf_Atom_Line(std::string_view label, std::string_view species, const std::array<Real, 5>& values,
                          const std::array<Real, 5>& sigmas)
{
    std::array<std::string, 5> t;
    for (std::size_t i = 0; i < 5; ++i) t[i] = Value_Sigma(values[i], sigmas[i]);
    static constexpr std::array<std::size_t, 5> cuts = {18, 32, 46, 60, 74};
    return Placed_Line(label, species, t, cuts);
}

std::string Kvf_Species(Integer ph, Integer a)
{
    const Job_Model& m = Job();
    const Phase_Setup& p = m.Phases;
    if (!(p.Bvs_Word(ph) == "BVS")) return m.Atoms.Typ(a).value;
    const Integer k = m.Atoms.Spc(a), nc = p.N_Cations(ph);
    // Species numbers run through the cations first, then the anions: with 3 cations, number 2 is
    // cation 2 and number 5 is anion 2. Numbers that fit neither list, or pass its 16 names, fall
    // back to the stored type.
    if (k >= 1 && k <= nc && k <= 16) return p.Cation_Names(k, ph).value;
    if (k > nc && k - nc <= 16) return p.Anion_Names(k - nc, ph).value;
    return m.Atoms.Typ(a).value;
}

std::vector<std::string> Kvf_Instruction_Lines(Integer ph)
{
    const Phase_Setup& p = Job().Phases;
    std::vector<std::string> r = {"!   Linkval instructions "};
    if (p.Jdi(ph) != 4) {
        r.push_back("DISTANCE ");
        r.push_back("RESTRAINTS ");
    }
    r.push_back(halvane::io::Format("(a,2f8.4)", {"DMAX ", p.Max_Dist(ph), p.Max_Angle(ph)}));
    r.push_back(halvane::io::Format("(a,f8.4)", {"TOL  ", p.Bvs_Tolerance(ph)}));
    return r;
}

Real Parameter_Sigma(Integer c)
{
    const Table<Real, 1>& s = Job().Refined.SVALX;
    // The range is tested before the table is read, so callers may pass the parameter number of a
    // fixed value as it is.
    if (c < 1 || c > static_cast<Integer>(s.upper(1))) return 0.0f;
    return s(c);
}

}  // namespace bremtok::engine

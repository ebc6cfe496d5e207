// The restraint-residual listing over the three restraint lists of the code tables.
#include "halvane/codes/restraint_residuals.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/codes/refinement_code_tables.h"

namespace halvane::codes {

namespace {

// Prints a section for each restraint kind that has entries, all to the same unit.
// Write_Restraint_Residuals turns the shared lists into uniform rows through Rows_Of, with
// Atom_Texts and Label_Of supplying the name columns, and Write_Section lays out the rows under
// the wording of their Section and sums the cost. Calculated values are printed as they stand in
// the lists, so they have to be filled in before the call.
constexpr std::size_t Atom_Text_Length = 14;

struct Section {
    std::string_view rule, title, header, cost_text;
};

// The header follows the row format: Atom1 begins in column 11, after the six-digit number and
// four blanks, and Atom2 begins 14 columns further on.
constexpr Section Distances{" ============================================================",
                            "   Distance Restraints: Atoms, Dobs, Dcalc, Sigma, delt/Sigma",
                            " Rest#    Atom1         Atom2              Dobs        Dcalc       Sigma   (Do-Dc)/Sigma",
                            "   Distance Restraints Cost = Sum{[(dobs-dcalc)/Sigma]^2} = "};
constexpr Section Angles{
    " =============================================================",
    "   Angle Restraints: Atoms, Angobs, Angcalc, Sigma, delt/Sigma",
    " Rest#    Atom1         Atom2          Atom3            Ang_obs    Ang_calc      Sigma   (Ao-Ac)/Sigma",
    "   Angle Restraints Cost = Sum{[(Ang_obs-Ang_calc)/Sigma]^2} = "};
constexpr Section Torsions{
    " =====================================================================",
    "   Torsion Angle Restraints: Atoms, Angobs, Angcalc, Sigma, delt/Sigma",
    " Rest#    Atom1         Atom2          Atom3          Atom4            Ang_obs    Ang_calc      Sigma   "
    "(Ao-Ac)/Sigma",
    "   Torsion Angle Restraints Cost = Sum{[(Ang_obs-Ang_calc)/Sigma]^2} = "};

// The trimmed label of atom n, blank for a number outside the list.
std::string Label_Of(const atoms::Atom_List_Type& atoms, int n)
{
    // The smaller of the vector's size and the stated count bounds the lookup; a negative count is
    // taken as no atoms.
    const std::size_t held = std::min(atoms.Atoms.size(), static_cast<std::size_t>(std::max(atoms.Num_Atoms, 0)));
    if (n < 1 || static_cast<std::size_t>(n) > held) return "";
    return std::string(atoms.Atoms[static_cast<std::size_t>(n - 1)].Label.trimmed());
}

// Atom texts of one restraint: the first label alone, each further one with its symmetry code.
template <class R, std::size_t N>
std::string Atom_Texts(const atoms::Atom_List_Type& atoms, const R& r,
                       const std::array<text::Fixed_Text<Sym_Code_Length>, N>& codes)
{
    std::string s = text::Pad(Label_Of(atoms, r.Atom_Index[0]), Atom_Text_Length);
    // There is one code fewer than there are atoms, so codes[i] goes with Atom_Index[i + 1]; the
    // first atom was written above without one.
    for (std::size_t i = 0; i < N; ++i)
        s += text::Pad(Label_Of(atoms, r.Atom_Index[i + 1]) + codes[i].str(), Atom_Text_Length);
    return s;
}

// One section from its rows (atom texts, observed, calculated, sigma).
struct Row {
    std::string atoms;
    float obs, calc, sigma;
};

void Write_Section(int unit, const Section& s, const std::vector<Row>& rows)
{
    // The empty entries print as blank lines, which set the ruled title off from the text before
    // it and from the header.
    for (std::string_view l : {std::string_view(), s.rule, s.title, s.rule, std::string_view(), s.header})
        io::Write_Formatted(unit, "(a)", {std::string(l)});
    float cost = 0.0f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Observed minus calculated, so a positive deviation means the calculated value is too
        // small. With 1.54 observed, 1.50 calculated and sigma 0.02 the row shows 2 and adds 4 to
        // the cost.
        const float d = r.obs - r.calc;
        // A sigma of 0 has no deviation: asterisks, and nothing added to the cost.
        std::string dev(12, '*');
        if (r.sigma != 0.0f) {
            dev = io::Format("(f12.5)", {d / r.sigma});
            cost += d * d / (r.sigma * r.sigma);
        }
        // The deviation goes in as ready-made text because it may be asterisks; both forms are 12
        // wide, so the column holds. Numbering starts again at 1 in each section.
        io::Write_Formatted(unit, "(i6,4x,a,3f12.5,a)",
                            {static_cast<int>(i + 1), r.atoms, r.obs, r.calc, r.sigma, dev});
    }
    io::Write_Formatted(unit, "(a)", {std::string()});
    // A plain sum over the rows, not divided by their number.
    io::Write_Formatted(unit, "(a,f12.5)", {std::string(s.cost_text), cost});
}

// Brings a list of any record type to the common row form; row does the conversion. Entries are
// read up to the count or the list size, whichever is smaller.
template <class R, class F>
std::vector<Row> Rows_Of(const arrays::Array<R, 1>& list, int count, F row)
{
    std::vector<Row> rows;
    for (arrays::Index k = 1; k <= std::min<arrays::Index>(count, list.size()); ++k) rows.push_back(row(list(k)));
    return rows;
}

}  // namespace

void Write_Restraint_Residuals(const atoms::Atom_List_Type& atoms, std::optional<int> unit)
{
    const int u = unit.value_or(6);
    // A kind without restraints gets no heading and no cost line.
    if (Distance_Restraint_Count >= 1)
        Write_Section(u, Distances, Rows_Of(Distance_Restraints, Distance_Restraint_Count, [&](const Distance_Restraint_Type& r) {
                          // The single code is wrapped in an array of one so that Atom_Texts can
                          // treat a distance like the longer restraints.
                          return Row{Atom_Texts(atoms, r, std::array{r.Sym_Code}), r.Dobs, r.Dcalc, r.Sigma};
                      }));
    if (Angle_Restraint_Count >= 1)
        Write_Section(u, Angles, Rows_Of(Angle_Restraints, Angle_Restraint_Count, [&](const Angle_Restraint_Type& r) {
                          return Row{Atom_Texts(atoms, r, r.Sym_Codes), r.Angobs, r.Angcalc, r.Sigma};
                      }));
    if (Torsion_Restraint_Count >= 1)
        Write_Section(u, Torsions, Rows_Of(Torsion_Restraints, Torsion_Restraint_Count, [&](const Torsion_Restraint_Type& r) {
                          return Row{Atom_Texts(atoms, r, r.Sym_Codes), r.Angobs, r.Angcalc, r.Sigma};
                      }));
}

}  // namespace halvane::codes

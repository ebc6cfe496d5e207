// The magnetic CIF of a phase in a magnetic space group: a template of bibliographic items
// around the refined magnetic structure.
#include "refinement/engine/output/magnetic_cif.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "refinement/engine/output/cif_rows.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

constexpr Integer Mcif_Unit = 61;
constexpr std::string_view Maintainer_Contact = "Bremtok maintainers (bremtok@bremtok.org)";

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// The comparison is exact because the rotation is an integer matrix; no tolerance is involved.
// Magnetic_CIF_Records uses it to pick out operators that only translate.
bool Identity(const halvane::math3d::Mat3_I& r)
{
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            if (r[i][j] != (i == j ? 1 : 0)) return false;
    return true;
}

// "   k  x,y,z,+1": the operator's symbol and its time-reversal sign.
std::string Operator_Row(const halvane::magnetic::Magnetic_Space_Group_Type& g, std::size_t k, Integer id,
                         bool force_plus)
{
    // k counts from 0 and indexes the group's tables, while id is the number printed. A k past the
    // symbols gives x,y,z, so a group without operators still gets a valid identity row.
    const std::string sym = k < g.Op_Symbols.size() ? Trim(g.Op_Symbols[k].value) : std::string("x,y,z");
    // A missing magnetic operator counts as +1, and force_plus overrides whatever the table holds.
    const bool plus = force_plus || k >= g.MOps.size() || g.MOps[k].Phase > 0.0f;
    return io::Format("(i4)", {id}) + "  " + sym + (plus ? ",+1" : ",-1");
}

}  // namespace

// The records are only collected here, in the order they will stand in the file, so the sequence
// of L calls is the layout. In each loop the values of a row must follow the order of the names
// pushed before it.
std::vector<std::string> Magnetic_CIF_Records(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    const halvane::magnetic::Magnetic_Space_Group_Type& g = m.Phases.MSpg(ph);
    std::vector<std::string> r;
    auto L = [&r](std::string s) { r.push_back(std::move(s)); };
    const std::string rule = "#" + std::string(77, '=');

    L(std::string(78, '#'));
    L("###      Bremtok-generated mCIF output file  (version: May 2016)          ###");
    L(std::string(78, '#'));
    L(" ");
    L("# Please notify any error or suggestion to: ");
    L("#" + std::string(11, ' ') + std::string(Maintainer_Contact));
    L("# Improvements will be progressively added as needed.");
    L(" ");
    L(rule);
    L(" data_global");
    L(rule);
    L(" ");
    // A block needs a name: the phase's, made a valid one.
    std::set<std::string> used{"global"};
    const std::string title(m.Phases.Phase_Name(ph).value);
    // The name is cut to 30 characters before it is made valid. The set starts with "global"
    // because data_global is already taken by the first block of this file.
    L("data_" + Cif_Block_Name(title.substr(0, std::min<std::size_t>(30, title.size())), ph, used));
    for (std::string_view s : {"_citation_journal_abbrev ?", "_citation_journal_volume ?", "_citation_page_first     ?",
                               "_citation_page_last      ?", "_citation_article_id     ?", "_citation_year           ?",
                               "loop_", "_citation_author_name", "?", "",
                               "_atomic_positions_source_database_code_ICSD  ?", "_atomic_positions_source_other    .  ",
                               "", "_Neel_temperature  ?", "_magn_diffrn_temperature  ?",
                               "_exptl_crystal_magnetic_properties_details", ";", ";", "_active_magnetic_irreps_details",
                               ";", ";", " ", "_magnetic_space_group_standard_setting  'no'"})
        L(std::string(s));
    L("_parent_space_group_name_H-M  \"" + Trim(strings::Remove_Blanks(g.Parent_Symbol.value)) + "\"");
    L("_parent_space_group.IT_number  " + io::Format("(i3)", {g.Parent_Number}));
    L("");
    L("_space_group.magn_number_BNS " + Trim(g.BNS_Number.value));
    L("_space_group.magn_name_BNS   " + Trim(strings::Remove_Blanks(g.BNS_Symbol.value)));
    L("_magnetic_space_group.transform_from_parent_Pp_abc  '" + Trim(g.Trn_From_Parent.value) + "'");
    L("_magnetic_space_group.transform_to_standard_Pp_abc  '" + Trim(g.Trn_To_Standard.value) + "'");
    L("_space_group.magn_number_OG  ?");
    L("_space_group.magn_name_OG    ?");
    L("");
    L("");
    const std::array<std::string, 6> cell = Cell_Texts(ph, p, true);
    const char* cell_names[6] = {"_cell_length_a    ", "_cell_length_b    ", "_cell_length_c    ",
                                 "_cell_angle_alpha ", "_cell_angle_beta  ", "_cell_angle_gamma "};
    // The texts from Cell_Texts are paired with the names by index, the three lengths first and
    // then the three angles, so both arrays must keep that order.
    for (std::size_t k = 0; k < 6; ++k) L(cell_names[k] + cell[k]);
    L("");
    L("");
    L("loop_");
    L("    _space_group_symop.magn_id");
    L("    _space_group_symop.magn_operation_xyz");
    // Centring_Kind 2 doubles the number of rows: 8 reduced operators give 16, and 8 for other
    // kinds. The same n later marks where the search for centring translations begins.
    const Integer n = g.Centring_Kind == 2 ? 2 * g.Num_Reduced_Ops : g.Num_Reduced_Ops;
    // At least one row is written even when n is 0, since a loop without values is not valid CIF.
    for (Integer k = 1; k <= std::max<Integer>(n, 1); ++k) L(Operator_Row(g, static_cast<std::size_t>(k - 1), k, false));
    if (g.Num_Centring >= 2 || g.Num_Anti_Centring >= 1) {
        L("");
        L("loop_");
        L("    _space_group_symop.magn_centering_id");
        L("    _space_group_symop.magn_centering_xyz");
        // The first centring row is the first operator with its sign forced to +1; the
        // translations found below are numbered from 2.
        L(Operator_Row(g, 0, 1, true));
        Integer id = 1;
        // The end is held to both the multiplicity and the size of Ops. A negative multiplicity is
        // raised to 0 before the cast, since it would otherwise turn into a huge unsigned number.
        const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(std::max(g.Multiplicity, 0)), g.Ops.size());
        // The first n operators are already in the loop above. Among the others, those with an
        // identity rotation are pure translations, with or without time reversal. With n 8 and
        // multiplicity 16, indices 8 to 15 are searched and the first match gets id 2.
        for (std::size_t k = static_cast<std::size_t>(std::max<Integer>(n, 0)); k < last; ++k)
            if (Identity(g.Ops[k].Rot)) L(Operator_Row(g, k, ++id, false));
    }
    L("");
    for (std::string_view s : {"loop_", "    _atom_site_label", "    _atom_site_type_symbol", "    _atom_site_fract_x",
                               "    _atom_site_fract_y", "    _atom_site_fract_z", "    _atom_site_U_iso_or_equiv",
                               "    _atom_site_occupancy", "    _atom_site_adp_type"})
        L(std::string(s));

    // Atoms of all phases share one list, phase after phase. If phases 1 and 2 have 4 and 6 atoms,
    // off is 10 for phase 3 and its first atom is number 11.
    Integer off = 0;
    for (Integer q = 1; q < ph; ++q) off += m.Phases.Nat(q);
    // With Jbt -6 the coordinates written are the stored ones plus the shifts of Atom_Mode_Shift,
    // and the deviations come from those shifts instead of from the coordinates' own parameters.
    const bool modes = m.Phases.Jbt(ph) == -6;
    const Real norm = m.Phases.Occ_Factor(ph);
    std::vector<std::string> aniso;
    std::vector<Integer> magnetic;
    for (Integer j = 1; j <= m.Phases.Nat(ph); ++j) {
        const Integer a = off + j;
        const std::string label = Trim(at.Atom(a).value);
        const std::string sym = Cif_Type_Symbol(ph, a);
        std::string row = " " + label + " " + Trim(sym);
        const Mode_Shift shift = modes ? Atom_Mode_Shift(ph, label) : Mode_Shift{};
        for (std::size_t c = 0; c < 3; ++c) {
            const Real x = at.Atom_Par(a, static_cast<Integer>(c) + 1);
            row += " " + (modes ? Value_Su(x + shift.shift[c], shift.sigma[c])
                                : Value_Su(x, Refined_Sigma(at.Atom_Par_Number(a, static_cast<Integer>(c) + 1))));
        }
        const Cif_Displacement d = Atom_Displacement(ph, a);
        row += " " + d.u_text;
        // f is the site's share of the general multiplicity: 4 positions out of 8 give 0.5. The
        // casts keep this from being an integer division, and a multiplicity of 0 gives f 0, which
        // leads to the "?" below.
        const Real f = g.Multiplicity != 0 ? static_cast<Real>(at.Atom_Mult(a)) / static_cast<Real>(g.Multiplicity) : 0.0f;
        if (f != 0.0f && norm != 0.0f) {
            // The stored occupancy contains f and the phase's factor, so both are divided out. A
            // stored 0.5 with f 0.5 and norm 1 gives 1. Results within 0.001 of 1, such as 0.9995,
            // are written as exactly 1.
            Real occ = at.Atom_Par(a, 5) / f / norm;
            if (std::fabs(occ - 1.0f) <= 0.001f) occ = 1.0f;
            const Integer no = at.Atom_Par_Number(a, 5);
            // The deviation is scaled by the same two divisors as the value, or the two would not
            // belong together; an unrefined occupancy gets 0.
            row += " " + Value_Su(occ, no > 0 ? Refined_Sigma(no) / f / norm : 0.0f);
        } else {
            // The placeholder keeps the number of values per row equal to the number of names, so
            // the displacement type stays in its own column.
            row += "  ?";
        }
        L(row + " " + d.adp_type);
        if (d.anisotropic_row) {
            std::string arow = " " + label;
            for (std::size_t k = 0; k < 6; ++k) arow += " " + Value_Su(d.u[k], d.su[k]);
            // Anisotropic rows are set aside because their loop can only follow the finished
            // atom-site loop. The type symbol goes last, as in the names of that loop.
            aniso.push_back(arow + "  " + sym);
        }
        if (at.N_t(a) == 1 || at.N_t(a) == 3) magnetic.push_back(a);
    }
    // Only with rows: a loop of names alone is no valid CIF.
    if (!aniso.empty()) {
        for (std::string_view s : {" ", "loop_", "    _atom_site_aniso_label ", "    _atom_site_aniso_U_11  ",
                                   "    _atom_site_aniso_U_22  ", "    _atom_site_aniso_U_33  ",
                                   "    _atom_site_aniso_U_12  ", "    _atom_site_aniso_U_13  ",
                                   "    _atom_site_aniso_U_23  ", "    _atom_site_aniso_type_symbol"})
            L(std::string(s));
        for (const std::string& s : aniso) L(s);
    }
    L(" ");
    L("");
    if (!magnetic.empty()) {
        for (std::string_view s : {"loop_", "    _atom_site_moment_label", "    _atom_site_moment_crystalaxis_x",
                                   "    _atom_site_moment_crystalaxis_y", "    _atom_site_moment_crystalaxis_z"})
            L(std::string(s));
    }
    // With Jbt 10 the moments are atom parameters 6 to 8, with deviations from their parameter
    // numbers. Otherwise they come from the phase's moment tables.
    const bool own_moments = m.Phases.Jbt(ph) == 10;
    Integer mm = 0;
    for (Integer a : magnetic) {
        // mm numbers the magnetic atoms alone, as the moment tables are indexed: if atoms 1 and 3
        // of the phase are magnetic, atom 3 reads slot 2. It must therefore advance for each entry
        // of the list.
        ++mm;
        std::string row = " " + Trim(at.Atom(a).value);
        for (Integer c = 0; c < 3; ++c) {
            if (own_moments) {
                row += " " + Value_Su(at.Atom_Par(a, 6 + c), Refined_Sigma(at.Atom_Par_Number(a, 6 + c)));
            } else if (mm <= N_Moment_Atom_Max) {
                const Real v = m.Phases.Moment_Components(c + 1, mm, ph);
                const Real s = m.Phases.Moment_Sigmas(c + 1, mm, ph);
                // A deviation of 0.0001 or less is passed on as 0, the same value an unrefined
                // quantity gets.
                row += " " + Value_Su(v, s > 1.0e-4f ? s : 0.0f);
            }
        }
        L(row);
    }
    L("");
    return r;
}

void Write_Magnetic_CIF(std::string_view file_name, Integer ph, Integer p)
{
    // All records exist before the file is touched, so the file is replaced in one step from a
    // complete list.
    const std::vector<std::string> records = Magnetic_CIF_Records(ph, p);
    Write_Whole_File(file_name, Mcif_Unit, records);
}

}  // namespace bremtok::engine

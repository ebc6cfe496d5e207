// The P1 magnetic CIF: propagation vectors, magnetic cell, centring and cell translations, and the moment of every generated site.
#include "refinement/engine/output/p1_magnetic_cif.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/base/vector_geometry.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/kvf_lines.h"
#include "refinement/engine/output/magnetic_site_moments.h"
#include "refinement/engine/output/phase_structure_files.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace m3 = halvane::math3d;

namespace {

using V3 = m3::Vec3_SP;

// Bounds the multiplier search on each axis separately, so the magnetic cell can reach 8 x 8 x 8 =
// 512 nuclear cells before centring.
constexpr int Largest_Multiplier = 8;

// One generated atom position. x starts in nuclear-cell fractions plus a translation and is later
// rescaled to the magnetic cell. label holds the bare atom name until the numbering step, and keep
// is cleared when an earlier site already occupies the position.
struct Site {
    V3 x{}, moment{};
    std::string label, species;
    bool keep = true;
};

// The centring vectors of the lattice letter, after the origin.
std::vector<V3> Centrings(char letter)
{
    // The two R vectors are those of the obverse setting on hexagonal axes. They add to whole
    // numbers, so with the origin they form a closed set of three.
    const Real h = 0.5f, t1 = 1.0f / 3.0f, t2 = 2.0f / 3.0f;
    switch (letter) {
    case 'A': return {{0, h, h}};
    case 'B': return {{h, 0, h}};
    case 'C': return {{h, h, 0}};
    case 'I': return {{h, h, h}};
    case 'R': return {{t2, t1, t1}, {t1, t2, t2}};
    case 'F': return {{h, h, 0}, {h, 0, h}, {0, h, h}};
    // P, and a letter not listed here, adds no vector, which leaves the cell translations alone.
    default: return {};
    }
}

// MFE3 gives Fe, JCU2 gives Cu; other species keep their letters, first upper and second lower.
std::string Type_Symbol(std::string_view typ)
{
    std::string s(text::Trimmed(text::Adjust_Left(typ)));
    // The final digit separates a form-factor name from a plain element: MFE3 loses its M and its
    // 3, while MN has no digit and stays whole to become Mn. Just one digit is removed.
    if (s.size() >= 2 && (s[0] == 'M' || s[0] == 'J') && s.back() >= '0' && s.back() <= '9') s = s.substr(1, s.size() - 2);
    if (!s.empty()) s[0] = text::To_Upper(s[0]);
    if (s.size() >= 2) s[1] = text::To_Lower(s[1]);
    return s;
}

}  // namespace

// Works in stages that must keep their order: multipliers from the propagation vectors,
// translations that fill the magnetic cell, sites with moments for each atom, operator and
// translation, then rescaling, removal of repeats, numbering and text. The records are collected
// in memory, so the early returns of false leave no partly written file.
bool Write_P1_MCIF(Integer k, Integer noff)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& at = m.Atoms;
    // Phases and atoms count from 1. k is tested before Nat(k) is read, and the last test keeps
    // atom noff + Nat(k) within the NATS atoms that the site loop indexes.
    if (k < 1 || k > NPHT || noff < 0 || noff + ph.Nat(k) > NATS) return false;

    // Propagation vectors and the multipliers of the magnetic cell.
    const Integer nv = std::min<Integer>(ph.Nvk_Negative(k) == "Y" ? ph.Nvk(k) / 2 : ph.Nvk(k), N_EQ);
    // Starting at one gives a phase without propagation vectors its nuclear cell.
    std::array<int, 3> mult{1, 1, 1};
    std::vector<std::string> vector_lines;
    // Runs at least once, so that a phase with nv = 0 still gets a vector record, labelled GM. The
    // multiplier search is skipped in that case.
    for (Integer v = 1; v <= std::max<Integer>(nv, 1); ++v) {
        const std::vector<float> kv = {ph.Kvec(k, v, 1), ph.Kvec(k, v, 2), ph.Kvec(k, v, 3)};
        if (nv > 0)
            for (int c = 0; c < 3; ++c) {
                // Finds the smallest multiplier that makes the component integral: 0 stops at 1,
                // while 0.5 fails at 1 and stops at 2, where the product is 1.
                int i = 1;
                while (i <= Largest_Multiplier && !halvane::mathgen::Is_Integer(static_cast<float>(i) * kv[c])) ++i;
                if (i > Largest_Multiplier) return false;  // not commensurate within an eightfold cell
                mult[c] = std::max(mult[c], i);
            }
        std::string vt(34, ' ');
        strings::Get_Vector_Text_Denom24(kv, vt);
        std::string inner(text::Trimmed(vt));
        // Drops the first and last characters of the vector text, as the record adds its own
        // quotes. The length test matters because substr(1, ...) on an empty string throws.
        if (inner.size() >= 2) inner = inner.substr(1, inner.size() - 2);
        const std::string label = nv == 0 ? "GM" : strings::Remove_Blanks(io::Format("(a,i0)", {"Kv_", v}));
        vector_lines.push_back(std::string(text::Trimmed(label)) + "  '" + inner + "'");
    }

    // Cell and centring translations of the magnetic cell: (i, j, l), then each plus a centring.
    const char letter = ph.Spg_Symbol(k).value[0];
    const std::vector<V3> centrings = Centrings(letter);
    std::vector<V3> translations;
    for (int i = 0; i < mult[0]; ++i)
        for (int j = 0; j < mult[1]; ++j)
            for (int l = 0; l < mult[2]; ++l) {
                const V3 t{static_cast<Real>(i), static_cast<Real>(j), static_cast<Real>(l)};
                translations.push_back(t);
                for (const V3& c : centrings) translations.push_back({t[0] + c[0], t[1] + c[1], t[2] + c[2]});
            }

    // The sites of every atom under every operator and translation.
    const bool basis = ph.Isy(k) == -2;
    const auto& cell = ph.Phase_Cell(k);
    const auto& ops = ph.Spg(k).Ops;
    // Capped by the operator list as well as by N_EQ, since s - 1 indexes that list below.
    const Integer nsym = std::min<Integer>({ph.Nsym(k), static_cast<Integer>(ops.size()), N_EQ});
    const V3 k1{ph.Kvec(k, 1, 1), ph.Kvec(k, 1, 2), ph.Kvec(k, 1, 3)};
    // The entry after the nsym operators tells whether the inversion centre carries time reversal.
    // Inversion alone leaves a moment, an axial vector, as it is, so the sign changes just when
    // this flag is set.
    const bool centre_reverses = !basis && ph.Time_Rev(k, 1) == 1 && nsym + 1 <= N_EQ + 1 && ph.Time_Rev(k, nsym + 1) == -1;
    const bool spherical = ph.Jbt(k) == -1 || ph.Jbt(k) == -10;
    std::vector<Site> sites;
    for (Integer a = noff + 1; a <= noff + ph.Nat(k); ++a) {
        // In a basis-function phase, atoms with N_t 0 or 2 are left out altogether, positions
        // included.
        if (basis && (at.N_t(a) == 0 || at.N_t(a) == 2)) continue;
        const auto par = [&](Integer c) { return at.Atom_Par(a, c); };
        const V3 x{par(1), par(2), par(3)};
        const Integer mag = at.Mag(a);
        // Real and imaginary parts of the atom's moment. For the spherical Jbt codes they are
        // converted to crystal-axis components first, because the operators' matrices turn those
        // components.
        V3 re{par(6), par(7), par(8)}, im{par(9), par(10), par(11)};
        if (!basis && spherical) {
            re = m3::Spherical_To_Crystal(par(6), par(7), par(8), cell.Orth_Cr_cel, cell.Cell_Lengths);
            im = m3::Spherical_To_Crystal(par(9), par(10), par(11), cell.Orth_Cr_cel, cell.Cell_Lengths);
        }
        for (Integer s = 1; s <= nsym; ++s) {
            const V3 r = Apply_Operator(ops[static_cast<std::size_t>(s - 1)], x);
            V3 rr{}, ri{};
            // The phase is in turns, not radians: it is multiplied by 2 pi below.
            Real p = par(12);
            if (basis) {
                // Basis_Moment is asked for operator s itself, so this branch applies neither a
                // turning matrix nor Mag_Phase.
                const Complex_Moment b = Basis_Moment(k, a, s);
                rr = b.re;
                ri = b.im;
            } else {
                // A set outside the phase's matrices (Mag negative or beyond them) leaves the moment unturned.
                m3::Mat3_SP turn{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
                const bool in_sets = mag >= 1 && mag <= NMAGM;
                if (in_sets) {
                    const Integer v = ph.Mag_Rot_Index(k, mag, s);
                    const Integer av = std::abs(v);
                    // The identity is cleared before the index is read, so an index of 0 or beyond
                    // 36 gives a zero moment for this operator. A negative index takes the matrix
                    // of its absolute value with the signs reversed: -5 uses entry 4, negated.
                    turn = {};
                    if (av >= 1 && av <= 36) {
                        const auto& t = halvane::symmetry::Standard_Rotations[static_cast<std::size_t>(av - 1)];
                        for (int i = 0; i < 3; ++i)
                            for (int j = 0; j < 3; ++j) turn[i][j] = static_cast<Real>(v < 0 ? -t[i][j] : t[i][j]);
                    }
                }
                rr = Turned(turn, re);
                ri = Turned(turn, im);
                // Without a valid set the phases of set 1 are used, although the moment itself
                // stays unturned.
                p += ph.Mag_Phase(k, in_sets ? mag : 1, s);
            }
            for (const V3& t : translations) {
                // Each translation advances the phase by k1 . t. With k1 = (0.5,0,0), p = 0 and t
                // = (1,0,0), q is 0.5, the cosine is -1 and the real part of the moment is
                // reversed in the second cell.
                const Real q = p + k1[0] * t[0] + k1[1] * t[1] + k1[2] * t[2];
                const Real cq = static_cast<Real>(std::cos(2.0 * 3.14159265358979323846 * q));
                const Real sq = static_cast<Real>(std::sin(2.0 * 3.14159265358979323846 * q));
                Site site;
                for (int c = 0; c < 3; ++c) {
                    site.x[c] = r[c] + t[c];
                    site.moment[c] = rr[c] * cq + ri[c] * sq;
                }
                site.label = std::string(at.Atom(a).trimmed());
                site.species = Type_Symbol(at.Typ(a).value);
                sites.push_back(site);
                // The centre is at the origin, so -r replaces r while the translation stays the
                // same. The inverted site therefore shares q, and its moment, up to the sign, with
                // its partner.
                if (ph.Cen(k) == 2) {
                    Site inverted = site;
                    for (int c = 0; c < 3; ++c) {
                        inverted.x[c] = -r[c] + t[c];
                        if (centre_reverses) inverted.moment[c] = -site.moment[c];
                    }
                    sites.push_back(inverted);
                }
            }
        }
    }
    // Division must come before reduction. With a multiplier of 2, x = 1.25 becomes 0.625; reduced
    // first it would be 0.25, then 0.125, and fall on the site of the first cell.
    for (Site& s : sites) {
        for (int c = 0; c < 3; ++c) s.x[c] /= static_cast<Real>(mult[static_cast<std::size_t>(c)]);
        s.x = halvane::mathgen::Reduce_Into_Unit_Cell(s.x);
    }
    // Atoms on special positions are generated several times over. The earliest site within a
    // summed difference of 0.001, in magnetic-cell fractions, survives with its own moment. Labels
    // and moments are not compared, so of two atoms sharing a position the first listed remains.
    for (std::size_t i = 0; i < sites.size(); ++i) {
        if (!sites[i].keep) continue;
        for (std::size_t j = i + 1; j < sites.size(); ++j)
            if (sites[j].keep && std::abs(sites[i].x[0] - sites[j].x[0]) + std::abs(sites[i].x[1] - sites[j].x[1]) +
                                         std::abs(sites[i].x[2] - sites[j].x[2]) <=
                                     0.001f)
                sites[j].keep = false;
    }
    // Generation order is preserved, which keeps the sites of one atom together for the numbering
    // below.
    std::vector<Site> kept;
    for (const Site& s : sites)
        if (s.keep) kept.push_back(s);
    {
        int counter = 0;
        std::string previous;
        for (Site& s : kept) {
            // Compares with the bare label of the preceding site, saved before the suffix is
            // added: Fe, Fe, O become Fe_1, Fe_2, O_1. Consecutive atoms with the same label
            // continue one count, which keeps their site labels distinct.
            counter = s.label == previous ? counter + 1 : 1;
            previous = s.label;
            s.label = strings::Remove_Blanks(io::Format("(a,a,i0)", {s.label, "_", counter}));
            s.label = std::string(text::Trimmed(s.label));
        }
    }

    // The records.
    std::vector<std::string> out;
    auto put = [&out](std::string_view s) { out.emplace_back(s); };
    for (std::string_view s : {"#  ---------------------------------------------", "#  Magnetic CIF file generated by Bremtok in P1",
                               "#  ---------------------------------------------",
                               "# This is a simple mCIF in P1 in the magnetic unit cell",
                               "# This is valid only for simple commensurate structures",
                               "# (waiting for a more appropriate tool in the future...)"})
        put(s);
    put("# MagCIF file for: " + std::string(ph.Phase_Name(k).trimmed()));
    std::string date(40, ' ');
    halvane::sysutil::Write_Date_Time(std::nullopt, &date);
    put(text::Trimmed(date));
    for (std::string_view s :
         {" ", "data_", "_citation_journal_abbrev ?", "_citation_journal_volume ?", "_citation_page_first     ?",
          "_citation_page_last      ?", "_citation_article_id     ?", "_citation_year           ?", "loop_",
          "_citation_author_name", "?", "", "_atomic_positions_source_database_code_ICSD  ?",
          "_atomic_positions_source_other    .  ", "", "_Neel_temperature  ?", "_magn_diffrn_temperature  ?",
          "_exptl_crystal_magnetic_properties_details", ";", ";", "_active_magnetic_irreps_details", ";", ";", " ",
          "_magnetic_space_group_standard_setting  'no'"})
        put(s);
    put("_parent_space_group.name_H-M  \"" + std::string(ph.Spg_Symbol(k).trimmed()) + "\"");
    for (std::string_view s :
         {"", "_space_group.magn_number_BNS  ?", "_space_group.magn_name_BNS    ?", "_space_group.magn_number_OG   ?",
          "_space_group.magn_name_OG     ?", "", "loop_", "_irrep_id", "_irrep_dimension", "_small_irrep_dimension",
          "_irrep_direction_type", "_irrep_action", "_irrep_modes_number", " ?  ?  ?  ?  ?  ?", ""})
        put(s);
    const char* cell_tags[6] = {"_cell_length_a    ", "_cell_length_b    ", "_cell_length_c    ",
                                "_cell_angle_alpha ", "_cell_angle_beta  ", "_cell_angle_gamma "};
    for (int c = 0; c < 3; ++c) {
        // A length and its standard deviation scale together: 5.0 with 0.001 at multiplier 2 gives
        // 10.0 with 0.002. The angles need no change, since the magnetic axes are parallel to the
        // nuclear ones.
        const Real f = static_cast<Real>(mult[static_cast<std::size_t>(c)]);
        put(cell_tags[c] + Value_Sigma(cell.Cell_Lengths[c] * f, cell.Cell_Lengths_Std[c] * f));
    }
    for (int c = 0; c < 3; ++c) put(cell_tags[3 + c] + Value_Sigma(cell.Cell_Angles[c], cell.Cell_Angles_Std[c]));
    for (std::string_view s : {"", "loop_", "_magnetic_propagation_vector_seq_id", "_magnetic_propagation_vector_kxkykz"})
        put(s);
    // The vectors remain in terms of the parent cell, not of the enlarged one.
    for (const std::string& s : vector_lines) put(s);
    // Identity is the sole operation listed, because symmetry, centring and translations have
    // already been expanded into explicit sites.
    for (std::string_view s : {"", "loop_", "_space_group_symop.magn_id", "_space_group_symop.magn_operation_xyz",
                               "_space_group_symop.magn_operation_mxmymz", "1   x,y,z,+1  mx,my,mz", "", "loop_",
                               "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
                               "_atom_site_fract_z", "_atom_site_occupancy"})
        put(s);
    // A label longer than its eight columns is written whole, a blank after it, so that labels
    // that differ only after the eighth character stay apart.
    const auto label_field = [](const std::string& l) { return text::Pad(l, std::max<std::size_t>(8, l.size() + 1)); };
    for (const Site& s : kept)
        put(io::Format("(a,a6,3f14.5,f8.4)", {label_field(s.label), s.species, s.x[0], s.x[1], s.x[2], 1.0f}));
    for (std::string_view s : {"", "loop_", "_atom_site_moment_label", "_atom_site_moment_crystalaxis_x",
                               "_atom_site_moment_crystalaxis_y", "_atom_site_moment_crystalaxis_z"})
        put(s);
    // Uses the same list and the same label text as the position loop, since the label is what
    // ties a moment to its site. Sites with zero moment are written too.
    for (const Site& s : kept)
        put(io::Format("(a,3f14.5)", {label_field(s.label), s.moment[0], s.moment[1], s.moment[2]}));
    put("");

    const std::string name = Phase_File_Name(k, ".mcif");
    return Write_Whole_File(name, out);
}

}  // namespace bremtok::engine

// The refinement vectors into patterns, phases, cells and atoms.
#include "pairdist/pdf_parameter_update.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "halvane/base/trig.h"
#include "halvane/codes/vector_to_records.h"
#include "halvane/crystal/cell_type.h"
#include "pairdist/chemical_formula.h"
#include "pairdist/model_pdf.h"
#include "pairdist/pdf_job.h"
#include "pairdist/supercell_atoms.h"

namespace bremtok::pairdist {

namespace {

namespace cd = halvane::codes;

// A trigonal group on rhombohedral axes carries the threefold axis along [111], which permutes
// the three axes.
bool Rhombohedral_Axes(const halvane::symmetry::Space_Group_Type& spg)
{
    // The matrix sought sends (x, y, z) to (z, x, y). On hexagonal axes the threefold axis lies
    // along c, which holds r[2][2] at 1 or -1, so no operator passes and the group gets the
    // hexagonal rule.
    for (const auto& op : spg.Ops) {
        const auto& r = op.Rot;
        if (r[0][2] == 1 && r[1][0] == 1 && r[2][1] == 1 && r[0][0] == 0 && r[1][1] == 0 && r[2][2] == 0) return true;
    }
    return false;
}

// The letter of a Mono_ rule is the unique axis, whose angle stays free: Mono_B leaves beta. None
// leaves all six values as they are.
enum class Cell_Rule { None, Mono_A, Mono_B, Mono_C, Orthorhombic, Tetragonal, Hexagonal, Rhombohedral, Cubic };

Cell_Rule Rule_Of(const halvane::symmetry::Space_Group_Type& spg)
{
    const std::string system = spg.Crystal_System.str();
    // Trailing blanks are cut before the comparison. For an all-blank text find_last_not_of gives
    // npos, and npos + 1 wraps to 0, so the name is empty and the rule is None.
    const auto is = [&](std::string_view name) { return std::string_view(system).substr(0, system.find_last_not_of(' ') + 1) == name; };
    if (is("Monoclinic")) {
        const std::string setting = spg.Setting_Choice.str();
        // The first letter found wins, in the order b, c, a. A monoclinic setting without any of
        // them keeps three free angles.
        if (setting.find('b') != std::string::npos) return Cell_Rule::Mono_B;
        if (setting.find('c') != std::string::npos) return Cell_Rule::Mono_C;
        if (setting.find('a') != std::string::npos) return Cell_Rule::Mono_A;
        return Cell_Rule::None;
    }
    if (is("Orthorhombic")) return Cell_Rule::Orthorhombic;
    if (is("Tetragonal")) return Cell_Rule::Tetragonal;
    if (is("Trigonal")) return Rhombohedral_Axes(spg) ? Cell_Rule::Rhombohedral : Cell_Rule::Hexagonal;
    if (is("Hexagonal")) return Cell_Rule::Hexagonal;
    if (is("Cubic")) return Cell_Rule::Cubic;
    return Cell_Rule::None;
}

// The six cell values after the rules: the lengths and angles of value[0..5].
void Apply_Rule(Cell_Rule rule, float* v)
{
    // The order is a, b, c, alpha, beta, gamma. Hexagonal turns 5.0, 5.1, 13.0, 89, 91, 119 into
    // 5.0, 5.0, 13.0, 90, 90, 120. A change here needs the same change in Cell_Parameter_Drives,
    // or the derivatives describe another cell.
    switch (rule) {
    case Cell_Rule::Mono_B: v[3] = v[5] = 90.0f; break;
    case Cell_Rule::Mono_C: v[3] = v[4] = 90.0f; break;
    case Cell_Rule::Mono_A: v[4] = v[5] = 90.0f; break;
    case Cell_Rule::Orthorhombic: v[3] = v[4] = v[5] = 90.0f; break;
    case Cell_Rule::Tetragonal: v[1] = v[0]; v[3] = v[4] = v[5] = 90.0f; break;
    case Cell_Rule::Hexagonal: v[1] = v[0]; v[3] = v[4] = 90.0f; v[5] = 120.0f; break;
    case Cell_Rule::Rhombohedral: v[1] = v[2] = v[0]; v[4] = v[5] = v[3]; break;
    case Cell_Rule::Cubic: v[1] = v[2] = v[0]; v[3] = v[4] = v[5] = 90.0f; break;
    case Cell_Rule::None: break;
    }
}

cd::NonAtomic_Parameter_Type* Element(int e)
{
    // Elements count from 1. Both Num_Params and the real length limit e, so callers must expect
    // null.
    auto& list = Job().PDF_Parameters;
    if (e < 1 || e > list.Num_Params || static_cast<std::size_t>(e) > list.Params.size()) return nullptr;
    return &list.Params[static_cast<std::size_t>(e - 1)];
}

bool Coded(int e)
{
    const cd::NonAtomic_Parameter_Type* p = Element(e);
    return p && p->Code != 0;
}

// The element's value and deviation into the field, when it carries a code.
void Take(int e, float& value, float& deviation, bool magnitude = false)
{
    const cd::NonAtomic_Parameter_Type* p = Element(e);
    // Without a code the field keeps its own value and deviation, whatever the list holds.
    if (!p || p->Code == 0) return;
    value = magnitude ? std::fabs(p->Value) : p->Value;
    deviation = p->Std;
}

bool Any_Cell_Code(int k)
{
    const int b = Phase_Parameter_Base(k) + Cell_A_Offset;
    for (int q = 0; q < 6; ++q)
        if (Coded(b + q)) return true;
    return false;
}

void Cell_Step(int k)
{
    PDF_Job& job = Job();
    const auto fi = static_cast<std::size_t>(k - 1);
    if (fi >= job.Cells.size() || fi >= job.Space_Groups.size()) return;
    const int b = Phase_Parameter_Base(k) + Cell_A_Offset;
    float v[6], sd[6];
    // All six elements are read, coded or not, so the uncoded ones must already hold the phase's
    // cell. A missing element returns before anything has been changed.
    for (int q = 0; q < 6; ++q) {
        const cd::NonAtomic_Parameter_Type* p = Element(b + q);
        if (!p) return;
        v[q] = p->Value;
        sd[q] = p->Std;
    }
    Apply_Rule(Rule_Of(job.Space_Groups[fi]), v);
    // The ruled values go back into the list so that it agrees with the cell: a cubic a of 5.43
    // also replaces the elements of b and c.
    for (int q = 0; q < 6; ++q) Element(b + q)->Value = v[q];
    halvane::cells::Set_Crystal_Cell({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, job.Cells[fi], std::nullopt,
                                     halvane::math3d::Vec3_SP{sd[0], sd[1], sd[2]},
                                     halvane::math3d::Vec3_SP{sd[3], sd[4], sd[5]});
    // The angle tables may be shorter than Cells, so they grow before fi is used as an index.
    if (job.Angle_Cosines.size() < job.Cells.size()) job.Angle_Cosines.resize(job.Cells.size());
    if (job.Angle_Sines.size() < job.Cells.size()) job.Angle_Sines.resize(job.Cells.size());
    for (int q = 0; q < 3; ++q) {
        job.Angle_Cosines[fi][static_cast<std::size_t>(q)] = halvane::mathgen::Cosd_SP(v[3 + q]);
        job.Angle_Sines[fi][static_cast<std::size_t>(q)] = halvane::mathgen::Sind_SP(v[3 + q]);
    }
    if (fi < job.Phases.size()) Set_Supercell_Cell(k, job.Phases[fi]);
}

}  // namespace

Cell_Drives Cell_Parameter_Drives(const halvane::symmetry::Space_Group_Type& spg)
{
    Cell_Drives d{};
    // Starts with each element driving its own parameter; the rules then remove or redirect
    // drives.
    for (int q = 0; q < 6; ++q) d[static_cast<std::size_t>(q)][static_cast<std::size_t>(q)] = true;
    const auto fix = [&](int q) { d[static_cast<std::size_t>(q)][static_cast<std::size_t>(q)] = false; };
    // The tied element loses its own drive and the leading one gains it. For a cubic group row 0
    // ends true at a, b and c, and the other five rows are empty.
    const auto tie = [&](int from, int to) {
        d[static_cast<std::size_t>(to)][static_cast<std::size_t>(to)] = false;
        d[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)] = true;
    };
    switch (Rule_Of(spg)) {
    case Cell_Rule::Mono_B: fix(3); fix(5); break;
    case Cell_Rule::Mono_C: fix(3); fix(4); break;
    case Cell_Rule::Mono_A: fix(4); fix(5); break;
    case Cell_Rule::Orthorhombic: fix(3); fix(4); fix(5); break;
    case Cell_Rule::Tetragonal: tie(0, 1); fix(3); fix(4); fix(5); break;
    case Cell_Rule::Hexagonal: tie(0, 1); fix(3); fix(4); fix(5); break;
    case Cell_Rule::Rhombohedral: tie(0, 1); tie(0, 2); tie(3, 4); tie(3, 5); break;
    case Cell_Rule::Cubic: tie(0, 1); tie(0, 2); fix(3); fix(4); fix(5); break;
    case Cell_Rule::None: break;
    }
    return d;
}

void Apply_Cell_Constraints(int k)
{
    // Without a cell code nothing is touched, even if the present cell does not fit the rules.
    if (k < 1 || k > Job().Num_Phases || !Any_Cell_Code(k)) return;
    Cell_Step(k);
}

void Vector_To_PDF_Model(std::optional<std::string_view> mode)
{
    PDF_Job& job = Job();
    const std::string_view m = mode ? *mode : std::string_view("s");
    // The list must be updated first, because Take and Cell_Step below read their values from it.
    cd::Vector_To_NonAtomic_Parameters(job.PDF_Parameters, m);

    for (int p = 1; p <= job.Num_Patterns && static_cast<std::size_t>(p) <= job.Patterns.size(); ++p) {
        PDF_Pattern& pat = job.Patterns[static_cast<std::size_t>(p - 1)];
        const int b = Parameters_Per_Pattern * (p - 1);
        Take(b + 1, pat.Scale, pat.Scale_Std);
        // The width parameters may go negative in the list; the pattern gets the magnitude, so
        // -0.03 arrives as 0.03 while the list keeps its sign.
        Take(b + 2, pat.Qdamp, pat.Qdamp_Std, true);
        Take(b + 3, pat.Qbroad, pat.Qbroad_Std, true);
    }

    const int nph = std::min<int>(job.Num_Phases, static_cast<int>(job.Phases.size()));
    float others = 0.0f;
    for (int k = 1; k <= nph; ++k) {
        const auto fi = static_cast<std::size_t>(k - 1);
        PDF_Phase& ph = job.Phases[fi];
        const int b = Phase_Parameter_Base(k);
        // The last phase takes what the others leave: 0.5 and 0.3 give 0.2, and a single phase
        // gets 1. Uncoded fractions count too, since others adds the field after Take.
        if (k < nph) {
            Take(b + Fraction_Offset, ph.Concentration, ph.Concentration_Std);
            others += ph.Concentration;
        } else {
            ph.Concentration = 1.0f - others;
        }
        Take(b + Delta1_Offset, ph.Delta1, ph.Delta1_Std);
        Take(b + Delta2_Offset, ph.Delta2, ph.Delta2_Std);
        // The cell comes before the atoms and the density, which uses the new volume.
        if (Any_Cell_Code(k)) Cell_Step(k);
        Take(b + Size_Offset, ph.Particle_Size, ph.Particle_Size_Std);
        Take(b + Sharpf_Offset, ph.Sharpening, ph.Sharpening_Std);
        // A phase without atom, group or cell-atom entries still got its scalar parameters above;
        // the atom steps are skipped.
        if (fi >= job.Asym_Atoms.size() || fi >= job.Space_Groups.size() || fi >= job.Cell_Atoms.size()) continue;
        // The asymmetric unit must be current before the cell atoms are generated from it.
        cd::Vector_To_Atom_Parameters(job.Asym_Atoms[fi], m);
        Generate_Supercell_Atoms(k, job.Asym_Atoms[fi], job.Space_Groups[fi], ph, job.Cell_Atoms[fi]);
        // A density of the structure follows its cell and occupancies; a given one stays.
        if (ph.Mass_Density < 0.0f && fi < job.Cells.size()) {
            // The mass density is dropped on purpose: the field's negative value marks a density
            // that follows the structure, and storing a result there would stop later updates.
            float mass = 0.0f;
            Compound_Densities(job.Asym_Atoms[fi], job.Space_Groups[fi].Multiplicity, job.Cells[fi].Volume,
                               ph.Number_Density, mass);
        }
    }
}

}  // namespace bremtok::pairdist

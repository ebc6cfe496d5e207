// Super-cell atoms of a phase: orbits, rotated tensors and copies over the cells.
#include "pairdist/supercell_atoms.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/symmetry_state.h"

namespace bremtok::pairdist {

namespace at = halvane::atoms;
namespace sf = halvane::structure_files;
using halvane::math3d::Mat3_I;
using halvane::math3d::Vec3_SP;

namespace {

// R U R^T with U symmetric in the order 11 22 33 12 13 23.
at::Tensor6_SP Rotate_U(const Mat3_I& r, const at::Tensor6_SP& u)
{
    // The six values become a full symmetric matrix, each off-diagonal one written twice, so that
    // plain matrix products can be used.
    const float m[3][3] = {{u[0], u[3], u[4]}, {u[3], u[1], u[5]}, {u[4], u[5], u[2]}};
    float ru[3][3]{}, out[3][3]{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int l = 0; l < 3; ++l) ru[i][j] += static_cast<float>(r[i][l]) * m[l][j];
    // The second product runs along row j of R, which is multiplication by its transpose.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int l = 0; l < 3; ++l) out[i][j] += ru[i][l] * static_cast<float>(r[j][l]);
    // The product is symmetric, so the upper triangle is enough. For the rotation (-y, x, z), U11
    // and U22 change places and U12 changes sign.
    return {out[0][0], out[1][1], out[2][2], out[0][1], out[0][2], out[1][2]};
}

// The cell atoms copied into every cell of the block, cell (0, 0, 0) first and the atoms
// innermost, in the block's fractions, each named label_iijjkk; column k of Supercell_Op from
// ops, the other columns kept. False, with out empty and the error pair set, when the atoms
// cannot be allocated.
bool Fill_Block(int k, const std::vector<at::Atom_Type>& cell, const std::vector<std::int32_t>& ops,
                const std::array<std::int32_t, 3>& block, at::Atom_List_Type& out)
{
    const int na = block[0], nb = block[1], nc = block[2];
    // The product is formed in 64 bits so that it can be compared with the 32-bit limit: 100 x 100
    // x 100 cells of 3000 atoms make 3,000,000,000, above 2,147,483,647. Such a block takes the
    // same failure path as a refused allocation.
    const long long total = static_cast<long long>(na) * nb * nc * static_cast<long long>(cell.size());
    int status = 0;
    if (total > std::numeric_limits<std::int32_t>::max()) status = -1;
    else at::Allocate_Atom_List(static_cast<std::int32_t>(total), out, &status);
    if (status != 0) {
        out = at::Atom_List_Type{};
        sf::Set_Structure_File_Error(" => The atoms of the super-cell cannot be allocated");
        return false;
    }

    PDF_Job& job = Job();
    // A phase number outside 1 to Max_Phases still gets its atoms, but no operator column is
    // written for it.
    const bool own = k >= 1 && k <= Max_Phases;
    if (own && job.Supercell_Op.size() < static_cast<std::size_t>(k)) job.Supercell_Op.resize(static_cast<std::size_t>(k));
    // The pointer is taken after the resize, which may move the columns. Nothing below may resize
    // Supercell_Op while it is in use.
    std::vector<std::int32_t>* op_column = own ? &job.Supercell_Op[static_cast<std::size_t>(k - 1)] : nullptr;
    // Old entries of the column go, and atoms without an operator keep 0. Mark_Sharpened_Distances
    // takes only 1 as the identity, so it does not mark them in its first two classes.
    if (op_column) op_column->assign(static_cast<std::size_t>(total), 0);

    // The reciprocals are formed once, so every copy divides alike.
    const float ra = 1.0f / static_cast<float>(na), rb = 1.0f / static_cast<float>(nb),
                rc = 1.0f / static_cast<float>(nc);
    std::size_t next = 0;
    // The loop order fixes the numbering: an atom's index is ((i * nb + j) * nc + l) * cell.size()
    // + q. In a 2 x 1 x 2 block with 8 atoms per cell, cell (1, 0, 1) starts at index 24. The
    // operator column is filled with the same index, so both must keep this order.
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j)
            for (int l = 0; l < nc; ++l)
                for (std::size_t q = 0; q < cell.size(); ++q) {
                    const at::Atom_Type& e = cell[q];
                    at::Atom_Type& g = out.Atoms[next];
                    g = e;
                    // The three cell indices count from 0 and take two digits each: "Cu_001" in
                    // cell (1, 0, 0) becomes "Cu_001_010000".
                    g.Label = std::string(e.Label.trimmed()) + "_" + halvane::io::Format("(3i2.2)", {i, j, l});
                    // The cell's index is added before the scaling: x = 0.5 in the second of two
                    // cells gives (1 + 0.5) / 2 = 0.75. Coordinates are not reduced into the range
                    // 0 to 1.
                    g.X = {(static_cast<float>(i) + e.X[0]) * ra, (static_cast<float>(j) + e.X[1]) * rb,
                           (static_cast<float>(l) + e.X[2]) * rc};
                    // Each copy is a separate entry of the list and stands for one position only,
                    // whatever multiplicity the source atom had.
                    g.Mult = 1;
                    // The operator depends on the place q in the cell alone, so the copies of an
                    // image share its number in all cells of the block.
                    if (op_column && q < ops.size()) (*op_column)[next] = ops[q];
                    ++next;
                }
    out.Num_Atoms = static_cast<std::int32_t>(total);
    return true;
}

}  // namespace

void Set_Supercell_Cell(int k, const PDF_Phase& phase)
{
    PDF_Job& job = Job();
    // A phase without a cell is passed over silently; the super-cells stay as they were.
    if (k < 1 || static_cast<std::size_t>(k) > job.Cells.size()) return;
    const auto idx = static_cast<std::size_t>(k - 1);
    // The list is only ever lengthened here, so super-cells already set for other phases are kept.
    if (job.Supercells.size() < job.Cells.size()) job.Supercells.resize(job.Cells.size());
    const halvane::cells::Cell_Type& cell = job.Cells[idx];
    Vec3_SP lengths = cell.Cell_Lengths;
    // Only the lengths grow: 4.0 with a multiplier of 3 gives 12.0. The angles pass unchanged, and
    // Set_Crystal_Cell fills the super-cell's record from both.
    for (int i = 0; i < 3; ++i) lengths[i] *= static_cast<float>(phase.Supercell[i]);
    halvane::cells::Set_Crystal_Cell(lengths, cell.Cell_Angles, job.Supercells[idx]);
}

// Works in two stages: the symmetry operators turn the asymmetric atoms into the contents of one
// cell, then Fill_Block repeats that cell over the block. The result is emptied first, so asym
// must not be the same list as cell_atoms, and a false return leaves cell_atoms empty with the
// error text set.
bool Generate_Supercell_Atoms(int k, const at::Atom_List_Type& asym, const halvane::symmetry::Space_Group_Type& spg,
                              const PDF_Phase& phase, at::Atom_List_Type& cell_atoms)
{
    cell_atoms = at::Atom_List_Type{};
    const int na = phase.Supercell[0], nb = phase.Supercell[1], nc = phase.Supercell[2];
    if (na < 1 || nb < 1 || nc < 1) {
        sf::Set_Structure_File_Error(" => The super-cell multipliers must be positive");
        return false;
    }
    const int mult = spg.Multiplicity;
    const int n = std::min<int>(asym.Num_Atoms, static_cast<int>(asym.Atoms.size()));

    // The images of one cell, named label_NNN, with their operators.
    std::vector<at::Atom_Type> images;
    std::vector<std::int32_t> image_ops;
    // The two buffers are as long as the group's multiplicity and are reused for each atom; only
    // the first q entries belong to the current orbit.
    std::vector<Vec3_SP> orbit(static_cast<std::size_t>(std::max(mult, 1)));
    std::vector<int> ops(orbit.size());
    halvane::symmetry::Point_Orbit_Options options;
    options.keep_unreduced = true;
    for (int a = 0; a < n; ++a) {
        const at::Atom_Type& atom = asym.Atoms[static_cast<std::size_t>(a)];
        // The site multiplicity is a divisor in the occupancy below, so an atom without one ends
        // the generation.
        if (atom.Mult <= 0) {
            sf::Set_Structure_File_Error(" => Atom " + std::string(atom.Label.trimmed()) + " has no site multiplicity");
            return false;
        }
        // Takes the site's share out of the occupancy: with a group multiplicity of 16, an atom of
        // multiplicity 4 and occupancy 0.25 gets 0.25 * 16 / 4 = 1 at each of its positions.
        const float o = atom.Occ * static_cast<float>(mult) / static_cast<float>(atom.Mult);
        int q = 0;
        halvane::symmetry::Get_Point_Orbit(atom.X, spg, q, orbit, ops, options);
        if (halvane::symmetry::Symmetry_Error || q < 1) {
            sf::Set_Structure_File_Error(" => The orbit of atom " + std::string(atom.Label.trimmed()) +
                                         " cannot be made");
            return false;
        }
        for (int j = 0; j < q; ++j) {
            at::Atom_Type g;
            g.Label = Fixed_Text<12>(std::string(atom.Label.trimmed()) + "_" + halvane::io::Format("(i3.3)", {j + 1})).str();
            g.Chem_Symbol = atom.Chem_Symbol;
            g.Sfac_Symbol = atom.Sfac_Symbol;
            g.Biso = atom.Biso;
            const int op = std::clamp(ops[static_cast<std::size_t>(j)], 1, static_cast<int>(spg.Ops.size()));
            // Only the rotation part is applied, because a translation moves the atom without
            // turning its tensor.
            g.U = spg.Ops.empty() ? atom.U : Rotate_U(spg.Ops[static_cast<std::size_t>(op - 1)].Rot, atom.U);
            g.U_Kind = "u_ij";
            g.Thermal_Kind = atom.Thermal_Kind;
            g.X = orbit[static_cast<std::size_t>(j)];
            g.Occ = o;
            // The number of the asymmetric atom, from 1, travels with the image, and Fill_Block
            // copies it into all cells.
            g.Ind[0] = a + 1;
            images.push_back(g);
            // Pushed in step with the image, since Fill_Block pairs the two lists by position.
            image_ops.push_back(ops[static_cast<std::size_t>(j)]);
        }
    }

    if (!Fill_Block(k, images, image_ops, phase.Supercell, cell_atoms)) return false;
    // Done last, so a failure in the atoms leaves the phase's earlier super-cell unchanged.
    Set_Supercell_Cell(k, phase);
    return true;
}

// Takes atoms that already fill one cell, so no symmetry is applied; the given codes go into the
// operator column as they are. Unlike Generate_Supercell_Atoms it does not set the super-cell's
// lengths, which is left to Set_Supercell_Cell. The checks all come before the job is changed.
bool Make_Cell_Block_Atoms(int phase_number, std::span<const std::string> labels,
                           std::span<const std::string> chem_symbols, std::span<const std::string> sfac_symbols,
                           std::span<const std::string> thermal_kinds, std::span<const float> occupancies,
                           std::span<const Vec3_SP> coordinates, std::span<const float> biso,
                           std::span<const at::Tensor6_SP> u, std::span<const std::int32_t> codes, int n,
                           const PDF_Phase& phase, at::Atom_List_Type& atoms)
{
    atoms = at::Atom_List_Type{};
    const auto& block = phase.Supercell;
    if (block[0] < 1 || block[1] < 1 || block[2] < 1) {
        sf::Set_Structure_File_Error(" => The super-cell multipliers must be positive");
        return false;
    }
    // Two digits per index after the 13 characters of the label.
    if (block[0] > 100 || block[1] > 100 || block[2] > 100) {
        sf::Set_Structure_File_Error(" => A block of more than 100 cells along an axis has cell indices above 99, "
                                     "which the labels cannot hold");
        return false;
    }
    // Stricter than Fill_Block, which would make the atoms and leave out the operator column.
    if (phase_number < 1 || phase_number > Max_Phases) {
        sf::Set_Structure_File_Error(" => There is no phase " + std::to_string(phase_number) + " for the cell-block atoms");
        return false;
    }
    // A negative n counts as 0. The lists may be longer than n, and the surplus is ignored, but
    // none may be shorter.
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    for (const std::size_t size : {labels.size(), chem_symbols.size(), sfac_symbols.size(), thermal_kinds.size(),
                                   occupancies.size(), coordinates.size(), biso.size(), u.size(), codes.size()})
        if (size < count) {
            sf::Set_Structure_File_Error(" => Fewer cell atoms are given than the " + std::to_string(count) + " asked for");
            return false;
        }
    std::vector<at::Atom_Type> cell(count);
    for (std::size_t q = 0; q < count; ++q) {
        const std::string_view label = halvane::text::Trimmed(labels[q]);
        // The limit follows from the block label: 13 characters, an underscore and six digits make
        // 20.
        if (label.size() > 13) {
            sf::Set_Structure_File_Error(" => The label " + std::string(label) +
                                         " is longer than 13 characters: the cell indices do not fit after it");
            return false;
        }
        at::Atom_Type& g = cell[q];
        g.Label = label;
        g.Chem_Symbol = chem_symbols[q];
        g.Sfac_Symbol = sfac_symbols[q];
        g.Thermal_Kind = thermal_kinds[q];
        g.Occ = occupancies[q];
        g.X = coordinates[q];
        g.Biso = biso[q];
        g.U = u[q];
    }
    PDF_Job& job = Job();
    // Columns are made for all the job's phases, not just this one: phase 2 of 4 gives at least 4
    // columns, the untouched new ones empty. Existing columns are not shortened.
    const std::size_t columns = std::max<std::size_t>(static_cast<std::size_t>(phase_number),
                                                      static_cast<std::size_t>(std::clamp(job.Num_Phases, 0, Max_Phases)));
    if (job.Supercell_Op.size() < columns) job.Supercell_Op.resize(columns);
    return Fill_Block(phase_number, cell, std::vector<std::int32_t>(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(count)),
                      block, atoms);
}

}  // namespace bremtok::pairdist

// Super-cell atoms of a phase: orbits, rotated tensors and copies over the cells.
#include "pairdist/supercell_atoms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

struct Image {
    std::string name;
    Vec3_SP x{};
    int op = 1;
    int parent = 0;
    at::Tensor6_SP u{};
    float occ = 0.0f;
};

// R U R^T with U symmetric in the order 11 22 33 12 13 23.
at::Tensor6_SP Rotate_U(const Mat3_I& r, const at::Tensor6_SP& u)
{
    const float m[3][3] = {{u[0], u[3], u[4]}, {u[3], u[1], u[5]}, {u[4], u[5], u[2]}};
    float ru[3][3]{}, out[3][3]{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int l = 0; l < 3; ++l) ru[i][j] += static_cast<float>(r[i][l]) * m[l][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int l = 0; l < 3; ++l) out[i][j] += ru[i][l] * static_cast<float>(r[j][l]);
    return {out[0][0], out[1][1], out[2][2], out[0][1], out[0][2], out[1][2]};
}

}  // namespace

void Set_Supercell_Cell(int k, const PDF_Phase& phase)
{
    PDF_Job& job = Job();
    if (k < 1 || static_cast<std::size_t>(k) > job.Cells.size()) return;
    const auto idx = static_cast<std::size_t>(k - 1);
    if (job.Supercells.size() < job.Cells.size()) job.Supercells.resize(job.Cells.size());
    const halvane::cells::Cell_Type& cell = job.Cells[idx];
    Vec3_SP lengths = cell.Cell_Lengths;
    for (int i = 0; i < 3; ++i) lengths[i] *= static_cast<float>(phase.Supercell[i]);
    halvane::cells::Set_Crystal_Cell(lengths, cell.Cell_Angles, job.Supercells[idx]);
}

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

    std::vector<Image> images;
    std::vector<Vec3_SP> orbit(static_cast<std::size_t>(std::max(mult, 1)));
    std::vector<int> ops(orbit.size());
    halvane::symmetry::Point_Orbit_Options options;
    options.keep_unreduced = true;
    for (int a = 0; a < n; ++a) {
        const at::Atom_Type& atom = asym.Atoms[static_cast<std::size_t>(a)];
        if (atom.Mult <= 0) {
            sf::Set_Structure_File_Error(" => Atom " + std::string(atom.Label.trimmed()) + " has no site multiplicity");
            return false;
        }
        const float o = atom.Occ * static_cast<float>(mult) / static_cast<float>(atom.Mult);
        int q = 0;
        halvane::symmetry::Get_Point_Orbit(atom.X, spg, q, orbit, ops, options);
        if (halvane::symmetry::Symmetry_Error || q < 1) {
            sf::Set_Structure_File_Error(" => The orbit of atom " + std::string(atom.Label.trimmed()) +
                                         " cannot be made");
            return false;
        }
        for (int j = 0; j < q; ++j) {
            Image e;
            e.name = std::string(atom.Label.trimmed()) + "_" + halvane::io::Format("(i3.3)", {j + 1});
            e.name = std::string(Fixed_Text<12>(e.name).trimmed());
            e.x = orbit[static_cast<std::size_t>(j)];
            e.op = ops[static_cast<std::size_t>(j)];
            e.parent = a + 1;
            const int op = std::clamp(e.op, 1, static_cast<int>(spg.Ops.size()));
            e.u = spg.Ops.empty() ? atom.U : Rotate_U(spg.Ops[static_cast<std::size_t>(op - 1)].Rot, atom.U);
            e.occ = o;
            images.push_back(std::move(e));
        }
    }

    const long long total = static_cast<long long>(na) * nb * nc * static_cast<long long>(images.size());
    int status = 0;
    if (total > std::numeric_limits<std::int32_t>::max()) status = -1;
    else at::Allocate_Atom_List(static_cast<std::int32_t>(total), cell_atoms, &status);
    if (status != 0) {
        cell_atoms = at::Atom_List_Type{};
        sf::Set_Structure_File_Error(" => The atoms of the super-cell cannot be allocated");
        return false;
    }

    PDF_Job& job = Job();
    const bool own = k >= 1 && k <= Max_Phases;
    if (own && job.Supercell_Op.size() < static_cast<std::size_t>(k)) job.Supercell_Op.resize(static_cast<std::size_t>(k));
    std::vector<std::int32_t>* op_column = own ? &job.Supercell_Op[static_cast<std::size_t>(k - 1)] : nullptr;
    if (op_column) op_column->assign(static_cast<std::size_t>(total), 0);

    // The reciprocals are formed once, so every copy divides alike.
    const float ra = 1.0f / static_cast<float>(na), rb = 1.0f / static_cast<float>(nb),
                rc = 1.0f / static_cast<float>(nc);
    std::size_t next = 0;
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j)
            for (int l = 0; l < nc; ++l)
                for (const Image& e : images) {
                    const at::Atom_Type& parent = asym.Atoms[static_cast<std::size_t>(e.parent - 1)];
                    at::Atom_Type& g = cell_atoms.Atoms[next];
                    g.Label = e.name + "_" + halvane::io::Format("(3i2.2)", {i, j, l});
                    g.Chem_Symbol = parent.Chem_Symbol;
                    g.Sfac_Symbol = parent.Sfac_Symbol;
                    g.Biso = parent.Biso;
                    g.U = e.u;
                    g.U_Kind = "u_ij";
                    g.Thermal_Kind = parent.Thermal_Kind;
                    g.X = {(static_cast<float>(i) + e.x[0]) * ra, (static_cast<float>(j) + e.x[1]) * rb,
                           (static_cast<float>(l) + e.x[2]) * rc};
                    g.Occ = e.occ;
                    g.Mult = 1;
                    g.Ind[0] = e.parent;
                    if (op_column) (*op_column)[next] = e.op;
                    ++next;
                }
    cell_atoms.Num_Atoms = static_cast<std::int32_t>(total);
    Set_Supercell_Cell(k, phase);
    return true;
}

}  // namespace bremtok::pairdist

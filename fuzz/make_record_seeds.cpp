// Writes the seed inputs of the stored-record fuzz targets (cell, atom list, space group)
// into the corpus folder given as the argument, from records built by the library itself.
#include <cstdio>
#include <string>
#include <vector>

#include "halvane/base/units.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_record_io.h"

namespace io = halvane::io;
namespace cells = halvane::cells;
namespace atoms = halvane::atoms;
namespace symmetry = halvane::symmetry;

namespace {

constexpr int Unit = 30;

template <class Write>
bool Write_File(const std::string& path, Write&& write)
{
    if (io::Open_Unit(Unit, path, {io::Open_Status::Replace, io::Open_Action::Write}) != 0) return false;
    write(Unit);
    return io::Close_Unit(Unit) == 0;
}

cells::Cell_Type Cell(float a, float b, float c, float alpha, float beta, float gamma, const char* frame)
{
    cells::Cell_Type cell;
    cells::Set_Crystal_Cell({a, b, c}, {alpha, beta, gamma}, cell, frame, halvane::math3d::Vec3_SP{0.001f, 0.002f, 0.003f},
                            halvane::math3d::Vec3_SP{0.01f, 0.02f, 0.0f});
    return cell;
}

atoms::Atom_Type Atom(const char* label, const char* symbol, float x, float y, float z, bool aniso)
{
    atoms::Atom_Type a;
    a.Label = label;
    a.Chem_Symbol = symbol;
    a.Sfac_Symbol = symbol;
    a.X = {x, y, z};
    a.X_Std = {0.0001f, 0.0002f, 0.0f};
    a.X_Codes = {11, 21, 0};
    a.Occ = 0.5f;
    a.Biso = 0.75f;
    a.Mult = 4;
    a.Atomic_Number = 26;
    if (aniso) {
        a.Thermal_Kind = "aniso";
        a.U_Kind = "u_ij";
        a.U = {0.01f, 0.012f, 0.009f, 0.001f, 0.0f, -0.002f};
    }
    a.Num_Free = 2;
    a.Free_Vars[0] = 1.5f;
    a.Info = "from seed";
    return a;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    const std::vector<cells::Cell_Type> cell_list = {Cell(5.4307f, 5.4307f, 5.4307f, 90, 90, 90, "C"),
                                                     Cell(4.1f, 5.2f, 6.3f, 81, 95.5f, 110.25f, "A")};
    for (const auto access : {cells::Record_Access::Stream, cells::Record_Access::Sequential}) {
        const std::string kind = access == cells::Record_Access::Stream ? "stream" : "sequential";
        ok = ok && Write_File(dir + "/cell_record/two_cells_" + kind, [&](int u) {
                 for (const auto& c : cell_list) cells::Write_Cell_Unformatted(c, u, access);
             });
        atoms::Atom_List_Type list;
        list.Atoms = {Atom("Fe1", "Fe", 0.125f, 0.25f, 0.5f, false), Atom("O2", "O", -0.1f, 0.33f, 0.0f, true)};
        list.Num_Atoms = 2;
        ok = ok && Write_File(dir + "/atom_record/two_atoms_" + kind,
                              [&](int u) { atoms::Write_Atom_List_Unformatted(list, u, access); });
        atoms::Atom_List_Type none;
        none.Num_Atoms = 0;
        ok = ok && Write_File(dir + "/atom_record/no_atoms_then_one_" + kind, [&](int u) {
                 atoms::Write_Atom_List_Unformatted(none, u, access);
                 list.Atoms.resize(1);
                 list.Num_Atoms = 1;
                 atoms::Write_Atom_List_Unformatted(list, u, access);
             });
    }
    for (const char* symbol : {"P 1", "P 21/c", "I 41/a m d", "R -3 c"}) {
        symmetry::Space_Group_Type spg;
        symmetry::Set_SpaceGroup(symbol, spg);
        if (symmetry::Symmetry_Error) return 1;
        std::string name = symbol;
        for (char& c : name)
            if (c == ' ' || c == '/' || c == '-') c = '_';
        ok = ok && Write_File(dir + "/spacegroup_record/" + name,
                              [&](int u) { symmetry::Write_SpaceGroup_Unformatted(spg, u); });
    }
    return ok ? 0 : 1;
}

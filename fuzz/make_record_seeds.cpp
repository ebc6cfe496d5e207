// Writes the seed inputs of the stored-record fuzz targets (cell, atom list, space group, the
// binary copy of the magnetic database) into the corpus folder given as the argument, from
// records built by the library itself.
//
// Damage table: none, it writes the seeds of the stored-record targets and reads nothing
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "halvane/base/units.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/magnetic/database_cache.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_record_io.h"

namespace io = halvane::io;
namespace cells = halvane::cells;
namespace atoms = halvane::atoms;
namespace symmetry = halvane::symmetry;

namespace {

// One unit number serves for the whole run, because Write_File closes it before the next seed
// opens it.
constexpr int Unit = 30;

// Opens the file on Unit, hands the unit number to the callback, which writes one or more records,
// and closes it again. The result is true only when both the open and the close return 0; after a
// failed open the callback is not run.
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

// With aniso false, the thermal kind, the U kind and the U values keep the defaults of Atom_Type,
// so the two kinds of atom give records with different contents.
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

// Where the block of group g (1-based) starts in the binary copy of the magnetic database: 8
// bytes (its two BNS number parts) before its number label and symbol; the end for g = 1652.
std::size_t Group_Start(const std::vector<unsigned char>& file, int g)
{
    namespace mag = halvane::magnetic;
    // Lets Group_Blocks ask for the group after the last one and get the end of the file as its
    // bound.
    if (g > mag::Num_Magnetic_Groups) return file.size();
    const mag::Db_Group& d = mag::Db_Group_Of(g);
    // Label and symbol stand next to each other in the file, so joined they make a longer key than
    // either alone.
    const std::string key = d.BNS_Number.str() + d.BNS_Symbol.str();
    // The search skips the first 4176 bytes, which lie before the group blocks; the caller has
    // checked that the file is at least that long.
    const auto at = std::search(file.begin() + 4176, file.end(), key.begin(), key.end());
    return static_cast<std::size_t>(at - file.begin()) - 8;
}

// Copies the blocks of groups first to last, both included: 1 and 4 give the bytes from the start
// of group 1 up to the start of group 5.
std::vector<unsigned char> Group_Blocks(const std::vector<unsigned char>& file, int first, int last)
{
    return {file.begin() + static_cast<std::ptrdiff_t>(Group_Start(file, first)),
            file.begin() + static_cast<std::ptrdiff_t>(Group_Start(file, last + 1))};
}

bool Magnetic_Cache_Seeds(const std::string& dir)
{
    namespace mag = halvane::magnetic;
    // Has to come first: Group_Start takes its search keys from the database in memory.
    mag::Read_Magnetic_Database();
    if (mag::Db_Error) return false;
    const std::string path = dir + "/magnetic_cache/whole.tmp";
    mag::Write_Magnetic_Database_Binary(path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // The whole copy is removed before the size check, so it does not stay among the seeds even
    // when that check fails.
    std::remove(path.c_str());
    if (mag::Db_Error || file.size() < 4176) return false;
    // The seeds start at the group blocks: the target puts point operators in front.
    const auto put = [&](const std::string& name, const std::vector<unsigned char>& b) {
        // An ofstream creates no folders, so magnetic_cache must already exist under dir.
        std::ofstream out(dir + "/magnetic_cache/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return static_cast<bool>(out);
    };
    return put("groups_1_to_4", Group_Blocks(file, 1, 4)) && put("group_62_448", Group_Blocks(file, 541, 541)) &&
           put("groups_1242_and_1243", Group_Blocks(file, 1242, 1243));
}

}  // namespace

// Exit status is 2 for a wrong argument count, 1 when a seed could not be made and 0 otherwise.
// Once ok is false, the && chains skip the remaining writes.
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
    // The same records are written once per access kind, and the kind ends the file name, so
    // neither set overwrites the other.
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
        // The callback cuts list down to one atom, so this must follow the two-atom seed. The list
        // is built anew in each pass, so the second access kind starts with two atoms again.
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
        // A slash would be taken as a folder separator in the path. "P 21/c" becomes "P_21_c" and
        // "R -3 c" becomes "R__3_c"; the four names stay distinct.
        for (char& c : name)
            if (c == ' ' || c == '/' || c == '-') c = '_';
        ok = ok && Write_File(dir + "/spacegroup_record/" + name,
                              [&](int u) { symmetry::Write_SpaceGroup_Unformatted(spg, u); });
    }
    ok = ok && Magnetic_Cache_Seeds(dir);
    return ok ? 0 : 1;
}

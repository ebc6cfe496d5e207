// Quenmap's readers as the damage table runs them: `quenmap_read <what> <file>` reads the file
// through the routine its File > Open calls, on the headless kit, and prints every box the user
// would see; the status is 1 when the file was refused, 0 when it was read.
#include <string>

#include "damage/drivers/driver_main.h"
#include "fourier/gui/atom_cluster.h"
#include "fourier/gui/input_file.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/settings.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace {

namespace q = bremtok::quenmap;

using bremtok_driver::Error_Shown;

const bremtok_driver::Readers& Readers()
{
    static const bremtok_driver::Readers readers = {
        // A command file opened: its job into the dialogs.
        {"inp",
         [](const std::string& file) {
             q::Read_Input_File(file);
             return !q::Model().Error_Flag;
         }},
        // The isosurface view's cluster, code.enl beside the map: a monoclinic cell, P 1 21/c 1 and
        // two atoms, as the map of its fuzz target holds them.
        {"enl",
         [](const std::string& file) {
             q::Map_Model& m = q::Model();
             halvane::cells::Set_Crystal_Cell({7.0f, 5.0f, 6.0f}, {90.0f, 105.0f, 90.0f}, m.Cell);
             halvane::symmetry::Set_SpaceGroup("P 1 21/c 1", m.SpG);
             halvane::atoms::Allocate_Atom_List(2, m.Map_Atoms);
             m.Map_Atoms.Atoms[0].X = {0.1f, 0.2f, 0.3f};
             m.Map_Atoms.Atoms[1].X = {0.35f, 0.15f, 0.05f};
             q::Main_State().Code_Name = file.ends_with(".enl") ? file.substr(0, file.size() - 4) : file;
             q::Read_Cluster_File();
             return !Error_Shown();
         }},
        // quenmap.set as the start reads it, with the start's box. A settings file is never
        // refused: its damaged lines keep their defaults and the box says so.
        {"settings",
         [](const std::string& file) {
             q::Quenmap_Environment env;
             q::Set_Default_Levels(env);
             q::Read_Settings_File(env, file);
             q::Tell_Settings_Notes(env);
             return true;
         }},
        // A DENSITY_MAP file opened: converted to its .bin beside it.
        {"map",
         [](const std::string& file) {
             q::Map_Model& m = q::Model();
             m.Map_File = file;
             m.Binary_File = (file.ends_with(".map") ? file.substr(0, file.size() - 4) : file) + ".bin";
             q::Convert_Density_Map();
             return !m.Error_Flag;
         }},
    };
    return readers;
}

}  // namespace

int main(int argc, char** argv) { return bremtok_driver::Run("quenmap_read", Readers(), argc, argv); }

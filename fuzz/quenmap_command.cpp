// Fuzz target: Quenmap's reader of command files (Read_Input_File, over Read_Command_Lines).
// Input: the file's bytes, written in a scratch directory of the target's own. The model keeps
// at most 800 atoms with labels of at most 4 characters, a symbol of at most 20 as written,
// a known kind; written again and read back, a model that read cleanly with values its formats
// hold gives the same atoms, kind, grid and peak count.
//
// Damage table: Quenmap's command file (.inp), opened by File > Open
//   run: quenmap_read inp c.inp
//   fixture: quenmap_inp
//   damage: c.inp
//   texts: 1 3
//   optional: 8:1 8:2
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fourier/gui/input_file.h"
#include "fourier/gui/map_model.h"
#include "fuzz/fuzz_input.h"
#include "halvane/base/string_basics.h"
#include "kit/kit.h"
#include "kit/script.h"

namespace q = bremtok::quenmap;
namespace fs = std::filesystem;

namespace {

const fs::path& Scratch()
{
    static const fs::path& dir = [] () -> const fs::path& {
        kit::WInitialise();
        return bremtok_fuzz::Scratch_Directory("bremtok_fuzz_quenmap_command");
    }();
    fs::current_path(dir);
    return dir;
}

bool Within(float v, float bound) { return std::abs(v) < bound; }

// Every number fits its field (a wider one is written as asterisks, which read as no number).
bool Writable(const q::Map_Model& m)
{
    if (m.Grid[0] > 999 || m.Grid[1] > 999 || m.Grid[2] > 999 || std::abs(m.N_Peaks) > 99999) return false;
    for (int i = 0; i < 3; ++i)
        if (!Within(m.Cell.Cell_Lengths[i], 99.0f) || !Within(m.Cell.Cell_Angles[i], 9999.0f) || !Within(m.List_Dist[i], 99.0f))
            return false;
    for (float v : {m.F000, m.Scale, m.S_Min, m.S_Max, m.Sigma_Cut})
        if (!Within(v, 9999.0f)) return false;
    for (int i = 0; i < m.Atoms.Num_Atoms; ++i) {
        const auto& a = m.Atoms.Atoms[i];
        for (float x : a.X)
            if (!(std::abs(x) < 99.0f)) return false;
        if (!(std::abs(a.Occ) < 999.0f)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& dir = Scratch();
    kit::script::Reset();
    std::ofstream(dir / "f.inp", std::ios::binary | std::ios::trunc) << bremtok_fuzz::As_Text(data, size);
    q::Map_Model& m = q::Model();
    m = {};
    q::Read_Input_File("f.inp");
    bremtok_fuzz::Check(m.Atoms.Num_Atoms >= 0 && m.Atoms.Num_Atoms <= q::Max_Input_Atoms, "more atoms than the store holds");
    bremtok_fuzz::Check(static_cast<int>(m.Atoms.Atoms.size()) == m.Atoms.Num_Atoms, "the atom count differs from the list");
    for (const auto& a : m.Atoms.Atoms) bremtok_fuzz::Check(a.Label.trimmed().size() <= 4, "a label longer than 4 characters");
    bremtok_fuzz::Check(m.Spg_Symbol.size() <= 20, "a symbol longer than 20 characters");
    bremtok_fuzz::Check(m.Fourier_Kind >= 1 && m.Fourier_Kind <= 6, "an unknown kind of map");
    if (!m.Error_Flag && Writable(m)) {
        q::Map_Model again;
        q::Read_Command_Lines(q::Command_File_Lines(m), again);
        if (m.Atom_File.empty()) bremtok_fuzz::Check(again.Atoms.Num_Atoms == m.Atoms.Num_Atoms, "the atoms read back differently");
        bremtok_fuzz::Check(again.Fourier_Kind == m.Fourier_Kind, "the kind read back differently");
        bremtok_fuzz::Check(again.Spg_Symbol == m.Spg_Symbol, "the symbol read back differently");
        bremtok_fuzz::Check(again.N_Peaks == m.N_Peaks, "the peak count read back differently");
        if (m.Grid[0] > 0 && m.Grid[1] > 0 && m.Grid[2] > 0) bremtok_fuzz::Check(again.Grid == m.Grid, "the grid read back differently");
    }
    fs::remove(dir / "f.inp");
    return 0;
}

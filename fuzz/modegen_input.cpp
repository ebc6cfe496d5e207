// Fuzz target: the representation-analysis reader over outside text, with everything it runs
// at the KVEC line (space group, little group, irreps, sites). A stop with the system's message
// is a fine end; a crash, a hang or a record beyond its bounds is not. Input: the lines of a file.
//
// Damage table: Modegen's input (.smb, .kvf)
//   run: Modegen nio
//   fixture: modegen
//   damage: nio.smb
//   outputs: nio.mdg nio.brk
//   texts: 1 2
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/program.h"
#include "halvane/base/reading.h"
#include "irreps/modegen_state.h"
#include "irreps/representation_input.h"

namespace mg = bremtok::irreps;
using bremtok_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::reading::Text_File file;
    if (!halvane::reading::Take_Text("m.smb", bremtok_fuzz::As_Text(data, size), file).empty())
        return 0;  // bytes of no text are refused before any line is read
    mg::Reset_Modegen();
    mg::Modegen().input_file = "m.smb";
    mg::Modegen().unended = file.unended;
    const std::vector<std::string>& lines = file.lines;
    try {
        mg::Read_Representation_Input(lines);
    } catch (const halvane::program::Program_Stop&) {
        return 0;
    }
    const mg::Modegen_State& st = mg::Modegen();
    const auto& gk = st.gk_irreps;
    Check(gk.nops >= 0 && gk.nops <= mg::Max_Gk_Ops && gk.nirreps >= 0 && gk.nirreps <= mg::Max_Gk_Irreps,
          "the little group is beyond its record");
    for (int j = 1; j <= gk.nirreps; ++j)
        Check(gk.irrep_dim[static_cast<std::size_t>(j)] >= 1 && gk.irrep_dim[static_cast<std::size_t>(j)] <= mg::Max_Irrep_Dim,
              "a representation dimension is beyond its record");
    Check(st.nsites >= 0 && (st.nsites <= mg::Max_Sites || st.too_many_sites), "the sites are beyond their record");
    for (int s = 1; s <= std::min(st.nsites, mg::Max_Sites); ++s)
        Check(st.sites[static_cast<std::size_t>(s)].sublattice_count <= mg::Max_Site_Atoms, "a site is beyond its record");
    return 0;
}

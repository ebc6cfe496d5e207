// Fuzz target: the block finders of multi-block structure files over outside text, written to
// a file of a scratch directory and read as a CIF file, as a control file and by extension.
//
// Damage table: the block finders of CIF data blocks and control-file phases
//   table: cif_reader
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/structure_fuzz.h"
#include "halvane/structure/structure_blocks.h"

namespace sf = halvane::structure_files;
using bremtok_fuzz::Check;

namespace {

void Enter_Scratch_Directory()
{
    static bool entered = false;
    if (entered) return;
    char name[] = "/tmp/bremtok_fuzz_blocks_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    std::filesystem::current_path(name);
    entered = true;
}

void Check_Blocks(const sf::Structure_Blocks& b, int n_lines)
{
    bremtok_fuzz::Check_Message();
    Check(b.N_Blocks >= 0 && static_cast<std::size_t>(b.N_Blocks) <= b.Lines.size() && b.Names.size() == b.Lines.size(),
          "the block count runs past its lists");
    for (const auto& r : b.Lines)
        Check(r[0] >= 1 && r[0] <= n_lines && r[1] <= n_lines && r[1] >= r[0] - 1, "a block range outside the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Enter_Scratch_Directory();
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    int n_lines = 0;
    for (const char c : input) n_lines += c == '\n';
    if (!input.empty() && input.back() != '\n') ++n_lines;
    for (const char* name : {"blocks.cif", "blocks.pcr", "blocks.Cifx", "blocks.res", "blocks"}) {
        std::FILE* f = std::fopen(name, "wb");
        if (!f) std::abort();
        std::fwrite(input.data(), 1, input.size(), f);
        std::fclose(f);
        sf::Structure_Blocks b;
        sf::Get_Structure_Blocks(name, b);
        Check_Blocks(b, n_lines);
        sf::Get_Cif_Data_Blocks(name, b);
        Check_Blocks(b, n_lines);
        sf::Get_Pcr_Phase_Blocks(name, b);
        Check_Blocks(b, n_lines);
        std::remove(name);
    }
    return 0;
}

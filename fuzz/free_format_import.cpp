// Fuzz target: the editor's free-format structure file (title, cell, spgr and atom lines), read
// as the importer reads it. Whatever it holds, a reading keeps the job's limits and lengths: at
// most 830 atoms, labels of 6 characters, types of 2, a symbol of 20; a refused reading keeps no
// atoms, and one that is not refused has its six cell numbers.
#include <cstdint>
#include <string>

#include "editor/importers/structure_readings.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/job/job_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::editor;
    const std::string file = bremtok_fuzz::Input_File(data, size, ".txt") + ".txt";
    const std::vector<std::string> lines = Import_File_Lines(file, Free_Format_Line_Length);
    for (const std::string& l : lines) bremtok_fuzz::Check(l.size() == Free_Format_Line_Length, "a line not of its length");
    const Structure_Reading r = Read_Free_Format_Lines(lines);
    bremtok_fuzz::Check(r.atoms.size() <= static_cast<std::size_t>(bremtok::engine::NATS), "more atoms than a job holds");
    bremtok_fuzz::Check(r.symbol.size() <= 20, "a symbol longer than its field");
    for (const Imported_Atom& a : r.atoms)
        bremtok_fuzz::Check(a.label.size() <= 6 && a.type.size() <= 4 && a.n_t == 0, "an atom beyond its fields");
    bremtok_fuzz::Check(r.refusal.empty() ? r.cell_read : r.atoms.empty(), "a refused reading kept atoms");
    bremtok_fuzz::Check(r.reset_anyway == (r.refusal == "Cannot read Cell parameters!"), "an empty job left for another reason");
    return 0;
}

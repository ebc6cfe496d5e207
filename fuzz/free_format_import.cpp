// Fuzz target: the editor's structure importers' readings of a file, the input read as a
// free-format keyword file (title, cell, spgr and atom lines), as an SHX file and as a CIF.
// Whatever it holds, a reading keeps the job's limits and lengths: at most 830 atoms, labels of
// 6 characters, types of 4 (2 from a free-format file), a symbol of 20; a refused reading keeps
// no atoms, and one that is not refused has its cell.
//
// Damage table: Lodsen's free-format import, whose atom and cell lines are the kvf reader's
//   table: kvf_reader
#include <cstdint>
#include <string>

#include "editor/importers/structure_readings.h"
#include "fuzz/fuzz_input.h"
#include "refinement/engine/job/job_model.h"

namespace {

void Check_Reading(const bremtok::editor::Structure_Reading& r, std::size_t type_length)
{
    using bremtok_fuzz::Check;
    Check(r.atoms.size() <= static_cast<std::size_t>(bremtok::engine::NATS), "more atoms than a job holds");
    Check(r.symbol.size() <= 20, "a symbol longer than its field");
    for (const bremtok::editor::Imported_Atom& a : r.atoms)
        Check(a.label.size() <= 6 && a.type.size() <= type_length && (a.n_t == 0 || a.n_t == 2),
              "an atom beyond its fields");
    Check(r.refusal.empty() ? r.cell_read : r.atoms.empty(), "a refused reading kept atoms");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::editor;
    const std::string file = bremtok_fuzz::Input_File(data, size, ".txt") + ".txt";
    const std::vector<std::string> lines = Import_File_Lines(file, Free_Format_Line_Length);
    for (const std::string& l : lines) bremtok_fuzz::Check(l.size() >= Free_Format_Line_Length, "a line cut or short of its length");
    const Structure_Reading r = Read_Free_Format_Lines(lines);
    Check_Reading(r, 2);
    bremtok_fuzz::Check(r.reset_anyway == r.refusal.starts_with("Cannot read Cell parameters!"),
                        "an empty job left for another reason");
    const std::vector<std::string> long_lines = Import_File_Lines(file, Cif_Line_Length);
    for (const Structure_Reading& s : {Read_Shx_Lines(long_lines), Read_Cif_Lines(long_lines)}) {
        Check_Reading(s, 4);
        bremtok_fuzz::Check(!s.reset_anyway, "an SHX or CIF reading left an empty job");
    }
    return 0;
}

// Fuzz target: glinkval's reading of outside text. The input is a kvf file: the library's
// structure read and the front end's instruction pass fill the input model, which is written as
// the dialog would write it, read and written again: the second writing is the first, every text
// within its length, every list within what it holds. The same lines are read as tvk.set for
// its viewer key, and the key's command words are built. The boxes go to the headless kit; the
// second writing is checked where the library read the saved files without a box.
//
// Damage table: glinkval's reading of a kvf file, Linkval's reading shown in a window
//   table: linkval_input
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "tools/glinkval/input_model.h"
#include "tools/glinkval/kvf_file.h"
#include "tools/glinkval/main_window.h"
#include "tools/glinkval/runs.h"

namespace gl = bremtok::glinkval;
namespace sf = halvane::structure_files;

namespace {

// The model of the lines as Open fills it: reset, read, then the map choices the dialog collects.
// clean: the read showed no box (the library read every atom line, the front end as many).
gl::Input_Model Read_Model(const std::vector<std::string>& lines, bool& clean)
{
    gl::Model() = {};
    gl::Reset_Input_Model();
    if (!lines.empty()) gl::Read_Kvf_Input("fuzz.kvf", lines);
    clean = !lines.empty() && kit::script::Boxes().empty();
    kit::script::Reset();
    gl::Input_Model& m = gl::Model();
    if (m.Map_Kind == 0) m.Map_Kind = 3;
    if (m.Map_Output == 0) m.Map_Output = 1;
    return m;
}

void Check_Model(const gl::Input_Model& m)
{
    bremtok_fuzz::Check(m.Title.size() <= gl::Title_Length && m.Spgr_Text.size() <= gl::Title_Length, "title too long");
    for (const std::string* t : {&m.Cell_Text, &m.Dmax_Text, &m.Tol_Text, &m.Restda_Text, &m.Restr_File, &m.Map_Text})
        bremtok_fuzz::Check(t->size() <= gl::Text_Length, "text past 130");
    bremtok_fuzz::Check(m.Bvpar_Lines.size() <= 15 && m.Vsr_Cmd_Lines.size() <= 15, "a list past 15 lines");
    bremtok_fuzz::Check(m.Num_Bvpar == static_cast<int>(m.Bvpar_Lines.size()) &&
                            m.Num_Vsr_Cmd == static_cast<int>(m.Vsr_Cmd_Lines.size()),
                        "a count not the lines held");
    for (const auto* list : {&m.Bvpar_Lines, &m.Vsr_Cmd_Lines})
        for (const std::string& t : *list) bremtok_fuzz::Check(t.size() <= gl::List_Line_Length, "list line past 80");
    for (const std::string& t : m.Atom_Lines) bremtok_fuzz::Check(t.size() <= gl::Text_Length, "atom line past 130");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (kit::WInitialise(), halvane::symtab::Load_SpaceGroup_Table(), true);
    (void)ready;
    std::vector<std::string> lines;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        std::string line(l);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    bool clean = false, clean_again = false;
    const gl::Input_Model first = Read_Model(lines, clean);
    Check_Model(first);
    const std::vector<std::string> written = gl::Kvf_Records(first);
    const gl::Input_Model second = Read_Model(written, clean);
    Check_Model(second);
    const std::vector<std::string> again = gl::Kvf_Records(second);
    const gl::Input_Model third = Read_Model(again, clean_again);
    // A file the library reads whole reads back to the same text once saved.
    if (clean && clean_again) bremtok_fuzz::Check(gl::Kvf_Records(third) == again, "a saved file saved again changes");

    const std::string path = gl::Viewer_Path_From_Lines(lines);
    bremtok_fuzz::Check(path.size() <= size, "viewer path longer than the file");
    const std::vector<std::string> words = gl::Viewer_Command(path, "fuzz");
    bremtok_fuzz::Check(!words.empty() && words.back() == "fuzz_str.vesta", "the file is not the last word");
    bremtok_fuzz::Check(gl::Last_Error_Line(lines).size() <= std::max<std::size_t>(size, 1), "error line longer than the console");
    return 0;
}

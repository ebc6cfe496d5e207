// A dialog of the NaCl job in the folder given, as its button opens it, on real widgets: the
// refinement dialog, or the pattern page named; runs until it is closed.
//   refinement_demo FOLDER [micro-absorption | instrumental | background | regions | atoms]
#include <filesystem>
#include <string_view>

#include "editor/dialogs/atoms_pages.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/job_files.h"
#include "editor/main_window.h"
#include "kit/kit.h"
#include "refinement/engine/job/job_model.h"

int main(int argc, char** argv)
{
    using namespace bremtok::editor;
    if (argc != 2 && argc != 3) return 2;
    const std::string_view page = argc == 3 ? argv[2] : "";
    std::filesystem::current_path(argv[1]);
    kit::WInitialise(argc, argv);
    bremtok::engine::New_Job_Model();
    Open_Main_Window(State());
    if (!Load_Job(State(), "nacl")) return 1;
    if (page == "micro-absorption") Microabsorption_Page(1);
    else if (page == "instrumental") Edit_Instrumental_Parameters(1);
    else if (page == "background") Edit_Background(1);
    else if (page == "regions") Edit_Excluded_Regions(1);
    else if (page == "atoms") Nuclear_Atoms_Page(1);
    else Refinement_Dialog();
    kit::WindowClose();
    return 0;
}

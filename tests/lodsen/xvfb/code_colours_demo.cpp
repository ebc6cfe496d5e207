// The instrumental page of the NaCl job in the folder given, as its button opens it, on real
// widgets: pattern 1's zero and displacement share parameter 2 (drawn red), its transparency is
// refined alone under 48 (blue), its wavelength fixed (black). Runs until the page is closed.
//   code_colours_demo FOLDER
#include <filesystem>

#include "editor/dialogs/refinement_pages.h"
#include "editor/job_files.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "kit/kit.h"
#include "refinement/engine/job/job_model.h"

int main(int argc, char** argv)
{
    using namespace bremtok::editor;
    if (argc != 2) return 2;
    std::filesystem::current_path(argv[1]);
    kit::WInitialise(argc, argv);
    bremtok::engine::New_Job_Model();
    Open_Main_Window(State());
    if (!Load_Job(State(), "nacl")) return 1;
    auto& g = bremtok::engine::Job().Globals;
    g.Pattern_Par_Code(1, 1) = 21.0f;
    g.Pattern_Par_Code(2, 1) = 21.5f;
    g.Pattern_Par_Code(3, 1) = 481.0f;
    g.Pattern_Par_Code(9, 1) = 0.0f;
    Edit_Instrumental_Parameters(1);
    kit::WindowClose();
    return 0;
}

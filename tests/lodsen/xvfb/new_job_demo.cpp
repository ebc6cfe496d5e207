// File > New on real widgets in the folder given, walked as a user fills a job in: first with a
// space group, cell, widths and one atom, saved by Save As as fresh.pcr; then again without a
// space group, whose Save As shows its box until the user closes it. Prints the boxes' texts.
//   new_job_demo FOLDER
#include <filesystem>
#include <iostream>

#include "editor/job_files.h"
#include "editor/main_window.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/new_job_walk.h"
#include "refinement/engine/job/job_model.h"

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    using namespace bremtok::editor;
    if (argc != 2) return 2;
    fs::current_path(argv[1]);
    kit::WInitialise(argc, argv);
    bremtok::engine::New_Job_Model();
    Open_Main_Window(State());
    if (!lodsen_walk::New_Job_Given({})) return 1;
    kit::script::Answer(kit::Common_OK, (fs::current_path() / "fresh.pcr").string());
    lodsen_walk::Menu(lodsen_walk::res::Menu_Save_As);
    if (!lodsen_walk::New_Job_Given({.group = false})) return 1;
    lodsen_walk::Menu(lodsen_walk::res::Menu_Save_As);
    for (const kit::script::Box_Shown& b : kit::script::Boxes()) std::cout << "box: " << b.text << "\n";
    kit::WindowClose();
    return 0;
}

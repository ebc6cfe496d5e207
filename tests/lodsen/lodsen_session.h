// The start every editor test shares: a fresh kit with the main window open and no job, the
// NaCl example copied under a code of the test's choice, and the texts of the boxes shown.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "editor/job_files.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"

namespace lodsen_tests {

inline void Start()
{
    using namespace bremtok::editor;
    kit::WInitialise();
    kit::script::Reset();
    kit::Clear_Error();
    State() = Editor_State{};
    Settings() = Editor_Settings{};
    bremtok::engine::New_Job_Model();
    Open_Main_Window(State());
}

inline void Copy_Example(const std::filesystem::path& code)
{
    namespace fs = std::filesystem;
    for (const char* ext : {".pcr", ".dat"}) {
        fs::path to = code;
        to += ext;
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / ("nacl" + std::string(ext)), to,
                      fs::copy_options::overwrite_existing);
        fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
    }
}

// A fresh start with the NaCl example loaded under its own code.
inline bool Load_Example()
{
    Start();
    Copy_Example("nacl");
    return bremtok::editor::Load_Job(bremtok::editor::State(), "nacl");
}

// The text a dialog's field shows.
inline std::string Field_Text(int field)
{
    std::string t;
    kit::WDialogGetString(field, t);
    return t;
}

inline std::vector<std::string> Box_Texts()
{
    std::vector<std::string> t;
    for (const auto& b : kit::script::Boxes()) t.push_back(b.text);
    return t;
}

}  // namespace lodsen_tests

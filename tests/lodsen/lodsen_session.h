// The start every editor test shares: a fresh kit with the main window open and no job, the
// NaCl example copied under a code of the test's choice, and the texts of the boxes shown; a
// page run through its show and serve steps, the lines a change left, the refinement program run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "editor/job_files.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "halvane/base/fixed_text.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"

namespace lodsen_tests {

// A fresh kit, editor state, settings and job model, before any window opens.
inline void Fresh_Program()
{
    using namespace bremtok::editor;
    kit::WInitialise();
    kit::script::Reset();
    kit::Clear_Error();
    State() = Editor_State{};
    Settings() = Editor_Settings{};
    bremtok::engine::New_Job_Model();
}

inline void Start()
{
    Fresh_Program();
    Open_Main_Window(bremtok::editor::State());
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

// The queued messages answered one by one by a dialog's answer, as its loop would.
template <typename Answer>
void Pump(Answer&& answer)
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) {
        if (m.win != 0) kit::WDialogSelect(m.win);
        answer(kind, m);
    }
}

// The lines of b that differ from a's, line by line.
inline std::vector<std::string> Lines_Changed(const std::string& a, const std::string& b)
{
    const auto la = bremtok_test::Lines_Of(a), lb = bremtok_test::Lines_Of(b);
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < std::max(la.size(), lb.size()); ++i)
        if (i >= la.size() || i >= lb.size() || la[i] != lb[i]) changed.push_back(i < lb.size() ? lb[i] : "");
    return changed;
}

// The word k (1-based, blank-separated) of the line after the first line that begins with
// head; blank when there is none.
inline std::string Word_Under(const std::string& pcr, std::string_view head, int k)
{
    const std::vector<std::string> lines = bremtok_test::Lines_Of(pcr);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].starts_with(head)) continue;
        std::istringstream in(lines[i + 1]);
        std::string w;
        for (int n = 1; in >> w; ++n)
            if (n == k) return w;
    }
    return {};
}

// The open job saved and read back, then saved and read again: empty when the engine read each
// file (the first reading numbers new codewords) and the second kept it line for line; else
// what went wrong, or the lines that changed.
inline std::vector<std::string> Read_Back_Changes(const std::string& code)
{
    using namespace bremtok::editor;
    if (!Save_Job(State()) || !Load_Job(State(), code) || !Save_Job(State())) return {"not saved or not read"};
    const std::string saved = Writer_Text();
    if (!Load_Job(State(), code)) return {"not read again"};
    return Lines_Changed(saved, Writer_Text());
}

#ifdef BREMTOK_BRK2K
// The refinement program run on a saved job, as the editor's tests give it time to.
inline bremtok_test::Process_Result Run_Refinement_Program(const std::string& code)
{
    bremtok_test::Process_Options options;
    options.timeout_seconds = 120;
    return bremtok_test::Run_Process({BREMTOK_BRK2K, code}, options);
}

// The refinement program run on the saved example, as the editor's user would.
inline bremtok_test::Process_Result Refine_Example() { return Run_Refinement_Program("nacl"); }
#endif

// A page shown, acted on while it shows (field changes reach it as while it serves), then its
// buttons pressed in turn and served.
template <typename Show, typename Serve, typename Act>
void Run_Page(Show&& show, Serve&& serve, int dialog, Act&& act, const std::vector<int>& buttons)
{
    show();
    kit::script::Settle();
    kit::WMessageEnable(kit::Field_Changed, true);
    act();
    for (int b : buttons) kit::script::Click(dialog, b);
    serve();
}

// The text a dialog's field shows.
inline std::string Field_Text(int field)
{
    std::string t;
    kit::WDialogGetString(field, t);
    return t;
}

using kit::script::Box_Texts;

// The user picks the entry of that text (its blanks aside) from a choice cell's list.
inline void Choose_Entry(int dialog, int grid, int column, int row, std::string_view text)
{
    const std::vector<std::string> entries = kit::script::Cell_Choices(dialog, grid, column, row);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (std::string(halvane::text::Trimmed(entries[i])) == text)
            return kit::script::Choose_Cell_Option(dialog, grid, column, row, static_cast<int>(i) + 1);
    ADD_FAILURE() << "no entry " << text << " in column " << column;
}

}  // namespace lodsen_tests

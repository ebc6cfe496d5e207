// The launcher's viewer and plotter starts on the current code.
#include "launcher/starts.h"

#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "launcher/runner.h"

namespace bremtok::launcher {

namespace text = halvane::text;

namespace {

// Starts the plotting and viewing programs on files whose names are built from the current code.
// Each starter makes a list of candidate names in order of preference, and the first one that
// exists is handed to the program. The interactive flag decides what happens when none exists: a
// menu command starts the program without a file, an automatic start does nothing.
// After_Run_Sequence chains the automatic starts after a run. The names are relative, so the
// current directory has to be the one holding the code's files.
bool Exists(const std::string& name)
{
    // With the error code given, a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

// The code before its first "_new", or the code itself.
std::string Stem(const std::string& code)
{
    // The first "_new" counts and everything from it on goes: "abc_new2" and "abc_new_new" both
    // give "abc".
    const std::size_t at = code.find("_new");
    return at == std::string::npos ? code : code.substr(0, at);
}

std::string Code_Of(const Launcher_State& state) { return std::string(text::Trimmed(state.Current_Code)); }

// The program on the first candidate; without one, a message and the program alone when
// interactive.
void Start_On_First(const Launcher_State& state, std::span<const std::string> program,
                    const std::vector<std::string>& candidates, bool interactive, std::string_view missing)
{
    const std::string file = First_Existing(candidates);
    if (!file.empty()) {
        const std::string files[] = {file};
        Run_Program(state, program, 0, files);
        return;
    }
    // This test has to come before the message: an automatic start must neither open a box nor an
    // empty program.
    if (!interactive) return;
    if (!missing.empty()) halvane::message_boxes::Error_Message(missing);
    Run_Program(state, program, 0);
}

void Start_Suite_On_First(const Launcher_State& state, std::string_view start_name,
                          const std::vector<std::string>& candidates, bool interactive, std::string_view missing)
{
    const std::string program[] = {kit::Suite_Program(start_name)};
    Start_On_First(state, program, candidates, interactive, missing);
}

}  // namespace

std::vector<std::string> Pendrake_Candidates(const std::string& code)
{
    return {code + ".prf", code + "_1.prf", code + ".dat"};
}

// The order is the preference. For "abc_new" the last two names are "abc.prf" and "abc_NP01.prf",
// taken from the stem; for "abc" the last is "abc_NP01.prf".
std::vector<std::string> Pendrake_2006_Candidates(const std::string& code)
{
    std::vector<std::string> c = {code + ".prf", code + "_1.prf", code + ".dat", code + ".xys", code + ".xy",
                                  code + "1.prf"};
    if (code.find("_new") != std::string::npos) {
        c.push_back(Stem(code) + ".prf");
        c.push_back(Stem(code) + "_NP01.prf");
    } else {
        c.push_back(code + "_NP01.prf");
    }
    return c;
}

std::vector<std::string> Vistrom_Candidates(const std::string& code)
{
    return {code + ".vsr", code + "1.vsr", code + ".kvf"};
}

// For "abc_new" with abc.vesta and abc.cif present the list starts with "abc.vesta"; with
// abc.vesta alone it starts with "abc_new.vesta"; without abc.vesta it holds no .vesta name and
// starts with "abc_new.cif". Start_VESTA relies on the .vesta name being first.
std::vector<std::string> VESTA_Candidates(const std::string& code)
{
    std::vector<std::string> c;
    if (code.find("_new") != std::string::npos) {
        const std::string stem = Stem(code);
        // The stem's file when its CIF is there too; else the code's, which then needs no test.
        if (Exists(stem + ".vesta")) c.push_back(Exists(stem + ".cif") ? stem + ".vesta" : code + ".vesta");
    } else {
        c.push_back(code + ".vesta");
    }
    for (const char* tail : {".cif", ".pgrid", "1.mcif", "2.mcif", "3.mcif"}) c.push_back(code + tail);
    return c;
}

std::vector<std::string> Quenmap_Candidates(const std::string& code) { return {code + ".inp", code + ".bin"}; }

std::string First_Existing(const std::vector<std::string>& candidates)
{
    for (const std::string& name : candidates)
        if (Exists(name)) return name;
    return {};
}

void Start_Pendrake(const Launcher_State& state, bool interactive)
{
    Start_Suite_On_First(state, "pendrake", Pendrake_Candidates(Code_Of(state)), interactive,
                         "Sorry, good file for Pendrake not found!");
}

void Start_Pendrake_2006(const Launcher_State& state, bool interactive)
{
    Start_Suite_On_First(state, "pendrake-2006", Pendrake_2006_Candidates(Code_Of(state)), interactive,
                         "Sorry, good file for Pendrake-2006 not found!");
}

void Start_Vistrom(const Launcher_State& state, bool interactive)
{
    Start_Suite_On_First(state, "vistrom", Vistrom_Candidates(Code_Of(state)), interactive, {});
}

void Start_VESTA(const Launcher_State& state, bool interactive)
{
    const std::vector<std::string> vesta = kit::Split_Command_Words(state.VESTA);
    // A blank VESTA setting means there is no program to start, so even an interactive call ends
    // here without a message.
    if (vesta.empty()) return;
    std::vector<std::string> candidates = VESTA_Candidates(Code_Of(state));
    // The "_new" rule's code.vesta is taken untested.
    const std::string code = Code_Of(state);
    // The stem is shorter than the code, so the first name can equal code.vesta only by the rule
    // in VESTA_Candidates. This start ignores the interactive flag.
    if (code.find("_new") != std::string::npos && !candidates.empty() && candidates[0] == code + ".vesta") {
        const std::string files[] = {candidates[0]};
        Run_Program(state, vesta, 0, files);
        return;
    }
    Start_On_First(state, vesta, candidates, interactive, {});
}

void Start_Quenmap(const Launcher_State& state, bool interactive)
{
    Start_Suite_On_First(state, "quenmap", Quenmap_Candidates(Code_Of(state)), interactive, {});
}

void Run_Fourier_Program(const Launcher_State& state)
{
    const std::string code = Code_Of(state);
    // Process_Wait makes the runs follow one another, so one has ended before the next file is
    // looked for.
    auto run = [&](const std::string& file) {
        const std::string files[] = {file};
        Run_Suite_Program(state, "fourier", kit::Process_Hide | kit::Process_Wait, files);
    };
    // The plain file wins: when it exists, numbered files are not run at all.
    if (Exists(code + ".inp")) return run(code + ".inp");
    for (int i = 1; i <= 9; ++i) {
        const std::string file = code + "_" + std::to_string(i) + ".inp";
        // The numbers have to be consecutive from 1: with _1, _2 and _4 present, only the first
        // two are run.
        if (!Exists(file)) return;
        run(file);
    }
}

void After_Run_Sequence(const Launcher_State& state)
{
    // A blank code would turn the candidates into bare endings such as ".prf".
    if (text::Is_Blank(state.Current_Code)) return;
    // Stands first because it waits for its program, so the viewers start only after the Fourier
    // files are done.
    if (state.Run_Fourier) Run_Fourier_Program(state);
    if (state.Run_Pendrake_2006) Start_Pendrake_2006(state, false);
    if (state.Run_Pendrake) Start_Pendrake(state, false);
    if (state.Run_Vistrom) Start_Vistrom(state, false);
    if (state.Run_VESTA) Start_VESTA(state, false);
}

}  // namespace bremtok::launcher

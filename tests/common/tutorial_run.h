// The console steps of docs/tutorial.md run as a user runs them, in a copy of examples/tutorial:
// Phasemill on the CIF, the edits the tutorial asks for, brk2k in three stages, brk2k once more
// with Fou -4 and fourier on the map input it writes. The figures the tutorial quotes are made
// from these runs as blocks "<!-- figures: NAME -->" (common/example_figures.h).
#pragma once

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/example_figures.h"

namespace bremtok_test {

struct Tutorial_Programs {
    std::string phasemill, brk2k, fourier;
};

struct Tutorial_Run {
    Figure_Runs figures;
    std::string phasemill_pcr;                                // the control file Phasemill wrote
    std::map<int, std::pair<double, double>> refined;        // the last stage's values, by number
    std::map<std::string, std::string> console;              // step -> console
    std::filesystem::path dir;
};

namespace tutorial_detail {

// The code line of the item: `below` data lines after the first line that starts with `anchor`
// (comment lines not counted), its field (from 0) set to `value`, right-aligned in the field's
// width. The tutorial says each edit in these words: "on the code line below the line ...".
inline bool Edit(std::vector<std::string>& lines, const std::string& anchor, int field, const std::string& value,
                 int below = 2)
{
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind(anchor, 0) != 0) ++i;
    for (int n = 0; n < below && i < lines.size();) {
        ++i;
        if (i < lines.size() && lines[i].find_first_not_of(' ') != std::string::npos &&
            lines[i][lines[i].find_first_not_of(' ')] != '!')
            ++n;
    }
    if (i >= lines.size()) return false;
    std::string& l = lines[i];
    std::size_t at = 0, end = 0;
    for (int k = 0; k <= field; ++k) {
        at = l.find_first_not_of(' ', end);
        if (at == std::string::npos) return false;
        end = l.find(' ', at);
        if (end == std::string::npos) end = l.size();
    }
    const std::size_t width = end - at;
    const std::string v = value.size() < width ? std::string(width - value.size(), ' ') + value : value;
    l.replace(at, width, v);
    return true;
}

struct Step_Edit {
    std::string anchor;
    int field;
    std::string value;
    int below;
};

// The edits of each stage, as the tutorial gives them.
inline const std::vector<std::vector<Step_Edit>>& Stage_Edits()
{
    static const std::vector<std::vector<Step_Edit>> stages = {
        {{"! Lambda1", 5, "0.8000", 1},
         {"!NCY", 0, "10", 1},
         {"!NCY", 6, "15.0000", 1},
         {"!NCY", 8, "130.0000", 1},
         {"!   Background", 0, "1.00", 2},
         {"!   Background", 1, "1.00", 2},
         {"!  Scale", 0, "1.00", 2}},
        {{"!  Zero", 1, "1.0", 1}, {"!     a ", 0, "1.00", 2}, {"!     a ", 2, "1.00", 2}},
        {{"!       U ", 0, "1.00", 2},
         {"!       U ", 1, "1.00", 2},
         {"!       U ", 2, "1.00", 2},
         {"!       U ", 3, "1.00", 2},
         {"O1 ", 0, "1.00", 1},
         {"Ti1 ", 3, "1.00", 1},
         {"O1 ", 3, "1.00", 1},
         {"!   Background", 2, "1.00", 2},
         {"!   Background", 3, "1.00", 2}},
        {{"!Ipr", 14, "-4", 1}},
    };
    return stages;
}

inline Process_Result Run_In(const std::filesystem::path& dir, const std::vector<std::string>& words)
{
    Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return Run_Process(words, o);
}

}  // namespace tutorial_detail

// The simulated values of scripts/make_tutorial_rutile_data.py, by the parameter numbers the
// staged refinement gives them.
inline const std::map<int, std::pair<const char*, double>>& Tutorial_Truths()
{
    static const std::map<int, std::pair<const char*, double>> t = {
        {1, {"background T0", 150.0}}, {2, {"background T1", -30.0}}, {4, {"a (A)", 4.5962}},
        {5, {"zero (deg)", -0.025}},   {6, {"c (A)", 2.9601}},         {7, {"x(O)", 0.3052}},
        {10, {"U", 0.0060}},           {11, {"V", -0.0080}},           {12, {"W", 0.0070}},
        {13, {"X", 0.0250}},           {14, {"B(Ti) (A^2)", 0.55}},    {15, {"B(O) (A^2)", 0.75}}};
    return t;
}

inline Tutorial_Run Run_Tutorial(const std::filesystem::path& examples, const std::filesystem::path& work,
                                 const Tutorial_Programs& programs)
{
    namespace fs = std::filesystem;
    using namespace tutorial_detail;
    using namespace figures_detail;
    Tutorial_Run run;
    run.dir = work;
    fs::remove_all(work);
    fs::create_directories(work);
    for (const char* f : {"rutile.cif", "rutile.dat"}) {
        fs::copy_file(examples / "tutorial" / f, work / f);
        fs::permissions(work / f, fs::perms::owner_write, fs::perm_options::add);
    }
    auto step = [&](const std::string& name, const std::vector<std::string>& words) {
        const Process_Result r = Run_In(work, words);
        run.console[name] = r.out;
        if (r.status != 0) run.figures.failure += name + ": status " + std::to_string(r.status) + "\n" + r.out;
        return r;
    };
    step("phasemill", {programs.phasemill, "rutile.cif"});
    run.phasemill_pcr = Read_File(work / "rutile.pcr");
    {
        // The lines of Phasemill's file that the edits change, as it wrote them.
        const std::vector<std::string> lines = Lines_Of(run.phasemill_pcr);
        std::string quoted;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            for (const char* head : {"!Job", "!Ipr", "! Lambda1", "!NCY"})
                if (lines[i].rfind(head, 0) == 0) quoted += lines[i] + "\n" + lines[i + 1] + "\n";
        run.figures.blocks["phasemill"] = "```\n" + lines.front() + "\n" + quoted + "```\n";
    }
    std::vector<std::string> blocks_of_stages;
    const auto& stages = Stage_Edits();
    for (std::size_t s = 0; s < stages.size() && run.figures.failure.empty(); ++s) {
        std::vector<std::string> lines = Lines_Of(Read_File(work / "rutile.pcr"));
        if (s == 0) lines[0] = "COMM  Rutile TiO2, Cu Ka1/Ka2 X-ray pattern";
        for (const Step_Edit& e : stages[s])
            if (!Edit(lines, e.anchor, e.field, e.value, e.below))
                run.figures.failure += "stage " + std::to_string(s + 1) + ": no line for the edit at " + e.anchor + "\n";
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        Write_File(work / "rutile.pcr", text);
        const Process_Result r = step("brk2k " + std::to_string(s + 1), {programs.brk2k, "rutile"});
        const std::string sum = Read_File(work / "rutile.sum");
        const std::string stage = "stage" + std::to_string(s + 1);
        if (s < 2)
            run.figures.blocks[stage] = Factors(sum, 1) + ", R_Bragg " + Word_After(sum, "Bragg R-factor:") + ".\n";
        if (s == 2) {
            run.refined = Final_Values(Read_File(work / "rutile.out"));
            std::string table = "| | refined | simulated |\n|---|---|---|\n";
            for (const auto& [k, truth] : Tutorial_Truths()) {
                const auto it = run.refined.find(k);
                char sim[32];
                std::snprintf(sim, sizeof sim, "%g", truth.second);
                table += std::string("| ") + truth.first + " | " +
                         (it == run.refined.end() ? std::string("?") : With_Esd(it->second.first, it->second.second)) +
                         " | " + sim + " |\n";
            }
            run.figures.blocks[stage] = table + "\n" + Factors(sum, 1) + ", R_Bragg " + Word_After(sum, "Bragg R-factor:") +
                                        " (converged at cycle " + Converged_At(r.out) + ").\n";
        }
    }
    if (!run.figures.failure.empty()) return run;
    step("fourier", {programs.fourier, "rutile"});
    // The peak table of the listing, as fourier writes it.
    const std::vector<std::string> fout = Lines_Of(Read_File(work / "rutile.fout"));
    std::string peaks;
    for (const std::string& l : fout) {
        if (l.rfind("       Peak    x/a", 0) == 0 || l.rfind("       Pk_", 0) == 0) peaks += l + "\n";
        if (l.rfind("       Pk_5", 0) == 0) break;
    }
    run.figures.blocks["fourier"] = "```\n" + peaks + "```\n";
    return run;
}

}  // namespace bremtok_test

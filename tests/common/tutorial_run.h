// The steps of docs/tutorial.md taken as a user takes them, in a copy of examples/tutorial, from
// the page's own blocks in its order: each edit block ("text file=NAME edit=WHAT") applied to its
// file, each console command of an "sh" block run, and the file each window command opens kept
// as it is at that step. The figures the tutorial quotes are made from these runs as blocks
// "<!-- figures: NAME -->" (common/example_figures.h).
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/example_figures.h"
#include "common/page_blocks.h"

namespace bremtok_test {

struct Tutorial_Programs {
    std::string phasemill, brk2k, fourier;
};

// A window step of the page: the program, the file it opens and that file's text when the step
// comes, with the summary of the refinement that wrote it.
struct Tutorial_Window {
    std::string program, file, text, summary;
};

struct Tutorial_Run {
    Figure_Runs figures;
    std::string phasemill_pcr;                                // the control file Phasemill wrote
    std::map<int, std::pair<double, double>> refined;        // the last stage's values, by number
    std::vector<std::pair<std::string, std::string>> console;  // each command run and its console
    std::vector<Tutorial_Window> windows;                    // in the page's order
    std::vector<std::string> appended;                       // the texts the edits wrote at line ends
    std::vector<std::pair<std::string, int>> edits;          // each edit block applied, the items it changed
    std::filesystem::path dir;
};

namespace tutorial_detail {

inline std::string Right_Trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

inline std::vector<std::string> Words_Of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// One edit block of the page applied to the lines of its file. Its lines stand for consecutive
// lines of the file as they must read: "..." keeps the file's line, "START ..." keeps the line
// that starts so, "START ... TEXT" writes TEXT at its end, any other line is written as it is (a
// line of values keeping the number of values of the one it replaces). The first line finds
// the place: the file's line `at` (from 1) when given, else the first line it fits.
inline std::string Apply_Edit(std::vector<std::string>& lines, const std::string& block, int at,
                              std::vector<std::string>& appended, int& changed)
{
    changed = 0;
    const std::vector<std::string> edit = Lines_Of(block);
    if (edit.empty()) return "an empty edit";
    auto start_of = [](const std::string& e) -> std::optional<std::pair<std::string, std::string>> {
        const std::size_t dots = e == "..." ? 0 : e.find(" ...");
        if (dots == std::string::npos) return std::nullopt;
        const std::string rest = e.substr(e == "..." ? 3 : dots + 4);
        const std::size_t from = rest.find_first_not_of(' ');
        return std::pair{Right_Trimmed(e.substr(0, dots)), from == std::string::npos ? "" : rest.substr(from)};
    };
    auto fits = [&](const std::string& e, const std::string& l) {
        const auto kept = start_of(e);
        return kept ? l.rfind(kept->first, 0) == 0 : Right_Trimmed(l) == Right_Trimmed(e);
    };
    std::size_t i = 0;
    if (at > 0) {
        i = static_cast<std::size_t>(at - 1);
    } else {
        while (i < lines.size() && !fits(edit[0], lines[i])) ++i;
        if (i == lines.size()) return "no line fits \"" + edit[0] + "\"";
    }
    for (std::size_t k = 0; k < edit.size(); ++k, ++i) {
        if (i >= lines.size()) return "the file ends before \"" + edit[k] + "\"";
        std::string& l = lines[i];
        if (const auto kept = start_of(edit[k])) {
            if (l.rfind(kept->first, 0) != 0) return "\"" + l + "\" does not start with \"" + kept->first + "\"";
            if (!kept->second.empty()) {
                l = Right_Trimmed(l) + "  " + kept->second;
                appended.push_back(kept->second);
            }
            continue;
        }
        const std::vector<std::string> was = Words_Of(l), now = Words_Of(edit[k]);
        const bool values = !now.empty() && (std::isdigit(static_cast<unsigned char>(now[0].back())) != 0);
        if (values && was.size() != now.size())
            return "\"" + edit[k] + "\" has " + std::to_string(now.size()) + " items, the file's line \"" + l + "\" " +
                   std::to_string(was.size());
        for (std::size_t w = 0; w < std::max(was.size(), now.size()); ++w)
            if (w >= was.size() || w >= now.size() || was[w] != now[w]) ++changed;
        l = edit[k];
    }
    return "";
}

inline Process_Result Run_In(const std::filesystem::path& dir, const std::vector<std::string>& words)
{
    Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return Run_Process(words, o);
}

// "converged at cycle 7", or "not converged: the 10 cycles ran out", as the console says.
inline std::string Convergence(const std::string& console)
{
    using figures_detail::Word_After;
    if (console.find("Convergence reached at this CYCLE") != std::string::npos)
        return "converged at cycle " + figures_detail::Converged_At(console);
    if (console.find(" => Refinement not converged: the") != std::string::npos)
        return "not converged: the " + Word_After(console, "Refinement not converged: the") + " cycles ran out";
    return "?";
}

// The peak table of a fourier listing, as it writes it.
inline std::string Peak_Table(const std::string& listing)
{
    std::string peaks;
    for (const std::string& l : Lines_Of(listing)) {
        if (l.rfind("       Peak    x/a", 0) == 0 || l.rfind("       Pk_", 0) == 0) peaks += l + "\n";
        if (l.rfind("       Pk_5", 0) == 0) break;
    }
    return "```\n" + peaks + "```\n";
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

inline Tutorial_Run Run_Tutorial(const std::filesystem::path& page, const std::filesystem::path& examples,
                                 const std::filesystem::path& work, const Tutorial_Programs& programs)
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
    const std::map<std::string, std::string> console_programs = {
        {"Phasemill", programs.phasemill}, {"brk2k", programs.brk2k}, {"fourier", programs.fourier}};
    int refinements = 0, maps = 0;
    for (const Page_Block& block : Fenced_Blocks(Read_File(page))) {
        if (!run.figures.failure.empty()) break;
        if (const std::string file = Info_Value(block.info, "file"); !file.empty()) {
            const std::string name = Info_Value(block.info, "edit");
            if (name.empty()) continue;
            std::vector<std::string> lines = Lines_Of(Read_File(work / file));
            const std::string at = Info_Value(block.info, "line");
            int changed = 0;
            const std::string why = Apply_Edit(lines, block.text, at.empty() ? 0 : std::stoi(at), run.appended, changed);
            if (!why.empty()) run.figures.failure += "edit " + name + " of " + file + ": " + why + "\n";
            std::string text;
            for (const std::string& l : lines) text += l + "\n";
            Write_File(work / file, text);
            run.edits.emplace_back(name, changed);
            continue;
        }
        if (block.info != "sh") continue;
        for (const std::string& command : Lines_Of(block.text)) {
            const std::vector<std::string> words = Words_Of(command);
            if (words.empty() || words[0] == "cp") continue;  // the copy the run starts in
            if (words[0] == "Pendrake" || words[0] == "Quenmap" || words[0] == "Vistrom") {
                if (words.size() != 2 || !fs::is_regular_file(work / words[1])) {
                    run.figures.failure += command + ": no such file\n";
                    break;
                }
                run.windows.push_back({words[0], words[1], Read_File(work / words[1]), Read_File(work / "rutile.sum")});
                continue;
            }
            if (!console_programs.count(words[0])) {
                run.figures.failure += command + ": a command the tutorial test does not run\n";
                break;
            }
            std::vector<std::string> argv = words;
            argv[0] = console_programs.at(words[0]);
            const Process_Result r = Run_In(work, argv);
            run.console.emplace_back(command, r.out);
            if (r.status != 0) {
                run.figures.failure += command + ": status " + std::to_string(r.status) + "\n" + r.out;
                break;
            }
            if (words[0] == "Phasemill") {
                run.phasemill_pcr = Read_File(work / "rutile.pcr");
                // The lines of Phasemill's file that the edits change, as it wrote them.
                const std::vector<std::string> lines = Lines_Of(run.phasemill_pcr);
                std::string quoted;
                for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                    for (const char* head : {"!Job", "!Ipr", "! Lambda1", "!NCY"})
                        if (lines[i].rfind(head, 0) == 0) quoted += lines[i] + "\n" + lines[i + 1] + "\n";
                run.figures.blocks["phasemill"] = "```\n" + lines.front() + "\n" + quoted + "```\n";
            } else if (words[0] == "brk2k" && ++refinements <= 3) {
                const std::string sum = Read_File(work / "rutile.sum");
                const std::string stage = "stage" + std::to_string(refinements);
                const std::string factors = Factors(sum, 1) + ", R_Bragg " + Word_After(sum, "Bragg R-factor:") + " (" +
                                            Convergence(r.out) + ").\n";
                run.figures.blocks[stage] = factors;
                if (refinements == 3) {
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
                    run.figures.blocks[stage] = table + "\n" + factors;
                }
            } else if (words[0] == "fourier") {
                // The difference map first, then the Fo map of the same reflections.
                run.figures.blocks[++maps == 1 ? "fourier" : "fourier_fobs"] = Peak_Table(Read_File(work / "rutile.fout"));
            }
        }
    }
    return run;
}

}  // namespace bremtok_test

// The steps of docs/tutorial.md taken as a user takes them, from the page's own blocks in its
// order: each "cp -r examples/NAME ..." a copy of that example folder to work in, each edit block
// ("text file=NAME edit=WHAT") applied to its file there, each console command of an "sh" block
// run there, and the file each window command opens kept as it is at that step. The figures the
// tutorial quotes are made from these runs as blocks "<!-- figures: NAME -->"
// (common/example_figures.h).
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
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
    std::vector<std::vector<std::string>> files;              // beside each: the folder's files after it
    std::vector<Tutorial_Window> windows;                    // in the page's order
    std::vector<std::string> appended;                       // the texts the edits wrote at line ends
    std::vector<std::pair<std::string, int>> edits;          // each edit block applied, the items it changed
    std::filesystem::path dir;                               // the copy of examples/tutorial
    std::map<std::string, std::filesystem::path> folders;    // every example folder copied, by name
    std::map<std::string, std::pair<double, double>> tof;    // the time-of-flight job's last values, by name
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

// A copy of the example folder to work in, its files writable as a user's copy is.
inline std::filesystem::path Copy_Example(const std::filesystem::path& examples, const std::string& name,
                                          const std::filesystem::path& work)
{
    namespace fs = std::filesystem;
    const fs::path dir = work / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(examples / name)) {
        if (!e.is_regular_file()) continue;
        fs::copy_file(e.path(), dir / e.path().filename());
        fs::permissions(dir / e.path().filename(), fs::perms::owner_write, fs::perm_options::add);
    }
    return dir;
}

inline std::vector<std::string> File_Names(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The final values and deviations of a listing by the parameters' names, the phase and pattern
// marks left out ("Alpha1_ph1_pat1" is "Alpha1").
inline std::map<std::string, std::pair<double, double>> Named_Values(const std::string& listing)
{
    std::map<std::string, std::pair<double, double>> v;
    const std::regex line(R"( ->  Parameter number\s+\d+ :\s+(\S+?)(_ph\d+)?(_pat\d+)?\s+([-+0-9.Ee]+)\s*\( \+/-\s*([-+0-9.Ee]+)\s*\))");
    for (std::sregex_iterator it(listing.begin(), listing.end(), line), end; it != end; ++it)
        v[(*it)[1].str()] = {std::stod((*it)[4].str()), std::stod((*it)[5].str())};
    return v;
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

// The values of the time-of-flight bank's calculation, examples/tof/nacl_tof_calc.pcr, by the
// names the refinement lists, in the order the page's table gives them.
inline const std::vector<std::tuple<const char*, const char*, double>>& Tof_Truths()
{
    static const std::vector<std::tuple<const char*, const char*, double>> t = {
        {"Scale", "scale", 30.0},          {"Bck_0", "background B0", 50.0},  {"Bck_1", "background B1", 4.0},
        {"Zero", "Zero (us)", 5.0},        {"Cell_A", "a (A)", 5.6402},       {"Sig-1", "Sig-1 (us^2/A^2)", 20.0},
        {"Sig-0", "Sig-0 (us^2)", 10.0},   {"Alpha1", "Alpha1 (A/us)", 0.6},  {"Beta0", "Beta0 (1/us)", 0.03},
        {"Beta1", "Beta1 (A^4/us)", 0.004}, {"Biso_Na", "B(Na) (A^2)", 1.1},  {"Biso_Cl", "B(Cl) (A^2)", 0.9}};
    return t;
}

// The largest |refined - simulated| / sigma over the values with a simulated one.
inline double Worst_Deviation(const std::map<std::string, std::pair<double, double>>& refined)
{
    double worst = 0.0;
    for (const auto& [name, label, truth] : Tof_Truths())
        if (const auto it = refined.find(name); it != refined.end() && it->second.second > 0.0)
            worst = std::max(worst, std::abs(it->second.first - truth) / it->second.second);
    return worst;
}

inline Tutorial_Run Run_Tutorial(const std::filesystem::path& page, const std::filesystem::path& examples,
                                 const std::filesystem::path& work, const Tutorial_Programs& programs)
{
    namespace fs = std::filesystem;
    using namespace tutorial_detail;
    using namespace figures_detail;
    Tutorial_Run run;
    fs::remove_all(work);
    fs::create_directories(work);
    fs::path here = work;  // the folder the page works in
    const std::map<std::string, std::string> console_programs = {
        {"Phasemill", programs.phasemill}, {"brk2k", programs.brk2k}, {"fourier", programs.fourier}};
    int refinements = 0, maps = 0, tof_stages = 0;
    for (const Page_Block& block : Fenced_Blocks(Read_File(page))) {
        if (!run.figures.failure.empty()) break;
        if (const std::string file = Info_Value(block.info, "file"); !file.empty()) {
            const std::string name = Info_Value(block.info, "edit");
            if (name.empty()) continue;
            std::vector<std::string> lines = Lines_Of(Read_File(here / file));
            const std::string at = Info_Value(block.info, "line");
            int changed = 0;
            const std::string why = Apply_Edit(lines, block.text, at.empty() ? 0 : std::stoi(at), run.appended, changed);
            if (!why.empty()) run.figures.failure += "edit " + name + " of " + file + ": " + why + "\n";
            std::string text;
            for (const std::string& l : lines) text += l + "\n";
            Write_File(here / file, text);
            run.edits.emplace_back(name, changed);
            continue;
        }
        if (block.info != "sh") continue;
        for (const std::string& command : Lines_Of(block.text)) {
            const std::vector<std::string> words = Words_Of(command);
            if (words.empty()) continue;
            if (words[0] == "cp") {  // "cp -r examples/NAME /tmp/ && cd /tmp/NAME": work in a copy of NAME
                const auto from = std::find_if(words.begin(), words.end(), [](const std::string& w) { return w.rfind("examples/", 0) == 0; });
                if (from == words.end() || !fs::is_directory(examples / from->substr(9))) {
                    run.figures.failure += command + ": no example folder\n";
                    break;
                }
                const std::string name = from->substr(9);
                here = run.folders[name] = Copy_Example(examples, name, work);
                if (name == "tutorial") run.dir = here;
                continue;
            }
            if (words[0] == "Pendrake" || words[0] == "Quenmap" || words[0] == "Vistrom") {
                if (words.size() != 2 || !fs::is_regular_file(here / words[1])) {
                    run.figures.failure += command + ": no such file\n";
                    break;
                }
                run.windows.push_back({words[0], words[1], Read_File(here / words[1]), Read_File(here / "rutile.sum")});
                continue;
            }
            if (!console_programs.count(words[0])) {
                run.figures.failure += command + ": a command the tutorial test does not run\n";
                break;
            }
            std::vector<std::string> argv = words;
            argv[0] = console_programs.at(words[0]);
            const Process_Result r = Run_In(here, argv);
            run.console.emplace_back(command, r.out);
            run.files.push_back(File_Names(here));
            if (r.status != 0) {
                run.figures.failure += command + ": status " + std::to_string(r.status) + "\n" + r.out;
                break;
            }
            if (words[0] == "Phasemill") {
                run.phasemill_pcr = Read_File(here / "rutile.pcr");
                // The lines of Phasemill's file that the edits change, as it wrote them.
                const std::vector<std::string> lines = Lines_Of(run.phasemill_pcr);
                std::string quoted;
                for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                    for (const char* head : {"!Job", "!Ipr", "! Lambda1", "!NCY"})
                        if (lines[i].rfind(head, 0) == 0) quoted += lines[i] + "\n" + lines[i + 1] + "\n";
                run.figures.blocks["phasemill"] = "```\n" + lines.front() + "\n" + quoted + "```\n";
            } else if (words[0] == "brk2k" && words.size() == 2 && words[1] == "nacl_tof" && ++tof_stages <= 2) {
                const std::string sum = Read_File(here / "nacl_tof.sum");
                const std::string factors = Factors(sum, 1) + ", R_Bragg " + Word_After(sum, "Bragg R-factor:") + " (" +
                                            Convergence(r.out) + ").\n";
                run.tof = Named_Values(Read_File(here / "nacl_tof.out"));
                std::string table;
                if (tof_stages == 2) {
                    table = "| | refined | simulated |\n|---|---|---|\n";
                    for (const auto& [name, label, truth] : Tof_Truths()) {
                        const auto it = run.tof.find(name);
                        char sim[32];
                        std::snprintf(sim, sizeof sim, "%g", truth);
                        table += std::string("| ") + label + " | " +
                                 (it == run.tof.end() ? std::string("?") : With_Esd(it->second.first, it->second.second)) +
                                 " | " + sim + " |\n";
                    }
                    table += "\n";
                }
                run.figures.blocks["tof_stage" + std::to_string(tof_stages)] = table + factors;
            } else if (words[0] == "brk2k" && words.size() == 2 && words[1] == "rutile" && ++refinements <= 3) {
                const std::string sum = Read_File(here / "rutile.sum");
                const std::string stage = "stage" + std::to_string(refinements);
                const std::string factors = Factors(sum, 1) + ", R_Bragg " + Word_After(sum, "Bragg R-factor:") + " (" +
                                            Convergence(r.out) + ").\n";
                run.figures.blocks[stage] = factors;
                if (refinements == 3) {
                    run.refined = Final_Values(Read_File(here / "rutile.out"));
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
                run.figures.blocks[++maps == 1 ? "fourier" : "fourier_fobs"] = Peak_Table(Read_File(here / "rutile.fout"));
            }
        }
    }
    return run;
}

}  // namespace bremtok_test

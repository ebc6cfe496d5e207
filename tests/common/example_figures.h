// The figures examples/README.md quotes for the shipped refinements, made from a run: each job
// refined by brk2k in a copy, its summary's agreement factors and its listing's final values
// written as the README's blocks between "<!-- figures: NAME -->" and "<!-- end of figures -->".
// The test checks the README against them; tests/examples/update_example_figures writes them.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace bremtok_test {

// value(esd): the esd to two significant digits, one where those would exceed 29, and the
// value to the same decimal.
inline std::string With_Esd(double value, double esd)
{
    if (!(esd > 0.0)) return std::to_string(value);
    int decimals = 1 - static_cast<int>(std::floor(std::log10(esd)));
    if (std::round(esd * std::pow(10.0, decimals)) > 29.0) --decimals;
    const long digits = std::lround(esd * std::pow(10.0, decimals));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f(%ld)", std::max(decimals, 0), value, digits);
    return text;
}

struct Figure_Runs {
    std::map<std::string, std::string> blocks;  // block name -> its text
    std::string failure;                        // a run that did not end normally
};

namespace figures_detail {

// The words after `key` on the summary's n-th line holding it (from 0).
inline std::string Word_After(const std::string& text, const std::string& key, int n = 0)
{
    std::size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = text.find(key, i ? at + 1 : 0);
        if (at == std::string::npos) return "?";
    }
    std::size_t from = text.find_first_not_of(' ', at + key.size());
    return text.substr(from, text.find_first_of(" \n", from) - from);
}

// Rp, Rwp, Rexp and chi2 of pattern n: the summary's factors over all non-excluded points, not
// corrected for background.
inline std::vector<std::string> Factor_Words(const std::string& sum, int pattern)
{
    const std::string head = "RELIABILITY FACTORS WITH ALL NON-EXCLUDED POINTS FOR PATTERN:  " + std::to_string(pattern);
    const std::size_t at = sum.find(head);
    if (at == std::string::npos) return {"?", "?", "?", "?"};
    const std::string part = sum.substr(at);
    return {Word_After(part, "Rp:"), Word_After(part, "Rwp:"), Word_After(part, "Rexp:"), Word_After(part, "Chi2:")};
}

// "Rp 5.30, Rwp 7.45, Rexp 7.43, chi2 1.01" of pattern n.
inline std::string Factors(const std::string& sum, int pattern)
{
    const std::vector<std::string> w = Factor_Words(sum, pattern);
    return "Rp " + w[0] + ", Rwp " + w[1] + ", Rexp " + w[2] + ", chi2 " + w[3];
}

inline std::string Converged_At(const std::string& console)
{
    return Word_After(console, "Convergence reached at this CYCLE !!!!: CYCLE No.");
}

}  // namespace figures_detail

// Runs the three shipped refinements in `work` (made afresh) with `brk2k` and writes the blocks.
inline Figure_Runs Example_Figure_Blocks(const std::filesystem::path& examples, const std::filesystem::path& work,
                                         const std::string& brk2k)
{
    namespace fs = std::filesystem;
    using namespace figures_detail;
    Figure_Runs runs;
    fs::remove_all(work);
    std::map<std::string, std::pair<std::string, std::string>> done;  // code -> console, summary
    for (const auto& [folder, code] : std::vector<std::pair<std::string, std::string>>{
             {"nacl", "nacl"}, {"pbso4", "pbso4"}, {"pbso4", "pbso4_xn"}}) {
        const fs::path dir = work / code;
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(examples / folder))
            if (e.path().extension() == ".pcr" || e.path().extension() == ".dat") {
                fs::copy_file(e.path(), dir / e.path().filename());
                fs::permissions(dir / e.path().filename(), fs::perms::owner_write, fs::perm_options::add);
            }
        Process_Options o;
        o.directory = dir.string();
        o.env["BREMTOK"] = std::nullopt;
        const Process_Result r = Run_Process({brk2k, code}, o);
        if (r.status != 0) runs.failure += code + ": status " + std::to_string(r.status) + "\n" + r.out;
        done[code] = {r.out, Read_File(dir / (code + ".sum")) + "\f" + Read_File(dir / (code + ".out"))};
    }

    {
        const auto& [console, files] = done["nacl"];
        const auto v = Final_Values(files);
        auto f = [&](int k) { return v.count(k) ? With_Esd(v.at(k).first, v.at(k).second) : std::string("?"); };
        runs.blocks["nacl"] = "| | refined | simulated |\n|---|---|---|\n| a (A) | " + f(8) +
                              " | 5.6402 |\n| B(Na) (A^2) | " + f(3) + " | 1.2 |\n| B(Cl) (A^2) | " + f(4) +
                              " | 0.9 |\n| background | " + f(1) + " | 120 |\n| U, V, W | " + f(5) + ", " + f(6) +
                              ", " + f(7) + " | 0.004133, -0.007618, 0.006255 |\n\n" + Factors(files, 1) +
                              ", R_Bragg " + Word_After(files, "Bragg R-factor:") + " (converged at cycle " +
                              Converged_At(console) + ").\n";
    }
    {
        const auto& [console, files] = done["pbso4"];
        runs.blocks["pbso4"] = Factors(files, 1) + ", R_Bragg " + Word_After(files, "Bragg R-factor:") + ", R_F " +
                               Word_After(files, "Rf-factor=") + " (converged at cycle " + Converged_At(console) + ").\n";
    }
    {
        const auto& [console, files] = done["pbso4_xn"];
        const auto v = Final_Values(files);
        std::string text = "| pattern | Rp | Rwp | Rexp | chi2 | R_Bragg | R_F |\n|---|---|---|---|---|---|---|\n";
        for (int p = 1; p <= 2; ++p) {
            std::string row = p == 1 ? "| X-ray |" : "| neutron |";
            for (const std::string& w : Factor_Words(files, p)) row += " " + w + " |";
            text += row + " " + Word_After(files, "Bragg R-factor:", p - 1) + " | " +
                    Word_After(files, "Rf-factor=", p - 1) + " |\n";
        }
        text += "\nRefined neutron wavelength " + (v.count(37) ? With_Esd(v.at(37).first, v.at(37).second) : "?") +
                " A (converged at cycle " + Converged_At(console) + ").\n";
        runs.blocks["pbso4_xn"] = text;
    }
    return runs;
}

// Whether two figure blocks say the same: the same words, and each number printed to the same
// digits and within one unit of its last one. Builds of another optimisation (the sanitizers')
// sum in another order, so a figure at a rounding edge may end one digit apart.
inline bool Same_Figures(const std::string& a, const std::string& b)
{
    static const std::regex number(R"(-?[0-9]+\.[0-9]+)");
    if (std::regex_replace(a, number, "#") != std::regex_replace(b, number, "#")) return false;
    std::sregex_iterator ia(a.begin(), a.end(), number), ib(b.begin(), b.end(), number), end;
    for (; ia != end && ib != end; ++ia, ++ib) {
        const std::string x = ia->str(), y = ib->str();
        const std::size_t dx = x.size() - x.find('.'), dy = y.size() - y.find('.');
        if (dx != dy) return false;
        if (std::abs(std::stod(x) - std::stod(y)) > 1.5 * std::pow(10.0, -static_cast<double>(dx - 1))) return false;
    }
    return ia == end && ib == end;
}

// The README's blocks, by name.
inline std::map<std::string, std::string> Figure_Blocks_Of(const std::string& readme)
{
    std::map<std::string, std::string> blocks;
    const std::regex block(R"(<!-- figures: (\w+) -->\n([\s\S]*?)<!-- end of figures -->)");
    for (std::sregex_iterator it(readme.begin(), readme.end(), block), end; it != end; ++it)
        blocks[(*it)[1].str()] = (*it)[2].str();
    return blocks;
}

// The README with its blocks replaced by those given.
inline std::string With_Figure_Blocks(std::string readme, const std::map<std::string, std::string>& blocks)
{
    for (const auto& [name, text] : blocks) {
        const std::string open = "<!-- figures: " + name + " -->\n", close = "<!-- end of figures -->";
        const std::size_t at = readme.find(open);
        if (at == std::string::npos) continue;
        const std::size_t end = readme.find(close, at);
        if (end == std::string::npos) continue;
        readme.replace(at + open.size(), end - at - open.size(), text);
    }
    return readme;
}

}  // namespace bremtok_test

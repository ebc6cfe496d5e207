// The time-of-flight example of docs/tutorial.md (section 8) refined from rough starts as the
// page's table "tof_starts" gives them: the cell of examples/tof/nacl_tof.pcr set 0.05, 0.1 and
// 0.2 % below and above the simulated one, then all twelve parameters refined at once (the page's
// second-stage edits made before the first run), the same with the widths, rise and decay of the
// calculation, and the page's two stages. Each run is brk2k as a process in a copy of the folder.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tutorial_run.h"

namespace bremtok_test {

namespace tof_starts_detail {

// The value line under the comment line that starts with head.
inline std::size_t Line_Under(const std::vector<std::string>& lines, const std::string& head)
{
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind(head, 0) == 0) return i + 1;
    return lines.size();
}

// How a run ended, as its console says: "converged at cycle 7", "stops at cycle 2: rates not
// positive", "... singular matrix (Alpha1)", "... divergence", "not converged in 30 cycles".
inline std::string Ending(const std::string& console, int status)
{
    using figures_detail::Word_After;
    if (console.find("Convergence reached at this CYCLE") != std::string::npos)
        return "converged at cycle " + figures_detail::Converged_At(console);
    if (console.find(" => Refinement not converged: the") != std::string::npos)
        return "not converged in " + Word_After(console, "Refinement not converged: the") + " cycles";
    std::string last = "?";  // the cycle it stopped in
    for (const std::string& l : Lines_Of(console))
        if (l.find("===================>>> CYCLE:") != std::string::npos) last = Word_After(l, "===================>>> CYCLE:");
    std::string why = "status " + std::to_string(status);
    if (console.find(" => T.O.F. rates not positive") != std::string::npos) {
        why = "rates not positive";
    } else if (const std::string name = Word_After(console, "==> Singular matrix!!, problem with"); name != "?") {
        why = "singular matrix (" + name.substr(0, std::min(name.find("_ph"), name.find("_pat"))) + ")";
    } else if (console.find("Strong DIVERGENCE") != std::string::npos) {
        why = "divergence";
    }
    return "stops at cycle " + last + ": " + why;
}

inline std::string Within(const std::filesystem::path& listing)
{
    char text[48];
    std::snprintf(text, sizeof text, ", within %.1f sigma", Worst_Deviation(tutorial_detail::Named_Values(Read_File(listing))));
    return text;
}

}  // namespace tof_starts_detail

// The block "tof_starts" of the page, from runs in work (made afresh); a failure to set a start
// up is said in the block.
inline std::string Tof_Starts_Block(const std::filesystem::path& page, const std::filesystem::path& examples,
                                    const std::filesystem::path& work, const std::string& brk2k)
{
    namespace fs = std::filesystem;
    using namespace tof_starts_detail;
    using tutorial_detail::Apply_Edit;
    using tutorial_detail::Copy_Example;
    fs::remove_all(work);
    // The page's second stage: its edits of the refinement's control file.
    std::vector<std::string> stage2;
    for (const Page_Block& b : Fenced_Blocks(Read_File(page)))
        if (Info_Value(b.info, "file") == "nacl_tof.pcr" && !Info_Value(b.info, "edit").empty()) stage2.push_back(b.text);
    const std::vector<std::string> calc = Lines_Of(Read_File(examples / "tof" / "nacl_tof_calc.pcr"));
    const std::string widths_head = "!     Sig-2      Sig-1      Sig-0", rates_head = "!      Pref1      Pref2        alph0";
    const std::size_t cell_at = Line_Under(calc, "!     a          b         c");
    if (stage2.empty() || cell_at == calc.size()) return "no second stage on the page, or no cell in the calculation\n";
    const double a = std::stod(calc[cell_at]);

    std::string failure;
    auto edited = [&](const fs::path& dir, const std::vector<std::string>& edits) {
        std::vector<std::string> lines = Lines_Of(Read_File(dir / "nacl_tof.pcr"));
        for (const std::string& e : edits) {
            std::vector<std::string> appended;
            int changed = 0;
            const std::string why = Apply_Edit(lines, e, 0, appended, changed);
            if (!why.empty()) failure += why + "\n";
        }
        return lines;
    };
    auto write = [](const fs::path& dir, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        Write_File(dir / "nacl_tof.pcr", text);
    };
    auto run = [&](const fs::path& dir) {
        const Process_Result r = tutorial_detail::Run_In(dir, {brk2k, "nacl_tof"});
        return std::pair{Ending(r.out, r.status), r.status};
    };

    std::string table = "| cell at the start | all twelve at once | at once, widths and rates as simulated | in the two stages |\n"
                        "|---|---|---|---|\n";
    const double offsets[] = {-0.2, -0.1, -0.05, 0.05, 0.1, 0.2};
    for (double percent : offsets) {
        char cell[160], label[32];
        const double x = a * (1.0 + percent / 100.0);
        std::snprintf(cell, sizeof cell, "%11.6f%11.6f%11.6f  90.000000  90.000000  90.000000", x, x, x);
        std::snprintf(label, sizeof label, "%+.2f %% (%.5f A)", percent, x);
        std::string row = std::string("| ") + label + " |";
        for (const bool simulated : {false, true}) {
            char name[32];
            std::snprintf(name, sizeof name, "at_once_%+.2f%s", percent, simulated ? "_simulated" : "");
            const fs::path dir = Copy_Example(examples, "tof", work / name);
            std::vector<std::string> lines = edited(dir, stage2);
            lines[Line_Under(lines, "!     a          b         c")] = cell;
            if (simulated) {
                lines[Line_Under(lines, widths_head)] = calc[Line_Under(calc, widths_head)];
                lines[Line_Under(lines, rates_head)] = calc[Line_Under(calc, rates_head)];
            }
            write(dir, lines);
            const auto [ending, status] = run(dir);
            row += " " + ending + (status == 0 ? Within(dir / "nacl_tof.out") : "") + " |";
        }
        char name[32];
        std::snprintf(name, sizeof name, "staged_%+.2f", percent);
        const fs::path dir = Copy_Example(examples, "tof", work / name);
        std::vector<std::string> lines = Lines_Of(Read_File(dir / "nacl_tof.pcr"));
        lines[Line_Under(lines, "!     a          b         c")] = cell;
        write(dir, lines);
        const auto [first, status] = run(dir);
        if (status != 0) {
            row += " the first stage " + first + " |";
        } else {
            write(dir, edited(dir, stage2));
            const auto [second, status2] = run(dir);
            const std::string at = "converged at cycle ";
            row += first.rfind(at, 0) == 0 && second.rfind(at, 0) == 0
                       ? " converged at cycles " + first.substr(at.size()) + " and " + second.substr(at.size()) +
                             Within(dir / "nacl_tof.out") + " |"
                       : " " + first + ", then " + second + " |";
        }
        table += row + "\n";
    }
    return failure.empty() ? table : failure;
}

}  // namespace bremtok_test

// Fuzz target: Propfind's .sat reader (Read_Sat_Lines), its echo, and the special-vector part of
// the search on what it read. Input: a .sat file; each line is cut or padded to 132 characters.
//
// Damage table: Propfind's satellite file (.sat)
//   run: Propfind s
//   fixture: propfind
//   damage: s.sat
//   outputs: s.kup
//   texts: 1
//   optional: 4:1 4:2 7:1
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/propfind/k_search.h"
#include "tools/propfind/sat_file.h"

namespace pf = bremtok::propfind;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The search's console lines go nowhere.
    (void)halvane::io::Open_Unit(halvane::io::Console_Out, "/dev/null", {halvane::io::Open_Status::Unknown, halvane::io::Open_Action::Write});
    std::vector<std::string> lines;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        lines.emplace_back(l.substr(0, std::min<std::size_t>(l.size(), 132)));
        lines.back().resize(132, ' ');
    }
    pf::Sat_Job job;
    if (!pf::Read_Sat_Lines("s.sat", lines, job)) {
        bremtok_fuzz::Check(!pf::Sat_Error_Message.blank(), "refusal without message");
        halvane::io::Close_Unit(halvane::io::Console_Out);
        return 0;
    }
    const std::size_t n = job.observations.size();
    bremtok_fuzz::Check(n >= 1 && n <= static_cast<std::size_t>(pf::Max_Observations), "observations within 1..80");
    bremtok_fuzz::Check(job.nsol >= 1 && job.nsol <= pf::Max_Solutions, "NSOL within 1..6000");
    bremtok_fuzz::Check(job.cell_given && job.list_given, "accepted without cell or list");
    bremtok_fuzz::Check(job.title.size() == pf::Title_Length, "title of 132 characters");
    bremtok_fuzz::Check(job.observations.front().value <= job.observations.back().value,
                        "list given descending was not reversed");
    const int u = 60;
    if (halvane::io::Open_Unit(u, "", {halvane::io::Open_Status::Scratch}) != 0) return 0;
    pf::Write_Sat_Echo(job, u);
    // The grid would take as long as its divisions ask: the special vectors only.
    job.commensurate_only = true;
    job.nsol = std::min(job.nsol, 50);
    const pf::Search_Result r = pf::Search_K_Vectors(job, u);
    bremtok_fuzz::Check(r.parents.hkl.size() <= static_cast<std::size_t>(pf::Max_Parents), "more than 50000 parents");
    bremtok_fuzz::Check(r.best.size() == static_cast<std::size_t>(job.nsol), "best list of NSOL entries");
    for (std::size_t z = 1; z < r.best.size(); ++z)
        bremtok_fuzz::Check(!(r.best[z].r < r.best[z - 1].r), "best list out of order");
    halvane::io::Close_Unit(u);
    halvane::io::Close_Unit(halvane::io::Console_Out);
    return 0;
}

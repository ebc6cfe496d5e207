// The constraints dialog's relations of a full-size job (7 patterns, 16 phases, 830 atoms, about
// 2,000 refined parameters each carried by two codewords), both ways in one run: from one count
// of the parameter numbers and one walk, and by a scan of every codeword for each codeword
// walked and for each relation's children. The trees must agree; the best time of each way over
// the rounds is printed. bench/constraint_relations_bench.sh runs it on one core.
//   constraint_relations_bench [rounds] [refined codeword 1 in N]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "editor/code_cells.h"
#include "editor/dialogs/constraint_pages.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/names/param_names.h"

namespace {

namespace en = bremtok::engine;
namespace ed = bremtok::editor;
using Lists = std::array<std::vector<ed::Constraint_Relation>, 4>;

// One codeword in every `every` refined, numbers shared in twos, some with a multiplier.
int Full_Size_Job(int every)
{
    en::New_Job_Model();
    en::Job_Model& job = en::Job();
    job.Flags.N_Patterns = 7;
    job.Flags.Nph = 16;
    for (int ph = 1; ph <= 16; ++ph) {
        job.Phases.Nat(ph) = ph <= 14 ? 52 : 51;
        job.Phases.Nvk(ph) = 1;
    }
    for (int i = 1; i <= 830; ++i) job.Atoms.Atom(i) = "A" + std::to_string(i);
    int k = 0, i = 0;
    ed::Walk_Relation_Children([&](en::Real& c, const en::Parameter_Place&) {
        if (i++ % every == 0) {
            c = ed::Make_Codeword(1 + k / 2, k % 3 ? 1.0f : -0.5f);
            ++k;
        }
    });
    const int numbers = 1 + (k - 1) / 2;
    job.Refined.NAMPAR.allocate(numbers);
    en::Parameter_Names(numbers);
    return numbers;
}

std::string Nampar(en::Integer n) { return std::string(en::Job().Refined.NAMPAR(n).value); }

std::string Trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The relations as the scan makes them: the sharers of each codeword walked counted over the
// whole job, and each new relation's children found by a walk of every codeword.
Lists By_Scan()
{
    Lists lists;
    for (int kind = 0; kind < 4; ++kind) {
        auto& list = lists[static_cast<std::size_t>(kind)];
        std::unordered_set<en::Integer> marked;
        ed::Walk_Relation_Kind(kind, 0, [&](en::Real& c, const en::Parameter_Place&) {
            const en::Integer s = ed::Count_Code_Sharers(c);
            if (s < 1 || s > ed::Relation_Children_Max) return;
            en::Integer n = 0;
            en::Real m = 0.0f;
            ed::Split_Codeword(c, n, m);
            if (!marked.insert(n).second) return;
            ed::Constraint_Relation r;
            r.Number = static_cast<en::Integer>(list.size()) + 1;
            r.Text = ed::Factor_Label(Nampar(n), 30, m, 50);
            r.N_Children = s;
            for (int j = 1; j <= s; ++j) r.Child_Item[static_cast<std::size_t>(j - 1)] = r.Number * 1000 + j;
            int k = 0;
            ed::Walk_Relation_Children([&](en::Real& d, const en::Parameter_Place& p) {
                en::Integer dn = 0;
                en::Real dm = 0.0f;
                ed::Split_Codeword(d, dn, dm);
                if (dn != n || k >= s) return;
                const std::string name = ed::Parameter_Place_Name(p);
                if (Trimmed(name) == Trimmed(Nampar(n))) return;
                r.Child_Text[static_cast<std::size_t>(k++)] = ed::Factor_Label(name, 28, dm, 50);
            });
            list.push_back(std::move(r));
        });
    }
    return lists;
}

bool Same(const Lists& a)
{
    static constexpr const char* keys[] = {"gl", "xl", "pa", "nv"};
    for (int kind = 0; kind < 4; ++kind) {
        const auto& mine = ed::Constraint_Relations(keys[kind]);
        const auto& theirs = a[static_cast<std::size_t>(kind)];
        if (mine.size() != theirs.size()) return false;
        for (std::size_t i = 0; i < mine.size(); ++i)
            if (mine[i].Number != theirs[i].Number || mine[i].Text != theirs[i].Text ||
                mine[i].N_Children != theirs[i].N_Children || mine[i].Child_Item != theirs[i].Child_Item ||
                mine[i].Child_Text != theirs[i].Child_Text)
                return false;
    }
    return true;
}

double Seconds_Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int every = argc > 2 ? std::max(1, std::atoi(argv[2])) : 64;
    const int numbers = Full_Size_Job(every);
    double best_count = 1e30, best_scan = 1e30;
    std::size_t relations = 0;
    for (int r = 1; r <= rounds; ++r) {
        auto t = std::chrono::steady_clock::now();
        ed::Build_All_Constraint_Relations(numbers);
        best_count = std::min(best_count, Seconds_Since(t));
        t = std::chrono::steady_clock::now();
        const Lists scanned = By_Scan();
        best_scan = std::min(best_scan, Seconds_Since(t));
        if (!Same(scanned)) {
            std::fprintf(stderr, "the two ways give different trees\n");
            return 1;
        }
        relations = 0;
        for (const auto& l : scanned) relations += l.size();
    }
    std::printf("refined parameters %d, relations %zu: one count %.6f s, scan per codeword %.6f s (best of %d)\n",
                numbers, relations, best_count, best_scan, rounds);
    return 0;
}

// The refinement-code tables: sizing, the code-name look-up, registering and removing entries.
#include "halvane/codes/refinement_code_tables.h"

#include <algorithm>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/codes/codes_error.h"

namespace halvane::codes {

namespace {

// Leading blanks are removed before the line is brought to this length, so indentation does not
// use it up.
constexpr std::size_t Line_Length = 132;
// A 132-character line holds at most 66 words: the count is always whole.
constexpr std::size_t Counted_Words = 67;

// Zero capacity makes Room_For_Parameters refuse the next entry. Param_Count keeps its value, so
// whoever frees or resizes the vectors has to settle the count.
void Free_Vectors()
{
    Param_Value.deallocate();
    Param_Sigma.deallocate();
    Param_Shift.deallocate();
    Param_Name.deallocate();
    Param_Bounds.deallocate();
    Param_Boundary.deallocate();
    Param_Atom.deallocate();
    Param_Capacity = 0;
}

// The words after the keyword when the line is one of kind (upper-case, four characters), else -1.
int Words_After(std::string_view line, std::string_view kind)
{
    std::string l = text::Pad(text::Adjust_Left(text::Pad(line, structure_files::File_Line_Length)), Line_Length);
    // Four characters decide, in either case: "dfix" matches, and so does a longer word beginning
    // with DFIX. A bare keyword gives 0 rather than -1, so its line still counts.
    if (strings::U_Case(l.substr(0, 4)) != kind) return -1;
    strings::Cut_String(l);
    std::array<std::string, Counted_Words> words;
    for (std::string& w : words) w.assign(40, ' ');
    int n = 0;
    strings::Split_Words(l, words, n);
    return n;
}

struct Line_Counts {
    int dfix = 0, afix = 0, tfix = 0;
};

// Restraints of every line of the records, and each record's lines, added up.
void Count_Restraints(std::span<const structure_files::File_Lines_Type> blocks, std::span<int> n_dfix,
                      std::span<int> n_afix, std::span<int> n_tfix, Line_Counts& total)
{
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const auto& f = blocks[b];
        // A negative Num_Lines is raised to 0 before the cast, which would otherwise turn it into
        // a huge count.
        const std::size_t n = std::min(f.Lines.size(), static_cast<std::size_t>(std::max(f.Num_Lines, 0)));
        for (std::size_t i = 0; i < n; ++i) {
            // Whole triples count and left-over words are dropped: 3, 4 or 5 words give 1
            // restraint, 6 give 2.
            if (const int w = Words_After(f.Lines[i], "AFIX"); w >= 0) {
                total.afix += w / 3;
                // The per-record counters count lines, not restraints. Empty spans switch them
                // off.
                if (b < n_afix.size()) ++n_afix[b];
            }
            if (const int w = Words_After(f.Lines[i], "DFIX"); w >= 0) {
                // A bare DFIX (w = 0) gives none, not minus one.
                total.dfix += w % 2 == 0 ? std::max(w / 2 - 1, 0) : w / 2;
                if (b < n_dfix.size()) ++n_dfix[b];
            }
            if (const int w = Words_After(f.Lines[i], "TFIX"); w >= 0) {
                // Groups of four: 6 words give 1 restraint, 10 give 2.
                total.tfix += w / 4;
                if (b < n_tfix.size()) ++n_tfix[b];
            }
        }
    }
}

template <class R>
void Allocate_List(arrays::Array<R, 1>& list, int n)
{
    // A list that cannot be had stays unallocated: its lines are then passed over.
    if (n > 0) (void)list.allocate(n);
}

// Earlier restraints are discarded. Afterwards the lists have the counted size while the three
// restraint counts stand at 0.
void Allocate_Counted(std::span<const structure_files::File_Lines_Type> blocks, std::span<int> n_dfix,
                      std::span<int> n_afix, std::span<int> n_tfix)
{
    Distance_Restraints.deallocate();
    Angle_Restraints.deallocate();
    Torsion_Restraints.deallocate();
    Distance_Restraint_Count = 0;
    Angle_Restraint_Count = 0;
    Torsion_Restraint_Count = 0;
    Line_Counts total;
    Count_Restraints(blocks, n_dfix, n_afix, n_tfix, total);
    Allocate_List(Angle_Restraints, total.afix);
    Allocate_List(Distance_Restraints, total.dfix);
    Allocate_List(Torsion_Restraints, total.tfix);
}

}  // namespace

// Matches the text up to and including the first underscore, ignoring case: "ab_Cd_1" is looked up
// as "AB_". The result is 1-based, with 0 for no underscore or no match.
int Code_Name_Number(std::string_view name)
{
    const std::size_t u = name.find('_');
    if (u == std::string_view::npos) return 0;
    const std::string prefix = strings::U_Case(name.substr(0, u + 1));
    for (int k = 0; k < Code_Name_Count; ++k)
        if (strings::U_Case(Code_Names[static_cast<std::size_t>(k)]) == prefix) return k + 1;
    return 0;
}

// All vectors are obtained or none: one failure frees the rest and leaves capacity 0, without
// setting an error. With n <= 0 it only frees.
void Allocate_Parameter_Vectors(int n)
{
    Free_Vectors();
    if (n <= 0) return;
    const bool ok = Param_Value.allocate(n) && Param_Sigma.allocate(n) && Param_Shift.allocate(n) &&
                    Param_Name.allocate(n) && Param_Bounds.allocate(3, n) && Param_Boundary.allocate(n) &&
                    Param_Atom.allocate(n);
    if (!ok) {
        Free_Vectors();
        return;
    }
    Param_Capacity = n;
}

void Allocate_Restraints_File(const structure_files::File_Lines_Type& lines)
{
    Allocate_Counted(std::span<const structure_files::File_Lines_Type>(&lines, 1), {}, {}, {});
}

void Allocate_Restraints_Lines(std::span<const structure_files::File_Lines_Type> blocks, std::span<int> n_dfix,
                               std::span<int> n_afix, std::span<int> n_tfix)
{
    // The shortest span sets how many records are read: three records with two counters leave the
    // third uncounted.
    const std::size_t n = std::min({blocks.size(), n_dfix.size(), n_afix.size(), n_tfix.size()});
    // Count_Restraints only adds, so the counters must start from zero.
    for (std::size_t b = 0; b < n; ++b) n_dfix[b] = n_afix[b] = n_tfix[b] = 0;
    Allocate_Counted(blocks.first(n), n_dfix.first(n), n_afix.first(n), n_tfix.first(n));
}

bool Room_For_Parameters(int n)
{
    // With capacity 10 and 8 in use, 2 more fit and 3 set the error. Subtracting avoids overflow
    // of count plus n.
    if (n <= Param_Capacity - Param_Count) return true;
    Set_Error(Codes_Error, Codes_Error_Message,
              io::Format("(a,i0,a)", {" No room for more refinable parameters: the vectors hold ", Param_Capacity,
                                      " (Param_Capacity)"}));
    return false;
}

// On success the new parameter's number is Param_Count; on refusal nothing is stored.
bool Register_Parameter(float value, std::string_view code_name, std::string_view label, float low, float high,
                        float step, int condition, int atom)
{
    if (!Room_For_Parameters(1)) return false;
    const int k = ++Param_Count;
    Param_Value(k) = value;
    // Joined without a separator, so code_name must bring its own underscore for Code_Name_Number
    // to find it again.
    Param_Name(k) = std::string(text::Trimmed(code_name)) + std::string(text::Trimmed(label));
    Param_Bounds(1, k) = low;
    Param_Bounds(2, k) = high;
    Param_Bounds(3, k) = step;
    Param_Boundary(k) = condition;
    Param_Atom(k) = atom;
    return true;
}

// Later entries move down one: deleting 2 of 5 turns 3, 4, 5 into 2, 3, 4. Only the vectors change
// here, so codes holding higher numbers are the caller's to lower.
void Delete_Parameter(int k)
{
    const int n = Param_Count;
    // The capacity test covers a count that outlived a smaller or failed reallocation.
    if (k < 1 || k > n || n > Param_Capacity) {
        Set_Error(Codes_Error, Codes_Error_Message,
                  io::Format("(a,i0,a,i0)", {" Delete_Parameter: no parameter ", k, " among 1 to ", n}));
        return;
    }
    // Ascending order matters, since each entry must be read before it is overwritten. For k = n
    // nothing moves.
    for (int j = k; j < n; ++j) {
        Param_Value(j) = Param_Value(j + 1);
        Param_Name(j) = Param_Name(j + 1);
        for (int i = 1; i <= 3; ++i) Param_Bounds(i, j) = Param_Bounds(i, j + 1);
        Param_Boundary(j) = Param_Boundary(j + 1);
        Param_Atom(j) = Param_Atom(j + 1);
    }
    // Clears the vacated last slot, n still being the old count.
    Param_Value(n) = 0.0f;
    Param_Name(n) = "";
    for (int i = 1; i <= 3; ++i) Param_Bounds(i, n) = 0.0f;
    Param_Boundary(n) = 0;
    Param_Atom(n) = 0;
    Param_Count = n - 1;
}

}  // namespace halvane::codes

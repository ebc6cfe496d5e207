// Laue-class and point-group symbols, and their deduction from a group's reduced operators.
#include "halvane/symmetry/laue_class.h"

#include <initializer_list>

#include "halvane/symmetry/rotation_order.h"

namespace halvane::symmetry {

// Keeps the symbols by number and names a group's Laue class and point group from how many
// operators of each signed rotation order it has. Find_Laue_And_Point_Group fills an
// Operator_Survey with these counts and goes through its branches in a fixed order. Where counts
// cannot tell two settings apart, it asks Any_At for the positions of the 2-folds or mirrors. That
// lookup reports through the global error pair, so the survey sets a failure aside until the names
// are written.
const std::array<text::Fixed_Text<5>, 16> Laue_Class_Symbols = {
    "-1", "2/m", "mmm", "4/m", "4/mmm", "-3 R", "-3m R", "-3", "-3m1", "-31m", "6/m", "6/mmm", "m-3", "m-3m", "m3",
    "m3m"};

// The order of the entries is the numbering, so an insertion would shift the numbers after it.
// Entries 40 and 41 (m3, m3m) are the short spellings of 36 and 39.
const std::array<text::Fixed_Text<5>, 41> Point_Group_Symbols = {
    "1",    "-1",   "2",   "m",   "2/m", "222", "mm2", "m2m",  "2mm", "mmm",   "4",   "-4",  "4/m",  "422",
    "4mm",  "-42m", "-4m2", "4/mmm", "3", "-3", "32",  "3m",   "-3m", "312",   "31m", "-31m", "6",   "-6",
    "6/m",  "622",  "6mm", "-62m", "-6m2", "6/mmm", "23", "m-3", "432", "-43m", "m-3m", "m3",  "m3m"};

void Laue_Symbol_Of_Number(int number, std::string& symbol)
{
    Clear_Symmetry_Error();
    if (number < 1 || number > 16) return Set_Symmetry_Error(" Laue Number Incorrect");
    text::Assign(symbol, Laue_Class_Symbols[static_cast<std::size_t>(number - 1)].str());
}

void Point_Group_Symbol_Of_Number(int number, std::string& symbol)
{
    Clear_Symmetry_Error();
    if (number < 1 || number > 41) return Set_Symmetry_Error(" Point Group Number Incorrect");
    text::Assign(symbol, Point_Group_Symbols[static_cast<std::size_t>(number - 1)].str());
}

namespace {

// Counts of signed orders and the positions of the group's 2-folds and mirrors.
struct Operator_Survey {
    // Orders -6 to 6 fill the 13 places: N(-4) reads count[2] and N(6) reads count[12].
    int count[13] = {};  // indexed by order + 6
    std::span<const Symmetry_Operator_Type> ops;
    bool lookup_failed = false;
    Error_Message lookup_message;

    int N(int order) const { return count[order + 6]; }

    // True when some operator of the given signed order sits at one of the signed positions of
    // Standard_Rotations searched in first..last.
    bool Any_At(int order, int first, int last, std::initializer_list<int> positions)
    {
        bool found = false;
        for (const Symmetry_Operator_Type& op : ops) {
            if (Signed_Rotation_Order(op.Rot) != order) continue;
            int index = 0;
            Find_Rotation_Index(op.Rot, first, last, index);
            // The failure is copied because the global pair is cleared after the loop; the naming
            // can then go on, and the caller raises the error again at its end.
            if (Symmetry_Error) {
                lookup_failed = true;
                lookup_message = Symmetry_Error_Message;
            }
            for (int p : positions) found = found || index == p;
        }
        Clear_Symmetry_Error();
        return found;
    }
};

}  // namespace

void Find_Laue_And_Point_Group(const Space_Group_Type& spg, std::string& laue_class, std::string& point_group)
{
    // Both names are blanked before the first check, so an early error return leaves no old name
    // behind.
    text::Assign(point_group, "");
    text::Assign(laue_class, "");
    Clear_Symmetry_Error();
    // For a centric group d leaves out the partners made by the inversion, so 23 and m-3 both have
    // d = 12 and Centring_Kind has to separate them.
    const int d = spg.Num_Reduced_Ops;
    if (d <= 0) return Set_Symmetry_Error(" No symmetry operators are given");
    if (d > static_cast<int>(spg.Ops.size())) {
        return Set_Symmetry_Error(" Find_Laue_And_Point_Group: fewer operators held than Num_Reduced_Ops");
    }

    Operator_Survey s;
    s.ops = std::span<const Symmetry_Operator_Type>(spg.Ops).first(static_cast<std::size_t>(d));
    for (const Symmetry_Operator_Type& op : s.ops) {
        const int order = Signed_Rotation_Order(op.Rot);
        if (order == 0) return Set_Symmetry_Error(" Rotation Not Determined");
        ++s.count[order + 6];
    }

    const bool acentric = spg.Centring_Kind == 1;
    std::string laue, pg;
    const auto both = [&](const char* symbol) {
        laue = symbol;
        pg = symbol;
    };

    // Orders n and -n are added because the reduced list of a centric group may hold either R or
    // -R. Cubic groups have four 3-fold axes with two operators each, hence 8.
    if (s.N(3) + s.N(-3) == 8) {
        if (d == 12) {
            laue = "m-3";
            pg = acentric ? "23" : "m-3";
        } else if (d == 24) {
            laue = "m-3m";
            if (!acentric) pg = "m-3m";
            else if (s.N(4) == 6) pg = "432";
            else if (s.N(-4) == 6) pg = "-43m";
        }
    } else if (s.N(6) + s.N(-6) == 2) {
        // Sixfold groups must be caught before the 3-fold test: 622 also holds two 3-folds and
        // would end there with d = 12 and no name.
        if (d == 6) {
            laue = "6/m";
            if (!acentric) pg = "6/m";
            else if (s.N(6) == 2) pg = "6";
            else if (s.N(-6) == 2) pg = "-6";
        } else if (d == 12) {
            laue = "6/mmm";
            if (!acentric) {
                pg = "6/mmm";
            } else {
                // -62m and -6m2 have the same counts; they differ only in where the three 2-folds
                // lie.
                if (s.N(-6) == 2) pg = s.Any_At(2, 25, 36, {31, 32, 33}) ? "-62m" : "-6m2";
                if (s.N(6) == 2) {
                    // 622 has one 2-fold along the main axis and six across it, which makes 7.
                    if (s.N(2) == 7) pg = "622";
                    if (s.N(-2) == 6) pg = "6mm";
                }
            }
        }
    } else if (s.N(3) + s.N(-3) == 2) {
        if (d == 3) {
            laue = "-3";
            pg = acentric ? "3" : "-3";
        } else if (d == 6) {
            // Without hexagonal operators the settings 312 and 31m are not considered, so the
            // counts alone decide.
            if (!spg.Hexagonal_Ops) {
                laue = "-3m";
                if (!acentric) pg = "-3m";
                else if (s.N(2) == 3) pg = "32";
                else if (s.N(-2) == 3) pg = "3m";
            } else if (acentric) {
                if (s.N(2) == 3) {
                    // 312 and 32 both hold three 2-folds. Finding one at 34 to 36 selects 312, and
                    // the Laue class has to follow the same choice.
                    if (s.Any_At(2, 25, 36, {34, 35, 36})) {
                        pg = "312";
                        laue = "-31m";
                    } else {
                        pg = "32";
                        laue = "-3m";
                    }
                }
                if (s.N(-2) == 3) {
                    if (s.Any_At(-2, 25, 36, {-34, -35, -36})) {
                        pg = "31m";
                        laue = "-31m";
                    } else {
                        pg = "3m";
                        laue = "-3m";
                    }
                }
            } else {
                // With the inversion present a 2-fold R stands for the mirror -R.
                const bool m_31 = s.Any_At(-2, 25, 36, {-34, -35, -36});
                const bool r_31 = s.Any_At(2, 25, 36, {34, 35, 36});
                // The list may hold the 2-folds or the mirrors, so a hit in either search is
                // enough for -31m.
                if (m_31 || r_31) both("-31m");
                else if (s.N(-2) + s.N(2) > 0) both("-3m");
            }
        }
    } else if (s.N(4) + s.N(-4) == 2) {
        // This comes before the 2-fold branches because point group 4 also holds one 2-fold and
        // would be named 2 there.
        if (d == 4) {
            laue = "4/m";
            if (!acentric) pg = "4/m";
            else if (s.N(4) == 2) pg = "4";
            else if (s.N(-4) == 2) pg = "-4";
        } else if (d == 8) {
            laue = "4/mmm";
            if (!acentric) {
                pg = "4/mmm";
            } else {
                // -4m2 and -42m each hold two mirrors, so the counts are equal and the mirrors'
                // positions decide.
                if (s.N(-4) == 2) pg = s.Any_At(-2, 1, 24, {-3, -4}) ? "-4m2" : "-42m";
                if (s.N(4) == 2) {
                    // 422 has one 2-fold along the 4-fold axis and four across it, which makes 5.
                    if (s.N(2) == 5) pg = "422";
                    if (s.N(-2) == 4) pg = "4mm";
                }
            }
        }
    } else if (s.N(2) + s.N(-2) == 3) {
        laue = "mmm";
        if (!acentric) {
            pg = "mmm";
        } else {
            if (s.N(2) == 3) pg = "222";
            if (s.N(-2) == 2) {
                // With two mirrors there is a single 2-fold, and its position tells which axis it
                // follows: 4 gives 2mm, 3 gives m2m, and any other mm2.
                if (s.Any_At(2, 1, 24, {4})) pg = "2mm";
                else if (s.Any_At(2, 1, 24, {3})) pg = "m2m";
                else pg = "mm2";
            }
        }
    } else if (s.N(2) + s.N(-2) == 1) {
        laue = "2/m";
        if (!acentric) pg = "2/m";
        else if (s.N(2) == 1) pg = "2";
        else if (s.N(-2) == 1) pg = "m";
    } else if (d == 1) {
        laue = "-1";
        pg = acentric ? "1" : "-1";
    }

    // Counts that fit no branch leave both strings empty, so the outputs are blank without an
    // error.
    text::Assign(laue_class, laue);
    text::Assign(point_group, pg);
    // Raised only after the names are assigned, so a failed position lookup returns its error
    // together with the names found.
    if (s.lookup_failed) Set_Symmetry_Error(s.lookup_message.str());
}

}  // namespace halvane::symmetry

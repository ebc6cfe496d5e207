// Property test: random sequences of fix, vary and EQUAL lines on PbSO4 in Pnma (mirror sites
// and a general one). After every line each number 1..Param_Count is carried by a field and
// none is higher, and each parameter's name, atom and value are those of a field carrying it.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"
#include "site_fixture.h"

using namespace halvane;
using namespace halvane::codes;
using codes_tables_test::Field_Of;

namespace {

// Feeds random instruction lines, one at a time, to Read_Atom_Refinement_Codes and checks the
// parameter tables against the atoms' fields after each. Line_Maker draws the lines from the name
// lists here, and Misplaced_Parameters does the comparison by name, atom and value. The tables are
// shared module state, emptied once per seed, so the fourteen lines of a seed build on one
// another. A refused line is no failure in itself: the same checks must hold after it.
const char* const Labels[] = {"Pb", "S", "O1", "O2", "O3"};
const char* const Keywords[] = {"xyz", "occ", "biso", "bani", "all"};
const char* const Named[] = {"X_", "Y_", "Z_", "B_", "Occ_", "B11_", "B22_", "B33_", "B12_", "B13_", "B23_", "Bns_"};

// The first four atoms have y = 0.25, on the mirror of Pnma, and O3 lies off it. The labels must
// match Labels, or the generated lines would name no atom.
atoms::Atom_List_Type Pbso4_Atoms()
{
    using codes_tables_test::Atom;
    return codes_tables_test::List_Of({Atom("Pb", 0.1882f, 0.25f, 0.167f), Atom("S", 0.063f, 0.25f, 0.686f),
                                       Atom("O1", -0.095f, 0.25f, 0.6f), Atom("O2", 0.181f, 0.25f, 0.543f),
                                       Atom("O3", 0.085f, 0.026f, 0.806f)});
}

// f runs from 0 to 10 in the order of Field_Of, so f = 8 reads U[3], the B12 field.
float Field_Value(const atoms::Atom_Type& a, int f)
{
    if (f < 3) return a.X[f];
    if (f == 3) return a.Biso;
    if (f == 4) return a.Occ;
    return a.U[f - 5];
}

// "" when each parameter has a field that carries it with its name, atom and value.
std::string Misplaced_Parameters(const atoms::Atom_List_Type& atoms)
{
    // Same order as Field_Value. Bns_ is drawn for lines but is absent here, so a parameter
    // bearing that name would be reported.
    static const char* const code_names[11] = {"X_", "Y_", "Z_", "B_", "Occ_", "B11_", "B22_", "B33_", "B12_", "B13_", "B23_"};
    std::ostringstream o;
    for (int k = 1; k <= Param_Count; ++k) {
        bool found = false;
        for (std::size_t n = 0; n < atoms.Atoms.size() && !found; ++n)
            for (int f = 0; f < 11 && !found; ++f) {
                const auto& a = atoms.Atoms[n];
                // One field must meet all four conditions at once; other fields tied to the same
                // number may differ. The value is compared exactly, so it has to equal the field's
                // to the last bit.
                found = Field_Of(a, f).first == k &&
                        Param_Name(k).trimmed() == std::string(code_names[f]) + std::string(a.Label.trimmed()) &&
                        Param_Atom(k) == static_cast<int>(n + 1) && Param_Value(k) == Field_Value(a, f);
            }
        if (!found) o << "parameter " << k << " (" << Param_Name(k).trimmed() << ") has no field of its own; ";
    }
    return o.str();
}

struct Line_Maker {
    std::mt19937 rng;
    // Gives 0 to n - 1, so the n passed for a list must not exceed its length.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::string label() { return Labels[pick(5)]; }
    std::string named() { return std::string(Named[pick(12)]) + label(); }
    std::string number()
    {
        static const char* const n[] = {"0", "1", "-1", "0.5", "2", "0.01"};
        return n[pick(6)];
    }

    std::string line()
    {
        // Three kinds in five are fix or vary lines, the other two EQUAL.
        const int kind = pick(5);
        std::string s;
        if (kind < 3) {
            s = pick(2) ? "vary" : "fix";
            const int groups = 1 + pick(2);
            for (int g = 0; g < groups; ++g) {
                const bool by_name = pick(3) == 0;
                if (!by_name) s += std::string(" ") + Keywords[pick(5)];
                const int words = pick(4);
                for (int w = 0; w < words; ++w) s += " " + (by_name ? named() : label());
                if (pick(4) == 0) s += " " + number();
                // A group by name is never left without a name. This one comes after any number,
                // so "vary 0.5 X_S" can arise.
                if (by_name && words == 0) s += " " + named();
            }
        } else {
            s = "EQUAL " + named();
            // Targets are drawn without regard to the first name, so a line may tie a parameter to
            // itself.
            const int targets = 1 + pick(3);
            for (int t = 0; t < targets; ++t) {
                s += " " + named();
                if (pick(2)) s += " " + number();
            }
        }
        return s;
    }
};

TEST(Code_Sequences, Keep_Numbers_Dense_And_Parameters_With_Their_Fields)
{
    const auto group = codes_fixture::Group_Of("-P 2ac 2n");
    int lines_read = 0, errors = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Line_Maker make{std::mt19937(seed)};
        // Now and then vectors too short for what the lines ask.
        codes_tables_test::Fresh_Tables(seed % 5 == 0 ? 9 : 60);
        atoms::Atom_List_Type atoms = Pbso4_Atoms();
        std::string history;
        for (int n = 0; n < 14; ++n) {
            const std::string line = make.line();
            history += "[" + line + "]";
            Read_Atom_Refinement_Codes(codes_tables_test::Lines_Of({line}), 1, 1, atoms, group);
            ++lines_read;
            errors += Codes_Error ? 1 : 0;
            // Checked first because the checks below look up parameters as far as Param_Count.
            ASSERT_LE(Param_Count, Param_Capacity) << history;
            const std::string dense = codes_tables_test::Dense_Fault(atoms);
            ASSERT_EQ(dense, "") << "seed " << seed << ": " << history;
            const std::string placed = Misplaced_Parameters(atoms);
            ASSERT_EQ(placed, "") << "seed " << seed << ": " << history;
        }
    }
    // Both sides of the readers were reached.
    EXPECT_GT(errors, lines_read / 20);
    // Of 4200 lines, more than 210 and fewer than 2100 must end in an error, so neither accepted
    // nor refused lines go nearly untested.
    EXPECT_LT(errors, lines_read / 2);
}

}  // namespace

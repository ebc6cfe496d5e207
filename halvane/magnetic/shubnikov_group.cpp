// Shubnikov groups from their symbols: primes read off the words of the symbol, matched to
// the operators of the unprimed space group by their symmetry elements, then closed over
// products.
#include "halvane/magnetic/shubnikov_group.h"

#include <string>

#include "halvane/base/string_basics.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::magnetic {
namespace {

struct Element {
    std::string text;
    int word = 0;
    bool primed = false;
    bool assigned = false;
};

bool Has(const std::string& t, std::string_view s) { return t.find(s) != std::string::npos; }

bool Is_One_Of(const std::string& e, std::initializer_list<std::string_view> set)
{
    for (auto s : set)
        if (e == s) return true;
    return false;
}

// Whether the element (text, word of the symbol) is the one the operator of element text T
// stands for, by the rules of the crystal system (its first four letters).
bool Fits(const Element& el, const std::string& sys, const std::string& T)
{
    const std::string& e = el.text;
    const int w = el.word;
    if (e.empty()) return false;
    if (e[0] == '-') {
        if (e.size() < 2) return false;
        if (!Has(T, e.substr(0, 2) + "+")) return false;
        return sys != "Cubi" || Has(T, "x,x,x");
    }
    const bool two = Is_One_Of(e, {"2", "21"});
    const bool plane = Is_One_Of(e, {"m", "a", "b", "c", "d", "n"});
    if (sys == "Mono") return Has(T, e.substr(0, 1));
    if (sys == "Orth") {
        static const char* axis[] = {"", "x", "y", "z"};
        if (two) return Has(T, "2") && (w < 1 || Has(T, axis[w]));
        if (plane) return Has(T, e) && (w < 1 || !Has(T, axis[w]));
        return false;
    }
    if (sys == "Tetr") {
        if (Is_One_Of(e, {"4", "41", "42", "43"})) return Has(T, "4+");
        if (two) return Has(T, "2") && (w != 2 || Has(T, "x")) && (w != 3 || Has(T, "-x"));
        if (plane) {
            static const char* lack[] = {"", "z", "x", "-x"};
            return Has(T, e) && (w < 1 || !Has(T, lack[w]));
        }
        return false;
    }
    // The library names the system "Trigonal"; its rules are those of the rhombohedral words.
    if (sys == "Rhom" || sys == "Trig" || sys == "Hexa") {
        if (sys != "Hexa" && Is_One_Of(e, {"3", "31", "32"})) return Has(T, "3+");
        if (sys == "Hexa" && Is_One_Of(e, {"6", "61", "62", "63", "64", "65"})) return Has(T, "6+");
        if (two) return Has(T, "2") && (w != 2 || Has(T, "x,0")) && (w != 3 || Has(T, "-x"));
        if (Is_One_Of(e, {"m", "c"})) {
            static const char* lack[] = {"", "z", "x", "-x"};
            return Has(T, e) && (w < 1 || !Has(T, lack[w]));
        }
        return false;
    }
    if (sys == "Cubi") {
        if (Is_One_Of(e, {"4", "41", "42", "43"})) return Has(T, "4+") && Has(T, "z");
        if (e == "3") return Has(T, "3+") && Has(T, "x,x,x");
        if (two) return Has(T, "2") && (w != 1 || Has(T, "z")) && (w != 3 || Has(T, "-x"));
        if (plane) return Has(T, e) && (w != 1 || Has(T, "x,y,0")) && (w != 3 || Has(T, "x,x,z"));
        return false;
    }
    return false;
}

// Index (0-based) of the operator equal to a o b modulo the lattice, -1 when none.
int Product(const symmetry::Space_Group_Type& g, int a, int b)
{
    const auto& A = g.Ops[static_cast<std::size_t>(a)];
    const auto& B = g.Ops[static_cast<std::size_t>(b)];
    math3d::Mat3_I r{};
    math3d::Vec3_SP t{};
    for (int i = 0; i < 3; ++i) {
        t[i] = A.Tr[i];
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) r[i][j] += A.Rot[i][k] * B.Rot[k][j];
            t[i] += static_cast<float>(A.Rot[i][j]) * B.Tr[j];
        }
    }
    for (int k = 0; k < g.Multiplicity; ++k) {
        const auto& C = g.Ops[static_cast<std::size_t>(k)];
        if (C.Rot != r) continue;
        const math3d::Vec3_SP d{C.Tr[0] - t[0], C.Tr[1] - t[1], C.Tr[2] - t[2]};
        if (symmetry::Is_Lattice_Vector(d, g.Lattice_Letter.value)) return k;
    }
    return -1;
}

}  // namespace

void Build_Shubnikov_Group(std::string_view symbol, Shubnikov_Group_Type& shub, Magnetic_Symmetry_Type& ms)
{
    shub = Shubnikov_Group_Type{};
    std::string arg(symbol);
    const auto first = arg.find_first_not_of(' ');
    arg = first == std::string::npos ? std::string() : arg.substr(first);
    shub.Shubnikov_Symbol = arg;
    std::string s = shub.Shubnikov_Symbol.value;
    const int n = static_cast<int>(text::Len_Trim(s));
    if (n == 0) {
        symmetry::Clear_Symmetry_Error();
        symmetry::Set_Symmetry_Error(" No Shubnikov symbol given");
        return;
    }
    int b[3] = {n, n, n};
    for (int i = 0, found = 0; i < n && found < 3; ++i)
        if (s[static_cast<std::size_t>(i)] == ' ') b[found++] = i + 1;
    // The words after the lattice in lower case, the lattice as written.
    const std::string lower = strings::L_Case(arg);
    for (int i = b[0] - 1; i < n && i < static_cast<int>(lower.size()); ++i)
        s[static_cast<std::size_t>(i)] = lower[static_cast<std::size_t>(i)];
    shub.Shubnikov_Symbol = s;

    // The symbol without primes, and its elements with the word each belongs to.
    std::string spg_symbol;
    std::vector<Element> elements;
    std::string run;
    bool too_long = false;
    int primes = 0;
    auto word_of = [&](int pos) {  // pos 1-based
        int w = 0;
        for (int k = 0; k < 3; ++k)
            if (pos > b[k]) w = k + 1;
        return w;
    };
    for (int i = 0; i < n; ++i) {
        const char c = s[static_cast<std::size_t>(i)];
        if (c == '\'') {
            if (!run.empty()) {
                if (run.size() > 4) too_long = true;
                elements.push_back({run.substr(0, 4), word_of(i + 1), true, false});
                ++primes;
            }
            run.clear();
            continue;
        }
        spg_symbol += c;
        if (c == ' ' || c == '/') {
            if (!run.empty() && i + 1 > b[0]) elements.push_back({run.substr(0, 4), word_of(i), false, false});
            run.clear();
        } else {
            run += c;
        }
    }
    if (!run.empty() && n > b[0]) elements.push_back({run.substr(0, 4), word_of(n), false, false});
    // Drop the subscripts of a lattice symbol longer than one letter.
    const auto p = spg_symbol.find(' ');
    if (p != std::string::npos && p + 1 > 2) spg_symbol.erase(1, p - 1);
    if (primes > Max_Primed_Elements || too_long || spg_symbol.size() > 20) {
        symmetry::Set_Symmetry_Error(" Shubnikov symbol beyond its sizes: " + std::string(shub.Shubnikov_Symbol.trimmed()));
        Reset_Magnetic_Symmetry(ms);
        return;
    }
    symmetry::Set_SpaceGroup(spg_symbol, shub.Space_Group);
    if (symmetry::Symmetry_Error) {
        Reset_Magnetic_Symmetry(ms);
        return;
    }
    const auto& g = shub.Space_Group;
    const int mult = g.Multiplicity;
    shub.Time_Reversal.assign(static_cast<std::size_t>(mult), 1);
    std::vector<int> known(static_cast<std::size_t>(mult), 0);  // 0 unknown, else the sign
    if (mult > 0) known[0] = 1;
    for (auto& el : elements) {
        if (el.text != "-1") continue;
        el.assigned = true;
        const int m = g.Num_Reduced_Ops;
        if (m < mult && known[static_cast<std::size_t>(m)] == 0) known[static_cast<std::size_t>(m)] = el.primed ? -1 : 1;
    }
    const std::string sys = std::string(g.Crystal_System.value.substr(0, 4));
    if (mult >= 2) {
        // Primed elements first (they decide), then the unprimed ones on the operators left.
        for (bool primed : {true, false}) {
            for (int i = 1; i < mult; ++i) {
                if (known[static_cast<std::size_t>(i)] != 0) continue;
                std::string T(40, ' ');
                symmetry::Get_Symmetry_Symbol_Xyz(g.Op_Symbols[static_cast<std::size_t>(i)].value, T);
                for (auto& el : elements) {
                    if (el.assigned || el.primed != primed || !Fits(el, sys, T)) continue;
                    known[static_cast<std::size_t>(i)] = primed ? -1 : 1;
                    el.assigned = true;
                    break;
                }
            }
        }
    }
    // Time reversal is a homomorphism: the sign of a product is the product of the signs.
    for (bool changed = true; changed;) {
        changed = false;
        for (int a = 0; a < mult; ++a) {
            if (known[static_cast<std::size_t>(a)] == 0) continue;
            for (int c = 0; c < mult; ++c) {
                if (known[static_cast<std::size_t>(c)] == 0) continue;
                const int k = Product(g, a, c);
                if (k < 0 || known[static_cast<std::size_t>(k)] != 0) continue;
                known[static_cast<std::size_t>(k)] = known[static_cast<std::size_t>(a)] * known[static_cast<std::size_t>(c)];
                changed = true;
            }
        }
    }
    for (int i = 0; i < mult; ++i)
        if (known[static_cast<std::size_t>(i)] == -1) shub.Time_Reversal[static_cast<std::size_t>(i)] = -1;
    Reset_Magnetic_Symmetry(ms);
}

}  // namespace halvane::magnetic

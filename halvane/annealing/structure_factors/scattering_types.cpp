// The species table, its reader of additional scattering lines and the four-Gaussian form factor.
#include "halvane/annealing/structure_factors/scattering_types.h"

#include <array>
#include <cmath>
#include <string_view>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"

namespace halvane::sfac {

// Evaluates one X-ray form factor and turns the additional scattering lines of an input file into
// a species table. The reader empties the caller's table first, parses matching lines into a local
// list, and sizes and fills the table only after the whole file has passed, so a failure leaves it
// with no species. Failures come back through ok and message, not by exception from this code. The
// vectors of the table are kept parallel by being sized together in one place.
float Xray_Form_Factor(float s, std::span<const float, 4> a, std::span<const float, 4> b, float c)
{
    const float s2 = s * s;
    float f = 0.0f;
    for (int k = 0; k < 4; ++k) f += a[k] * std::exp(-b[k] * s2);
    return f + c;
}

void Allocate_Scattering_Species(int n, Species_Scattering_Type& table)
{
    // Assigning a fresh table drops the entries of any earlier size before the vectors are sized
    // again. A negative n is stored as given, while the vectors are sized with 0.
    table = Species_Scattering_Type{};
    table.Num_Species = n;
    const std::size_t m = n > 0 ? static_cast<std::size_t>(n) : 0;
    table.Symbol.assign(m, text::Fixed_Text<6>{});
    table.Br.assign(m, 0.0f);
    table.Bi.assign(m, 0.0f);
    table.Dfp.assign(m, 0.0f);
    table.Dfpp.assign(m, 0.0f);
    table.Xray.assign(m, Xray_Coeff_Type{});
}

namespace {

// One parsed line. Every number starts at zero, so a B_ line leaves its anomalous and X-ray values
// at zero.
struct Entry {
    std::string symbol;
    float br = 0.0f, bi = 0.0f, dfp = 0.0f, dfpp = 0.0f;
    std::array<float, 4> a{}, b{};
    float c = 0.0f;
};

struct Keyword {
    std::string_view word;
    std::string_view error;
};
constexpr std::array<Keyword, 3> Keywords{{
    {"B_", "Error reading scattering length on line containing: "},
    {"DELT_", "Error reading anomalous scattering terms on line containing: "},
    {"XCOEFF_", "Error reading X-ray scattering coefficients on line containing: "},
}};

// A caller's message of a given length keeps it; an empty one takes the whole text.
void Set_Message(std::string& message, const std::string& text)
{
    if (message.empty()) message = text;
    else text::Assign(message, text);
}

}  // namespace

void Read_Additional_Scattering_Factors(const structure_files::File_Lines_Type& file, Species_Scattering_Type& table,
                                        bool& ok, std::string& message)
{
    Allocate_Scattering_Species(0, table);
    ok = true;
    // The message is blanked but keeps its length, which decides in Set_Message whether a later
    // text is fitted or taken whole.
    message.assign(message.size(), ' ');
    std::vector<Entry> store;
    int count = 0;
    for (const std::string& whole : file.Lines) {
        const std::string line = text::Pad(std::string_view(whole).substr(0, std::min<std::size_t>(whole.size(), 132)), 132);
        const std::size_t p = line.find(' ');  // a 132-character padded line: p < 132 unless all non-blank
        for (std::size_t k = 0; k < Keywords.size(); ++k) {
            const std::string_view key = Keywords[k].word;
            // The keyword must start in the first column. The three words begin with different
            // letters, so a line matches at most one of them.
            if (strings::U_Case(std::string_view(line).substr(0, key.size())) != key) continue;
            ++count;
            Entry e;
            const std::size_t end = p == std::string::npos ? line.size() : p;
            // For "DELT_Fe 0.3 0.8" the key has 5 characters and the first blank is at 7, so the
            // symbol is the 2 characters "Fe" and the numbers are read from position 7 on.
            e.symbol = end > key.size() ? line.substr(key.size(), std::min<std::size_t>(end - key.size(), 4)) : "";
            const std::string_view rest = p == std::string::npos ? std::string_view{} : std::string_view(line).substr(p);
            int status = 0;
            if (k == 0) status = io::Read_List_Internal(rest, {e.br, e.bi});
            else if (k == 1) status = io::Read_List_Internal(rest, {e.dfp, e.dfpp});
            else
                status = io::Read_List_Internal(rest, {e.a[0], e.a[1], e.a[2], e.a[3], e.b[0], e.b[1], e.b[2], e.b[3], e.c});
            if (status != 0) {
                ok = false;
                Set_Message(message, std::string(Keywords[k].error) + std::string(text::Trimmed(line)));
                return;
            }
            // Lines beyond the limit are still parsed and counted but not stored, so an unreadable
            // line further on is reported in place of the limit.
            if (count <= Max_Additional_Species) store.push_back(e);
        }
    }
    if (count > Max_Additional_Species) {
        ok = false;
        Set_Message(message, "The number of additional scattering factors is limited to " +
                                 io::Format("(i3)", {Max_Additional_Species}) + " !!!");
        return;
    }
    if (store.empty()) return;
    Allocate_Scattering_Species(static_cast<int>(store.size()), table);
    for (std::size_t i = 0; i < store.size(); ++i) {
        const Entry& e = store[i];
        table.Symbol[i] = e.symbol;
        table.Br[i] = e.br;
        table.Bi[i] = e.bi;
        table.Dfp[i] = e.dfp;
        table.Dfpp[i] = e.dfpp;
        table.Xray[i].Code = e.symbol;
        table.Xray[i].a = e.a;
        table.Xray[i].b = e.b;
        table.Xray[i].c = e.c;
    }
}

}  // namespace halvane::sfac

// Reading of Sgprobe's reflection lists and its CIF look-ups.
#include "tools/sgprobe/reflection_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/structure/cif_items.h"
#include "halvane/structure/cif_values.h"

namespace bremtok::sgprobe {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sf = halvane::structure_files;

namespace {

namespace reading = halvane::reading;

bool Blank_Line(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// A field of a reflection record, in order.
struct Record_Field {
    std::string_view name;
    bool integer;
};
constexpr std::array<Record_Field, 5> Single_Crystal_Fields{
    {{"h", true}, {"k", true}, {"l", true}, {"intensity", false}, {"sigma", false}}};
constexpr std::array<Record_Field, 8> Powder_Fields{{{"h", true},
                                                      {"k", true},
                                                      {"l", true},
                                                      {"multiplicity", true},
                                                      {"intensity", false},
                                                      {"sigma", false},
                                                      {"2theta", false},
                                                      {"FWHM", false}}};

// Lines from `from` on that hold no number at all (a closing word, a note) end a list; a line
// holding any word written as a number is a reflection, read whole or refused.
bool Only_Notes_From(std::span<const std::string> lines, std::size_t from)
{
    for (std::size_t i = from; i < lines.size(); ++i)
        for (const reading::Word& w : reading::Words(lines[i]))
            if (reading::Meant_As_Number(w.text)) return false;
    return true;
}

// The refusal of a reflection's line, with the note of a file cut in it when it is the last
// line and has no line end.
std::string Refused(std::string_view file, std::span<const std::string> lines, std::size_t at, bool unended, const std::string& refusal)
{
    // The refusal begins with the file's name: the system's words run into it.
    std::string m = "Error in reflection file " + refusal;
    if (unended && at + 1 == lines.size()) m += "\n" + reading::Cut_Refusal(file, static_cast<int>(lines.size()), lines.back());
    return m;
}

// One reflection a line, its fields read whole and in order: never filled from the next line.
struct Reflection_Values {
    std::array<int, 3> h{};
    int mult = 0;
    float intensity = 0, sigma = 0, tth = 0, fwhm = 0;
};

std::string Read_Line_Fields(const reading::Record& r, std::span<const Record_Field> fields, Reflection_Values& v)
{
    std::vector<reading::Item> items;
    const bool powder = fields.size() == Powder_Fields.size();
    items.push_back({v.h[0], fields[0].name});
    items.push_back({v.h[1], fields[1].name});
    items.push_back({v.h[2], fields[2].name});
    if (powder) items.push_back({v.mult, fields[3].name});
    items.push_back({v.intensity, "intensity"});
    items.push_back({v.sigma, "sigma"});
    if (powder) {
        items.push_back({v.tth, "2theta"});
        items.push_back({v.fwhm, "FWHM"});
    }
    // What stands after the last field is no concern of the test.
    return reading::Read_Items(r, items);
}

void Keep(Reflection_Data& d, const std::array<int, 3>& h, float intensity, float sigma, float tth = 0.0f,
          float fwhm = 0.0f)
{
    d.Hkl.push_back(h);
    d.Intensity.push_back(intensity);
    d.Sigma.push_back(sigma);
    d.Two_Theta.push_back(tth);
    d.Fwhm.push_back(fwhm);
    d.Good.push_back(0);
    d.N_Refl = static_cast<int>(d.Hkl.size());
}

std::string Read_Powder(std::span<const std::string> lines, std::string_view file, bool unended, Sgprobe_Settings& s,
                        Reflection_Data& d, std::size_t capacity)
{
    int n = 0;
    if (!lines.empty()) s.Title = Cut_Trimmed(lines[0], Title_Length);
    const std::string name(text::Trimmed(file));
    if (lines.size() < 2) return "Error reading the number of reflections in file " + name + ": it ends in line " + std::to_string(lines.size());
    if (const std::string refusal = reading::Read_Items({name, 2, lines[1]}, {{n, "number of reflections"}}); !refusal.empty())
        return "Error reading the number of reflections in file " + name + ": " + refusal;
    if (n < 5) return "The number of reflections read " + io::Format("(i2)", {n}) + " is too low!";
    std::size_t at = 2;
    for (int i = 1; i <= n && static_cast<std::size_t>(i) < capacity; ++i) {
        while (at < lines.size() && Blank_Line(lines[at])) ++at;
        if (at >= lines.size() || Only_Notes_From(lines, at)) {
            if (d.N_Refl == 0) return "No reflection could be read from " + name + (at < lines.size() ? " (line " + std::to_string(at + 1) + ")" : "");
            break;
        }
        Reflection_Values v;
        if (const std::string refusal = Read_Line_Fields({name, static_cast<int>(at) + 1, lines[at]}, Powder_Fields, v); !refusal.empty())
            return Refused(file, lines, at, unended, refusal);
        ++at;
        d.I_Max = std::max(d.I_Max, v.intensity);
        if (v.tth > s.Ang_Max + s.Dfwh * v.fwhm) break;
        Keep(d, v.h, v.intensity, v.sigma, v.tth, v.fwhm);
    }
    return {};
}

// A field of fixed columns [start, start + width), its text (blanks around it aside) one number
// judged by the reading layer; a number without a point has the format's implied decimals.
template <class T>
std::string Fixed_Field(const reading::Record& r, std::size_t start, std::size_t width, int item, std::string_view name, int decimals,
                        T& value)
{
    const std::string_view field = start < r.text.size() ? r.text.substr(start, width) : std::string_view{};
    const std::vector<reading::Word> words = reading::Words(field, {.commas = false});
    if (words.empty()) return reading::Missing_Item_Refusal(r, item, name);
    T v{};
    for (const reading::Word& w : words)
        if (std::string why = reading::Number_Problem(w.text, v); !why.empty()) return reading::Refusal(r, item, name, w.text, why);
    if (words.size() > 1) return reading::Refusal(r, item, name, words[1].text, "stands in the columns of the number before it");
    if constexpr (std::is_floating_point_v<T>)
        if (decimals > 0 && words[0].text.find_first_of(".eEdD") == std::string_view::npos) v = static_cast<T>(v / std::pow(10.0, decimals));
    value = v;
    return {};
}

// The readers give the line (from 1) that ended the list, 0 when the file's end did.
std::size_t Read_Fixed(std::span<const std::string> lines, std::string_view file, bool unended, Reflection_Data& d,
                       std::size_t capacity, std::string& error)
{
    const std::string name(text::Trimmed(file));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (d.Hkl.size() + 1 >= capacity) break;
        // A line of no number (a closing note) ends the list; any other is a reflection (3i4,2f8.2).
        if (Only_Notes_From(lines, i)) return Blank_Line(lines[i]) && i + 1 == lines.size() ? 0 : i + 1;
        const reading::Record r{name, static_cast<int>(i) + 1, lines[i]};
        std::array<int, 3> h{};
        float intensity = 0, sigma = 0;
        std::string refusal;
        for (std::size_t k = 0; k < 3 && refusal.empty(); ++k)
            refusal = Fixed_Field(r, 4 * k, 4, static_cast<int>(k) + 1, Single_Crystal_Fields[k].name, 0, h[k]);
        if (refusal.empty()) refusal = Fixed_Field(r, 12, 8, 4, "intensity", 2, intensity);
        if (refusal.empty()) refusal = Fixed_Field(r, 20, 8, 5, "sigma", 2, sigma);
        if (!refusal.empty()) {
            error = Refused(file, lines, i, unended, refusal + " (h, k, l in 3i4, intensity and sigma in 2f8.2)");
            return i + 1;
        }
        d.I_Max = std::max(d.I_Max, intensity);
        Keep(d, h, intensity, sigma);
    }
    return 0;
}

std::size_t Read_Free(std::span<const std::string> lines, std::string_view file, bool unended, Reflection_Data& d,
                      std::size_t capacity, std::string& error)
{
    const std::string name(text::Trimmed(file));
    for (std::size_t at = 0; at < lines.size() && d.Hkl.size() + 1 < capacity; ++at) {
        if (Blank_Line(lines[at])) continue;
        if (Only_Notes_From(lines, at)) return at + 1;
        Reflection_Values v;
        if (const std::string refusal = Read_Line_Fields({name, static_cast<int>(at) + 1, lines[at]}, Single_Crystal_Fields, v);
            !refusal.empty()) {
            error = Refused(file, lines, at, unended, refusal);
            return at + 1;
        }
        d.I_Max = std::max(d.I_Max, v.intensity);
        Keep(d, v.h, v.intensity, v.sigma);
    }
    return 0;
}

// The loop holding "_refln_F_squared_sigma", read by its items' order; a row whose indices are
// 0 0 0 ends the list, a value that is no number is refused by its line.
// "" when read, "none" when the file holds no such loop, else the refusal.
std::string Read_Cif_Loop(std::span<const std::string> lines, std::string_view file, bool unended, Reflection_Data& d, std::size_t capacity)
{
    const std::vector<sf::Cif_Token> tokens = sf::Cif_Tokens(lines, 1, static_cast<int>(lines.size()));
    sf::Cif_Loop loop;
    if (!sf::Find_Cif_Loop(tokens, "_refln_F_squared_sigma", loop) || !loop.looped) return "none";
    const auto column = [&](std::string_view name) {
        const auto it = std::find(loop.names.begin(), loop.names.end(), name);
        return it == loop.names.end() ? loop.names.size() : static_cast<std::size_t>(it - loop.names.begin());
    };
    const std::size_t width = loop.names.size();
    const std::array<std::size_t, 5> k = {column("_refln_index_h"), column("_refln_index_k"),
                                          column("_refln_index_l"), column("_refln_f_squared_meas"),
                                          column("_refln_f_squared_sigma")};
    if (std::any_of(k.begin(), k.end(), [&](std::size_t c) { return c >= width; })) return "none";
    const std::string name(text::Trimmed(file));
    static constexpr std::array<std::string_view, 5> Names{"h", "k", "l", "intensity", "sigma"};
    const std::size_t rows = loop.values.size() / width;
    for (std::size_t row = 0; row < rows && d.Hkl.size() + 1 < capacity; ++row) {
        std::array<int, 3> h{};
        std::array<float, 2> f{};
        for (int j = 0; j < 5; ++j) {
            const std::size_t at = row * width + k[static_cast<std::size_t>(j)];
            const sf::Cif_Token& t = tokens[loop.first_value + at];
            const std::string why = j < 3 ? reading::Number_Problem(loop.values[at], h[static_cast<std::size_t>(j)])
                                          : reading::Number_Problem(loop.values[at], f[static_cast<std::size_t>(j - 3)]);
            if (!why.empty())
                return Refused(file, lines, static_cast<std::size_t>(t.line) - 1, unended,
                               reading::Refusal(name, t.line, 0, Names[static_cast<std::size_t>(j)], loop.values[at], why));
        }
        if (h[0] == 0 && h[1] == 0 && h[2] == 0) return {};
        d.I_Max = std::max(d.I_Max, f[0]);
        Keep(d, h, f[0], f[1]);
    }
    // A row the file ends inside of: the values it holds would fill another row's columns.
    if (loop.after > loop.first_value + rows * width && d.Hkl.size() + 1 < capacity) {
        const sf::Cif_Token& t = tokens[loop.first_value + rows * width];
        return Refused(file, lines, static_cast<std::size_t>(t.line) - 1, unended,
                       name + ", line " + std::to_string(t.line) + ": the loop's last row ends before its item " +
                           loop.names[loop.after - loop.first_value - rows * width]);
    }
    return {};
}

// A look-up's value: blank for an empty or unknown one, paired apostrophes taken off.
std::string Item_Value(std::string_view rest)
{
    std::string v = Cut_Trimmed(text::Adjust_Left(rest), 64);
    if (v.empty() || v[0] == '?') return {};
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') v = v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::string Reflection_File_Name(const Sgprobe_Settings& s)
{
    std::string name(text::Trimmed(s.Hkl_File));
    if (!s.Cif_Input && name.find('.') == std::string::npos) name += ".hkl";
    return name;
}

std::string Read_Reflections(std::span<const std::string> lines, std::string_view file, Sgprobe_Settings& s,
                             Reflection_Data& data, bool unended)
{
    data = Reflection_Data{};
    const std::size_t capacity = Reflection_Capacity(lines.size());
    if (s.Powder_Data) {
        std::string error = Read_Powder(lines, file, unended, s, data, capacity);
        if (!error.empty()) data = Reflection_Data{};
        return error;
    }
    const std::string name(text::Trimmed(file));
    std::size_t stop = 0;
    std::string error;
    if (s.Hkl_Format == 0) {
        stop = Read_Fixed(lines, file, unended, data, capacity, error);
    } else if (s.Hkl_Format == 1) {
        stop = Read_Free(lines, file, unended, data, capacity, error);
    } else if (error = Read_Cif_Loop(lines, file, unended, data, capacity); error == "none") {
        return "No reflection could be read from " + name +
               ": it holds no loop of _refln_index_h, _k, _l, _refln_F_squared_meas and _refln_F_squared_sigma";
    }
    if (!error.empty()) {
        data = Reflection_Data{};
        return error;
    }
    if (data.N_Refl > 0) return {};
    if (lines.empty()) return "No reflection could be read from " + name + ": the file is empty";
    // The test cannot run without reflections: the reason is the file, not the crystal.
    return "No reflection could be read from " + name + (stop > 0 ? " (line " + std::to_string(stop) + ")" : "");
}

void Read_CIF_Item(std::span<const std::string> lines, std::string_view key, std::string& value)
{
    const std::string k = halvane::strings::L_Case(text::Trimmed(key));
    const int n = static_cast<int>(lines.size());
    std::string rest;
    int i = 1;
    if (k == "wave") {
        value.clear();
        if (!sf::Find_Cif_Item(lines, i, n, "_diffrn_radiation_wavelength", rest)) return;
        value = Item_Value(rest);
        if (!value.empty()) return;
        // A loop naming the identifier item after the wavelength: the first word of its first row.
        if (i + 1 > n) return;
        const std::string next = halvane::strings::L_Case(text::Trimmed(sf::Cif_Working_Line(lines[i])));
        if (next != "_diffrn_radiation_wavelength_id" || i + 2 > n) return;
        std::string word;
        if (io::Read_List_Internal(lines[i + 1], {word}) == 0) value = Cut_Trimmed(word, 64);
    } else if (k == "symmetry") {
        value.clear();
        if (sf::Find_Cif_Item(lines, i, n, "_symmetry_cell_setting", rest)) value = Item_Value(rest);
    }
}

}  // namespace bremtok::sgprobe

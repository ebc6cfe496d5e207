// Reading of Sgprobe's reflection lists and its CIF look-ups.
#include "tools/sgprobe/reflection_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/structure/cif_items.h"
#include "halvane/structure/cif_values.h"

namespace bremtok::sgprobe {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sf = halvane::structure_files;

namespace {

bool Blank_Line(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// A list-directed read from line i on, taking further lines while values remain (blank lines
// add none and are passed over without a new attempt); i moves past the lines taken.
int Read_Across_Lines(std::span<const std::string> lines, std::size_t& i, std::span<const io::In_Item> items)
{
    if (i >= lines.size()) return io::Iostat_End;
    std::string record = lines[i++];
    int status = io::Read_List_Internal(record, items);
    while (status == io::Iostat_End && i < lines.size()) {
        const std::string& next = lines[i++];
        if (Blank_Line(next)) continue;
        record += ' ';
        record += next;
        status = io::Read_List_Internal(record, items);
    }
    return status;
}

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

struct Word {
    std::string_view text;
    std::size_t line;  // from 1
};

std::vector<Word> Words_Of(std::span<const std::string> lines, std::size_t from, std::size_t to)
{
    std::vector<Word> words;
    for (std::size_t i = from; i < to && i < lines.size(); ++i)
        for (const std::string_view w : halvane::patterns::Free_Words(lines[i])) words.push_back({w, i + 1});
    return words;
}

bool Finite_Number(std::string_view word, bool integer)
{
    if (integer) {
        int v = 0;
        return io::Read_List_Internal(word, {v}) == 0;
    }
    float v = 0.0f;
    return io::Read_List_Internal(word, {v}) == 0 && std::isfinite(v);
}

// Lines from `from` on that hold no number at all (a closing word, a note) end a list; a line
// holding any number is a reflection, read whole or refused.
bool Only_Notes_From(std::span<const std::string> lines, std::size_t from)
{
    for (std::size_t i = from; i < lines.size(); ++i)
        for (const Word& w : Words_Of(lines, i, i + 1))
            if (Finite_Number(w.text, false)) return false;
    return true;
}

// The refusal of the reflection record on lines from..to-1 (0-based): its first field that holds
// no finite number of its kind, or the first it ends before, with the file, the line and the
// value as written.
std::string Record_Error(std::span<const std::string> lines, std::size_t from, std::size_t to, std::string_view file,
                         std::span<const Record_Field> fields)
{
    const std::vector<Word> words = Words_Of(lines, from, to);
    const std::string head = "Error in reflection file " + std::string(text::Trimmed(file)) + ", line ";
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k >= words.size()) {
            const std::size_t last = std::min(to, lines.size());
            return head + std::to_string(last) + " ends before the " + std::string(fields[k].name) + " of its reflection: \"" +
                   std::string(text::Trimmed(text::Adjust_Left(lines[last - 1]))) + "\"";
        }
        if (!Finite_Number(words[k].text, fields[k].integer))
            return head + std::to_string(words[k].line) + ": the " + std::string(fields[k].name) + " \"" +
                   std::string(words[k].text) + "\" is not a number";
    }
    return head + std::to_string(from + 1) + " does not read";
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

std::string Read_Powder(std::span<const std::string> lines, std::string_view file, Sgprobe_Settings& s,
                        Reflection_Data& d, std::size_t capacity)
{
    int n = 0;
    if (!lines.empty()) s.Title = Cut_Trimmed(lines[0], Title_Length);
    if (lines.size() < 2 || io::Read_List_Internal(lines[1], {n}) != 0)
        return "Error reading the number of reflections in file " + std::string(text::Trimmed(file));
    if (n < 5) return "The number of reflections read " + io::Format("(i2)", {n}) + " is too low!";
    std::size_t at = 2;
    for (int i = 1; i <= n && static_cast<std::size_t>(i) < capacity; ++i) {
        std::array<int, 3> h{};
        int mult = 0;
        float intensity = 0, sigma = 0, tth = 0, fwhm = 0;
        const io::In_Item items[] = {h[0], h[1], h[2], mult, intensity, sigma, tth, fwhm};
        const std::size_t from = at;
        const int status = Read_Across_Lines(lines, at, items);
        if (status != 0 || !std::isfinite(intensity) || !std::isfinite(sigma) || !std::isfinite(tth) ||
            !std::isfinite(fwhm)) {
            if (!Only_Notes_From(lines, from)) return Record_Error(lines, from, at, file, Powder_Fields);
            if (d.N_Refl == 0)
                return "No reflection could be read from " + std::string(text::Trimmed(file)) +
                       (at > from && at <= lines.size() ? " (line " + std::to_string(at) + ")" : "");
            break;
        }
        d.I_Max = std::max(d.I_Max, intensity);
        if (tth > s.Ang_Max + s.Dfwh * fwhm) break;
        Keep(d, h, intensity, sigma, tth, fwhm);
    }
    return {};
}

// The readers give the line (from 1) that ended the list, 0 when the file's end did.
std::size_t Read_Fixed(std::span<const std::string> lines, std::string_view file, Reflection_Data& d,
                       std::size_t capacity, std::string& error)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (d.Hkl.size() + 1 >= capacity) break;
        std::array<int, 3> h{};
        float intensity = 0, sigma = 0;
        if (io::Read_Internal(lines[i], "(3i4,2f8.2)", {h[0], h[1], h[2], intensity, sigma}) != 0 ||
            !std::isfinite(intensity) || !std::isfinite(sigma)) {
            if (!Only_Notes_From(lines, i))
                error = "Error in reflection file " + std::string(text::Trimmed(file)) + ", line " + std::to_string(i + 1) +
                        ": \"" + std::string(text::Trimmed(lines[i])) + "\" is not h, k, l (3i4), intensity and sigma (2f8.2)";
            return i + 1;
        }
        d.I_Max = std::max(d.I_Max, intensity);
        Keep(d, h, intensity, sigma);
    }
    return 0;
}

std::size_t Read_Free(std::span<const std::string> lines, std::string_view file, Reflection_Data& d, std::size_t capacity,
                      std::string& error)
{
    std::size_t at = 0;
    while (d.Hkl.size() + 1 < capacity) {
        std::array<int, 3> h{};
        float intensity = 0, sigma = 0;
        const io::In_Item items[] = {h[0], h[1], h[2], intensity, sigma};
        const std::size_t from = at;
        const int status = Read_Across_Lines(lines, at, items);
        if (status != 0 || !std::isfinite(intensity) || !std::isfinite(sigma)) {
            // A last reflection cut before its sigma, or a value that is no number, is no end
            // of the list.
            if (!Only_Notes_From(lines, from)) error = Record_Error(lines, from, at, file, Single_Crystal_Fields);
            return at > from && at <= lines.size() ? at : 0;
        }
        // A reflection continued on the next line takes that line whole: values left over there
        // mean a value missing before them (the list would go on one field out of step).
        if (const std::vector<Word> words = Words_Of(lines, from, at);
            at - from > 1 && words.size() > Single_Crystal_Fields.size()) {
            const Word& extra = words[Single_Crystal_Fields.size()];
            error = "Error in reflection file " + std::string(text::Trimmed(file)) + ", line " + std::to_string(extra.line) +
                    ": \"" + std::string(extra.text) + "\" stands after the sigma of the reflection begun on line " +
                    std::to_string(words.front().line);
            return at;
        }
        d.I_Max = std::max(d.I_Max, intensity);
        Keep(d, h, intensity, sigma);
    }
    return 0;
}

// The loop holding "_refln_F_squared_sigma", read by its items' order; a row ends the list
// when a value is no number or its indices are 0 0 0.
// False when the file holds no such loop.
bool Read_Cif_Loop(std::span<const std::string> lines, Reflection_Data& d, std::size_t capacity)
{
    const std::vector<sf::Cif_Token> tokens = sf::Cif_Tokens(lines, 1, static_cast<int>(lines.size()));
    sf::Cif_Loop loop;
    if (!sf::Find_Cif_Loop(tokens, "_refln_F_squared_sigma", loop) || !loop.looped) return false;
    const auto column = [&](std::string_view name) {
        const auto it = std::find(loop.names.begin(), loop.names.end(), name);
        return it == loop.names.end() ? loop.names.size() : static_cast<std::size_t>(it - loop.names.begin());
    };
    const std::size_t width = loop.names.size();
    const std::array<std::size_t, 5> k = {column("_refln_index_h"), column("_refln_index_k"),
                                          column("_refln_index_l"), column("_refln_f_squared_meas"),
                                          column("_refln_f_squared_sigma")};
    if (std::any_of(k.begin(), k.end(), [&](std::size_t c) { return c >= width; })) return false;
    for (std::size_t row = 0; (row + 1) * width <= loop.values.size() && d.Hkl.size() + 1 < capacity; ++row) {
        const auto value = [&](int j) -> const std::string& { return loop.values[row * width + k[j]]; };
        std::array<int, 3> h{};
        float intensity = 0, sigma = 0;
        if (io::Read_List_Internal(value(0), {h[0]}) != 0 || io::Read_List_Internal(value(1), {h[1]}) != 0 ||
            io::Read_List_Internal(value(2), {h[2]}) != 0 || io::Read_List_Internal(value(3), {intensity}) != 0 ||
            io::Read_List_Internal(value(4), {sigma}) != 0)
            break;
        if (h[0] == 0 && h[1] == 0 && h[2] == 0) break;
        d.I_Max = std::max(d.I_Max, intensity);
        Keep(d, h, intensity, sigma);
    }
    return true;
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
                             Reflection_Data& data)
{
    data = Reflection_Data{};
    const std::size_t capacity = Reflection_Capacity(lines.size());
    if (s.Powder_Data) {
        std::string error = Read_Powder(lines, file, s, data, capacity);
        if (!error.empty()) data = Reflection_Data{};
        return error;
    }
    const std::string name(text::Trimmed(file));
    std::size_t stop = 0;
    std::string error;
    if (s.Hkl_Format == 0) {
        stop = Read_Fixed(lines, file, data, capacity, error);
    } else if (s.Hkl_Format == 1) {
        stop = Read_Free(lines, file, data, capacity, error);
    } else if (!Read_Cif_Loop(lines, data, capacity)) {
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

// Lines of the magnetic space-group listing.
#include "halvane/symmetry/magnetic_listing.h"

#include "halvane/base/fractions.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/seitz_symbols.h"
#include "halvane/symmetry/symmetry_elements.h"

namespace halvane::symmetry::magnetic_listing_detail {

namespace {

// Builds the text of the magnetic group listing as lists of strings, which a template in the
// header then prints one line at a time. Header lines come from a flat set of fields, vector lines
// fill two fixed halves of a row, and an operator line joins the coordinate action, the moment
// action and the symmetry element. Nothing is shared between calls. Text coming from padded fields
// or buffers is trimmed before it is joined, so that the column arithmetic holds.
std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Width is the length of the blank buffer handed to the writer, not that of the result: the
// padding is trimmed off again, so callers can append the text directly.
std::string Denom9(const math3d::Vec3_SP& v, std::size_t width)
{
    std::string t(width, ' ');
    strings::Get_Vector_Text_Denom9(v, t);
    return Trim(t);
}

}  // namespace

std::vector<std::string> Header_Lines(const Header_Fields& h)
{
    std::vector<std::string> l = {"", "", "        Information on Magnetic Space Group: ",
                                  "        ------------------------------------ ", ""};
    l.push_back(" =>              Shubnikov Number: " + io::Format("(i4)", {h.shubnikov_number}));
    l.push_back(" =>                    BNS Number: " + Trim(h.bns_number));
    l.push_back(" =>                     OG Number: " + Trim(h.og_number));
    l.push_back(" =>                    BNS Symbol: " + Trim(h.bns_symbol));
    l.push_back(" =>                     OG Symbol: " + Trim(h.og_symbol));
    l.push_back(" =>        Type of Magnetic group: " + io::Format("(i3)", {h.mag_type}));
    l.push_back(" =>           Parent group number: " + io::Format("(i3)", {h.parent_number}));
    l.push_back(" =>           Parent group Symbol: " + Trim(h.parent_symbol));
    l.push_back(" =>    Transformation from parent: " + Trim(h.trn_from_parent));
    l.push_back(" =>    Transformation to standard: " + Trim(h.trn_to_standard));
    l.push_back(" =>  Transformation from standard: " + Trim(h.trn_from_standard));
    l.push_back(" =>                Crystal system: " + std::string(h.crystal_system));
    l.push_back(" =>                  Lattice type: " + std::string(h.lattice_letter));
    l.push_back(" =>           Lattice type Symbol: " + std::string(h.lattice_symbol));
    // The record counts the origin among its centring vectors and the listing does not: 4 prints
    // as 3, and an unset count of 0 prints as 0 rather than -1.
    l.push_back(" =>    Number of centring vectors: " + io::Format("(i3)", {std::max(0, h.num_centring - 1)}));
    l.push_back(" =>   Number of anti-translations: " + io::Format("(i3)", {h.num_anti}));
    l.push_back(" => Number of reduced set of S.O.: " + io::Format("(i3)", {h.num_reduced}));
    l.push_back(" =>         General Multiplicitiy: " + io::Format("(i3)", {h.multiplicity}));
    l.push_back(" =>                       Centred: " + io::Format("(i3)", {h.centring_kind}));
    // The centre's coordinates are printed for kind 1 alone; with any other kind the list is one
    // line shorter, so later lines have no fixed index.
    if (h.centring_kind == 1) l.push_back(" =>                     Centre at: " + Denom9(h.centre, 100));
    l.push_back(" =>                Centrosymmetry: " + std::string(h.centre_text));
    l.push_back(" =>        Generators (exc. -1&L): " + io::Format("(i3)", {h.num_generators}));
    return l;
}

// Number first_number goes to vectors[first], and count is cut at the end of the array. The caller
// passes first = 1 with number 1 for centrings, which skips the origin.
std::vector<std::string> Vector_Lines(std::string_view tag, int first_number, const std::vector<math3d::Vec3_SP>& vectors,
                                      std::size_t first, std::size_t count)
{
    std::vector<std::string> lines(1, std::string(100, ' '));
    for (std::size_t k = 0; k < count && first + k < vectors.size(); ++k) {
        const int i = first_number + static_cast<int>(k);
        const std::string entry = text::Pad(std::string(tag) + io::Format("(i2)", {i}) + "): " + Denom9(vectors[first + k], 40), 50);
        // The half is chosen by the printed number, not by k: 1 and 2 share a row and 3 starts the
        // next, while an even first_number would leave the first left half blank.
        lines.back().replace(i % 2 == 1 ? 0 : 50, 50, entry);
        // A new row is opened as soon as the right half is filled, so an even last number leaves a
        // blank row at the end, and no vectors at all give one blank row.
        if (i % 2 == 0) lines.emplace_back(100, ' ');
    }
    return lines;
}

// The symbol is worked out from op_symbol, the printed coordinates from op: both must describe the
// same operator.
std::string Operator_Line(int i, std::string_view op_symbol, const Symmetry_Operator_Type& op,
                          const math3d::Mat3_I& moment, float time_value)
{
    math3d::Mat3_I w{};
    math3d::Vec3_SP t{};
    Read_Xyz_Operator(op_symbol, 1, w, &t);
    std::string symbol(100, ' ');
    Get_Symmetry_Symbol_Matrix(w, t, symbol);
    if (time_value < 0.0f) {
        symbol = text::Adjust_Left(symbol);
        // The prime goes directly after the symbol's first word, which is why the text is moved to
        // the left first: "m x,y,0" becomes "m' x,y,0".
        const std::size_t k = symbol.find(' ');
        if (k != std::string::npos) symbol = text::Pad(symbol.substr(0, k) + "' " + symbol.substr(k + 1), 100);
    }
    std::string xyz(25, ' ');
    Build_Xyz_String(op.Rot, op.Tr, xyz);
    std::string uvw(25, ' ');
    Build_Xyz_String(moment, math3d::Vec3_SP{}, uvw);
    // The moment matrix goes through the coordinate writer with a zero translation, so its letters
    // are renamed before Moment_Letters takes them.
    for (char& c : uvw) {
        if (c == 'x') c = 'u';
        else if (c == 'y') c = 'v';
        else if (c == 'z') c = 'w';
    }
    // The sign is taken from the two matrices and the prime above from time_value, so the caller
    // has to pass values that agree.
    const std::string sign = Time_Reversal_Sign(op.Rot, moment) == 1 ? "+1" : "-1";
    const std::string line_text =
        text::Pad(Fill_Empty_Components(xyz) + " " + Moment_Letters(Fill_Empty_Components(uvw)) + " " + sign, 80);
    std::string line = " => SYMM(" + io::Format("(i3)", {i}) + "): " + Trim(line_text);
    // The prefix takes 9 + 3 + 3 = 15 characters, which leaves 44 for the operator text before the
    // symbol's column.
    line = text::Pad(line, 59);
    return line + "Symbol: " + Trim(text::Adjust_Left(symbol));
}

}  // namespace halvane::symmetry::magnetic_listing_detail

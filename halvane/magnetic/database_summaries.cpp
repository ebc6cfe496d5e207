// Summaries of one group of the magnetic space-group database.
#include "halvane/magnetic/database_summaries.h"

#include <vector>

#include "halvane/base/binary_record.h"
#include "halvane/base/format.h"
#include "halvane/symmetry/seitz_symbols.h"
#include "halvane/symmetry/symmetry_codes.h"

namespace halvane::magnetic {

namespace {

// Both writers ask this before Db_Group_Of, so a bad number or an unloaded database ends the call
// with nothing written.
bool Known(int group) { return Db_Loaded && group >= 1 && group <= Num_Magnetic_Groups; }

void Line(int unit, const std::string& text) { io::Write_Formatted(unit, "(a)", {text}); }

// One stored record.
struct Record {
    // Int and Text only append to w; End sends the collected bytes as one record. The bytes must
    // be cleared there, or each record would repeat the contents of those before it.
    int unit;
    io::Binary_Writer w;
    void Int(std::int32_t v) { w.Put_Int(v); }
    // The width is the text's own length, so a text has no length field inside the record; a
    // reader finds its extent from the record's byte count.
    void Text(const std::string& t) { w.Put_Text(t, t.size()); }
    void End()
    {
        io::Write_Stored_Record(unit, w.bytes, io::Record_Access::Sequential);
        w.bytes.clear();
    }
};

}  // namespace

// Converts before dividing, because integer division would lose the fraction: {1,0,1} over 2 gives
// (0.5, 0, 0.5). denom must not be zero.
math3d::Vec3_SP Db_Fraction(const math3d::Vec3_I& num, std::int32_t denom)
{
    const float d = static_cast<float>(denom);
    return {static_cast<float>(num[0]) / d, static_cast<float>(num[1]) / d, static_cast<float>(num[2]) / d};
}

std::string Db_Identity_Text(const Db_Group& g, bool og, bool full)
{
    const auto& number = og ? g.OG_Number : g.BNS_Number;
    const auto& symbol = og ? g.OG_Symbol : g.BNS_Symbol;
    // " OG:" starts with a blank to be as wide as "BNS:". With the full 12-character label the
    // symbol therefore starts at column 18 in both texts, and two of them can be set side by side.
    return text::Pad(std::string(og ? " OG:" : "BNS:") + std::string(full ? number.str() : std::string(number.trimmed())) +
                         " " + std::string(symbol.trimmed()),
                     34);
}

std::string Db_Setting_Text(const Db_Group& g, bool abc_first)
{
    math3d::Mat3_I rows{};
    // The stored matrix has the basis vectors in its columns, while the string builder is given
    // them as rows, hence the swapped indices.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) rows[i][j] = g.BNS_To_OG_Matrix[j][i];
    std::string text(30, ' ');
    symmetry::Build_Setting_String(rows, Db_Fraction(g.BNS_To_OG_Origin, g.BNS_To_OG_Denom), text, abc_first);
    return text;
}

std::string Db_Operator_Text(const Db_Operator& o)
{
    std::string text(30, ' ');
    symmetry::Build_Op_Symbol_String(o.Point, o.Time, Db_Fraction(o.Trans, o.Denom), text);
    return text;
}

std::string Db_Lattice_Text(const Db_Lattice_Vector& v)
{
    std::string text(30, ' ');
    symmetry::Build_Translation_String(Db_Fraction(v.Num, v.Denom), text);
    return text;
}

std::string Db_Position_Text(const math3d::Mat3_I& xyz, const math3d::Mat3_I& moment, const math3d::Vec3_SP& shift,
                             bool mxmymz)
{
    std::string text(35, ' ');
    symmetry::Build_Magnetic_Op_String(xyz, moment, shift, text, mxmymz);
    return text;
}

void Write_Magnetic_Group_Summary(int group, int unit)
{
    if (!Known(group)) return;
    const Db_Group& g = Db_Group_Of(group);
    // The text helpers return blank-padded fields of fixed width; the summary strips the trailing
    // blanks, whereas the record writer keeps them.
    const auto t = [](const std::string& s) { return std::string(text::Trimmed(s)); };
    Line(unit, io::Format("(a,i5)", {"Group Number:", group}) + " " + t(Db_Identity_Text(g, false, false)) + " " +
                   t(Db_Identity_Text(g, true, false)));
    Line(unit, io::Format("(a,i5)", {"Group Type:", g.Mag_Type}));
    if (g.Mag_Type == 4) Line(unit, t(Db_Setting_Text(g)));
    // The BNS pass comes first. Groups of types 1 to 3 leave the loop before the OG pass, since
    // their single description is held in the BNS tables.
    for (const bool og : {false, true}) {
        if (og && g.Mag_Type != 4) break;
        const auto& ops = og ? g.OG_Ops : g.BNS_Ops;
        const auto& lattice = og ? g.OG_Lattice : g.BNS_Lattice;
        Line(unit, io::Format("(a,i4)", {og ? "# Operators (OG) :" : "# Operators:", static_cast<int>(ops.size())}));
        for (const auto& o : ops) Line(unit, t(Db_Operator_Text(o)));
        Line(unit, io::Format("(a,i4)", {og ? "# Lattice vectors (OG):" : "# Lattice vectors:", static_cast<int>(lattice.size())}));
        for (const auto& v : lattice) Line(unit, t(Db_Lattice_Text(v)));
        Line(unit, io::Format("(a,i4)", {og ? "# Wyckoff sites (OG):" : "# Wyckoff sites:", g.Num_Wyckoff()}));
        for (std::size_t s = 0; s < g.Wyckoff.size(); ++s) {
            const auto& site = g.Wyckoff[s];
            Line(unit, io::Format("(a,i3,a,2i4,a)", {"Wyckoff site #", static_cast<int>(s + 1), ": ", site.Count, site.Mult,
                                                     site.Letter.str()}));
            // The site line above is the same in both passes; the positions are taken from the
            // list of the description being written.
            for (const auto& p : og ? site.OG_Pos : site.BNS_Pos)
                Line(unit, t(Db_Position_Text(p.Xyz, p.Moment, Db_Fraction(p.Shift, p.Denom))));
        }
    }
}

// Each statement joins its puts and the closing End with commas, so one statement is one record.
// Readers depend on this order: every list is preceded by a record with its count, and the group
// type read early on tells whether the setting record and the OG block follow.
void Write_Magnetic_Group_Record(int group, int unit)
{
    if (!Known(group)) return;
    const Db_Group& g = Db_Group_Of(group);
    Record r{unit, {}};
    r.Int(group), r.End();
    r.Int(g.Mag_Type), r.End();
    r.Text(Db_Identity_Text(g, false, true)), r.End();
    r.Text(Db_Identity_Text(g, true, true)), r.End();
    // The comma keeps End under the condition; as a separate statement it would write an empty
    // record for types 1 to 3. The setting is the one text trimmed here, so this record varies in
    // length.
    if (g.Mag_Type == 4) r.Text(std::string(text::Trimmed(Db_Setting_Text(g)))), r.End();
    for (const bool og : {false, true}) {
        if (og && g.Mag_Type != 4) break;
        const auto& ops = og ? g.OG_Ops : g.BNS_Ops;
        const auto& lattice = og ? g.OG_Lattice : g.BNS_Lattice;
        r.Int(static_cast<std::int32_t>(ops.size())), r.End();
        for (const auto& o : ops) r.Text(Db_Operator_Text(o)), r.End();
        r.Int(static_cast<std::int32_t>(lattice.size())), r.End();
        for (const auto& v : lattice) r.Text(Db_Lattice_Text(v)), r.End();
        r.Int(g.Num_Wyckoff()), r.End();
        for (const auto& site : g.Wyckoff) {
            // Three items share this record: two 32-bit integers, then the letter. The positions
            // of the site follow as one record each, and the record reader needs Count or the
            // description to know how many.
            r.Int(site.Count), r.Int(site.Mult), r.Text(site.Letter.str()), r.End();
            for (const auto& p : og ? site.OG_Pos : site.BNS_Pos)
                r.Text(Db_Position_Text(p.Xyz, p.Moment, Db_Fraction(p.Shift, p.Denom))), r.End();
        }
    }
}

}  // namespace halvane::magnetic

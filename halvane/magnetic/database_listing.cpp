// Full listing of a magnetic space group of the database.
#include "halvane/magnetic/database_listing.h"

#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/units.h"
#include "halvane/magnetic/database_summaries.h"
#include "halvane/magnetic/magnetic_operators.h"
#include "halvane/symmetry/symmetry_codes.h"

namespace halvane::magnetic {

namespace {

using math3d::Mat3_I;
using math3d::Mat3_SP;
using math3d::Vec3_SP;

// The text without trailing blanks, right-aligned in w columns, cut to its first w characters.
std::string Right(std::string_view s, std::size_t w)
{
    const std::string_view t = text::Trimmed(s);
    if (t.size() >= w) return std::string(t.substr(0, w));
    return std::string(w - t.size(), ' ') + std::string(t);
}

// Builds the edit descriptor from w at run time: I(7, 3) formats 7 with "(i3)" and gives "  7".
std::string I(int v, int w) { return io::Format("(i" + std::to_string(w) + ")", {v}); }

// Lines with entries: an entry adds to the current line; a closing write ends it with two
// blanks, or writes a line of two blanks when no entry stands on it.
struct Writer {
    // Put writes straight to the unit and does not look at line, so entries still pending would
    // come out after text that was produced later. Call Close before any Put that follows entries.
    int unit;
    std::string line;
    bool pending = false;

    void Put(const std::string& text) { io::Write_Formatted(unit, "(a)", {text}); }
    void Entry(const std::string& text)
    {
        line += text;
        pending = true;
    }
    void Close()
    {
        // A Close with nothing pending still writes a line, so a list whose last row was just
        // filled gets a blank line from the closing call: eight operators give two full rows and
        // then a line of two blanks, six give a row of four and a row of two.
        Put(pending ? line + "  " : "  ");
        line.clear();
        pending = false;
    }
};

Mat3_I Rounded(const Mat3_SP& m)
{
    // The products with an inverted matrix are single-precision, so an entry meant as 1 can arrive
    // as 0.9999999; a plain cast would turn it into 0.
    Mat3_I r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = static_cast<std::int32_t>(std::lround(m[i][j]));
    return r;
}

// The change of setting of the positions: left and right factors of X and W, and the matrix
// and origin that give the translation t' = F (t - (I - X) o).
struct Change {
    // With x = M x' + o, an operation (X, t) becomes X' = M^-1 X M and t' = M^-1 (t - (I - X) o).
    // So left and F hold the same matrix and right holds its inverse.
    Mat3_SP left, right, F;
    Vec3_SP o;
};

void Operators(Writer& w, const std::vector<Db_Operator>& ops)
{
    for (std::size_t k = 0; k < ops.size(); ++k) {
        w.Entry("   #" + I(static_cast<int>(k + 1), 3) + ": " + Right(Db_Operator_Text(ops[k]), 25));
        if ((k + 1) % 4 == 0) w.Close();
    }
    w.Close();
}

// In the console layout the last row may stay pending, since only full rows of four are closed
// here; the caller must Close before its next heading. With unit_layout each vector goes out at
// once and nothing is left pending.
void Lattice(Writer& w, const std::vector<Db_Lattice_Vector>& lattice, bool unit_layout)
{
    for (std::size_t v = 0; v < lattice.size(); ++v) {
        const std::string head = "   #" + I(static_cast<int>(v + 1), 3) + ": " + Right(Db_Lattice_Text(lattice[v]), 20);
        if (unit_layout) {
            const Vec3_SP t = Db_Fraction(lattice[v].Num, lattice[v].Denom);
            w.Put(head + "    " + io::Format("(3f8.4)", {t[0], t[1], t[2]}));
        } else {
            w.Entry(head);
            if ((v + 1) % 4 == 0) w.Close();
        }
    }
}

void Sites(Writer& w, const Db_Group& g, bool og, bool unit_layout, const std::optional<Change>& change)
{
    for (std::size_t s = 0; s < g.Wyckoff.size(); ++s) {
        const Db_Wyckoff_Site& site = g.Wyckoff[s];
        // Ends the row left open by the lattice list or by the previous site before the site
        // heading is Put; if no row is open, it gives a separating blank line.
        w.Close();
        w.Put("   Wyckoff site #" + I(static_cast<int>(s + 1), 3) + ": " + I(site.Count, 4) + I(site.Mult, 4) +
              site.Letter.str());
        // Count, multiplicity and letter are common to both descriptions; just the position list
        // differs.
        const auto& positions = og ? site.OG_Pos : site.BNS_Pos;
        for (std::size_t p = 0; p < positions.size(); ++p) {
            const Db_Position& pos = positions[p];
            Mat3_I X = pos.Xyz, W = pos.Moment;
            Vec3_SP t = Db_Fraction(pos.Shift, pos.Denom);
            if (change) {
                // Position and moment matrices undergo the same similarity transformation. With
                // new axes b, a, -c, diag(1,-1,-1) becomes diag(-1,1,-1): the first two entries
                // swap and the two signs on c cancel.
                X = Rounded(Times(Times(change->left, Real_Matrix(pos.Xyz)), change->right));
                W = Rounded(Times(Times(change->left, Real_Matrix(pos.Moment)), change->right));
                // The usual change of a coordinate triplet, with the untransformed X.
                Vec3_SP u{};
                // Computes u = t - (I - X) o. For an inversion X = -I with t = 0 and o =
                // (1/4,0,0), u[0] = 0 - (1 + 1) * 1/4 = -1/2. The matrix is read from pos.Xyz
                // because X has already been overwritten with the transformed one.
                for (int i = 0; i < 3; ++i) {
                    u[i] = t[i];
                    for (int k = 0; k < 3; ++k)
                        u[i] -= ((i == k ? 1.0f : 0.0f) - static_cast<float>(pos.Xyz[i][k])) * change->o[k];
                }
                t = Times(change->F, u);
                // OG translations keep their whole-cell part: in an OG description of a type-4
                // group a full lattice translation can carry time reversal, so dropping it could
                // change the operation.
                if (!og) t = mathgen::Reduce_Into_Unit_Cell(t);
            }
            const std::string text = Db_Position_Text(X, W, t, Db_Mxmymz_Notation);
            const std::string head = "   #" + I(static_cast<int>(p + 1), 3) + ": ";
            if (unit_layout) {
                w.Put(head + (og ? Right(text, 35) : std::string(text::Trimmed(text))));
            } else {
                w.Entry(head + Right(text, 35));
                if ((p + 1) % 3 == 0) w.Close();
            }
        }
    }
}

}  // namespace

void Write_Magnetic_Data(int g, std::optional<int> unit, std::optional<Mat3_SP> P, std::optional<Vec3_SP> origin,
                         std::optional<bool> direct, std::optional<std::string_view> description)
{
    // The range test has to come before Db_Group_Of, which is given g unchecked.
    if (!Db_Loaded || g < 1 || g > Num_Magnetic_Groups) return;
    const Db_Group& d = Db_Group_Of(g);
    const bool type4 = d.Mag_Type == 4;
    std::optional<Change> change;
    std::string setting;
    // P without origin, or origin without P, is ignored and the standard listing is written.
    if (P && origin) {
        Mat3_SP M{}, Q{};
        // The rows of P are the new basis vectors; the coordinate formulas need them as columns,
        // so M is the transpose of P.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) M[i][j] = (*P)[j][i];
        int fail = 0;
        // Inversion is done before the first line is put on the unit, which is why a singular P
        // leaves the unit untouched.
        math3d::Invert_Matrix_3x3(M, Q, fail);
        if (fail != 0) {
            io::Write_Formatted(io::Console_Out, "(a)", {" => Inversion Matrix Failed in: write_magnetic_data!"});
            return;
        }
        std::string text(30, ' ');
        if (direct.value_or(true)) {
            change = Change{Q, M, Q, *origin};
            symmetry::Build_Setting_String(Rounded(*P), *origin, text, true);
        } else {
            // The direct change by P^-1 (the transpose of Q) and -origin.
            const Vec3_SP minus{-(*origin)[0], -(*origin)[1], -(*origin)[2]};
            // The factors trade places, and the negated origin turns the translation into t' = M
            // (t + (I - X) origin).
            change = Change{M, Q, M, minus};
            Mat3_SP Pinv{};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) Pinv[i][j] = Q[j][i];
            symmetry::Build_Setting_String(Rounded(Pinv), minus, text, true);
        }
        setting = std::string(text::Trimmed(text));
    }
    std::string choice = "BNS";
    // Padding lets "OG" match the three-character "OG ". For types 1 to 3 the choice stays BNS
    // whatever was asked, since they have one common description. For type 4, a text that is
    // neither "BNS" nor "OG" selects no positions at all.
    if (description && type4) choice = text::Pad(*description, 3);
    const bool bns = choice == "BNS";
    const bool og = choice == "OG ";
    // The presence of unit decides the layout, not its value: passing the console unit explicitly
    // still gives one entry a line.
    const bool unit_layout = unit.has_value();
    Writer w{unit.value_or(io::Console_Out), {}};

    w.Put(" ");
    w.Put("");
    w.Put(" Group Ordering Number (BNS): " + I(g, 4));
    w.Put("         Magnetic Group type: " + I(d.Mag_Type, 4));
    w.Put("      Magnetic Group Symbols: " + Db_Identity_Text(d, false, true) + Db_Identity_Text(d, true, true));
    // The hyphen count is given by hand to fit the title, e.g. 35 for "Belov-Neronova-Smirnova
    // Description". The lines go through Put, so no entry may be pending here.
    const auto heading = [&](std::size_t hyphens, const std::string& title) {
        const std::string rule = "   " + std::string(hyphens, '-') + " ";
        w.Put("");
        w.Put(rule);
        w.Put(title);
        w.Put(rule);
        w.Put("");
    };

    if (!change) {
        if (type4) w.Put("       OG-BNS transformation: " + std::string(text::Trimmed(Db_Setting_Text(d))));
        if (type4) heading(35, "   Belov-Neronova-Smirnova Description ");
        else heading(25, "   Common BNS-OG Description ");
        w.Put((type4 ? "   Number of BNS operators: " : "   Number of operators: ") + I(d.Num_Ops(), 3));
        Operators(w, d.BNS_Ops);
        w.Put((type4 ? "  Number of BNS lattice translations: " : "  Number of lattice translations: ") +
              I(d.BNS_Num_Lattice(), 3));
        Lattice(w, d.BNS_Lattice, unit_layout);
        if (bns) {
            w.Close();
            w.Put((type4 ? "  Number of BNS Wyckoff positions: " : "  Number of Wyckoff positions: ") + I(d.Num_Wyckoff(), 3));
            Sites(w, d, false, unit_layout, std::nullopt);
        }
        if (type4) {
            // Flushes the last BNS positions, or the last lattice row when positions were not
            // chosen, ahead of the OG heading.
            w.Close();
            heading(31, "   Opechowski-Guccione Description ");
            w.Put("   Number of OG operators: " + I(d.Num_Ops(), 3));
            Operators(w, d.OG_Ops);
            w.Put("  Number of OG lattice translations: " + I(d.OG_Num_Lattice(), 3));
            Lattice(w, d.OG_Lattice, unit_layout);
            if (og) {
                w.Close();
                w.Put("  Number of OG Wyckoff positions: " + I(d.Num_Wyckoff(), 3));
                Sites(w, d, true, unit_layout, std::nullopt);
            }
        }
        w.Close();
        return;
    }
    // In a changed setting just the chosen Wyckoff positions are listed; operators and lattice
    // translations appear in the standard setting alone.
    const std::string transformed = "   The operators are transformed from the standard setting to: " + setting;
    if (bns) {
        heading(59, type4 ? "   Belov-Neronova-Smirnova Description in non-standard setting "
                          : "   Common BNS/OG Description in non-standard setting ");
        w.Put(transformed);
        w.Close();
        w.Put((type4 ? "  Number of BNS Wyckoff positions: " : "  Number of Wyckoff positions: ") + I(d.Num_Wyckoff(), 3));
        Sites(w, d, false, unit_layout, change);
    }
    if (type4 && og) {
        heading(57, "   Opechowski-Guccione Description in a non-standard setting ");
        w.Put(transformed);
        w.Close();
        w.Put("  Number of OG Wyckoff positions: " + I(d.Num_Wyckoff(), 3));
        Sites(w, d, true, unit_layout, change);
    }
    // Needed for the last site: with three positions a row, one or two can still be pending.
    w.Close();
}

}  // namespace halvane::magnetic

// The magnetic control-file template: inst_pcr.inf and the 66 items of the template, every
// formatted field through the shared formatter.
#include "tools/castplate/pcr_template.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/magnetic/magnetic_atom_services.h"

namespace bremtok::castplate {
namespace {

namespace io = halvane::io;
namespace text = halvane::text;

constexpr std::size_t Instrument_Line_Length = 180;

// The line's values read through the reading layer into p, all or none (words after them are
// left, as a list-directed read leaves them): "" when they read or the line is none of the
// file's keywords, else the refusal naming the record's file, line, item and word, the keyword's
// values set back to their defaults. Blanks or commas part the values, "!" begins a comment.
std::string Apply_Line(const halvane::reading::Record& r, Pcr_Instrument& p)
{
    namespace reading = halvane::reading;
    // The lower-cased first word alone picks the branch, so "LAMBDA", "Lambda" and "lambda" select
    // the same values.
    const std::string key = halvane::strings::L_Case(reading::First_Word(r.text));
    // Work goes on in a copy of p, so whatever earlier lines set under other keywords is carried
    // through unchanged.
    Pcr_Instrument read = p;
    std::string keyword;
    const reading::Word_Rules rules{true, true, false, "!"};
    std::string why;
    // A wavelength is positive, the angles of a pattern lie between 0 and 180.
    if (key == "lambda") {
        why = reading::Read_Items(r, {{keyword, "keyword"}, {read.lambda, "lambda", reading::Positive_Range}}, rules);
    } else if (key == "thrange") {
        // The lower bound of step, 0x1p-126, is the smallest normal positive float. It turns
        // "above 0" into a closed bound, so a step of exactly 0 is refused.
        why = reading::Read_Items(r, {{keyword, "keyword"}, {read.thmin, "thmin", {0, 180, "0 to 180"}},
                                      {read.step, "step", {0x1p-126, 180, "above 0, below 180"}},
                                      {read.thmax, "thmax", {0, 180, "0 to 180"}}},
                                  rules);
    } else if (key == "uvwxy") {
        why = reading::Read_Items(r, {{keyword, "keyword"}, {read.u, "u"}, {read.v, "v"}, {read.w, "w"}, {read.x, "x"}, {read.y, "y"}},
                                  rules);
    } else if (key == "instrm") {
        why = reading::Read_Items(r, {{keyword, "keyword"}, {read.instrm, "instrm"}}, rules);
    } else {
        // A line with any other first word, a blank or comment line included, leaves p as it was
        // and counts as no refusal.
        return {};
    }
    // A keyword whose values do not read is set back to its defaults.
    const Pcr_Instrument d;
    // The reset reaches only the fields of the refused keyword. A good "lambda 2.4" followed by a
    // lambda line that does not read ends at 1.56, not 2.4, while values set by a uvwxy line stay.
    if (!why.empty()) {
        if (key == "lambda") read.lambda = d.lambda;
        if (key == "thrange") read.thmin = d.thmin, read.step = d.step, read.thmax = d.thmax;
        if (key == "uvwxy") read.u = d.u, read.v = d.v, read.w = d.w, read.x = d.x, read.y = d.y;
        if (key == "instrm") read.instrm = d.instrm;
    }
    // The copy is handed back after a refusal too, since that is how the reset values reach the
    // caller.
    p = read;
    return why;
}

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// "+1" / "-1": the time reversal rounded, I2, a leading blank made "+".
std::string Sign_Text(float time_reversal)
{
    // NaN and infinities become 1.0e10, which fails the size test below and so ends as "**". That
    // test also keeps the cast to int within range.
    const double r = std::isfinite(time_reversal) ? std::round(static_cast<double>(time_reversal)) : 1.0e10;
    std::string s = std::abs(r) < 1.0e9 ? io::Format("(i2)", {static_cast<int>(r)}) : std::string("**");
    // Only a blank first place is replaced: 1 formats as " 1" and becomes "+1", 0 becomes "+0",
    // and "-1" stays as it is.
    if (s[0] == ' ') s[0] = '+';
    return s;
}

}  // namespace

// Applies the lines in order to one set of values, which is why a later line of the same keyword
// overrides an earlier one.
Pcr_Instrument Instrument_From_Lines(std::span<const std::string> lines, std::string* refusal, std::string_view file_name)
{
    Pcr_Instrument p;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string why = Apply_Line({file_name, static_cast<int>(k) + 1, lines[k]}, p);
        // Reading goes on after a refused line, so the result still holds what the good lines set.
        // The text must be empty on entry: one that already holds something is never replaced,
        // which is also what keeps the first refusal.
        if (!why.empty() && refusal && refusal->empty()) *refusal = why;
    }
    return p;
}

std::string Read_Instrument_File(std::string_view file_name, Pcr_Instrument& values, std::string* warning)
{
    if (warning) warning->clear();
    // The defaults go in before anything can fail, so each return that gives a refusal leaves the
    // caller with a complete set of default values.
    values = Pcr_Instrument{};
    std::error_code ec;
    // A missing file is a normal case and returns "" with the defaults. When the existence test
    // itself fails, ec is set and control goes on to the reading layer, which then decides the
    // outcome.
    if (!std::filesystem::exists(std::filesystem::path(file_name), ec) && !ec) return {};
    halvane::reading::Text_File file;
    if (std::string refusal = halvane::reading::Read_Text_File(file_name, file); !refusal.empty()) return refusal;
    std::string refusal;
    // The lines are read into a local set, so one refused line discards the whole file: with a
    // good lambda and a bad uvwxy, values keeps the default lambda as well.
    const Pcr_Instrument read = Instrument_From_Lines(file.lines, &refusal, file_name);
    // When the file also lacks its last line end, the note on the cut is joined to the refusal,
    // since a cut line may be the reason a value did not read.
    if (!refusal.empty()) return file.unended ? refusal + " => " + halvane::reading::Cut_Note(file) : refusal;
    values = read;
    // A last line of blanks gives no warning, because it holds no value that could have been cut
    // short.
    if (warning && file.unended && !text::Is_Blank(file.lines.back()))
        *warning = halvane::reading::Unended_Line_Warning(file_name, static_cast<int>(file.lines.size()));
    return {};
}

// Writes the lines strictly in file order, mixing fixed text with formatted values. A "!" line
// names the columns of the values below it, so a heading and its format have to be changed
// together.
void Write_Mag_Pcr_Template(std::string_view file_code, int unit, const halvane::cells::Cell_Type& cell,
                            const halvane::magnetic::Magnetic_Space_Group_Type& g,
                            const halvane::atoms::Magnetic_Atom_List_Type& atom_list, const Pcr_Instrument& p)
{
    const auto put = [unit](std::string_view line) { io::Write_Record(unit, line); };
    // The items must match the edit descriptors in number and kind, which is why zeros for f
    // fields are written 0.0f and zeros for i fields 0.
    const auto fmt = [unit](std::string_view f, std::initializer_list<io::Out_Item> items) {
        io::Write_Formatted(unit, f, items);
    };
    const std::string code = Trim(file_code);
    // The loops over atoms use this count: 12 atoms announced with 10 held gives 10, and a
    // negative count gives 0.
    const std::size_t n_atoms =
        std::min(atom_list.Atoms.size(), static_cast<std::size_t>(std::max(atom_list.Num_Atoms, 0)));

    const std::string title = text::Pad("Nuclear and Magnetic Structure of: " + code, 80);
    // One atom below 0.01 is enough to clear the flag. The negated comparison makes a NaN moment
    // clear it too, and a list without atoms leaves it true.
    bool mag_only = true;
    for (std::size_t k = 0; k < n_atoms; ++k)
        if (!(atom_list.Atoms[k].Moment >= 0.01f)) mag_only = false;

    put("COMM PCR-template automatically generated by Castplate for: " + code);
    put("! Current global Chi2 (Bragg contrib.) =  9999999.0");
    put("! Files => DAT-file:                ,  PCR-file: ");
    put("!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut");
    // The 6 under Nba and the 2 under Nex count the background points and excluded regions written
    // further down, and the 1 under Nph the single phase block. Adding or removing such a line
    // means changing its count here.
    put("   3   7   1   6   2   0   1   0   0   0   0   0   0   0   0   0   0   0   1");
    put("!");
    put("!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana");
    put("   3   0   1   0   1   0   0   0   0  -3   0   0   0   0   0   0   0  ");
    put("!");
    put("! Lambda1  Lambda2    Ratio    Bkpos    Wdt    Cthm     muR   AsyLim   Rpolarz  2nd-muR -> Patt#  1");
    // The one wavelength fills both Lambda1 and Lambda2, with the ratio given as 0.
    fmt("(2f9.6,a)", {p.lambda, p.lambda, "   0.00000   30.000 15.0000 0.00000  0.0000  180.00   0.0000   0.0000"});
    put("!");
    put("!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0");
    fmt("(a,3f12.4,a)", {"  1  0.02  1.00  1.00  1.00  1.00", p.thmin, p.step, p.thmax, "    0.000  0.000"});
    put("!");
    put("!2Theta/TOF/E(Kev)   Background  for Pattern#   1");
    for (const char* b : {"      2.00", "     20.00", "     40.00", "     80.00", "    100.00", "    130.00"})
        put(std::string(b) + "             100.00         0.00");
    put("! ");
    put("! Excluded regions (LowT  HighT) for Pattern#  1");
    // The two regions leave 2 to 130 open, the same span as the default thmin and thmax. They are
    // fixed text and do not follow the instrument values.
    put("         0.00         2.00");
    put("       130.00       180.00");
    put("! ");
    put("!");
    put("       0      !Number of refined parameters");
    put("!");
    put("!  Zero    Code    SyCos    Code   SySin    Code  Lambda     Code MORE ->Patt#  1");
    put("   0.00    0.00     0.00    0.00    0.00    0.00  0.00000    0.00   0");
    const std::string rule = "!" + std::string(79, '-');
    put(rule);
    fmt("(a,f8.2)", {"!  Data for PHASE number: 1  ==> Current R_Bragg for Pattern#  1: ", 999.0f});
    put(rule);
    put(Trim(title) + "   VARY mxmymz   " + (mag_only ? "Mag_Only" : ""));
    put("!");
    put("!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More");
    // The fifteen items fall to the format as 3, 3, 5, 1 and 3. Jbt is 10, Isy is 2, and the 7
    // under Npr repeats the one of the job line above.
    fmt("(3i4,3f4.1,5i4,f15.3,3i4)",
        {static_cast<int>(atom_list.Num_Atoms), 0, 0, 0.0f, 0.0f, 1.0f, 10, 0, 2, 0, 0, 0.0f, 0, 7, 0});
    put("!");
    put(Trim(halvane::strings::Remove_Blanks(g.BNS_Symbol.str())) + "  number:" + Trim(g.BNS_Number.str()) +
        "     <--Magnetic Space group symbol (BNS symbol & number)");
    put("Transform to standard: " + Trim(g.Trn_To_Standard.str()));
    fmt("(a,i4)", {"Parent Space Group: " + Trim(halvane::strings::Remove_Blanks(g.Parent_Symbol.str())) +
                       "     IT_number: ",
                   static_cast<int>(g.Parent_Number)});
    put("Transform from Parent: " + Trim(g.Trn_From_Parent.str()));
    put("! Nsym   Cen  N_Clat N_Ant");
    // N_Clat leaves out the first centring entry: with Num_Centring 2 it shows 1, and the block
    // below writes one vector. Cen shows 2 only for a Centring_Kind of 2, otherwise 0.
    fmt("(4i6)", {static_cast<int>(g.Num_Reduced_Ops), g.Centring_Kind == 2 ? 2 : 0,
                  static_cast<int>(g.Num_Centring) - 1, static_cast<int>(g.Num_Anti_Centring)});
    put("!");
    if (g.Num_Centring > 1) {
        put("! Centring vectors");
        const std::size_t n = std::min(g.Centring_Vectors.size(), static_cast<std::size_t>(g.Num_Centring));
        // Starts at 1 to pass over the entry that N_Clat does not count. The anti-centring loop
        // starts at 0, because N_Ant counts its whole list.
        for (std::size_t k = 1; k < n; ++k)
            fmt("(3f10.5)", {g.Centring_Vectors[k][0], g.Centring_Vectors[k][1], g.Centring_Vectors[k][2]});
    }
    if (g.Num_Anti_Centring > 0) {
        put("! Anti-Centring vectors");
        const std::size_t n = std::min(g.Anti_Centring_Vectors.size(), static_cast<std::size_t>(g.Num_Anti_Centring));
        for (std::size_t k = 0; k < n; ++k)
            fmt("(3f10.5)", {g.Anti_Centring_Vectors[k][0], g.Anti_Centring_Vectors[k][1], g.Anti_Centring_Vectors[k][2]});
    }
    put("! Symmetry operators");
    // The symbol and the time reversal of an operator come from two separate lists, so the shorter
    // one also limits the count.
    const std::size_t n_ops = std::min({g.Op_Symbols.size(), g.MOps.size(),
                                        static_cast<std::size_t>(std::max(g.Num_Reduced_Ops, 0))});
    // A first operator "x,y,z" with Phase 1 is written as "  1 x,y,z,+1".
    for (std::size_t k = 0; k < n_ops; ++k)
        fmt("(i3,a)", {static_cast<int>(k + 1), " " + Trim(g.Op_Symbols[k].str()) + "," + Sign_Text(g.MOps[k].Phase)});
    put("!");
    put("!Atom   Typ    Mag Vek      X         Y    "
        "     Z       Biso      Occ    N_type    Spc  /Line below:Codes");
    put("!       Rx       Ry        Rz        Ix   "
        "     Iy        Iz      MagPh  / Line below:Codes");
    put("!      beta11   beta22   beta33   beta12"
        "   beta13   beta23  / Line below:Codes");
    for (std::size_t k = 0; k < n_atoms; ++k) {
        const auto& a = atom_list.Atoms[k];
        // This limit is lower than the 0.01 of the Mag_Only test. A moment of 0.005 is written
        // with its magnetic lines here, yet it clears Mag_Only in the phase title.
        const bool magnetic = a.Moment > 0.001f;
        const std::string typ = magnetic ? halvane::magnetic::Get_Magnetic_Form_Code(text::Pad(a.Sfac_Symbol.str(), 6))
                                         : text::Pad(a.Sfac_Symbol.str(), 6);
        // The five f10.5 fields are X, Y, Z, Biso and Occ. N_type, the first i5 field, is 1
        // exactly when the two magnetic lines follow below.
        fmt("(a6,1x,a4,3x,i4,1x,i2,1x,5f10.5,2i5,2x,a)",
            {a.Label, typ, 1, 0, a.X[0], a.X[1], a.X[2], a.Biso, a.Occ, magnetic ? 1 : 0, 0, "  # "});
        fmt("(22x,5f10.2)", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
        // A non-magnetic atom takes two lines, its values and their codes, and a magnetic one
        // four.
        if (!magnetic) continue;
        const auto& r = a.SkR[0];
        const auto& i = a.SkI[0];
        // The first set of coefficients is used, real parts before imaginary ones as in the Rx to
        // Iz heading, and the seventh value, MagPh, is 0.
        fmt("(2x,7f10.5,a)", {r[0], r[1], r[2], i[0], i[1], i[2], 0.0f, " <-MagPar"});
        fmt("(2x,7f10.2)", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    }
    fmt("(a,i3)", {"!-------> Profile Parameters for Pattern #", 1});
    put("!  Scale        Shape1      Bov      Str1      Str2      Str3   Strain-Model");
    fmt("(g12.5,5f10.5,i8)", {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0});
    fmt("(f12.5,5f10.3)", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    put("!       U         V          W           X          Y        GauSiz   LorSiz Size-Model");
    // Six decimals keep the default profile values whole: v is written as -0.197806. The two sizes
    // and the size model are in the fixed tail.
    fmt("(5f11.6,a)", {p.u, p.v, p.w, p.x, p.y, "   0.000000   0.000000    0"});
    put("      0.000      0.000      0.000      0.000      0.000      0.000      0.000");
    put("!     a          b         c        alpha      beta       gamma      #Cell Info");
    fmt("(6f11.6,3x,a)", {cell.Cell_Lengths[0], cell.Cell_Lengths[1], cell.Cell_Lengths[2], cell.Cell_Angles[0],
                          cell.Cell_Angles[1], cell.Cell_Angles[2], "      #"});
    fmt("(6f11.5)", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    put("!  Pref1    Pref2      Asy1     Asy2     Asy3     Asy4      S_L      D_L");
    fmt("(8f9.5)", {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    fmt("(8f9.2)", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    put("!  2Th1/TOF1    2Th2/TOF2  Pattern #   1");
    // The range closes the template as fixed text, matching the excluded regions written near its
    // start.
    put("   2.000         130.000       1");
}

}  // namespace bremtok::castplate

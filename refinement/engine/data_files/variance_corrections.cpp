// Variance corrections of a pattern (Iwg = 3): the table of its .wgt file (or corr_var.wgt),
// interpolated at each point's variable, and the diagnostic files of the corrected variances.
#include "refinement/engine/data_files/variance_corrections.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;
using namespace setup_lines;

namespace {

constexpr int L = Listing_Unit;
constexpr Integer Min_Nodes = 5;

void Not_Used(std::string_view warning)
{
    Write(L, "(/,a)", {warning});
    Write(L, "(a,/)", {" => WARNING: corrected variances are not used!"});
}

struct Table_Of_Nodes {
    std::string header;
    Integer code = 0;
    Real fact = 0.0f;
    std::vector<Real> x, c;  // abscissae and squared values
};

// A value of the file that is no number of its item, or a line short of its items: the run
// stops naming the file, the line and the value (a damaged table is not one to leave unused).
[[noreturn]] void Refusal_Stop(const std::string& refusal, const reading::Text_Ending& ending, const std::string& name)
{
    std::string text = " => Error reading the file of variance corrections: " + refusal;
    if (ending.unended && !text::Trimmed(ending.last).empty())
        text += "\n => " + reading::Cut_Refusal(name, static_cast<int>(ending.lines), ending.last);
    Write(L, "(a)", {text});
    Data_Stop(text);
}

// Reads the file; false (with the warning written) when it cannot be used.
bool Read_Nodes(int unit, const std::string& name, Integer npts, const reading::Text_Ending& ending, Table_Of_Nodes& t)
{
    std::string record;
    int line = 0;
    if (io::Read_Record(unit, record) == 0) {
        t.header = record.substr(0, 120);
        line = 1;
    }
    // The code of the variable and the factor, on the line after the heading. A file of its
    // heading alone holds no table to use; one whose values are damaged is refused.
    if (io::Read_Record(unit, record) != 0) {
        Not_Used(" => WARNING: error reading file => " + name);
        return false;
    }
    ++line;
    const reading::Item head[] = {{t.code, "code of the variable", {0, 3, "0 to 3"}}, {t.fact, "multiplier factor"}};
    if (const std::string refusal = reading::Read_Items({name, line, record}, head); !refusal.empty())
        Refusal_Stop(refusal, ending, name);
    Write(L, "(/,a)", {" => File for modifying variances => " + name});
    Line(L, " => Variances are modified according to Var= Var(statistics) - fact * corr ");
    Line(L, "    Where corr is interpolated between the SQUARES of the given values ");
    Line(L, " => Header: " + std::string(text::Trimmed(t.header)));
    Write(L, "(a,f10.4)", {"    Multiplier factor: ", t.fact});
    switch (t.code) {
        case 0: Line(L, "    Scattering variable: 2Theta "); break;
        case 1: Line(L, "    Scattering variable: T.O.F. "); break;
        case 2: Line(L, "    Scattering variable: s=1/d "); break;
        case 3: Line(L, "    Scattering variable: Q= 2pi/d "); break;
        default: break;
    }
    // Every line of values is a node, up to the first that is none (a remark, the end).
    while (static_cast<Integer>(t.x.size()) < npts && io::Read_Record(unit, record) == 0) {
        ++line;
        if (!reading::Meant_As_Number(reading::First_Word(record)) && !reading::Line_Of_Values(record)) break;
        Real x = 0.0f, c = 0.0f;
        const reading::Item node[] = {{x, "variable"}, {c, "correction"}};
        if (const std::string refusal = reading::Read_Items({name, line, record}, node); !refusal.empty())
            Refusal_Stop(refusal, ending, name);
        t.x.push_back(x);
        t.c.push_back(c * c);
    }
    if (static_cast<Integer>(t.x.size()) < Min_Nodes) {
        Not_Used(" => WARNING: too small number of points in file => " + name);
        return false;
    }
    for (std::size_t k = 1; k < t.x.size(); ++k)
        if (!(t.x[k] > t.x[k - 1])) {
            Not_Used(" => WARNING: the abscissae of file " + name + " do not increase");
            return false;
        }
    if (t.fact == 0.0f) {
        Not_Used(" => WARNING: the multiplier factor of file " + name + " is zero");
        return false;
    }
    return true;
}

bool Read_Table(int unit, const std::string& name, Integer npts, Table_Of_Nodes& t)
{
    reading::Text_Ending ending;
    if (const std::string refusal = reading::Text_File_Problem(name, ending); !refusal.empty())
        Refusal_Stop(refusal, {}, name);
    const bool usable = Read_Nodes(unit, name, npts, ending, t);
    // A file whose last line has no line end, read as written: the layer's warning.
    if (ending.unended && !text::Trimmed(ending.last).empty()) {
        const std::string warning = " => " + reading::Unended_Line_Warning(name, static_cast<int>(ending.lines));
        Write(L, "(a)", {warning});
        Write_Message(warning);
    }
    return usable;
}

// The point's variable in the table's terms; false when the pattern's unit has none.
bool Variable(Integer n, Integer code, Real x, Real& v)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    if (ps.Uni(n) == 0) {
        const Real s = 2.0f * std::sin((x - m.Globals.Pattern_Par(1, n)) / 114.59156f) / ps.Lambda1(n);
        v = code == 2 ? s : code == 3 ? 6.2831855f * s : x;
        return std::isfinite(v);
    }
    if (ps.Uni(n) == 1) {
        if (code == 2 || code == 3) {
            if (x == 0.0f) return false;
            v = (code == 3 ? 6.2831855f : 1.0f) * ps.Dtt1_Total(n) / x;
        } else {
            v = x;
        }
        return std::isfinite(v);
    }
    return false;
}

// Linear interpolation inside the table, found afresh for each point: the variable need not
// increase along the pattern. 0 outside the table.
Real Correction(const Table_Of_Nodes& t, Real v)
{
    const std::size_t n = t.x.size();
    if (v < t.x.front() || v > t.x.back()) return 0.0f;
    for (std::size_t k = 0; k + 1 < n; ++k)
        if (t.x[k] <= v && v <= t.x[k + 1]) return t.c[k] + (v - t.x[k]) * (t.c[k + 1] - t.c[k]) / (t.x[k + 1] - t.x[k]);
    return 0.0f;
}

std::string Diagnostic_Name(Integer n, std::string_view kind)
{
    return std::string(Job().Patterns.Data_File_Name(0).trimmed()) + "_" + I_Text(n, "(i0)") + std::string(kind);
}

// A diagnostic file on a free unit, replacing an older one; 0 when it cannot be opened.
int Open_Diagnostic(const std::string& name)
{
    int unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    if (unit <= 0 || io::Open_Unit(unit, name, {io::Open_Status::Replace, io::Open_Action::Write}) != 0) return 0;
    return unit;
}

}  // namespace

void Read_Variance_Corrections(Integer n, Integer npts)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    std::string name = std::string(ps.Data_File_Name(n).trimmed()) + ".wgt";
    if (!std::filesystem::exists(name)) name = "corr_var.wgt";
    int unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    if (!std::filesystem::exists(name) || unit <= 0 ||
        io::Open_Unit(unit, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        Not_Used(" => WARNING: File corr_var.wgt, for correcting variances, not found!");
        return;
    }
    Table_Of_Nodes t;
    const bool usable = Read_Table(unit, name, npts, t);
    io::Close_Unit(unit);
    if (!usable) return;

    Table<Real, 2>& var = m.Points.VAR;
    const Table<Real, 2>& txv = m.Points.TXV;
    const Integer points = std::min<Integer>(npts, static_cast<Integer>(var.upper(1)));
    std::vector<Real> corr(static_cast<std::size_t>(std::max<Integer>(points, 0)), 0.0f);
    for (Integer i = 1; i <= points; ++i) {
        Real v = 0.0f;
        if (Variable(n, t.code, txv(i, n), v)) corr[static_cast<std::size_t>(i - 1)] = Correction(t, v);
    }
    const int ratios = Open_Diagnostic(Diagnostic_Name(n, "_var2.xy"));
    for (Integer i = 1; i <= points && ratios; ++i) {
        const Real c = corr[static_cast<std::size_t>(i - 1)];
        if (c > 0.0f)
            Write(ratios, "(3f20.5)", {var(i, n) - t.fact * c, txv(i, n), var(i, n) / (t.fact * c)});
    }
    if (ratios) io::Close_Unit(ratios);
    // The announced formula; where it leaves no positive finite variance the statistical one stays.
    const int values = Open_Diagnostic(Diagnostic_Name(n, "_var.xy"));
    for (Integer i = 1; i <= points; ++i) {
        const Real c = corr[static_cast<std::size_t>(i - 1)];
        const Real corrected = var(i, n) - t.fact * c;
        const Real updated = corrected > 0.0f && std::isfinite(corrected) ? corrected : var(i, n);
        if (values) Write(values, "(4f20.5)", {txv(i, n), var(i, n), c, updated});
        var(i, n) = updated;
    }
    if (values) io::Close_Unit(values);
}

}  // namespace bremtok::engine

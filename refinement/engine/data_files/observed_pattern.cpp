// Reading of the observed pattern in the set-up's pattern loop, with the corrections that need the data.
#include "refinement/engine/data_files/observed_pattern.h"

#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "refinement/engine/data_files/data_layout_hint.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/data_files/variance_corrections.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

[[noreturn]] void Correction_Stop(std::string_view what, Integer i, Real x)
{
    Data_Stop(io::Format("(a,a,a,i0,a,g14.6)", {" => Intensity correction: ", what, " at point ", i, ", x = ", x}));
}

// Factor P and variance term S of the correction model at abscissa x; count coefficients.
void Correction_Terms(Integer n, Integer model, Integer count, Integer i, Real x, Real& P, Real& S)
{
    const Setup_Work_Tables& w = Job().Setup_Work;
    auto v = [&](Integer k) { return w.Cor_Value(k, n); };
    auto s = [&](Integer k) { return w.Cor_Second(k, n); };
    P = 0.0f;
    S = 0.0f;
    if (model == 1) {
        Real xp = 1.0f;
        for (Integer k = 1; k <= count; ++k) {
            P += v(k) * xp;
            S += s(k) * s(k) * xp * xp;
            xp *= x;
        }
        return;
    }
    if (x == 0.0f) Correction_Stop("model 2 cannot be evaluated at a zero abscissa", i, x);
    const Real x2 = x * x;
    const Real e = std::exp(-v(3) / x2);
    const Real h = e / (x2 * x2 * x);
    P = v(1) + v(2) * h;
    S = s(1) * s(1) + h * h * (s(2) * s(2) - v(2) * v(2) * s(3) * s(3) / x2);
    for (Integer m = 1; 2 * m + 3 <= count; ++m) {
        const Real t = std::exp(-v(2 * m + 3) * x2);
        const Real a = v(2 * m + 2) * x;
        P += v(2 * m + 2) * t;
        S += t * t * (s(2 * m + 2) * s(2 * m + 2) - a * a);
    }
}

void Apply_Model_Corrections(Integer n)
{
    Job_Model& m = Job();
    const Setup_Work_Tables& w = m.Setup_Work;
    if (m.Patterns.Cor(n) != 2 || w.Cor_Kind(n) != 2) return;
    const Integer model = w.Cor_Model(n);
    if (model != 1 && model != 2) return;
    const Integer count = w.Cor_Count(n);
    if (count < 0 || count > NPRC)
        Data_Stop(io::Format("(a,i0,a,i0)", {" => Intensity correction: ", count, " coefficients, at most ", NPRC}));
    if (model == 2 && count < 3) Data_Stop(" => Intensity correction model 2 needs at least three coefficients");

    Pattern_Points& pt = m.Points;
    for (Integer i = 1; i <= m.Patterns.NPTS(n); ++i) {
        const Real x = pt.TXV(i, n);
        Real P = 0.0f, S = 0.0f;
        Correction_Terms(n, model, count, i, x, P, S);
        if (!(P != 0.0f) || !std::isfinite(P) || !std::isfinite(S))
            Correction_Stop("the correction factor is zero or out of range", i, x);
        const Real y = pt.Y(i, n);
        if (y == 0.0f) continue;  // nothing to divide: the point stays as read
        pt.VAR(i, n) = pt.VAR(i, n) / (P * P) + S / y;
        pt.Y(i, n) = y / P;
    }
}

void List_Range(Integer n, int unit)
{
    const Pattern_Setup& p = Job().Patterns;
    switch (p.Uni(n)) {
        case 0:
            io::Write_Formatted(unit, "(a)", {" ==> Angular range, step and number of points:"});
            io::Write_Formatted(unit, "(3(a,f14.6),a,i6)", {"     2Thmin: ", p.Thmin(n), "  2Thmax: ", p.Thmax(n),
                                                             "  Step: ", p.Step(n), "  No. of points: ", p.NPTS(n)});
            break;
        case 2:
            io::Write_Formatted(unit, "(a)", {" ==> Energy range, and number of points:"});
            io::Write_Formatted(unit, "(2(a,f14.6),/,a,i6)", {"   Emin: ", p.Thmin(n), "  Emax: ", p.Thmax(n),
                                                               "    No. of points: ", p.NPTS(n)});
            break;
        case 1:
            io::Write_Formatted(unit, "(a)", {" ==> T.O.F. range, and number of points:"});
            io::Write_Formatted(unit, "(2(a,f14.6),/,a,i6)", {"    TOFmin: ", p.Thmin(n), "  TOFmax: ", p.Thmax(n),
                                                               "    No. of points: ", p.NPTS(n)});
            break;
        default: break;
    }
}

// The data file of pattern n, for the layout hint: the data unit's while it is open (a stop
// leaves it so), else the name and extension the open gave the pattern.
std::string Data_Unit_File(Integer n)
{
    constexpr int Data_Unit = 4;
    if (io::Is_Unit_Open(Data_Unit)) return io::Unit_File_Name(Data_Unit);
    const Pattern_Setup& p = Job().Patterns;
    return std::string(p.Data_File_Name(n).trimmed()) + std::string(p.Data_File_Ext(n).trimmed());
}

void Tell_Data_Layout(const std::string& file, Integer n)
{
    if (file.empty() || !io::File_Reading_Problem(file).empty()) return;  // the reader said why
    // A value refused where the file reads as its layout: the refusal said all.
    if (Stopped_At_A_Value()) {
        const Integer seen = Data_Layout_Seen_In(file);
        if (seen == -99 || seen == Job().Patterns.Ins(n)) return;
    }
    for (const std::string& line : Data_Layout_Hint(file, Job().Patterns.Ins(n))) {
        Write_Message(line);
        if (io::Is_Unit_Open(7)) io::Write_Record(7, line);
    }
}

}  // namespace

void Read_Observed_Pattern(Integer n)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    std::string message = io::Format("(a,i2,a,a)", {" => Reading intensity file of pattern ", n, "  ",
                                                    p.Data_File_Name(n).trimmed()});
    if (!p.Data_File_Ext(n).blank()) message += p.Data_File_Ext(n).trimmed();
    Write_Message(message);

    // A file that the pattern's Ins does not fit fails in its reader, or reads as no range.
    std::string file;
    try {
        Read_Pattern_Data(n);
        file = Data_Unit_File(n);
    } catch (const halvane::program::Program_Stop&) {
        // A file with more points than the job holds read as its layout: the remedy is said.
        if (!Stopped_At_Point_Capacity()) Tell_Data_Layout(Data_Unit_File(n), n);
        throw;
    }
    if (!(std::isfinite(p.Thmin(n)) && std::isfinite(p.Thmax(n)) && p.Thmax(n) > p.Thmin(n))) {
        Tell_Data_Layout(file, n);
        Data_Stop(" => The data file gives no range of points");
    }
    // The free format skips lines it cannot read: the heading of an X,Y,sigma, UXD or XML file
    // goes by, and its first point reads as the range. (Its BANK lines are the free format's own.)
    if (p.Ins(n) == 0 && !file.empty()) {
        const Integer seen = Data_Layout_Seen_In(file);
        if (seen != -99 && seen != 12) {
            Tell_Data_Layout(file, n);
            Data_Stop(" => Its heading is another layout's: the free format of Ins=0 would read its first point as the range");
        }
    }
    Apply_Model_Corrections(n);

    if (p.Constant_Step(n) == 0 && p.Prf(n) == 1) p.Prf(n) = -3;
    if (p.Iwg(n) == 2) {
        for (Integer i = 1; i <= p.NPTS(n); ++i) m.Points.VAR(i, n) = 1.0f;
    } else if (p.Iwg(n) == 3) {
        Read_Variance_Corrections(n, p.NPTS(n));
    }

    if (p.Ste(n) > 1)
        io::Write_Formatted(7, "(a,i2)", {" => The number of data points has been reduced by a factor of ", p.Ste(n)});
    List_Range(n, 8);
    List_Range(n, 7);
}

}  // namespace bremtok::engine

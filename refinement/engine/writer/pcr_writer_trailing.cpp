// The blocks after the phases in the refined control file: parameter limits, search or
// single-crystal settings, linear restraints and the plot range.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "halvane/base/format.h"
#include "refinement/engine/writer/control_file_writer.h"
#include "refinement/engine/writer/pcr_writer_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Closes the control file with up to four optional blocks, which Write_Trailing_Blocks calls in
// file order. Each routine tests the job's flags itself and returns without output when its block
// does not apply. Cry steers two of them: a size of 3 or more adds steps to the limits, and its
// exact value picks the settings block. The model can change on the way, as steps and Accept may
// be stored back with a negative sign.
void Put_Limits(Pcr_Lines& out)
{
    Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    Refined_Parameters& rp = job.Refined;
    if (f.Nre == 0) return;
    const int max_param = job.Dimensions.MaxPARAM;
    const bool steps = std::abs(f.Cry) >= 3;
    out.Text(steps ? "! Limits for selected parameters (+ steps & BoundCond for SA):" : "! Limits for selected parameters :");
    for (int k = 1; k <= std::min(f.Nre, max_param); ++k) {
        // Two numberings meet here: k is the place in the list and indexes VX, DVX and JPOUT,
        // while n is the parameter number and indexes the limits and the name.
        const int n = rp.ILI(k);
        if (n < 1 || n > max_param) continue;
        // A negative step marks the line; stored as such, so a second writing keeps it.
        if (steps && rp.VX(k) > 0.01f) rp.DVX(k) = -std::max(std::fabs(rp.DVX(k)), 0.001f);
        // With steps on and VX above 0.01, a DVX of 0.0002 goes out as -0.001 and one of 0.05 as
        // -0.05. With steps off both columns hold 0, so the line keeps its shape.
        out.Put("(i4,3f12.4,i4,2x,a)", {n, rp.VLIM1(n), rp.VLIM2(n), steps ? rp.DVX(k) : 0.0f, steps ? rp.JPOUT(k) : 0,
                                        rp.NAMPAR(n)});
    }
}

void Put_Settings(Pcr_Lines& out)
{
    Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    Search_Settings& s = job.Search;
    // Here 2 and -2 are treated alike, but the later cases take only positive 3 and 4. Any other
    // value writes nothing.
    if (f.Cry == 2 || f.Cry == -2) {
        out.Text("! Nconfg   Nsolu  Num_Ref  Nscalef");
        out.Put("(4i8)", {s.Nconfg, s.Nsolu, s.Num_Ref, s.Nscalef});
    } else if (f.Cry == 3) {
        // Taking the absolute value first keeps the sign negative when the file is written a
        // second time.
        if (s.Accept_Negative) s.Accept = -std::fabs(s.Accept);
        // The seed column, with its heading, appears only for a nonzero seed.
        if (s.Seed_Random[0] != 0) {
            out.Text("!  T_ini    Anneal   Accept  NumTemps NumThCyc InitConf  Seed_Random");
            out.Put("(f9.5,f9.4,f9.5,3i9,i13)",
                    {s.T_ini, s.Anneal, s.Accept, s.NumTemps, s.NumThCyc, s.InitConf, s.Seed_Random[0]});
        } else {
            out.Text("!  T_ini    Anneal   Accept  NumTemps NumThCyc InitConf");
            out.Put("(f9.5,f9.4,f9.5,3i9)", {s.T_ini, s.Anneal, s.Accept, s.NumTemps, s.NumThCyc, s.InitConf});
        }
        out.Text("! NCyclM   Nsolu Num_Ref Nscalef  NAlgor");
        out.Put("(5i8)", {s.Nconfg, s.Nsolu, s.Num_Ref, s.Nscalef, s.NAlgor});
        out.Text("! ISwap     Var-Real/Imag");
        out.Put("(2i8)", {s.ISwap, s.Var_Real_Imag});
        if (s.Var_Real_Imag != 0 && job.Phases.Isy(1) == -2) {
            // All on one line: the reader takes them from one line.
            out.Text("! Coefficients for Real/Imag switch");
            Out_Items items;
            for (int k = 0; k < std::min<int>(s.Var_Real_Imag, 12); ++k)
                items.emplace_back(s.Real_Imag_Switch[static_cast<std::size_t>(k)]);
            out.Put("(12i8)", items);
        }
    } else if (f.Cry == 4) {
        const Xtal_Settings& x = job.Xtal;
        out.Text("! Parameters for Single X-tal calculations");
        out.Text("! Lambda   itypd    ipow    Polarp    Polarm  UB_mat");
        // The last number, 1 or 0, tells whether the three matrix rows follow.
        out.Put("(f8.4,2i8,2f10.5,i5)", {x.Lambda, x.itypd, x.ipow, x.Polarp, x.Polarm, x.UB_Given ? 1 : 0});
        if (x.UB_Given) {
            out.Text("! UB_matrix");
            for (int r = 1; r <= 3; ++r) out.Put("(3f12.6)", {x.UB_mat(r, 1), x.UB_mat(r, 2), x.UB_mat(r, 3)});
        }
    }
}

void Put_Restraints(Pcr_Lines& out)
{
    const Job_Flags& f = Job().Flags;
    if (f.NLI < 1) return;
    out.Put("(a,i2,a)", {"!  Set of ", f.NLI, " linear restraints:"});
    out.Text("!  Identifier, number of coeff., value, sigma / List of coeff & Parameters ");
    for (int t = 1; t <= std::min<int>(f.NLI, N_LINC); ++t) {
        // Ten is the number of coefficient and parameter pairs the list format holds on a line.
        const int n = std::clamp<int>(f.Lres_Count(t), 0, 10);
        out.Put("(a,i3,2f16.6,a,f16.6)", {f.Lres_Name(t), f.Lres_Count(t), f.Lres_Value(t), f.Lres_Sigma(t),
                                          "          -> Current calculated value: ", f.Lres_Calc(t)});
        Out_Items items;
        for (int k = 1; k <= n; ++k) {
            // Coefficient and parameter number must alternate to match the format, so two terms
            // make four items.
            items.emplace_back(f.Lres_Coef(k, t));
            items.emplace_back(f.Lres_Par(k, t));
        }
        out.Put("(10(f8.4,i3,1x))", items);
    }
}

void Put_Plot_Range(Pcr_Lines& out)
{
    const Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    const int p = f.Pattern_To_Plot;
    // This must come before the next test, which uses p as an index.
    if (p < 1 || p > NPATT) return;
    if (!(f.Rpa == 2 || std::abs(job.Patterns.Ls2(p)) == 4)) return;
    out.Put("(a,i2)", {"!  2Th1/TOF1    2Th2/TOF2  Pattern to plot"});
    out.Put("(2f12.3,i8)", {job.Patterns.Plot_Min(p), job.Patterns.Plot_Max(p), p});
}

}  // namespace

void Write_Trailing_Blocks(Pcr_Lines& out)
{
    Put_Limits(out);
    Put_Settings(out);
    Put_Restraints(out);
    Put_Plot_Range(out);
}

}  // namespace bremtok::engine

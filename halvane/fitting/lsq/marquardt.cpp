// The Marquardt fits of point data: one cycle core and one driver serve both forms of the fit.
#include "halvane/fitting/lsq/marquardt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/lu.h"
#include "halvane/base/units.h"
#include "halvane/fitting/lsq/lm_steps.h"
#include "halvane/fitting/lsq/lsq_listings.h"

namespace halvane::lsq {

namespace {

// Fits point data by the Marquardt method. Run_Cycle builds the normal equations and tries damped
// steps until Chi2 does not rise; Run_Fit repeats cycles until convergence, failure or Maxfun.
// Marquardt_Fit and Marquardt_Fit_Data plug their own model calls and bookkeeping into both
// through structs of callbacks. A converged fit runs one more cycle with lambda 0, which makes no
// step, before the results are listed. The workspace matrices, Free_Values, Trial_State,
// New_Values, Shifts and the error record are shared module state, so two fits must not run at
// once.
constexpr std::string_view Dash_Line = " -------------------------------------------------";

// Model numbers (0-based) of the free parameters in increasing order.
std::vector<int> Free_Indices(const LSQ_State_Vector_Type& vs)
{
    // The position in this list is the free position used for g, d, Free_Values and the matrices.
    // It follows model order, not the code's value: codes 0, 2, 1 give {1, 2}.
    std::vector<int> free;
    for (int k = 0; k < vs.Num_Par; ++k)
        if (vs.Code[static_cast<std::size_t>(k)] != 0) free.push_back(k);
    return free;
}

// The reduced Chi2 divides by N - Num_Free, and the header reads x(1) and x(N): such fits are
// refused before anything is written.
bool Refuse_Fit(int nobs, std::size_t shortest_array, const LSQ_State_Vector_Type& vs, int num_free)
{
    // The order of the tests matters: once num_free >= 1 and nobs > num_free hold, nobs is
    // positive and its cast to size_t cannot wrap.
    std::string_view why;
    if (vs.Num_Par < 0 || vs.Num_Par > Max_Free_Par)
        why = " => Marquardt fit refused: number of model parameters outside 0 to 3000";
    else if (num_free < 1 || nobs <= num_free)
        why = " => Marquardt fit refused: N <= number of free parameters";
    else if (static_cast<std::size_t>(nobs) > shortest_array)
        why = " => Marquardt fit refused: arrays shorter than the number of observations";
    if (why.empty()) return false;
    Set_Error(LSQ_Error, LSQ_Error_Message, why);
    return true;
}

// l is a 0-based free position, printed 1-based. The name comes from Free_Names, so that array
// must be filled before a cycle can fail; Run_Fit does this ahead of its loop.
void Set_Singular_Message(int l)
{
    LSQ_Error = true;
    io::Write_Internal(LSQ_Error_Message.value, "(A,I5,A,A)",
                       {" => Singular matrix!!, problem with parameter no.:", l + 1, " -> ",
                        Free_Names[static_cast<std::size_t>(l)].trimmed()});
}

// Weighted sum of squared residuals over the degrees of freedom. Residuals 1, 2, 0 with unit
// weights and one free parameter give 5 / 2 = 2.5. The caller must ensure nobs > nf, or the
// divisor is zero or negative.
float Reduced_Chi2(int nobs, int nf, std::span<const float> y, std::span<const float> yc, std::span<const float> w)
{
    float sum = 0.0f;
    for (int i = 0; i < nobs; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float r = y[k] - yc[k];
        sum += w[k] * r * r;
    }
    return sum / static_cast<float>(nobs - nf);
}

// What a cycle needs of its form: the derivative pass at one point (yc(i) and d), the model at a
// trial point for every point, and the reset after a rejected trial.
struct Cycle_Form {
    int nobs = 0;
    std::span<const float> y;
    // Writable because a cycle with Weight 1 replaces the caller's weights.
    std::span<float> w;
    // Rewritten by the derivative pass and again by each trial, so after a cycle it belongs to the
    // last point evaluated, which may be a rejected trial.
    std::span<float> yc;
    std::function<void(int i, std::span<float> d)> derivative_point;
    std::function<void(std::span<const float> t)> evaluate_trial;
    // May be left empty; Run_Cycle tests it before the call.
    std::function<void()> after_reject;
};

// t holds the last trial even when it was rejected, so callers must look at accepted before using
// it as the new values. After a singular matrix sigmas is empty.
struct Cycle_End {
    bool accepted = false;
    std::vector<float> t;
    std::vector<float> sigmas;
};

// One cycle: a single derivative pass at start, then trials that reuse the same matrix and
// gradient with a growing lambda. Outcomes are ifail 0 for a step taken or a pass with lambda near
// 0, 1 for no acceptable step, and 2 for a singular matrix, where chi2 may be unset and ntrials is
// not written.
Cycle_End Run_Cycle(const Cycle_Form& f, const LSQ_Conditions_Type& cond, std::span<const float> start, float& lambda,
                    float& chi2, int& ifail, int& ntrials)
{
    Cycle_End end;
    const int nf = cond.Num_Free;
    const auto n = static_cast<std::size_t>(nf);
    ifail = 0;
    int trial = 1;
    // From lambda 0.001 the 20th trial already uses 1e16. With the limit of 40, the separate test
    // on lambda > 1e20 ends the search first, at about the 25th trial.
    const int trial_limit = f.nobs <= 2000 ? 40 : 20;
    auto& a = Curvature_Matrix();
    auto& c = Correlation_Matrix();
    std::vector<float> g(n, 0.0f);
    std::vector<float> d(n, 0.0f);
    // The matrix outlives the cycle, so the sums of the previous one must be cleared. Columns are
    // contiguous, which lets one fill cover the nf leading rows of column l.
    for (int l = 0; l < nf; ++l) std::fill(&a(0, l), &a(0, l) + nf, 0.0f);

    for (int i = 0; i < f.nobs; ++i) {
        const auto k = static_cast<std::size_t>(i);
        std::fill(d.begin(), d.end(), 0.0f);
        f.derivative_point(i, d);
        // The weight is set from the value just calculated, before it enters the residual and the
        // matrix. Where yc is 0 the old weight stays, which avoids a division by zero. Trials do
        // not come through here, so chi2_0 and the trial Chi2 are compared under the same weights.
        if (cond.Weight == 1 && f.yc[k] != 0.0f) f.w[k] = 1.0f / f.yc[k];
        const float r = (f.y[k] - f.yc[k]) * f.w[k];
        for (int l = 0; l < nf; ++l) {
            g[l] += r * d[l];
            // Just the lower triangle is summed; it is mirrored below once the diagonal has been
            // checked.
            for (int m = 0; m <= l; ++m) a(l, m) += f.w[k] * d[l] * d[m];
        }
    }
    for (int l = 0; l < nf; ++l)
        if (a(l, l) < 1.0e-30f) {
            // A diagonal element is the sum of w * d * d, so a parameter with no effect on the
            // model gives 0. Stopping here also protects the scaling below, which divides by the
            // square root of these elements.
            Set_Singular_Message(l);
            ifail = 2;
            return end;
        }
    for (int l = 0; l < nf; ++l)
        for (int m = 0; m < l; ++m) a(m, l) = a(l, m);
    // Must be taken now, while yc still holds the model at the starting values; the first trial
    // overwrites it.
    const float chi2_0 = Reduced_Chi2(f.nobs, nf, f.y, f.yc, f.w);

    end.t.assign(start.begin(), start.begin() + nf);
    const auto block = detail::Leading_Block(c, nf);
    for (;;) {
        // The matrix is scaled to a unit diagonal and then damped by adding lambda to that
        // diagonal. With a = [[4, 2], [2, 9]] and lambda 0.001 the diagonal is 1.001 and the
        // off-diagonal 2 / 6 = 0.333. It is rebuilt for each trial because the inversion below
        // overwrites it in place.
        for (int m = 0; m < nf; ++m)
            for (int l = 0; l < nf; ++l)
                c(l, m) = l == m ? 1.0f + lambda : a(l, m) / std::sqrt(a(l, l) * a(m, m));
        bool singular = false;
        mathgen::Invert_Matrix_LU(block, block, singular);
        if (singular) {
            // The first tiny diagonal the failed factorisation left, else the smallest one.
            int named = 0;
            for (int l = 0; l < nf; ++l) {
                if (c(l, l) < 1.0e-20f) { named = l; break; }
                if (std::abs(c(l, l)) < std::abs(c(named, named))) named = l;
            }
            Set_Singular_Message(named);
            ifail = 2;
            return end;
        }
        // The closing pass, asked for with lambda 0: the undamped inverse is all that is wanted,
        // so no step is tried, accepted stays false and yc and chi2 remain those of the starting
        // values. A lambda that shrank below the limit over many good cycles ends up here too.
        if (lambda < 1.0e-20f) {
            chi2 = chi2_0;
            break;
        }
        for (int l = 0; l < nf; ++l) {
            float step = 0.0f;
            // Dividing by the same square roots undoes the scaling. For one parameter with a = 4,
            // g = 2 and lambda 0.001 the step is 2 / (4 * 1.001) = 0.4995.
            for (int m = 0; m < nf; ++m) step += c(l, m) * g[m] / std::sqrt(a(l, l) * a(m, m));
            // Each trial is measured from start, not from the previous trial, so rejected steps do
            // not add up.
            end.t[l] = start[l] + step;
        }
        f.evaluate_trial(end.t);
        chi2 = Reduced_Chi2(f.nobs, nf, f.y, f.yc, f.w);
        // The trial at the limit is never taken, even when it lowered Chi2.
        if (trial == trial_limit || lambda > 1.0e20f) {
            ifail = 1;
            break;
        }
        // An equal Chi2 counts as accepted, so a fit already at its minimum finishes the cycle
        // instead of raising lambda to the limit.
        if (chi2 <= chi2_0) {
            end.accepted = true;
            break;
        }
        lambda *= 10.0f;
        ++trial;
        if (f.after_reject) f.after_reject();
    }
    ntrials = trial;
    end.sigmas.resize(n);
    // The inverse is still in scaled form, hence the division by a(l, l): with a = 4 and lambda 0,
    // c is 1 and sigma is 0.5. After an ordinary trial c still contains the damping. Chi2 is not
    // multiplied in here.
    for (int l = 0; l < nf; ++l) end.sigmas[l] = std::sqrt(std::abs(c(l, l) / a(l, l)));
    // Undoes one rejection. Starting at 0.001, a rejected trial followed by an accepted one at
    // 0.01 leaves 0.001 for the next cycle; acceptance at the first trial leaves 0.0001.
    lambda /= 10.0f;
    return end;
}

// The progress lines go to the caller's lines, never beyond their number, or to the console.
struct Progress {
    std::optional<std::span<std::string>> lines;
    std::size_t count = 0;
    std::string line = std::string(180, ' ');

    // With advance false the slot is not used up, so a following Put overwrites it. console
    // matters just when the caller gave no lines; lines that are present but empty silence the
    // console as well.
    void Put(std::string_view record, bool advance, bool console = true)
    {
        text::Assign(line, record);
        if (lines) {
            if (count < lines->size()) text::Assign((*lines)[count], line);
            // The count goes on past the end of the lines; the size test above is what keeps
            // writes inside.
            if (advance) ++count;
        } else if (console) {
            io::Write_Record(6, text::Trimmed(line));
        }
    }
};

// What differs between the two forms around the shared driver.
struct Fit_Form {
    std::function<void(float& lambda, float& chi2, int& ifail, int& ntrials)> cycle;
    std::function<void()> take_cycle;              // New_Values, Shifts and Std_Dev from the cycle
    std::function<bool()> restore;                 // the divergence limit; true when any was restored
    std::function<void(int cycle, float& chi2, float lambda, int ntrials, Progress& p)> not_converged;
    std::function<void(float& lambda, float& chi2)> close;
    std::function<void(float chi2, float lambda)> results;
};

// The change is a percentage of the new Chi2. Going from 2.0 to 1.99999 is 0.0005 %, which meets a
// limit of 0.001 but not one of 0.0001. A chi2 of 0 makes the quotient infinite or NaN, and either
// comparison is then false.
bool Converged(float chi2, float previous, float percent, bool strict)
{
    const float change = std::abs(chi2 - previous) * 100.0f / chi2;
    return strict ? change < percent : change <= percent;
}

// The driver for both forms. It expects a fit that Refuse_Fit has let through. vs.Value moves at
// the end of a cycle that neither failed nor converged, so on leaving the loop early it still
// holds the values that cycle started from.
void Run_Fit(const Fit_Form& form, int nobs, float x1, float xn, LSQ_Conditions_Type& cond, LSQ_State_Vector_Type& vs,
             int lun, float& chi2, std::optional<std::span<std::string>> lines)
{
    float lambda = 0.001f;
    // Large enough that the first cycle does not pass as converged for an ordinary Chi2.
    float previous = 1.0e30f;
    cond.Reached = false;
    Progress p{lines};

    io::Write_Formatted(lun, "(/,A)", {Dash_Line});
    io::Write_Formatted(lun, "(A,I3,A)", {" => Marquardt Least Squares Fitting for ", cond.Maxfun, " cycles"});
    io::Write_Formatted(lun, "(A,/)", {Dash_Line});
    io::Write_Formatted(lun, "(A,I6)", {" => Number of observations   : ", nobs});
    const std::vector<int> free = Free_Indices(vs);
    for (std::size_t j = 0; j < free.size(); ++j) Free_Names[j] = vs.Param_Name[static_cast<std::size_t>(free[j])];
    // The cycles read Num_Free from cond, so it has to be set before the first one; whatever the
    // caller had there is replaced.
    cond.Num_Free = static_cast<int>(free.size());
    io::Write_Formatted(lun, "(A,I6)", {" => Number of free parameters: ", cond.Num_Free});
    io::Write_Formatted(lun, "(2(A,F12.4),A)", {" => Range of variable X      : (", x1, ",", xn, ")"});
    // Blanks the text but keeps the length of each line.
    if (lines)
        for (std::string& l : *lines) l.assign(l.size(), ' ');

    for (int cycle = 1; cycle <= cond.Maxfun; ++cycle) {
        int ifail = 0, ntrials = 0;
        form.cycle(lambda, chi2, ifail, ntrials);
        if (ifail != 0) {
            // For ifail 1 this line goes to the caller's lines but not to the console, since that
            // outcome may still turn out to be convergence.
            p.Put(io::Format("(A,I3,A)", {" => IFAIL /= 0 : ", ifail, " " + std::string(LSQ_Error_Message.trimmed())}),
                  true, ifail != 1);
            // No better step was found, but if the last trial's Chi2 is within 0.001 % of the
            // previous cycle's, the fit is taken to be at its minimum.
            if (ifail == 1 && Converged(chi2, previous, 0.001f, false)) {
                cond.Reached = true;
                const std::string_view done = " => Convergence reached! : Chi2(old)-Chi2(new) < 0.00001 * Chi2(old)";
                p.Put(done, false);
                io::Write_Formatted(lun, "(/,A,/)", {done});
            } else {
                form.not_converged(cycle, chi2, lambda, ntrials, p);
                io::Write_Formatted(lun, "(A)", {"    If Chi2 is reasonably low, you may have reached the minimum"});
                io::Write_Formatted(lun, "(A)", {"    within the precision of the machine.                       "});
                io::Write_Formatted(lun, "(A)", {"    Otherwise, look at the output file to search for the reason "});
                io::Write_Formatted(lun, "(A,/)", {"    of anomalous behaviour and try to start from new parameters"});
                io::Write_Formatted(lun, "(/,A,/)", {" =>  Diagonal elements of LSQ-matrix before inversion"});
                // The inversion works in the other matrix, so these diagonals are still the sums
                // from the failed cycle's derivative pass.
                const auto& a = Curvature_Matrix();
                for (int j = 0; j < cond.Num_Free; ++j)
                    io::Write_Formatted(lun, "(A30,I3,A,I3,A,F16.6)",
                                        {"    " + std::string(Free_Names[static_cast<std::size_t>(j)].trimmed()) + "  (",
                                         j + 1, ",", j + 1, ")", a(j, j)});
            }
            break;
        }
        // Tested before the step is taken over, so a converged cycle skips take_cycle, the cycle
        // listing and the copy into vs.Value; close deals with the final state.
        if (Converged(chi2, previous, 0.0001f, true)) {
            const std::string_view done = " => Convergence reached! : Chi2(old)-Chi2(new) < 0.000001 * Chi2(old)";
            p.Put(done, false);
            io::Write_Formatted(lun, "(/,A,/)", {done});
            cond.Reached = true;
            break;
        }
        previous = chi2;
        cond.Reached = false;
        form.take_cycle();
        if (cond.Constr && form.restore()) {
            io::Write_Formatted(lun, "(/,A,/,A,I2,A)",
                                {" => Some parameters have been restored to their initial value ",
                                 "    because of local divergence (change > ", static_cast<int>(std::lround(cond.Percent)),
                                 "%)"});
            io::Write_Formatted(lun, "(A,/)", {"    Look at the above list for parameters having a '*'"});
        }
        // This is the lambda the next cycle will start with, as the cycle has already divided it
        // by 10.
        p.Put(io::Format("(A,I5,2(A,F14.6),A,I3)", {" => Cycle No.:", cycle, "  Chi2 =", chi2, "  Marquardt-Lambda: ",
                                                   lambda, "  Ntrials: ", ntrials}),
              true);
        // Has to come before the copy below, because the listing prints vs.Value as the old value.
        // Fits allowed more than 50 cycles skip this table.
        if (cond.Maxfun <= 50) Write_Fit_Cycle(cycle, lun, chi2, vs);
        for (int k = 0; k < vs.Num_Par; ++k) vs.Value[static_cast<std::size_t>(k)] = New_Values[static_cast<std::size_t>(k)];
    }
    if (cond.Reached) {
        // Lambda 0 selects the pass without a step. If Maxfun ran out or a cycle failed, this is
        // skipped and the results are written from the state as it stands.
        lambda = 0.0f;
        form.close(lambda, chi2);
    }
    form.results(chi2, lambda);
}

// The divergence limit on proposed values by free position, as Restore_Diverging_Parameters does
// it (the standard deviations are left alone); the proposed values are changed in place.
bool Restore_Proposed(std::span<float> proposed, const LSQ_Conditions_Type& cond, const LSQ_State_Vector_Type& vs)
{
    std::vector<float> unused(proposed.size(), 0.0f);
    int info = 0;
    Restore_Diverging_Parameters(proposed, unused, info, cond, vs);
    return info != 0;
}

std::size_t Shortest(std::initializer_list<std::size_t> sizes) { return std::min(sizes); }

}  // namespace

// One step on free values held by position. A refused call sets ifail 2 and the error record and
// leaves lambda, chi2 and ntrials alone. values changes just when a step is accepted, while sigmas
// is also written when the trials ran out.
void Marquardt_Cycle(const Marquardt_Model& model, std::span<const float> x, std::span<const float> y,
                     std::span<float> w, int nobs, const LSQ_Conditions_Type& cond, std::span<float> values,
                     std::span<float> sigmas, float& lambda, std::span<float> yc, float& chi2, int& ifail,
                     int& ntrials)
{
    const int nf = cond.Num_Free;
    if (nf < 1 || nf > Max_Free_Par || nobs <= nf || values.size() < static_cast<std::size_t>(nf) ||
        sigmas.size() < static_cast<std::size_t>(nf) ||
        static_cast<std::size_t>(nobs) > Shortest({x.size(), y.size(), w.size(), yc.size()})) {
        Set_Error(LSQ_Error, LSQ_Error_Message, " => Marquardt fit refused: N <= number of free parameters");
        ifail = 2;
        return;
    }
    Cycle_Form f;
    f.nobs = nobs;
    f.y = y;
    f.w = w;
    f.yc = yc;
    // values is not modified until the cycle is over, so all derivatives are taken at the starting
    // point.
    f.derivative_point = [&](int i, std::span<float> d) {
        model(i + 1, x[static_cast<std::size_t>(i)], yc[static_cast<std::size_t>(i)], values, d);
    };
    f.evaluate_trial = [&](std::span<const float> t) {
        // Without d the model has to supply yc alone, which keeps trials cheaper than the
        // derivative pass.
        for (int i = 0; i < nobs; ++i)
            model(i + 1, x[static_cast<std::size_t>(i)], yc[static_cast<std::size_t>(i)], t, std::nullopt);
    };
    const std::vector<float> start(values.begin(), values.begin() + nf);
    const Cycle_End end = Run_Cycle(f, cond, start, lambda, chi2, ifail, ntrials);
    // Must precede the copies: after a singular matrix there are no sigmas to copy.
    if (ifail == 2) return;
    std::copy(end.sigmas.begin(), end.sigmas.end(), sigmas.begin());
    if (end.accepted) std::copy(end.t.begin(), end.t.end(), values.begin());
}

// Lists the free parameters of a cycle from Shifts, New_Values and Std_Dev, so these must be
// current and vs.Value not yet updated. Fixed parameters are left out.
void Write_Fit_Cycle(int cycle, int lun, float chi2, const LSQ_State_Vector_Type& vs)
{
    io::Write_Formatted(lun, "(/,/,A,I5,A,F14.6)", {" => Cycle No.:", cycle, "  Chi2 =", chi2});
    io::Write_Formatted(lun, "(/,/,A,/)",
                        {"              Name-Par       No.      Old-Value          Change        New-Value         Sigma        Change/Sigma"});
    const std::vector<int> free = Free_Indices(vs);
    for (std::size_t j = 0; j < free.size(); ++j) {
        const auto k = static_cast<std::size_t>(free[j]);
        const float sigma = vs.Std_Dev[k];
        // A shift of 0.02 with sigma 0.05 prints 0.4; a vanishing sigma prints 0 instead of
        // dividing by it.
        const float ratio = sigma > 1.0e-36f ? Shifts[k] / sigma : 0.0f;
        io::Write_Formatted(lun, "(A25,I6,A,5F16.6)",
                            {" " + std::string(Free_Names[j].trimmed()), free[j] + 1, " ", vs.Value[k], Shifts[k],
                             New_Values[k], sigma, ratio});
    }
}

void Marquardt_Fit(const Marquardt_Model& model, std::span<const float> x, std::span<const float> y,
                   std::span<float> w, std::span<float> yc, int nobs, LSQ_Conditions_Type& cond,
                   LSQ_State_Vector_Type& vs, int lun, float& chi2, std::optional<std::span<std::string>> lines)
{
    // The free parameters are counted only if Num_Par is within the arrays; otherwise 0 is passed
    // and Refuse_Fit rejects on Num_Par first. Returning here also guards x[0] and x[nobs - 1]
    // below.
    if (Refuse_Fit(nobs, Shortest({x.size(), y.size(), w.size(), yc.size()}), vs,
                   vs.Num_Par >= 0 && vs.Num_Par <= Max_Free_Par ? static_cast<int>(Free_Indices(vs).size()) : 0)) {
        cond.Reached = false;
        return;
    }
    const std::vector<int> free = Free_Indices(vs);
    // By model parameter: New_Values, Shifts and Std_Dev after the cycle; Value too when closing.
    auto take = [&](bool closing) {
        // j runs over free positions and advances on free parameters alone, matching the order of
        // Free_Indices.
        std::size_t j = 0;
        for (int kk = 0; kk < vs.Num_Par; ++kk) {
            const auto k = static_cast<std::size_t>(kk);
            if (vs.Code[k] == 0) {
                vs.Std_Dev[k] = 0.0f;
                New_Values[k] = vs.Value[k];
                Shifts[k] = 0.0f;
                continue;
            }
            if (closing) Free_Names[j] = vs.Param_Name[k];
            New_Values[k] = Free_Values[j];
            vs.Std_Dev[k] = Free_Sigmas[j];
            // Computed before Value is overwritten when closing, so the last shift is still
            // measured from the values the final cycle started from.
            Shifts[k] = Free_Values[j] - vs.Value[k];
            if (closing) vs.Value[k] = Free_Values[j];
            ++j;
        }
    };
    Fit_Form form;
    form.cycle = [&](float& lambda, float& c2, int& ifail, int& ntrials) {
        // Reloaded from vs.Value for each cycle, so what Run_Fit copied there is where the next
        // cycle starts.
        for (std::size_t j = 0; j < free.size(); ++j) Free_Values[j] = vs.Value[static_cast<std::size_t>(free[j])];
        Marquardt_Cycle(model, x, y, w, nobs, cond, Free_Values, Free_Sigmas, lambda, yc, c2, ifail, ntrials);
    };
    form.take_cycle = [&] { take(false); };
    form.restore = [&] { return Restore_Proposed(std::span<float>(Free_Values).first(free.size()), cond, vs); };
    form.not_converged = [&](int, float&, float, int, Progress& p) {
        p.Put(" => Marquardt convergence not reached (F-lambda increased too much, see output file).", false);
        io::Write_Formatted(lun, "(/,A)", {" => Marquardt convergence not reached (F-lambda increased too much)."});
    };
    form.close = [&](float& lambda, float& c2) {
        int ifail = 0, ntrials = 0;
        // Free_Values still holds the result of the last cycle, so this pass recomputes yc, Chi2
        // and the undamped sigmas there; take(true) then stores the values and sigmas in vs.
        Marquardt_Cycle(model, x, y, w, nobs, cond, Free_Values, Free_Sigmas, lambda, yc, c2, ifail, ntrials);
        take(true);
    };
    form.results = [&](float c2, float lambda) { Write_Fit_Results(c2, lambda, nobs, x, y, yc, w, lun, cond, vs); };
    Run_Fit(form, nobs, x[0], x[static_cast<std::size_t>(nobs - 1)], cond, vs, lun, chi2, lines);
}

// One step on the state vector. Trials are made on Trial_State, and the proposal comes back
// through New_Values and Shifts. The free parameters of vs must number exactly Num_Free, because
// the arrays by free position are sized from it.
void Marquardt_Cycle_Data(const Marquardt_Data_Model& model, LSQ_Data_Type& data, const LSQ_Conditions_Type& cond,
                          LSQ_State_Vector_Type& vs, float& lambda, float& chi2, int& ifail, int& ntrials)
{
    const int nobs = data.Num_Obs;
    const int nf = cond.Num_Free;
    const std::vector<int> free = Free_Indices(vs);
    const std::size_t shortest = Shortest({static_cast<std::size_t>(data.X.size()), static_cast<std::size_t>(data.Y_Obs.size()),
                                           static_cast<std::size_t>(data.Obs_Weight.size()),
                                           static_cast<std::size_t>(data.Y_Calc.size())});
    if (nf < 1 || nf > Max_Free_Par || vs.Num_Par > Max_Free_Par || free.size() != static_cast<std::size_t>(nf) ||
        nobs <= nf || static_cast<std::size_t>(nobs) > shortest) {
        Set_Error(LSQ_Error, LSQ_Error_Message, " => Marquardt fit refused: N <= number of free parameters");
        ifail = 2;
        return;
    }
    // Views from data() run from 0 whatever lower bound the caller's arrays have.
    const std::span<const float> x(data.X.data(), static_cast<std::size_t>(nobs));
    const std::span<float> yc(data.Y_Calc.data(), static_cast<std::size_t>(nobs));
    // The model gets a writable state vector, so it works on this copy and cannot alter vs through
    // that argument.
    Trial_State = vs;
    Cycle_Form f;
    f.nobs = nobs;
    f.y = std::span<const float>(data.Y_Obs.data(), static_cast<std::size_t>(nobs));
    f.w = std::span<float>(data.Obs_Weight.data(), static_cast<std::size_t>(nobs));
    f.yc = yc;
    f.derivative_point = [&](int i, std::span<float> d) {
        model(i + 1, x[static_cast<std::size_t>(i)], yc[static_cast<std::size_t>(i)], Trial_State, true);
        // Derivative is indexed by model parameter and d by free position. The array is not
        // cleared between points, so the model must set the entry of each free parameter every
        // time.
        for (std::size_t j = 0; j < free.size(); ++j) d[j] = Trial_State.Derivative[static_cast<std::size_t>(free[j])];
    };
    f.evaluate_trial = [&](std::span<const float> t) {
        for (std::size_t j = 0; j < free.size(); ++j) Trial_State.Value[static_cast<std::size_t>(free[j])] = t[j];
        for (int i = 0; i < nobs; ++i)
            model(i + 1, x[static_cast<std::size_t>(i)], yc[static_cast<std::size_t>(i)], Trial_State, std::nullopt);
    };
    // Discards anything the model itself changed in the copy during the rejected trial; the free
    // values are set again by the next trial.
    f.after_reject = [&] { Trial_State = vs; };
    std::vector<float> start;
    for (int k : free) start.push_back(Trial_State.Value[static_cast<std::size_t>(k)]);
    const Cycle_End end = Run_Cycle(f, cond, start, lambda, chi2, ifail, ntrials);
    if (ifail == 2) return;
    std::size_t j = 0;
    for (int kk = 0; kk < vs.Num_Par; ++kk) {
        const auto k = static_cast<std::size_t>(kk);
        // Taken for fixed parameters as well, so if the model changes one in its copy, Run_Fit
        // carries that value into vs.
        New_Values[k] = Trial_State.Value[k];
        if (vs.Code[k] == 0) {
            Shifts[k] = 0.0f;
            vs.Std_Dev[k] = 0.0f;
            continue;
        }
        Shifts[k] = New_Values[k] - vs.Value[k];
        // A closing pass accepts no step, so it keeps the deviations of the last accepted cycle.
        if (end.accepted) vs.Std_Dev[k] = end.sigmas[j];
        ++j;
    }
}

void Marquardt_Fit_Data(const Marquardt_Data_Model& model, LSQ_Data_Type& data, LSQ_Conditions_Type& cond,
                        LSQ_State_Vector_Type& vs, int lun, float& chi2, std::optional<std::span<std::string>> lines)
{
    const int nobs = data.Num_Obs;
    const std::size_t shortest = Shortest({static_cast<std::size_t>(data.X.size()), static_cast<std::size_t>(data.Y_Obs.size()),
                                           static_cast<std::size_t>(data.Obs_Weight.size()),
                                           static_cast<std::size_t>(data.Y_Calc.size())});
    if (Refuse_Fit(nobs, shortest, vs,
                   vs.Num_Par >= 0 && vs.Num_Par <= Max_Free_Par ? static_cast<int>(Free_Indices(vs).size()) : 0)) {
        cond.Reached = false;
        return;
    }
    const auto n = static_cast<std::size_t>(nobs);
    const std::span<const float> x(data.X.data(), n), y(data.Y_Obs.data(), n);
    const std::span<float> w(data.Obs_Weight.data(), n), yc(data.Y_Calc.data(), n);
    const std::vector<int> free = Free_Indices(vs);

    Fit_Form form;
    form.cycle = [&](float& lambda, float& c2, int& ifail, int& ntrials) {
        Marquardt_Cycle_Data(model, data, cond, vs, lambda, c2, ifail, ntrials);
    };
    // Nothing to do: Marquardt_Cycle_Data has already filled New_Values, Shifts and Std_Dev.
    form.take_cycle = [] {};
    form.restore = [&] {
        std::vector<float> proposed;
        for (int k : free) proposed.push_back(New_Values[static_cast<std::size_t>(k)]);
        return Restore_Proposed(proposed, cond, vs);
    };
    form.not_converged = [&](int cycle, float& c2, float lambda, int ntrials, Progress& p) {
        // The fit stays where the last good cycle left it, and so do chi2 and Y_Calc.
        for (int i = 0; i < nobs; ++i)
            model(i + 1, x[static_cast<std::size_t>(i)], yc[static_cast<std::size_t>(i)], vs, std::nullopt);
        c2 = Reduced_Chi2(nobs, cond.Num_Free, y, yc, w);
        p.Put(io::Format("(A,I5,2(A,F14.6),A,I3)", {" => Marquardt convergence not reached! Cycle No.:", cycle,
                                                   "  Last Chi2 =", c2, "  Marquardt-Lambda: ", lambda,
                                                   "  Ntrials: ", ntrials}),
              false);
        // p.line still holds the record just put, so the listing repeats it even if no progress
        // slot was left.
        io::Write_Formatted(lun, "(/,A)", {text::Trimmed(p.line)});
    };
    form.close = [&](float& lambda, float& c2) {
        int ifail = 0, ntrials = 0;
        // Runs at vs.Value, which the converging cycle did not change, so Y_Calc and Chi2 are made
        // to agree with the values in vs.
        Marquardt_Cycle_Data(model, data, cond, vs, lambda, c2, ifail, ntrials);
    };
    form.results = [&](float c2, float lambda) { Write_Fit_Results(c2, lambda, nobs, x, y, yc, w, lun, cond, vs); };
    Run_Fit(form, nobs, x[0], x[n - 1], cond, vs, lun, chi2, lines);
}

}  // namespace halvane::lsq

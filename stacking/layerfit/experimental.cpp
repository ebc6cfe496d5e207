/*
 * The EXPERIMENTAL section is walked keyword by keyword, and what each instruction gives is stored
 * in Lfit_State. Instructions that own further lines take them straight from the walker, so those
 * lines are not treated as keywords. Refinable numbers go in parallel into glb_param and glb_code:
 * slot 1 for the scale, the Chebychev coefficients from slot 18, and the background patterns after
 * them. Pattern slots depend on n_cheb, so BGRCHEB has to precede BGRPATT when a section has both.
 * Only at the end is it checked that the instructions together suffice.
 */
#include "stacking/layerfit/experimental.h"

#include <algorithm>

#include "halvane/base/reading.h"
#include "stacking/layerfit/lfit_input.h"
#include "stacking/layerfit/section_walker.h"

namespace bremtok::layerfit {

using namespace sections;

namespace {

// Blank-separated words; file names keep their case and any "/" of a path.
std::vector<std::string> Split(std::string_view text)
{
    // The words are copied into strings, so the result does not depend on the text staying alive.
    std::vector<std::string> w;
    for (const halvane::reading::Word& t : halvane::reading::Words(text, {.commas = false})) w.emplace_back(t.text);
    return w;
}

// Words from up to but not including to, in upper case and each followed by a blank; to may lie
// past the end. It gives the numbers of an instruction without its file name: "data.dat 1.5 10.0"
// from word 1 on is "1.5 10.0 ". File names must come from the words themselves, since the case is
// lost here.
std::string Joined(const std::vector<std::string>& w, std::size_t from, std::size_t to)
{
    std::string t;
    for (std::size_t i = from; i < std::min(to, w.size()); ++i) t += hs::U_Case(w[i]) + " ";
    return t;
}

// The rest of the keyword line in its own case.
std::string Original_Rest(const Walker& w)
{
    // A line without a blank has nothing after its keyword and gives an empty string, which the
    // callers refuse for want of words.
    const std::string o = w.Original();
    const std::size_t p = o.find(' ');
    return p == std::string::npos ? std::string() : Left(o.substr(p + 1));
}

// The next line that does not begin with "!", consumed; false past the end of the file.
bool Take_Skipping_Bang(Walker& w, std::string& t)
{
    const int n = static_cast<int>(w.s.lines.size());
    do {
        // Tested on each round, since a run of "!" lines may reach the end of the file. A blank
        // line is not skipped but returned as the line.
        if (w.i >= n) return false;
        t = w.Take();
    } while (!t.empty() && t[0] == '!');
    return true;
}

// The first 17 slots are fixed. With both lists at their limits the sum is 17 + 24 + 15 = 56, the
// number the messages name.
bool Slots_Fit(const Lfit_State& s, int patterns) { return 17 + s.n_cheb + patterns <= N_GLB; }

}  // namespace

// Needed before a section is read anew: the reader appends to the background pattern lists and
// does not set n_cheb back to zero by itself.
void Clear_Experimental(Lfit_State& s)
{
    s.exp_streak = false;
    s.streak_file.clear();
    // Unset names are 20 blanks, not empty strings, so they have to be tested for blankness and
    // not with empty().
    for (std::string* t : {&s.exp_file, &s.exp_format, &s.bgr_file, &s.bgr_mode}) t->assign(20, ' ');
    s.n_excl = 0;
    s.excl_low.clear(), s.excl_high.clear();
    s.bgr_patt = s.bgr_inter = s.bgr_cheb = false;
    std::fill(std::begin(s.bg_cheb), std::end(s.bg_cheb), 0.0f);
    s.bg_patt_file.clear(), s.bg_hkl_file.clear(), s.bg_patt_scale.clear();
    s.bgr_refl_pos.clear(), s.bgr_refl_hkl.clear();
    s.bgr_patterns.deallocate();
    s.n_glb_slots = s.n_cheb = s.n_bgr_patt = 0;
}

// Fields stored before a failing instruction keep their new values, so after a false return the
// state is a mixture and not the earlier one.
bool Read_Experimental_Section(Lfit_State& s)
{
    Layered_Crystal_Type& c = s.crystal;
    s.bgr_patt = s.bgr_inter = s.bgr_cheb = false;
    int p = 0;
    bool file = false, format = false, streak = false, inter = false, cheb = false, number = false, patterns = false;
    const int n_lines = static_cast<int>(s.lines.size());
    Walker w(s, EXPERIMENTAL);
    while (w.Next()) {
        const std::string k = w.key, r = w.rest;
        if (k == "FILE") {
            const std::vector<std::string> words = Split(Original_Rest(w));
            float scale = 0, code = 0;
            // Scale and code are read into locals first, so a faulty line changes neither the
            // crystal nor slot 1.
            if (words.empty() || !Read(s, Joined(words, 1, words.size()), {scale, code}))
                return Fail(s, "ERROR reading file instruction");
            s.exp_file = words[0];
            c.scale_factor = scale;
            s.glb_code[1] = code;
            s.glb_param[1] = c.scale_factor;
            file = true;
        } else if (k == "EXCLUDED_REGIONS") {
            int n = 0;
            if (!Read(s, r, {n}) || n < 0) return Fail(s, "ERROR reading number of excluded region");
            if (n > MAX_EXCLUDED) return Fail(s, "ERROR: more than 104 excluded regions");
            s.n_excl = n;
            // Sized only after n is known to be 0 to MAX_EXCLUDED; a negative count would turn
            // into a huge length. Regions for which the file has no line left stay 0 to 0.
            s.excl_low.assign(n, 0.0f), s.excl_high.assign(n, 0.0f);
            for (int q = 1; q <= n && w.i < n_lines; ++q) {
                const std::string t = w.Take();
                if (!Read(s, t, {s.excl_low[q - 1], s.excl_high[q - 1]}))
                    return Fail(s, io::Format("(a,i3)", {"ERROR reading the excluded region number ", q}));
            }
        } else if (k == "FFORMAT") {
            const std::vector<std::string> words = Split(r);
            if (words.empty()) return Fail(s, "ERROR reading file format instruction");
            s.exp_format = words[0];
            format = true;
        } else if (k == "EXPSTREAK") {
            const char* message = "ERROR reading experimental streak file instruction";
            int n = 0;
            // Both start from the values held so far, so an item the read leaves alone keeps what
            // an earlier FILE line gave.
            float scale = c.scale_factor, code = s.glb_code[1];
            bool ok = Read(s, r, {n, scale, code});
            c.scale_factor = scale, s.glb_code[1] = code;
            s.glb_param[1] = c.scale_factor;
            // Each streak needs a line of its own, so a count past the lines left cannot be met.
            if (n < 0 || n > n_lines - w.i) return Fail(s, message);
            s.n_streaks = n;
            s.streak_file.assign(n, std::string());
            s.h_streak.assign(n, 0), s.k_streak.assign(n, 0);
            s.l0_streak.assign(n, 0.0f), s.l1_streak.assign(n, 0.0f), s.dl_streak.assign(n, 0.0);
            s.streak_start.assign(n + 1, 0);
            for (int q = 0; q < n; ++q) {
                std::string t;
                do {
                    if (w.i >= n_lines) return Fail(s, message);
                    t = w.Take();
                } while (Comment(t));
                // A streak line is a file name followed by h and k: "s1.dat 1 0" gives streak_file
                // "s1.dat", h = 1 and k = 0. The name is stored only after its indices have been
                // read.
                const std::vector<std::string> words = Split(t);
                if (words.empty() || !Read(s, Joined(words, 1, words.size()), {s.h_streak[q], s.k_streak[q]})) return Fail(s, message);
                s.streak_file[q] = words[0];
            }
            // A fault in the instruction line itself is reported only here, after the streak lines
            // have been taken.
            if (!ok) return Fail(s, message);
            s.exp_streak = true;
            s.adapt_quad = 1;
            // Streaks stand in for the FILE instruction and also meet the demand for a background
            // at the end, so FFORMAT is all that is still required.
            streak = file = true;
        } else if (k == "BGRINTER") {
            const std::vector<std::string> words = Split(Original_Rest(w));
            if (words.empty()) return Fail(s, "ERROR reading background linear interpolation instruction");
            s.bgr_inter = true;
            tx::Assign(s.bgr_mode, "INTERPOLATION");
            s.bgr_file = words[0];
            inter = true;
        } else if (k == "BGRCHEB") {
            s.bgr_cheb = true;
            if (!Read(s, r, {s.n_cheb})) return Fail(s, "ERROR reading background Chebychev instruction");
            // The count has to be checked before the loops below use it, as they take references
            // into bg_cheb and glb_code by it.
            if (s.n_cheb < 0 || s.n_cheb > MAX_CHEB) return Fail(s, "ERROR: at most 24 Chebychev coefficients");
            if (!Slots_Fit(s, p)) return Fail(s, "ERROR: at most 56 global parameters (Chebychev and background patterns)");
            std::string t;
            std::vector<io::In_Item> items;
            // The items refer to the array elements, so the read fills bg_cheb directly.
            for (int q = 1; q <= s.n_cheb; ++q) items.emplace_back(s.bg_cheb[q - 1]);
            if (!Take_Skipping_Bang(w, t) || !Read(s, t, items)) return Fail(s, "ERROR reading background Chebychev instruction");
            for (int q = 1; q <= s.n_cheb; ++q) s.glb_param[17 + q] = s.bg_cheb[q - 1];
            std::vector<io::In_Item> codes;
            // A second line holds the codes, in the same order as the coefficients. With n_cheb =
            // 3 both go to slots 18 to 20.
            for (int q = 1; q <= s.n_cheb; ++q) codes.emplace_back(s.glb_code[17 + q]);
            if (!Take_Skipping_Bang(w, t) || !Read(s, t, codes)) return Fail(s, "ERROR reading background Chebychev instruction");
            cheb = true;
        } else if (k == "BGRNUM") {
            int n = 0;
            if (!Read(s, r, {n})) return Fail(s, "ERROR reading number of background patterns ");
            number = true;
        } else if (k == "BGRPATT") {
            s.bgr_patt = true;
            // Counted before the checks, so p is the 1-based number of the pattern being read, for
            // the limits, the messages and its slot.
            ++p;
            if (p > MAX_BGR_PATTERNS) return Fail(s, "ERROR: at most 15 background patterns");
            if (!Slots_Fit(s, p)) return Fail(s, "ERROR: at most 56 global parameters (Chebychev and background patterns)");
            io::Write_Formatted(io::Console_Out, "(a,i3)", {" => Reading background pattern #", p});
            const std::vector<std::string> words = Split(Original_Rest(w));
            float scale = 0, code = 0;
            // The size test comes first, so a line with too few words counts as having no numbers.
            // Only words 1 and 2 are read, as a fourth word is a file name.
            const bool numbers = words.size() >= 3 && Read(s, Joined(words, 1, 3), {scale, code});
            std::string hkl;
            if (numbers && words.size() >= 4) {
                hkl = words[3];
                Console(" => The background pattern and hkl files have been successfully read: " + words[0] + " " + hkl);
            } else {
                io::Write_Formatted(io::Console_Out, "(a,i3)", {" => No hkl file was found for background pattern #", p});
                // This return has to stay ahead of the uses of words[0]: a line without any words
                // ends here.
                if (!numbers) return Fail(s, "ERROR reading background pattern instruction");
                Console(" => The background pattern file has been successfully read: " + words[0]);
            }
            s.bg_patt_file.push_back(words[0]);
            // An empty name is stored when there is no reflection file, which keeps the three
            // lists at one entry per pattern.
            s.bg_hkl_file.push_back(hkl);
            s.bg_patt_scale.push_back(scale);
            // With 3 coefficients, pattern 2 gets slot 17 + 3 + 2 = 22.
            s.glb_code[17 + s.n_cheb + p] = code;
            s.glb_param[17 + s.n_cheb + p] = scale;
            patterns = true;
        }
    }
    // The number of patterns is the count of BGRPATT lines.
    s.n_bgr_patt = p;
    s.n_glb_slots = 17 + s.n_cheb + s.n_bgr_patt;
    // One source of background is enough, but patterns count only together with a BGRNUM line.
    if (!(file && format && (streak || inter || cheb || (number && patterns))))
        return Fail(s, "ERROR: file details, file format, background file name or background calculation missing!");
    return true;
}

}  // namespace bremtok::layerfit

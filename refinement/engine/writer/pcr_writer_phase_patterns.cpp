// The block of a phase in each pattern of the refined control file: scale and extinction or
// profile lines, cell, orientation and asymmetry, shifts, size and strain, further parameters
// and special reflections; then the phase's propagation vectors, chiral fractions and soft
// constraints.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/writer/pcr_writer_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Reads the value in slot s of phase ph in pattern m. Phases, patterns and slots count from 1. A
// slot has no fixed meaning: slot 18, for example, is Str1 on the scale line, the sixth extinction
// parameter or the first strain coefficient, depending on the models chosen.
Real V(int ph, int s, int m) { return Job().Phase_Params.Phase_Par(ph, s, m); }

// The profile of the phase in the pattern as the reader takes it: a phase without its own
// (Npr 0) has the pattern's, and its lines are read by that one.
int Phase_Npr(int ph, int m)
{
    const Job_Model& job = Job();
    return job.Phases.Npr(ph, m) != 0 ? job.Phases.Npr(ph, m) : job.Patterns.Npr(m);
}
// Codeword counterpart of V with the same three indices. Each value line below is paired with a
// codeword line built from the same slots, so a slot changed in one must be changed in the other.
Real C(int ph, int s, int m) { return Job().Phase_Params.Phase_Par_Code(ph, s, m); }

// Str1 to Str3 of the scale line and LorSiz (Z0) of the width line, with their codewords.
struct Shared_Terms {
    // Zero is what the profile lines print when the slots belong to another block, so the fields
    // stay in place without repeating a strain or size coefficient under the wrong heading.
    std::array<Real, 3> str{}, str_code{};
    Real lorsiz = 0.0f, lorsiz_code = 0.0f;
};

// Decides whether slots 18 to 20 and slot 51 may appear on the scale and width lines of
// Put_Profile_Lines. The choice must agree with Put_Strain_Block and Put_Size_Block, which print
// the same slots as coefficients for some models.
Shared_Terms Prepare_Shared_Terms(int ph, int m)
{
    const Job_Model& job = Job();
    const int str = job.Phases.Str(ph);
    const int strain = job.Phase_Params.Strain_Model(ph);
    const int size = job.Phase_Params.Size_Model(ph);
    Shared_Terms t;
    // With Str 1 and strain model 0 the strain block writes slots 21 to 32, which leaves 18 to 20
    // free for Str1 to Str3. With Str 1 and strain model 1 the strain block prints 18 to 32
    // itself, so here the three terms and their codewords stay zero.
    if (str == 0 || str == 3 || (str == 1 && strain == 0))
        for (int k = 0; k < 3; ++k) {
            t.str[static_cast<std::size_t>(k)] = V(ph, 18 + k, m);
            t.str_code[static_cast<std::size_t>(k)] = C(ph, 18 + k, m);
        }
    // Size models from 15 up and from -9 to -2 start their own coefficients at slot 51. Model -3,
    // for example, prints slots 51 to 53 as the sizes of its three conditions, so LorSiz is
    // written as zero.
    if (!(size >= 15 || (size >= -9 && size <= -2))) {
        t.lorsiz = V(ph, 51, m);
        t.lorsiz_code = C(ph, 51, m);
    }
    return t;
}

// ---- Scale and extinction (integrated intensities) ---------------------------------------

void Put_Domain_Fractions(Pcr_Lines& out, int ph, int m, int n)
{
    // Writes the scale factor with n domain fractions. Only n - 1 fractions are free parameters,
    // because the last is what remains to reach 1; the codeword lines are therefore one entry
    // shorter than the fractions they belong to. A count outside 0 to 24 leaves just this heading.
    out.Text("!  Scale Factor + Domain Fractions ");
    if (n < 0 || n > 24) return;
    // Fraction k lies in slot[k - 1]; the last one has no slot of its own.
    static constexpr std::array<int, 24> slot = {2,  3,  4,  5,  12, 20, 21, 22, 23, 24, 25, 26,
                                                 27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38, 0};
    // All 23 stored fractions are loaded whatever n is; the entries beyond n are not printed.
    std::array<Real, 24> f{};
    for (int k = 1; k <= 23; ++k) f[static_cast<std::size_t>(k - 1)] = V(ph, slot[static_cast<std::size_t>(k - 1)], m);
    // Replaces whatever was loaded at position n by the remainder. With n = 3 and fractions 0.2
    // and 0.3 the third becomes 0.5; with n = 1 the sum is empty and the single fraction is 1.
    if (n >= 1) {
        Real sum = 0.0f;
        for (int k = 1; k < n; ++k) sum += f[static_cast<std::size_t>(k - 1)];
        f[static_cast<std::size_t>(n - 1)] = 1.0f - sum;
    }
    // Builds a heading such as Dom1 Dom2 up to the last fraction of the line. The items alternate
    // text and number to match the repeated (a,i) pair of the format, and the 256 blanks leave
    // ample room: the longest heading takes 85 characters. Trimming removes the unused tail.
    auto comment = [&](bool first, int from, int to, std::string_view format) {
        Out_Items items{first ? "!    Scale   " : "!"};
        for (int k = from; k <= to; ++k) {
            items.emplace_back(first ? "        Dom" : "       Dom");
            items.emplace_back(k);
        }
        std::string line(256, ' ');
        io::Write_Internal(line, format, items);
        out.Text(Trim(line));
    };
    auto fractions = [&](Out_Items& items, int from, int to) {
        for (int k = from; k <= to; ++k) items.emplace_back(f[static_cast<std::size_t>(k - 1)]);
    };
    // Takes an explicit slot list for the runs with a gap: the first line jumps from 5 to 12, and
    // the last group jumps from 34 to 36.
    auto codes = [&](Out_Items& items, std::initializer_list<int> slots) {
        for (int s : slots) items.emplace_back(C(ph, s, m));
    };
    auto code_range = [&](Out_Items& items, int from, int to) {
        for (int s = from; s <= to; ++s) items.emplace_back(C(ph, s, m));
    };
    Out_Items items;
    // Up to six fractions fit on one line behind the scale. The codewords number n: one for the
    // scale and n - 1 for the free fractions. For n = 4 these are slots 1 to 4; for n = 6 the
    // fifth fraction lies in slot 12, so the plain range 1 to n no longer works.
    if (n <= 6) {
        comment(true, 1, n, "(a,6(a,i1))");
        items = {V(ph, 1, m)};
        fractions(items, 1, n);
        out.Put("(1x,g12.4,6f12.6)", items);
        items.clear();
        if (n == 6) codes(items, {1, 2, 3, 4, 5, 12});
        else code_range(items, 1, n);
        out.Put("(1x,6f12.2)", items);
        return;
    }
    // Above six fractions the first line takes five, all of them free, with six codewords
    // including that of the scale. The "/" in the format puts the codewords on their own line from
    // the same item list.
    comment(true, 1, 5, "(a,5(a,i1))");
    items = {V(ph, 1, m)};
    fractions(items, 1, 5);
    codes(items, {1, 2, 3, 4, 5, 12});
    out.Put("(1x,g12.4,5f12.6,/,1x,6f12.2)", items);
    // Groups of six full fractions with their codewords, then the last group with its own.
    struct Group {
        // Fractions from to to inclusive, with first_slot the slot of fraction from. The values
        // must agree with the slot table above: fraction 6 is in slot 20, 12 in slot 26 and 18 in
        // slot 32.
        int from, to, first_slot;
    };
    const std::array<Group, 3> groups = {{{6, 11, 20}, {12, 17, 26}, {18, 24, 32}}};
    for (const Group& g : groups) {
        if (n < g.from) break;
        // A group is the last one when at most one fraction lies beyond its end, because that one
        // is the dependent remainder and joins the line as a seventh field. With n = 12 the first
        // group prints 6 to 12 and stops; with n = 13 it prints 6 to 11 and the second group
        // prints 12 and 13.
        const bool last = n <= g.to + 1 || g.from == 18;
        items.clear();
        if (!last) {
            comment(false, g.from, g.to, "(a,6(a,i2))");
            fractions(items, g.from, g.to);
            code_range(items, g.first_slot, g.first_slot + 5);
            out.Put("(1x,6f12.6,/,1x,6f12.2)", items);
            continue;
        }
        comment(false, g.from, n, "(a,7(a,i2))");
        fractions(items, g.from, n);
        out.Put("(1x,7f12.6)", items);
        items.clear();
        // The third group writes its six codewords whatever n is, by list, since slot 35 is
        // skipped. For the other two the last free fraction n - 1 sits in slot n + 13: with n = 13
        // that is slot 26, the single codeword of fraction 12; with n = 12 the range is 20 to 25.
        if (g.from == 18) codes(items, {32, 33, 34, 36, 37, 38});
        else code_range(items, g.first_slot, n + 13);
        out.Put("(1x,6f12.2)", items);
        break;
    }
}

// Writes the scale factors of a phase without domains. They use the same slots that
// Put_Domain_Fractions reads as scale and fractions, so just one of the two may be called for a
// phase.
void Put_Scale_Factors(Pcr_Lines& out, int ph, int m)
{
    const int nsf = Job().Phase_Params.Num_ScaleFact(ph, m);
    out.Text("!  Scale Factors ");
    Out_Items items;
    Append_Values(items, ph, m, {1, 2, 3, 4, 5, 12});
    // A zero count selects the short form with six factors and no Num_ScaleFact column.
    if (nsf == 0) {
        out.Text("!   Sc1        Sc2         Sc3         Sc4         Sc5         Sc6");
        Append_Codes(items, ph, m, {1, 2, 3, 4, 5, 12});
        out.Put("(6g12.4,/,6f12.2)", items);
        return;
    }
    out.Text("!   Sc1        Sc2         Sc3         Sc4         Sc5         Sc6   Num_ScaleFact");
    // The count has to enter the list between the values and the codewords, because the items are
    // consumed in the order of the format: six reals, the integer, then six codewords on the next
    // line.
    items.emplace_back(nsf);
    Append_Codes(items, ph, m, {1, 2, 3, 4, 5, 12});
    out.Put("(6g12.4,i6,/,6f12.2)", items);
    // Further factors come in full lines of six even when the count ends inside one. With a count
    // of 8 the line for Sc7 to Sc12 is written whole, and the line for Sc13 appears from 13 on.
    if (nsf > 6)
        Put_Slot_Pair(out, "!   Sc7        Sc8         Sc9         Sc10        Sc11        Sc12  ", "(6g12.4,/,6f12.2)",
                      ph, m, {20, 21, 22, 23, 24, 25});
    if (nsf > 12)
        Put_Slot_Pair(out, "!   Sc13       Sc14        Sc15        Sc16        Sc17        Sc18  ", "(6g12.4,/,6f12.2)",
                      ph, m, {26, 27, 28, 29, 30, 31});
    if (nsf > 18)
        Put_Slot_Pair(out, "!   Sc19       Sc20        Sc21        Sc22        Sc23        Sc24  ", "(6g12.4,/,6f12.2)",
                      ph, m, {32, 33, 34, 36, 37, 38});
}

// Opens the block of an integrated-intensity pattern. A nonzero domain count gives slots 2 to 5,
// 12 and those from 20 the meaning of fractions, otherwise they are additional scale factors.
void Put_Scale_Extinction_Block(Pcr_Lines& out, int ph, int m)
{
    const Job_Model& job = Job();
    out.Put("(a,i3)", {"!-------> Scale, Extinction and  Cell Parameters for Pattern #", m});
    const int nd = job.Phases.N_Domains(ph);
    if (nd != 0) Put_Domain_Fractions(out, ph, m, nd);
    else Put_Scale_Factors(out, ph, m);
    out.Text("!  Extinction Parameters ");
    out.Put("(a,a)", {"! Ext1       Ext2       Ext3       Ext4", "       Ext5       Ext6       Ext7   Ext-Model"});
    // Here slots 13 to 19 are the seven extinction parameters. Ext-Model is an integer without a
    // codeword, so the first line has eight fields and the second seven.
    Out_Items items;
    Append_Values(items, ph, m, {13, 14, 15, 16, 17, 18, 19});
    items.emplace_back(job.Phase_Params.Ext_Model(ph));
    Append_Codes(items, ph, m, {13, 14, 15, 16, 17, 18, 19});
    out.Put("(7g11.4,i4,/,7f11.2)", items);
}

// ---- Profile lines (powder patterns) -----------------------------------------------------

void Put_Profile_Lines(Pcr_Lines& out, int ph, int m, const Shared_Terms& t)
{
    // Writes scale, width and shape lines in one of two layouts, for time of flight (Uni 1) or for
    // the other patterns. Both layouts use the same slots and item lists; headings, field widths
    // and the extra lines differ.
    const Job_Model& job = Job();
    const Pattern_Setup& pat = job.Patterns;
    const Resolution_Tables& r = job.Resolution;
    const Phase_Pattern_Params& pp = job.Phase_Params;
    const int npr = Phase_Npr(ph, m);
    const bool tof = pat.Uni(m) == 1;
    out.Put("(a,i3)", {"!-------> Profile Parameters for Pattern #", m});
    // Seven values followed by six codewords, since Strain-Model is an integer without one. Str1
    // to Str3 come from the prepared terms, not directly from slots 18 to 20, so a strain
    // coefficient is not shown as Str1.
    Out_Items items{V(ph, 1, m), V(ph, 17, m), V(ph, 2, m), t.str[0], t.str[1], t.str[2], pp.Strain_Model(ph),
                    C(ph, 1, m), C(ph, 17, m), C(ph, 2, m), t.str_code[0], t.str_code[1], t.str_code[2]};
    // Collects the width line once for both layouts: slots 3, 4 and 5 are U, V and W in one and
    // Sig-2, Sig-1 and Sig-0 in the other. LorSiz comes from the prepared terms because slot 51
    // may hold a size coefficient. The 15 items fill seven reals, the size model and seven
    // codewords.
    auto widths = [&]() {
        Out_Items w;
        Append_Values(w, ph, m, {3, 4, 5, 15, 16, 34});
        w.emplace_back(t.lorsiz);
        w.emplace_back(pp.Size_Model(ph));
        Append_Codes(w, ph, m, {3, 4, 5, 15, 16, 34});
        w.emplace_back(t.lorsiz_code);
        return w;
    };
    if (!tof) {
        out.Put("(a,a)", {"!  Scale        Shape1      Bov      Str1", "      Str2      Str3   Strain-Model"});
        out.Put("(g12.5,5f10.5,i8/f12.5,5f10.3)", items);
        // Profile 11 has two sets of widths. The first, headed Ul, Vl, Wl and Xl, uses the
        // ordinary slots, and the second follows below from slots 46 to 50, which the
        // time-of-flight layout uses for the Gam terms.
        if (npr != 11)
            out.Put("(a,a)", {"!       U         V          W           X   ", "       Y        GauSiz   LorSiz Size-Model"});
        else
            out.Put("(a,a)", {"!       Ul        Vl         Wl          Xl  ", "       Y        GauSiz    LorSiz Size-Model"});
        out.Put("(7f11.6,i5/7f11.3)", widths());
        if (npr == 11)
            Put_Slot_Pair(out, "!       Ur        Vr         Wr        Etar0       Xr   ", "(5f11.6/5f11.2)", ph, m,
                          {46, 47, 48, 49, 50});
        return;
    }
    out.Put("(a,a)", {"!  Scale       Extinc      Bov     Str1", "     Str2     Str3    Strain-Model"});
    out.Put("(g12.5,5f9.4,i8/f12.5,5f9.2)", items);
    out.Put("(a,a)", {"!     Sig-2      Sig-1      Sig-0        Xt  ", "       Yt         Z1      Z0      Size-Model"});
    // With an instrument resolution in use, slots 3 to 5 hold shifts relative to it. The sum is
    // shown on a "!" line for information, while the line after it carries the shifts alone, which
    // are the refined quantities. With a table there are no coefficients to add, so a note
    // replaces the sum.
    if (pat.Res(m) != 0) {
        if (r.Sig_Gam_Table(m))
            out.Text("!  Instrumental Sigma interpolated from list in IRF file (Only sample contribution is refined)");
        else
            out.Put("(a,f10.3,2f11.3,a)", {"!", r.Sig2_i(m) + V(ph, 3, m), r.Sig1_i(m) + V(ph, 4, m),
                                          r.Sig0_i(m) + V(ph, 5, m), " <- Instr. par. + shifts. Only shifts are refined"});
    }
    out.Put("(7f11.3,i4/7f11.2)", widths());
    out.Put("(a,a)", {"!    Gam-2     Gam-1     Gam-0     LStr", "       LSiz  "});
    // The same arrangement for the Gam terms: sums of instrument value and slots 46 to 48 for
    // information, then the plain slots.
    if (pat.Res(m) != 0) {
        if (r.Sig_Gam_Table(m))
            out.Text("!  Instrumental Gamma interpolated from list in IRF file (Only sample contribution is refined)");
        else
            out.Put("(a,f9.3,2f10.3,a)", {"!", r.Gam2_i(m) + V(ph, 46, m), r.Gam1_i(m) + V(ph, 47, m),
                                         r.Gam0_i(m) + V(ph, 48, m), " <- Instr. par. + shifts. Only shifts are refined"});
    }
    // The heading was already written above, because the instrument line has to come between it
    // and the values.
    Put_Slot_Pair(out, "", "(5f10.3/5f10.2)", ph, m, {46, 47, 48, 49, 50});
}

// Writes the cell of the phase for this pattern. The values come from Cell_Pattern and not from
// slots 6 to 11; those slots supply the codewords. The trimmed cell note ends the value line, so
// the format has a text field between the six values and the six codewords.
void Put_Cell_Lines(Pcr_Lines& out, int ph, int m)
{
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    out.Put("(a,a)", {"!     a          b         c        alpha", "      beta       gamma      #Cell Info"});
    Out_Items items;
    for (int k = 1; k <= 6; ++k) items.emplace_back(pp.Cell_Pattern(k, ph, m));
    const std::string note = Trim(pp.Cell_Info(ph).value);
    items.emplace_back(note);
    Append_Codes(items, ph, m, {6, 7, 8, 9, 10, 11});
    out.Put("(6f11.6,3x,a/6f11.5)", items);
}

// Writes preferred orientation and asymmetry, then the shifts of the phase and the axes of the
// multi-axial models. Slots 14 and 35 to 37 are asymmetry terms or, for time of flight, the alpha
// and beta terms.
void Put_Orientation_Lines(Pcr_Lines& out, int ph, int m)
{
    const Job_Model& job = Job();
    const Pattern_Setup& pat = job.Patterns;
    const Resolution_Tables& r = job.Resolution;
    const Phase_Pattern_Params& pp = job.Phase_Params;
    const int npr = Phase_Npr(ph, m);
    if (pat.Uni(m) != 1) {
        // Profile 7 carries S_L and D_L (slots 41 and 42) at the end of this line. For that reason
        // Put_Second_Wavelength_And_Pair leaves 7 out when it writes the same two slots as a line
        // of their own.
        if (npr != 7)
            Put_Slot_Pair(out, "!  Pref1    Pref2      Asy1     Asy2     Asy3     Asy4  ", "(6f9.5/6f9.2)", ph, m,
                          {12, 13, 14, 35, 36, 37});
        else
            Put_Slot_Pair(out, "!  Pref1    Pref2      Asy1     Asy2     Asy3     Asy4      S_L      D_L",
                          "(8f9.5/8f9.2)", ph, m, {12, 13, 14, 35, 36, 37, 41, 42});
    } else {
        out.Text(npr != 13 ? "!      Pref1      Pref2        alph0       beta0       alph1       beta1"
                           : "!      Pref1      Pref2        alph0       beta0       alph1       Kappa");
        // As on the width lines, the slots are shifts to the instrument values. The sums go on a
        // "!" line and the shifts follow as the values to be refined.
        if (pat.Res(m) != 0) {
            if (r.Alf_Bet_Table(m))
                out.Text("!  Instrumental alpha & beta interpolated from list in IRF file (Only shifts can be refined)");
            else
                out.Put("(a,4f12.6,a)", {"!  Instr. par. + shifts:", r.Alph0_i(m) + V(ph, 14, m),
                                         r.Beta0_i(m) + V(ph, 35, m), r.Alph1_i(m) + V(ph, 36, m),
                                         r.Beta1_i(m) + V(ph, 37, m), " <- Only shifts are refined"});
        }
        Put_Slot_Pair(out, "", "(6f12.6/6f12.2)", ph, m, {12, 13, 14, 35, 36, 37});
        // Profile 10 needs a second set of alpha and beta terms, held in slots 60 to 63, with its
        // own sums when an instrument resolution is in use.
        if (npr == 10) {
            out.Put("(a,a)", {"!     alph0t      beta0t      alph1t      beta1t"});
            if (pat.Res(m) != 0)
                out.Put("(a,4f12.6,a)", {"!  Instr. par. + shifts:", r.Alph0t_i(m) + V(ph, 60, m),
                                         r.Beta0t_i(m) + V(ph, 61, m), r.Alph1t_i(m) + V(ph, 62, m),
                                         r.Beta1t_i(m) + V(ph, 63, m), " <- Only shifts are refined"});
            Put_Slot_Pair(out, "", "(4f12.6/4f12.2)", ph, m, {60, 61, 62, 63});
        }
    }
    // These three shifts belong to the phase in this pattern and lie in slots 95 to 97, just above
    // the slots of the fifth orientation axis.
    if (job.Phases.Ph_Shift(ph, m) != 0) {
        out.Text("!      Zero_ph      SyCos_ph      SySin_ph ");
        out.Put("(3f14.6)", {V(ph, 95, m), V(ph, 96, m), V(ph, 97, m)});
        out.Put("(3f14.6)", {C(ph, 95, m), C(ph, 96, m), C(ph, 97, m)});
    }
    // Only the two models the reader reads have their axes in the file.
    const int nor = pat.Nor(m);
    if (nor != 2 && nor != 3) return;
    const int naxes = pp.PO_Naxes(ph, m);
    // Both models share the axis lines below; the second also states its number of integration
    // steps beside the axis count.
    if (nor == 2) {
        out.Text("!  March-Dollase multi-axial model for preferred orientation (naxes)");
        out.Put("(i6)", {naxes});
    } else {
        out.Text("!  March-Dollase-Wright multi-axial model for preferred orientation (naxes, N_Int_steps)");
        out.Put("(2i6)", {naxes, pp.PO_Int_Steps(ph, m)});
    }
    out.Text("!    Pref-hkl           MD-r   Code(MD-r)    Fraction  Code(Fract.)");
    // Each axis takes two slots, the March coefficient at 83 + 2i and the fraction at 84 + 2i:
    // axis 1 has 85 and 86, axis 5 has 93 and 94. The limit of five keeps a sixth axis from
    // reading slots 95 and 96, which are the phase shifts. Value and codeword stand side by side
    // on one line here.
    for (int i = 1; i <= std::clamp(naxes, 0, 5); ++i)
        out.Put("(3f6.2,2(f12.4,f9.3))", {pp.PO_Direction(1, i, ph, m), pp.PO_Direction(2, i, ph, m),
                                          pp.PO_Direction(3, i, ph, m), V(ph, 83 + 2 * i, m), C(ph, 83 + 2 * i, m),
                                          V(ph, 84 + 2 * i, m), C(ph, 84 + 2 * i, m)});
}

// Writes two independent extras: separate U, V, W for the second wavelength when the pattern is
// flagged for them, and slots 41 and 42 as a pair for the profiles that use them.
void Put_Second_Wavelength_And_Pair(Pcr_Lines& out, int ph, int m)
{
    const Job_Model& job = Job();
    if (job.Patterns.Ratio_Negative(m) == 1) {
        out.Text("!Additional U,V,W parameters for Lambda2");
        out.Put("(3f11.6,a/3f11.6)", {V(ph, 43, m), V(ph, 44, m), V(ph, 45, m), "   <--  U2,V2,W2 for lambda(2) ",
                                      C(ph, 43, m), C(ph, 44, m), C(ph, 45, m)});
    }
    const int npr = Phase_Npr(ph, m);
    // Profiles 5 and 6 and those below 4 write no pair, and 7 is left out because its orientation
    // line prints these slots in the layout that is not time of flight.
    if (!(npr == 4 || npr >= 8)) return;
    // Value and codeword alternate in this list, matching the (F10.5,F8.2) pair repeated twice.
    // Both branches print the same slots; Job -1 changes the wording to absorption correction.
    const std::initializer_list<io::Out_Item> pair = {V(ph, 41, m), C(ph, 41, m), V(ph, 42, m), C(ph, 42, m)};
    if (job.Patterns.Job(m) != -1) {
        out.Text(npr == 12 ? "!Additional asymmetry parameters (S_L, D_L)" : "!Additional shape parameters");
        out.Put("(2(F10.5,F8.2),'            Shape: Shp1 CShp1 & Shp2 CShp2')", pair);
    } else {
        out.Text("!Absorption correction parameters");
        out.Put("(2(F10.5,F8.2),'            ABS: ABSCOR1  ABSCOR2')", pair);
    }
}

// ---- Shifts, size and strain ---------------------------------------------------------------

struct Class_Group {
    std::string_view comment;
    // Both ends are inclusive and are slot numbers.
    int first, last;
};

// Gives the heading and slots of each line of anisotropic shifts for a symmetry class. The D2
// terms start at slot 64 and the D4 terms at 70 even where the class has fewer than six D2 terms:
// class 113 uses slot 64, then 70 and 71. The returned views refer to string literals, so they
// stay valid after the return. An unknown class gives no lines.
std::vector<Class_Group> Shift_Class_Groups(int mods)
{
    constexpr std::string_view d4_a = "!   D4_400      D4_040      D4_004      D4_220      D4_202";
    constexpr std::string_view d4_tetragonal = "!   D4_400      D4_004      D4_220      D4_202 ";
    constexpr std::string_view d4_rhombohedral = "!   D4_400      D4_004      D4_112      D4_211";
    constexpr std::string_view d4_hexagonal = "!   D4_400      D4_004      D4_112";
    constexpr std::string_view d4_cubic = "!   D4_400      D4_220    ";
    switch (mods) {
        case 101:
            return {{"!   D2_200      D2_020      D2_002      D2_011      D2_101      D2_110   (Laue: -1)", 64, 69},
                    {d4_a, 70, 74},
                    {"!   D4_022      D4_211      D4_121      D4_112      D4_310", 75, 79},
                    {"!   D4_301      D4_130      D4_103      D4_013      D4_031", 80, 84}};
        case 102:
            return {{"!   D2_200      D2_020      D2_002      D2_101   (Laue:2/m||b) ", 64, 67},
                    {d4_a, 70, 74},
                    {"!   D4_022      D4_121      D4_301      D4_103", 75, 78}};
        // The one negative class code, for the other monoclinic setting. It has the same slots as
        // 102, and the headings differ in which indices are mixed.
        case -102:
            return {{"!   D2_200      D2_020      D2_002      D2_110   (Laue:2/m||c)", 64, 67},
                    {d4_a, 70, 74},
                    {"!   D4_022      D4_112      D4_310      D4_130", 75, 78}};
        case 103:
            return {{"!   D2_200      D2_020      D2_002    (Laue:mmm)", 64, 66},
                    {"!   D4_400      D4_040      D4_004      D4_220      D4_202       D4_022", 70, 75}};
        case 104: return {{"!   D2_200      D2_002     (Laue:4/m)", 64, 65}, {d4_tetragonal, 70, 73}};
        case 105: return {{"!   D2_200      D2_002     (Laue:4/mmm) ", 64, 65}, {d4_tetragonal, 70, 73}};
        case 106: return {{"!   D2_200      D2_002     (Laue:-3 R)  ", 64, 65}, {d4_rhombohedral, 70, 73}};
        case 107: return {{"!   D2_200      D2_002     (Laue:-3m R)", 64, 65}, {d4_rhombohedral, 70, 73}};
        case 108: return {{"!   D2_200      D2_002     (Laue:-3 H)", 64, 65}, {d4_hexagonal, 70, 72}};
        case 109: return {{"!   D2_200      D2_002     (Laue:-3m1)", 64, 65}, {d4_hexagonal, 70, 72}};
        case 110: return {{"!   D2_200      D2_002     (Laue:-31m)", 64, 65}, {d4_hexagonal, 70, 72}};
        case 111: return {{"!   D2_200      D2_002     (Laue:6/m)", 64, 65}, {d4_hexagonal, 70, 72}};
        case 112: return {{"!   D2_200      D2_002     (Laue:6/mmm)", 64, 65}, {d4_hexagonal, 70, 72}};
        case 113: return {{"!   D2_200     (Laue: m3)", 64, 64}, {d4_cubic, 70, 71}};
        case 114: return {{"!   D2_200     (Laue: m3m)", 64, 64}, {d4_cubic, 70, 71}};
        default: return {};
    }
}

// Writes slots first to last as values and then codewords, in one of two ways. With an empty codes
// format, everything goes through the values format in one list, which must then have exactly one
// value field per slot before its "/": slots 51 to 56 give twelve items for "(6g13.5/6f13.2)".
// With a codes format the two lines are written separately, so a run shorter than the format is
// possible.
void Put_Range_Pair(Pcr_Lines& out, std::string_view comment, std::string_view values, std::string_view codes, int ph,
                    int m, int first, int last)
{
    // An empty comment means that the caller has written its own heading.
    if (!comment.empty()) out.Text(comment);
    Out_Items items;
    for (int s = first; s <= last; ++s) items.emplace_back(V(ph, s, m));
    if (codes.empty()) {
        for (int s = first; s <= last; ++s) items.emplace_back(C(ph, s, m));
        out.Put(values, items);
        return;
    }
    out.Put(values, items);
    items.clear();
    for (int s = first; s <= last; ++s) items.emplace_back(C(ph, s, m));
    out.Put(codes, items);
}

// Values and codewords of slots first..last with one format of n fields per line ("/" between).
void Put_Strain_Group(Pcr_Lines& out, std::string_view comment, int ph, int m, int first, int last, int width,
                      int value_decimals = 6, int code_decimals = 2)
{
    // The format is built from the number of slots so that the "/" falls exactly between values
    // and codewords. Slots 18 to 22 with width 14 give "(5f14.6/5f14.2)". A fixed repeat count
    // would let codewords run onto the value line for a shorter group.
    const int n = last - first + 1;
    // A single slot has no repeat count, which gives "(f14.6/f14.2)" for slot 23 alone.
    const std::string count = n == 1 ? "" : std::to_string(n);
    const std::string w = std::to_string(width);
    const std::string format = "(" + count + "f" + w + "." + std::to_string(value_decimals) + "/" + count + "f" + w + "." +
                               std::to_string(code_decimals) + ")";
    Put_Range_Pair(out, comment, format, "", ph, m, first, last);
}

// Writes the three general shifts and, depending on ModS, one further part: an axis for 1 and -1,
// the class terms for 101 to 114 and -102, or a list of conditions for the remaining values from
// -2 down. Other values add nothing.
void Put_Shift_Block(Pcr_Lines& out, int ph, int m)
{
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    const int mods = pp.ModS(ph);
    out.Text("!   Shift1    Shift2    Shift3    ModS");
    out.Put("(3F10.5,i8/3F10.2)", {V(ph, 38, m), V(ph, 39, m), V(ph, 40, m), mods, C(ph, 38, m), C(ph, 39, m), C(ph, 40, m)});
    if (std::abs(mods) == 1) {
        out.Put("(3f8.4,12x,a)", {pp.Shift_Axis(1, ph), pp.Shift_Axis(2, ph), pp.Shift_Axis(3, ph),
                                  " Shift-cos(1) or Shift-sin(-1) axis"});
    } else if (mods == -102 || (mods >= 101 && mods <= 114)) {
        // The class test has to come before the test for conditions: -102 is also below -2 and
        // would otherwise be taken as a count of 102 conditions.
        for (const Class_Group& g : Shift_Class_Groups(mods))
            Put_Range_Pair(out, g.comment, "(6f12.5)", "(6f12.2)", ph, m, g.first, g.last);
    } else if (mods <= -2) {
        out.Text("! Shift integers (n1.h + n2.k + n3.l = n4.n + n5)   Shift-par    Code ");
        // The negated ModS is the number of conditions, capped at the size of the condition table.
        // Condition i keeps its parameter in slot 63 + i, so ModS -3 prints slots 64 to 66, each
        // beside its five integers.
        for (int i = 1; i <= std::min(-mods, N_Cond_Max); ++i)
            out.Put("(13x,5i7,f12.5,f10.3)", {pp.Shift_Condition(1, i, ph), pp.Shift_Condition(2, i, ph),
                                              pp.Shift_Condition(3, i, ph), pp.Shift_Condition(4, i, ph),
                                              pp.Shift_Condition(5, i, ph), V(ph, 63 + i, m), C(ph, 63 + i, m)});
    }
}

// Headings for one spherical-harmonic size model. They supply the wording alone; Put_Size_Block
// decides which slots are written.
struct Harmonic_Size {
    int model;
    std::string_view first_comment;
    int first_count;
    std::string_view second_comment;  // empty: one group
    int second_count;
};

// Looked up by the exact model number, sign included, so a model such as -15 finds no entry and
// gets the general headings. An entry for 15, 16 or 21 also needs a second heading.
constexpr std::array<Harmonic_Size, 8> Harmonic_Sizes = {{
    {15, "!   Y00        Y20         Y22+       Y22-        Y40       Y42+", 6, "!   Y42-       Y44+        Y44-", 3},
    {16, "!   Y00        Y20         Y40        Y43-        Y60       Y63 ", 6, "!   Y66+ ", 1},
    {17, "!   K00        K41         K61        K62         K81 ", 5, "", 0},
    {18, "!   Y00        Y20         Y22+       Y40         Y42+      Y44+ ", 6, "", 0},
    {19, "!   Y00        Y20         Y40        Y60         Y66+      Y66- ", 6, "", 0},
    {20, "!   Y00        Y20         Y40        Y43+        Y43- ", 5, "", 0},
    {21, "!   Y00        Y20         Y40        Y44+        Y44-      Y60 ", 6, "!   Y64+       Y64-+ ", 2},
    {22, "!   Y00        Y20         Y21+       Y21-        Y22+      Y22- ", 6, "", 0},
}};

// Read for Str <= 1 and Str = 4 only, so written only then.
void Put_Size_Block(Pcr_Lines& out, int ph, int m)
{
    // Chooses the size lines by the size model: a vector for 1 and -1, a list of conditions from
    // -9 to -2, harmonic coefficients from 15 up in magnitude. The last two keep their parameters
    // from slot 51 on, the slot that is otherwise LorSiz.
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    const int size = pp.Size_Model(ph);
    if (std::abs(size) == 1) {
        out.Put("(3f8.4,12x,a)", {pp.Platelet_Vector(1, ph), pp.Platelet_Vector(2, ph), pp.Platelet_Vector(3, ph),
                                  " Platelet-Needle vector (Size)"});
    } else if (size >= -9 && size <= -2) {
        out.Text("! Selective Size-Broadening:");
        out.Text("! hkl cond.      (n1.h + n2.k + n3.l=n n4 +/- n5)   Size-par      Code");
        // Size model -3 gives three conditions with their sizes in slots 51 to 53. The three
        // integers and five reals describe the condition; the value and its codeword end the line.
        for (int i = 1; i <= std::min(-size, N_Cond_Max); ++i)
            out.Put("(3i3,4x,5f7.2,f12.5,f10.3)",
                    {pp.Size_Condition_Int(1, i, ph), pp.Size_Condition_Int(2, i, ph), pp.Size_Condition_Int(3, i, ph),
                     pp.Size_Condition_Real(1, i, ph), pp.Size_Condition_Real(2, i, ph), pp.Size_Condition_Real(3, i, ph),
                     pp.Size_Condition_Real(4, i, ph), pp.Size_Condition_Real(5, i, ph), V(ph, 50 + i, m),
                     C(ph, 50 + i, m)});
    } else if (std::abs(size) >= 15 && size != 30) {
        // Model 30 is excluded above because Put_Strain_Block writes it as a quadratic form in the
        // same slots 51 to 56.
        const auto h = std::find_if(Harmonic_Sizes.begin(), Harmonic_Sizes.end(),
                                    [&](const Harmonic_Size& s) { return s.model == size; });
        // The reader takes six terms, and three more for 15, 16 and 21, whatever the comment names.
        const int a = std::abs(size);
        // Model 16 shows the difference between heading and data: its second heading names Y66+
        // alone, yet slots 57, 58 and 59 are all written. Shortening the line to the named terms
        // would leave the reader short of values.
        const bool more = a == 15 || a == 16 || a == 21;
        // The table entry h may be used only when this is true; both headings below test it before
        // they touch h.
        const bool named = h != Harmonic_Sizes.end();
        Put_Strain_Group(out, named ? h->first_comment : "!   Size coefficients (slots 51-56)", ph, m, 51, 56, 11);
        if (more)
            Put_Strain_Group(out, named && h->second_count > 0 ? h->second_comment : "!   Size coefficients (slots 57-59)",
                             ph, m, 57, 59, 11);
    }
}

// Writes the six coefficients of the quadratic size form from slots 51 to 56. The flag adds a line
// with the column names; the slots and the format are the same either way.
void Put_Quadratic_Size(Pcr_Lines& out, int ph, int m, bool h2_comment)
{
    out.Text(h2_comment ? "! Generalised size parameters (quadratic form): " : "! Generalised size parameters (quadratic form):");
    if (h2_comment) out.Text("!      h2           k2           l2          2hk          2hl          2kl");
    Put_Range_Pair(out, "", "(6g13.5/6f13.2)", "", ph, m, 51, 56);
}

// Splits slots 21 to 32 into two value and codeword pairs of six, which leaves slots 18 to 20 for
// Str1 to Str3 on the scale line.
void Put_Twelve_Strains(Pcr_Lines& out, int ph, int m, std::string_view comment)
{
    out.Text(comment);
    Put_Range_Pair(out, "", "(6g13.5/6f13.2)", "", ph, m, 21, 26);
    Put_Range_Pair(out, "", "(6g13.5/6f13.2)", "", ph, m, 27, 32);
}

// One line pair of strain coefficients. Put_Strain_Block uses comment, width and code_decimals
// from here but takes the slot range from Read_Strain_Runs, so editing first or last does not
// change what is written. The codewords have two decimals, except six in the first quartic group
// of model 2.
struct Strain_Group {
    std::string_view comment;
    int first, last, width, code_decimals;
};

// Headings for the harmonic strain terms used with Str 4. Classes with the same terms share a
// case. The terms named can be fewer than the slots written: model 12 names Y66+ alone on its
// second line, which still holds slots 22 to 25.
std::vector<Strain_Group> Harmonic_Strain_Groups(int model)
{
    switch (model) {
        case -2:
            return {{"!     Y00           Y20          Y22+          Y22-           Y40  (Strain)", 18, 22, 14, 2},
                    {"!     Y42+          Y42-         Y44+          Y44-                (Strain)", 23, 26, 14, 2}};
        case 1:
            return {{"!     Y00           Y20          Y21+          Y21-          Y22+  (Strain)", 18, 22, 14, 2},
                    {"!     Y22-                                                         (Strain)", 23, 23, 14, 2}};
        case 2:
            return {{"!       Y00           Y20           Y22+          Y22-          Y40  (Strain)", 18, 22, 14, 2},
                    {"!       Y42+          Y42-          Y44+          Y44-               (Strain)", 23, 26, 14, 2}};
        case 3: return {{"!      Y00          Y20          Y22+         Y40          Y42+         Y44+  (Strain)", 18, 23, 13, 2}};
        case 4:
            return {{"!       Y00           Y20           Y40           Y44+  (Strain)", 18, 21, 14, 2},
                    {"!       Y44-          Y60           Y64+          Y64-  (Strain)", 22, 25, 14, 2}};
        case 5:
            return {{"!       Y00           Y20           Y40           Y44+   (Strain)", 18, 21, 14, 2},
                    {"!       Y60           Y64+                               (Strain)", 22, 23, 14, 2}};
        case 6:
        case 8:
            return {{"!       Y00           Y20           Y40           Y43+   (Strain)", 18, 21, 14, 2},
                    {"!       Y43-                                             (Strain)", 22, 22, 14, 2}};
        case 7:
        case 9:
        case 10:
            return {{"!       Y00           Y20           Y40           Y43-  (Strain)", 18, 21, 14, 2},
                    {"!       Y60           Y63-          Y66+                (Strain)", 22, 24, 14, 2}};
        case 11:
            return {{"!       Y00           Y20           Y40           Y60     (Strain)", 18, 21, 14, 2},
                    {"!       Y66+          Y66-                                (Strain)", 22, 23, 14, 2}};
        case 12:
            return {{"!       Y00           Y20           Y40           Y60      (Strain)", 18, 21, 14, 2},
                    {"!       Y66+                                               (Strain)", 22, 22, 14, 2}};
        case 13: return {{"!         K00            K41           K61           K62           K81   (Strain)", 18, 22, 14, 2}};
        case 14: return {{"!          K00           K41           K61           K81   (Strain)", 18, 21, 14, 2}};
        default: return {};
    }
}

// Headings for the quartic S_hkl terms used with Str 1 and -1. Here too the names can fall short
// of the data: the cubic models 13 and 14 name two terms, while slots 18 to 22 are written.
std::vector<Strain_Group> Quartic_Strain_Groups(int model)
{
    constexpr std::string_view tetragonal = "!       S_400         S_004         S_220         S_202";
    constexpr std::string_view rhombohedral = "!       S_400         S_004         S_112         S_211";
    constexpr std::string_view hexagonal = "!       S_400         S_004         S_112";
    constexpr std::string_view cubic = "!       S_400         S_220";
    switch (model) {
        case -2:
            return {{"!       S_400         S_040         S_004         S_220         S_202", 18, 22, 14, 2},
                    {"!       S_022         S_112         S_310         S_130", 23, 26, 14, 2}};
        case 1:
            return {{"!   S_400         S_040         S_004         S_220         S_202", 18, 22, 14, 2},
                    {"!   S_022         S_211         S_121         S_112         S_310", 23, 27, 14, 2},
                    {"!   S_301         S_130         S_103         S_013         S_031", 28, 32, 14, 2}};
        case 2:
            return {{"!   S_400         S_040         S_004         S_220         S_202", 18, 22, 14, 6},
                    {"!       S_022         S_121         S_301         S_103", 23, 26, 14, 2}};
        case 3: return {{"!      S_400        S_040        S_004        S_220        S_202        S_022", 18, 23, 13, 2}};
        case 4:
        case 5: return {{tetragonal, 18, 21, 14, 2}};
        case 6:
        case 7: return {{rhombohedral, 18, 21, 14, 2}};
        case 8:
        case 9:
        case 10:
        case 11:
        case 12: return {{hexagonal, 18, 20, 14, 2}};
        case 13:
        case 14: return {{cubic, 18, 19, 14, 2}};
        default: return {};
    }
}

// The slot runs of the strain lines as the reader takes them for Str 1, -1 and 4.
std::vector<std::pair<int, int>> Read_Strain_Runs(int str, int model)
{
    // Determines the data actually written, while the two heading tables above describe it. The
    // same model can need different runs: model 8 gives slots 18 to 20 for Str 1, but 18 to 21 and
    // 22 to 25 for Str 4. Each model accepted by Put_Strain_Block must have a case here, or its
    // coefficients are silently left out.
    switch (model) {
        case 1:
            if (str == 4) return {{18, 22}, {23, 27}};
            return {{18, 22}, {23, 27}, {28, 32}};
        case 2:
        case -2: return {{18, 22}, {23, 26}};
        case 3: return {{18, 23}};
        case 4: case 5: case 6: case 7:
            if (str == 4) return {{18, 21}, {22, 25}};
            return {{18, 21}};
        case 8: case 9: case 10: case 11: case 12:
            if (str == 4) return {{18, 21}, {22, 25}};
            return {{18, 20}};
        case 13:
        case 14: return {{18, 22}};
        default: return {};
    }
}

// Writes the strain lines, and with them the quadratic size form, which depends on Str as well as
// on the size model. Str selects the family of coefficients and the strain model selects the
// symmetry class within it.
void Put_Strain_Block(Pcr_Lines& out, int ph, int m)
{
    const Job_Model& job = Job();
    const Phase_Pattern_Params& pp = job.Phase_Params;
    const int str = job.Phases.Str(ph);
    const int strain = pp.Strain_Model(ph);
    const int size = pp.Size_Model(ph);
    if (str == 0 && strain == 7)
        out.Put("(3f8.4,12x,a)", {pp.Strain_Axis(1, ph), pp.Strain_Axis(2, ph), pp.Strain_Axis(3, ph),
                                  " Axial vector for microstrains"});
    // For Str 0 the five additional terms start at slot 21, after the three that appear on the
    // scale line as Str1 to Str3.
    if (str == 0 && strain >= 9)
        Put_Range_Pair(out, "! 5 additional strain parameters (IstrainModel>8)", "(5f14.5/5f14.2)", "", ph, m, 21, 25);
    // Str 2 gets its size terms here because Put_Pattern_Block does not call Put_Size_Block for
    // it; size model 30 is passed over there and written here as well.
    if (str == 2 || size == 30) Put_Quadratic_Size(out, ph, m, true);
    if (std::abs(str) == 1 || str == 4) {
        if (strain == 0) {
            Put_Twelve_Strains(out, ph, m, "! 12 General strain parameters:");
        } else {
            // For Str -1 with a strain model the quadratic size form precedes the strain
            // coefficients.
            if (str == -1) Put_Quadratic_Size(out, ph, m, false);
            if (strain == -2 || (strain >= 1 && strain <= 14)) {
                // The comments name the terms of the class; the slot runs are those the reader takes.
                const auto groups = str == 4 ? Harmonic_Strain_Groups(strain) : Quartic_Strain_Groups(strain);
                const auto runs = Read_Strain_Runs(str, strain);
                for (std::size_t i = 0; i < runs.size(); ++i) {
                    // The index is held at the last heading should there be more runs than
                    // headings. This needs at least one heading: on an empty vector groups.size()
                    // - 1 would wrap round to a huge number. Any model admitted by the test above
                    // must therefore have a case in both heading tables.
                    const Strain_Group& g = groups[std::min(i, groups.size() - 1)];
                    Put_Strain_Group(out, i < groups.size() ? g.comment : std::string_view("!   Strain coefficients"), ph,
                                     m, runs[i].first, runs[i].second, g.width, 6, g.code_decimals);
                }
            }
        }
    } else if (str == 3) {
        // Str 3 combines both forms: six quadratic size terms in slots 51 to 56, then twelve
        // strains in 21 to 32. Slots 18 to 20 remain Str1 to Str3 on the scale line.
        Put_Quadratic_Size(out, ph, m, false);
        Put_Twelve_Strains(out, ph, m, "! 12 Additional strain parameters:");
    }
    // The reader takes the Lorentzian line for a strain model only.
    if (strain != 0 && Phase_Npr(ph, m) >= 7) {
        out.Text("!  Lorentzian strain coeff.+ code ");
        out.Put("(2f14.5)", {V(ph, 33, m), C(ph, 33, m)});
    }
}

// ---- Further parameters and special reflections ------------------------------------------

void Put_Further_And_Special(Pcr_Lines& out, int ph, int m)
{
    // Writes the lines whose number depends on counts of the phase: TLS parameters, then the
    // special reflections of this pattern with five refinable terms each.
    const Job_Model& job = Job();
    const Phase_Setup& p = job.Phases;
    const Phase_Pattern_Params& pp = job.Phase_Params;
    // Only Jbt 4 and -4 have TLS lines. Parameter i lies in slot 97 + i, so the first is slot 98,
    // directly after the phase shifts in 95 to 97.
    if (p.Furth(ph) != 0 && std::abs(p.Jbt(ph)) == 4) {
        out.Text("! TLS parameters: ");
        for (int i = 1; i <= std::min<int>(p.Furth(ph), N_Amplitude_Max); ++i)
            out.Put("(a,f14.6,f14.6)", {pp.Furth_Label(i, ph), V(ph, 97 + i, m), C(ph, 97 + i, m)});
    }
    const int n = p.Nsp_Ref(ph, m);
    if (n <= 0 || !pp.Special_Hkl.allocated()) return;
    // The first real value is D-HG^2; outside time of flight it is written in general format,
    // which keeps significant digits of very small numbers that a fixed three decimals would round
    // to zero.
    const std::string_view format =
        job.Patterns.Uni(m) == 1 ? "(3i4,i5,2f12.3,4(f12.5,f12.3))" : "(3i4,i5,g13.5,f12.3,4(f12.5,f12.3))";
    out.Text("! Special reflections: ");
    out.Text("!  h   k   l  nvk       D-HG^2  Cod_D-HG^2      D-HL      Cod_D-HL      Shift    Cod_Shift    Del_U/sig1"
             "      Code     Del_Y/gam2     Code");
    // The slots of special reflections follow one another across the phases of a pattern, so those
    // of earlier phases must be counted first. A negative count adds nothing.
    int c = 0;
    for (int q = 1; q < ph; ++q) c += std::max(0, p.Nsp_Ref(q, m));
    // Each reflection takes five slots. If phase 1 has three reflections, phase 2 starts 15 above
    // its base: its first reflection has b + 1 to b + 5 and its second b + 6 to b + 10.
    const int b = pp.Phase_Par_Base(ph) + 5 * c;
    for (int u = 1; u <= std::min<int>(n, pp.Special_Hkl.extent(2)); ++u) {
        Out_Items items;
        for (int i = 1; i <= 4; ++i) items.emplace_back(pp.Special_Hkl(i, u, ph, m));
        for (int k = 1; k <= 5; ++k) {
            const int s = b + 5 * (u - 1) + k;
            // A slot beyond the parameter table is written as zero instead of being read, so the
            // line still has its 14 fields.
            items.emplace_back(s <= MPAR ? V(ph, s, m) : 0.0f);
            items.emplace_back(s <= MPAR ? C(ph, s, m) : 0.0f);
        }
        out.Put(format, items);
    }
}

// Puts the lines of one phase in one pattern in their file order. The first part depends on
// whether the pattern holds integrated intensities or a profile; the shift, size, strain and
// further lines are common to both. The order is part of the file format the reader expects and
// should not be changed here alone.
void Put_Pattern_Block(Pcr_Lines& out, int ph, int m)
{
    const Job_Model& job = Job();
    const Shared_Terms t = Prepare_Shared_Terms(ph, m);
    // Either the phase setting Irf 4 or -4, or the job-wide flag Cry 4, is enough to select
    // integrated intensities.
    const bool integrated = std::abs(job.Phases.Irf(ph, m)) == 4 || job.Flags.Cry == 4;
    if (integrated) {
        Put_Scale_Extinction_Block(out, ph, m);
        Put_Cell_Lines(out, ph, m);
        // Slot 35 is x-Lambda/2. This line explains why the scale factors and domain fractions
        // step from slot 34 to 36.
        Put_Range_Pair(out, "! x-Lambda/2  +          Not yet used parameters", "(5f12.5/5f12.2)", "", ph, m, 35, 39);
    } else {
        Put_Profile_Lines(out, ph, m, t);
        Put_Cell_Lines(out, ph, m);
        Put_Orientation_Lines(out, ph, m);
    }
    Put_Second_Wavelength_And_Pair(out, ph, m);
    const int str = job.Phases.Str(ph);
    // Shift and size lines where the reader reads them.
    if (job.Phases.Sol(ph) == 1) Put_Shift_Block(out, ph, m);
    // Str 2 and 3 are passed over because their size terms are the quadratic form that
    // Put_Strain_Block writes.
    if (str <= 1 || str == 4) Put_Size_Block(out, ph, m);
    Put_Strain_Block(out, ph, m);
    Put_Further_And_Special(out, ph, m);
}

// Writes what belongs to the phase as a whole, once after all its patterns. Each list is capped at
// the size of its table, so a larger count cannot lead to reading past the end.
void Put_Vectors_And_Constraints(Pcr_Lines& out, int ph)
{
    const Job_Model& job = Job();
    const Phase_Setup& p = job.Phases;
    const int nvk = std::min<int>(Given_Nvk(ph), N_EQ);
    if (nvk > 0) {
        out.Text("! Propagation vectors: ");
        for (int i = 1; i <= nvk; ++i) {
            // Each vector takes two lines, the components with a numbered label and then their
            // three codewords.
            out.Put("(3f12.7,10x,a,i2)", {p.Kvec(ph, i, 1), p.Kvec(ph, i, 2), p.Kvec(ph, i, 3), "Propagation Vector ", i});
            out.Put("(3f12.6)", {p.Kvec_Code(ph, i, 1), p.Kvec_Code(ph, i, 2), p.Kvec_Code(ph, i, 3)});
        }
    }
    // The chiral fraction is kept per pattern in slot 39, which Put_Shift_Block prints as Shift2.
    // The loop runs over all patterns, including those to which the phase does not contribute.
    if (p.K_Not_Equivalent(ph))
        for (int m = 1; m <= job.Flags.N_Patterns; ++m) {
            out.Text("! Chiral fraction + code");
            out.Put("(2f14.5)", {V(ph, 39, m), C(ph, 39, m)});
        }
    // Each constraint line names two atoms, then the symmetry operation and translation, and ends
    // with the target value and its sigma.
    if (p.Dis(ph) != 0) {
        out.Text("! Soft distance constraints:");
        for (int i = 1; i <= std::min<int>(p.Dis(ph), NCONST); ++i)
            out.Put("(2(a,1x),i3,5(1x,f10.5))", {p.Dis_Labels(1, ph, i), p.Dis_Labels(2, ph, i), p.Dis_Rot(ph, i),
                                                 p.Dis_Trans(1, ph, i), p.Dis_Trans(2, ph, i), p.Dis_Trans(3, ph, i),
                                                 p.Dis_Value(ph, i), p.Dis_Sigma(ph, i)});
    }
    // An angle joins three atoms, so there are two operation numbers and two translations. The
    // second index of Ang_Trans selects the translation and the first its component; the items
    // follow the format in that order, all of translation 1 before translation 2.
    if (p.Ang(ph) != 0) {
        out.Text("! Soft angle constraints:");
        for (int i = 1; i <= std::min<int>(p.Ang(ph), NCONST); ++i)
            out.Put("(3(a,1x),i3,i4,2(1x,3f7.4),f7.2,f5.2)",
                    {p.Ang_Labels(1, ph, i), p.Ang_Labels(2, ph, i), p.Ang_Labels(3, ph, i), p.Ang_Rot(1, ph, i),
                     p.Ang_Rot(2, ph, i), p.Ang_Trans(1, 1, ph, i), p.Ang_Trans(2, 1, ph, i), p.Ang_Trans(3, 1, ph, i),
                     p.Ang_Trans(1, 2, ph, i), p.Ang_Trans(2, 2, ph, i), p.Ang_Trans(3, 2, ph, i), p.Ang_Value(ph, i),
                     p.Ang_Sigma(ph, i)});
    }
    // A moment constraint concerns a single label, so it needs neither operation nor translation.
    if (p.Mom(ph) != 0) {
        out.Text("! Soft moment constraints:");
        for (int i = 1; i <= std::min<int>(p.Mom(ph), NCONST); ++i)
            out.Put("(a,f8.3,f8.5)", {p.Mom_Label(ph, i), p.Mom_Value(ph, i), p.Mom_Sigma(ph, i)});
    }
}

}  // namespace

// Entry point for one phase. Patterns to which the phase does not contribute get no block, so the
// blocks in the file can be fewer than the patterns; the vectors and constraints follow in any
// case.
void Write_Phase_Pattern_Blocks(Pcr_Lines& out, int ph)
{
    const Job_Model& job = Job();
    for (int m = 1; m <= job.Flags.N_Patterns; ++m)
        if (job.Phases.Contributes(ph, m) != 0) Put_Pattern_Block(out, ph, m);
    Put_Vectors_And_Constraints(out, ph);
}

}  // namespace bremtok::engine

// Test helper: a copy of the job model's records the control-file reader fills, and their
// comparison field by field (reals within a relative 1e-5, everything else exactly).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

using bremtok::engine::Job_Model;

// The records the reader fills, copied into a model of their own.
inline std::unique_ptr<Job_Model> Copy_Read_Model(const Job_Model& m)
{
    // Members not assigned below keep the state a new Job_Model starts with, so the copy stands in
    // for the source only in these records. A record that the reader starts to fill has to be
    // added here as well as to Compare_Read_Models. The caller owns the copy.
    auto c = std::make_unique<Job_Model>();
    // Compare_Read_Models takes MaxPARAM of its first model as an index bound, so a copy passed
    // there needs its dimensions too.
    c->Dimensions = m.Dimensions;
    c->Flags = m.Flags;
    c->Patterns = m.Patterns;
    c->Globals = m.Globals;
    c->Phases = m.Phases;
    c->Phase_Params = m.Phase_Params;
    c->Atoms = m.Atoms;
    c->Refined = m.Refined;
    c->Search = m.Search;
    c->Xtal = m.Xtal;
    c->Resolution = m.Resolution;
    return c;
}

// Collects the differences of two models; fields named in skip are not compared.
class Model_Diff {
public:
    // A skip entry has to equal the whole name given to Field or Table, such as "Flags.Title". For
    // a table it is the name without the element position, since the test comes before "[k]" is
    // added.
    explicit Model_Diff(std::set<std::string> skip = {}) : skip_(std::move(skip)) {}

    // The overload of Same is picked by the field's type, so a field of a new record type needs an
    // overload of its own. Show copes with such a type without a change.
    template <typename T>
    void Field(const std::string& name, const T& a, const T& b)
    {
        if (skip_.count(name)) return;
        if (!Same(a, b)) Note(name, Show(a), Show(b));
    }

    template <typename T, int R>
    void Table(const std::string& name, const halvane::arrays::Array<T, R>& a, const halvane::arrays::Array<T, R>& b)
    {
        if (skip_.count(name)) return;
        // Only the total element counts are checked. This keeps the loop below inside both
        // storages, but two tables of equal count and different shape would go on to be compared
        // by storage position.
        if (a.size() != b.size()) {
            Note(name, "size " + std::to_string(a.size()), "size " + std::to_string(b.size()));
            return;
        }
        // The position k counts from 0 in storage order and is not the table's own subscript: the
        // first element is reported as [0] even where the table's subscripts start at 1.
        for (long k = 0; k < static_cast<long>(a.size()); ++k)
            if (!Same(a.data()[k], b.data()[k])) {
                // The first differing element ends the comparison, so a table adds at most one
                // line to the report however many elements differ.
                Note(name + "[" + std::to_string(k) + "]", Show(a.data()[k]), Show(b.data()[k]));
                return;
            }
    }

    // A table that takes its storage at its first write reads as default values until then.
    template <typename T, int R>
    void Table(const std::string& name, const bremtok::engine::On_Demand_Table<T, R>& a,
               const bremtok::engine::On_Demand_Table<T, R>& b)
    {
        if (skip_.count(name)) return;
        if (a.size() != b.size()) {
            Note(name, "size " + std::to_string(a.size()), "size " + std::to_string(b.size()));
            return;
        }
        // Value-initialised, so a number reads as 0. It is declared outside the loop because x and
        // y may refer to it.
        const T blank{};
        for (long k = 0; k < static_cast<long>(a.size()); ++k) {
            // data() is read only once storage exists. A table never written therefore equals one
            // written with zeros throughout, while a 5 at position 3 on the other side alone gives
            // "[3]: 0 vs 5".
            const T& x = a.allocated() ? a.data()[k] : blank;
            const T& y = b.allocated() ? b.data()[k] : blank;
            if (!Same(x, y)) {
                Note(name + "[" + std::to_string(k) + "]", Show(x), Show(y));
                return;
            }
        }
    }

    const std::string& report() const { return report_; }
    // True means that no compared field differed; skipped fields leave no trace here.
    bool empty() const { return report_.empty(); }

private:
    static bool Same(float a, float b)
    {
        // Needed for equal infinities, whose difference is NaN and would fail the test below. A
        // NaN equals nothing, not even another NaN.
        if (a == b) return true;
        // The tolerance is 1e-5 absolute up to magnitude 1 and relative to a above it. With a =
        // 50000 it is 0.5, so 50000.25 passes; with a = 0.5 it is 0.00001, so 0.5001 is a
        // difference.
        return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a));
    }
    static bool Same(int a, int b) { return a == b; }
    // Compared by truth value, not by how the two flags are stored.
    static bool Same(const bremtok::engine::Logical& a, const bremtok::engine::Logical& b) { return bool(a) == bool(b); }
    template <std::size_t N>
    static bool Same(const halvane::text::Fixed_Text<N>& a, const halvane::text::Fixed_Text<N>& b)
    {
        return a.value == b.value;
    }
    static bool Same(const bremtok::engine::Weighting_Scheme& a, const bremtok::engine::Weighting_Scheme& b)
    {
        return bool(a.Refine_Weights) == bool(b.Refine_Weights) && Same(a.a, b.a) && Same(a.b, b.b) && Same(a.c, b.c) &&
               Same(a.d, b.d) && Same(a.e, b.e) && Same(a.f, b.f);
    }
    template <typename E, std::size_t N>
    static bool Same(const std::array<E, N>& a, const std::array<E, N>& b)
    {
        // Each element goes back through the overload set, so arrays of reals get the tolerance
        // and nested arrays work too. Member bodies see the whole class, which lets this reach
        // overloads declared further down.
        for (std::size_t k = 0; k < N; ++k)
            if (!Same(a[k], b[k])) return false;
        return true;
    }
    static bool Same(const bremtok::engine::Magnetic_Domain_Type& a, const bremtok::engine::Magnetic_Domain_Type& b)
    {
        return a.nd == b.nd && bool(a.Chir) == bool(b.Chir) && bool(a.Twin) == bool(b.Twin) && Same(a.Pop, b.Pop) &&
               Same(a.Mpop, b.Mpop);
    }
    template <typename T>
    static std::string Show(const T& v)
    {
        // The branch is chosen at compile time, so v.value is compiled only for types that have
        // it. Types matching no branch, std::array among them, print as "(record)" and the report
        // then tells where they differ but not how.
        std::ostringstream s;
        // The stream's default six significant digits are about as fine as the tolerance in Same,
        // so two reals noted as different normally print differently.
        if constexpr (std::is_arithmetic_v<T>) s << v;
        else if constexpr (std::is_same_v<T, bremtok::engine::Logical>) s << bool(v);
        else if constexpr (requires { v.value; }) s << "'" << v.value << "'";
        else s << "(record)";
        return s.str();
    }
    void Note(const std::string& name, const std::string& a, const std::string& b)
    {
        // One line per difference in the order of the calls, for example "  Flags.Nph: 1 vs 2".
        report_ += "  " + name + ": " + a + " vs " + b + "\n";
    }
    std::set<std::string> skip_;
    std::string report_;
};

// The fields the control-file reader fills, compared; returns the differences (empty: none).
inline std::string Compare_Read_Models(const Job_Model& a, const Job_Model& b, std::set<std::string> skip = {})
{
    Model_Diff d(std::move(skip));
// The macros build the reported name from the member path: F(Flags, Title) becomes
// d.Field("Flags.Title", a.Flags.Title, b.Flags.Title). They rely on the local names a, b and d,
// and are undefined at the end so that the short names F and T don't reach code that includes this
// header.
#define F(rec, x) d.Field(#rec "." #x, a.rec.x, b.rec.x)
// Overload resolution chooses between the plain and the on-demand Table, so both kinds of table
// are listed the same way.
#define T(rec, x) d.Table(#rec "." #x, a.rec.x, b.rec.x)
    F(Flags, Title);
    F(Flags, Single_Pattern_Layout);
    F(Flags, N_Patterns);
    T(Flags, Pattern_Flag);
    T(Flags, W_PAT);
    F(Flags, Start_Chi2);
    F(Flags, Nph);
    F(Flags, Dum);
    F(Flags, Ias);
    // The loop over Refined stops at the smaller Nre, so a differing count is reported only by
    // this line.
    F(Flags, Nre);
    F(Flags, Cry);
    F(Flags, Opt);
    F(Flags, Aut);
    F(Flags, Mat);
    F(Flags, Pcr);
    F(Flags, NLI);
    F(Flags, Rpa);
    F(Flags, Sym);
    F(Flags, Sho);
    F(Flags, NCY);
    F(Flags, Eps);
    F(Flags, R_at);
    F(Flags, R_an);
    F(Flags, R_pr);
    F(Flags, R_gl);
    F(Flags, Pattern_To_Plot);
    F(Flags, N_Refined_Params);
    T(Flags, Lres_Name);
    T(Flags, Lres_Count);
    T(Flags, Lres_Value);
    T(Flags, Lres_Sigma);
    T(Flags, Lres_Coef);
    T(Flags, Lres_Par);

    // Tables are compared over their full storage, not just the entries in use, so a leftover
    // value past the last pattern or phase also counts as a difference.
    T(Patterns, Data_File_Name);
    T(Patterns, Data_File_Ext);
    T(Patterns, Irf_File);
    T(Patterns, Spr_File);
    T(Patterns, Job);
    T(Patterns, Npr);
    T(Patterns, Nba);
    T(Patterns, Nex);
    T(Patterns, Nsc);
    T(Patterns, Nor);
    T(Patterns, Iwg);
    T(Patterns, Ilo);
    T(Patterns, Res);
    T(Patterns, Ste);
    T(Patterns, Uni);
    T(Patterns, Cor);
    T(Patterns, Anm);
    T(Patterns, Int);
    T(Patterns, Neutron_Pattern);
    T(Patterns, WGHT);
    T(Patterns, Bkg_Sign);
    T(Patterns, Ipr);
    T(Patterns, Ppl);
    T(Patterns, Ioc);
    T(Patterns, Ls1);
    T(Patterns, Ls2);
    T(Patterns, Ls3);
    T(Patterns, Prf);
    T(Patterns, Ins);
    T(Patterns, Hkl);
    T(Patterns, Fou);
    T(Patterns, Ana);
    T(Patterns, Dum_Factor);
    T(Patterns, Lambda1);
    T(Patterns, Lambda2);
    T(Patterns, Lambda_Weight);
    T(Patterns, Ratio_Negative);
    T(Patterns, Bkpos);
    T(Patterns, Wdt);
    T(Patterns, Cthm);
    T(Patterns, Rpolarz);
    T(Patterns, muR);
    T(Patterns, AsyLim);
    T(Patterns, Iabscor);
    T(Patterns, Thmin);
    T(Patterns, Step);
    T(Patterns, Thmax);
    T(Patterns, PSD);
    T(Patterns, Sent0);
    T(Patterns, Plot_Min);
    T(Patterns, Plot_Max);
    T(Patterns, Bkg_Pos);
    T(Patterns, Bkg_Refined);
    T(Patterns, Excl_Low);
    T(Patterns, Excl_High);
    T(Patterns, Scat_Name);
    T(Patterns, Scat_Value);
    T(Patterns, Scat_Type);
    T(Patterns, Scat_Coef);
    T(Patterns, Scat_X);
    T(Patterns, Scat_Count);
    T(Patterns, N_Scat_Entries);
    T(Patterns, MORE);
    T(Patterns, TwoTheta_Bank);
    T(Patterns, Dtt1_Total);
    T(Patterns, Dtt2_Total);
    T(Patterns, Dtt1t_Total);
    T(Patterns, Dtt2t_Total);
    T(Patterns, N_Bkg_Profiles);
    T(Patterns, Bkg_Profile_File);
    T(Patterns, Bkg_Window);
    T(Patterns, Vary_Line);
    T(Patterns, Fix_Line);
    T(Patterns, Has_Vary);
    T(Patterns, Has_Fix);

    T(Globals, Pattern_Par);
    T(Globals, Pattern_Par_Code);

    T(Phases, Phase_Name);
    T(Phases, Mag_Only);
    T(Phases, Nat);
    T(Phases, Dis);
    T(Phases, Ang);
    T(Phases, Mom);
    T(Phases, Jbt);
    T(Phases, Isy);
    T(Phases, Str);
    T(Phases, Furth);
    T(Phases, Nvk);
    T(Phases, More);
    T(Phases, ATZ);
    T(Phases, Jvi);
    T(Phases, Jdi);
    T(Phases, Hel);
    T(Phases, Sol);
    T(Phases, Ter);
    T(Phases, N_Domains);
    T(Phases, Irf);
    T(Phases, Npr);
    T(Phases, Jtyp);
    T(Phases, Nsp_Ref);
    T(Phases, Ph_Shift);
    T(Phases, Pr1);
    T(Phases, Pr2);
    T(Phases, Pr3);
    T(Phases, Brind);
    T(Phases, RMua);
    T(Phases, RMub);
    T(Phases, RMuc);
    T(Phases, Contributes);
    T(Phases, Shubnikov_Group);
    T(Phases, Mag_Symmetry_Below);
    T(Phases, Nvk_Negative);
    T(Phases, Max_Dist);
    T(Phases, Max_Angle);
    T(Phases, Bvs_Word);
    T(Phases, N_Cations);
    T(Phases, N_Anions);
    T(Phases, Bvs_Tolerance);
    T(Phases, Cation_Names);
    T(Phases, Anion_Names);
    T(Phases, Spg_Symbol);
    T(Phases, Symmetry_Source);
    T(Phases, N_Mag_Group_Lines);
    T(Phases, Mag_Group_Lines);
    T(Phases, Symm_Factor);
    T(Phases, Symm_Factor_Sq);
    T(Phases, Nsym);
    T(Phases, Cen);
    T(Phases, Laue);
    T(Phases, MagMat);
    T(Phases, N_Bas);
    T(Phases, DepMat);
    T(Phases, Bas_Imag_Flag);
    T(Phases, Sym_Rot_Index);
    T(Phases, Sym_Trans);
    T(Phases, Mag_Rot_Index);
    T(Phases, Mag_Phase);
    T(Phases, Time_Rev);
    T(Phases, Fixed_Operators);
    T(Phases, Multicell_Matrix);
    T(Phases, Multicell_Origin);
    T(Phases, Dis_Labels);
    T(Phases, Dis_Rot);
    T(Phases, Dis_Trans);
    T(Phases, Dis_Value);
    T(Phases, Dis_Sigma);
    T(Phases, Dis_Atoms);
    T(Phases, Ang_Labels);
    T(Phases, Ang_Rot);
    T(Phases, Ang_Trans);
    T(Phases, Ang_Value);
    T(Phases, Ang_Sigma);
    T(Phases, Ang_Atoms);
    T(Phases, Mom_Label);
    T(Phases, Mom_Value);
    T(Phases, Mom_Sigma);
    T(Phases, Phase_Commands);
    T(Phases, N_Commands);
    // Not a table, so the field goes whole to Same and gives a single line.
    F(Phases, Content_Count);
    T(Phases, Content_Symbol);
    T(Phases, Content_Number);
    T(Phases, Has_Content);
    T(Phases, NN_Grid);
    T(Phases, Layer_Axis);
    T(Phases, Layer_Order);
    T(Phases, Mag_Merge);
    T(Phases, Eff_Moment);
    T(Phases, Mag_Domain_Index);
    T(Phases, Mag_Domains);
    T(Phases, Hkl_File);
    T(Phases, Kvec);
    T(Phases, Kvec_Code);
    T(Phases, K_Not_Equivalent);
    // Subscripts start at 1, and NPHT caps them if the count is larger. The bound comes from a
    // alone; a different Nph in b has already been noted above. Only chosen numbers of each
    // space-group record are compared.
    for (int ph = 1; ph <= std::min<int>(a.Flags.Nph, bremtok::engine::NPHT); ++ph) {
        // The phase number is part of the name, so a skip entry has to give it, as in
        // "Phases.Spg(2).Multiplicity".
        const std::string p = "Phases.Spg(" + std::to_string(ph) + ")";
        d.Field(p + ".Spg_Number", a.Phases.Spg(ph).Spg_Number, b.Phases.Spg(ph).Spg_Number);
        d.Field(p + ".Multiplicity", a.Phases.Spg(ph).Multiplicity, b.Phases.Spg(ph).Multiplicity);
        d.Field(p + ".Num_Reduced_Ops", a.Phases.Spg(ph).Num_Reduced_Ops, b.Phases.Spg(ph).Num_Reduced_Ops);
        // The three lengths share one name: a single skip entry drops them all, and the report may
        // repeat the name up to three times.
        for (int k = 0; k < 3; ++k)
            d.Field(p + ".Cell_Length", a.Phases.Phase_Cell(ph).Cell_Lengths[k], b.Phases.Phase_Cell(ph).Cell_Lengths[k]);
    }

    T(Phase_Params, Phase_Par);
    T(Phase_Params, Phase_Par_Code);
    T(Phase_Params, Phase_Par_Base);
    T(Phase_Params, Num_ScaleFact);
    T(Phase_Params, Strain_Model);
    T(Phase_Params, Size_Model);
    T(Phase_Params, Ext_Model);
    T(Phase_Params, Cell_Info);
    T(Phase_Params, Cell_Pattern);
    T(Phase_Params, PO_Naxes);
    T(Phase_Params, PO_Int_Steps);
    T(Phase_Params, PO_Direction);
    T(Phase_Params, ModS);
    T(Phase_Params, Shift_Axis);
    T(Phase_Params, Shift_Condition);
    T(Phase_Params, Platelet_Vector);
    T(Phase_Params, Size_Condition_Int);
    T(Phase_Params, Size_Condition_Real);
    T(Phase_Params, N_Size_Zero_Cond);
    T(Phase_Params, Strain_Axis);
    T(Phase_Params, Furth_Label);
    T(Phase_Params, Special_Hkl);

    T(Atoms, Atom);
    T(Atoms, Typ);
    T(Atoms, Atom_Comment);
    T(Atoms, Mag);
    T(Atoms, Vek);
    T(Atoms, N_t);
    T(Atoms, Spc);
    T(Atoms, In);
    T(Atoms, Fin);
    T(Atoms, Nki);
    T(Atoms, Atom_Par);
    T(Atoms, Atom_Code);

    for (int k = 1; k <= a.Flags.Nre && k <= b.Flags.Nre; ++k) {
        const std::string t = "(" + std::to_string(k) + ")";
        // Two subscripts are in play: ILI, DVX, JPOUT and VX go by k, while the limits, names and
        // numbers go by n, the value ILI holds. With ILI(2) = 7 the loop compares VX(2) but
        // VLIM1(7).
        const int n = a.Refined.ILI(k);
        d.Field("Refined.ILI" + t, n, b.Refined.ILI(k));
        d.Field("Refined.DVX" + t, a.Refined.DVX(k), b.Refined.DVX(k));
        d.Field("Refined.JPOUT" + t, a.Refined.JPOUT(k), b.Refined.JPOUT(k));
        d.Field("Refined.VX" + t, a.Refined.VX(k), b.Refined.VX(k));
        // An n outside 1..MaxPARAM can't be used as a subscript, and where the models disagree on
        // n the entries would belong to different parameters. That disagreement is already noted
        // by the ILI line above.
        if (n < 1 || n > a.Dimensions.MaxPARAM || n != b.Refined.ILI(k)) continue;
        // The reported name carries k, not n: a difference in VLIM1(7) reached from k = 2 appears
        // as "Refined.VLIM1(2)".
        d.Field("Refined.VLIM1" + t, a.Refined.VLIM1(n), b.Refined.VLIM1(n));
        d.Field("Refined.VLIM2" + t, a.Refined.VLIM2(n), b.Refined.VLIM2(n));
        d.Field("Refined.NAMPAR" + t, a.Refined.NAMPAR(n), b.Refined.NAMPAR(n));
        d.Field("Refined.NUMPAR" + t, a.Refined.NUMPAR(n), b.Refined.NUMPAR(n));
    }

    F(Search, T_ini);
    F(Search, Anneal);
    F(Search, Accept);
    F(Search, Accept_Negative);
    F(Search, NumTemps);
    F(Search, NumThCyc);
    F(Search, InitConf);
    F(Search, NAlgor);
    F(Search, Seed_Random);
    F(Search, Nconfg);
    F(Search, Nsolu);
    F(Search, Num_Ref);
    F(Search, Nscalef);
    F(Search, ISwap);
    F(Search, Var_Real_Imag);
    F(Search, Real_Imag_Switch);
    F(Xtal, Lambda);
    F(Xtal, itypd);
    F(Xtal, ipow);
    F(Xtal, Polarp);
    F(Xtal, Polarm);
    F(Xtal, UB_Given);
    // Compared whatever UB_Given says, so matrices that differ are reported even when neither
    // model has the flag set.
    T(Xtal, UB_mat);
#undef F
#undef T
    // report() refers into d, and returning by value copies the text before d goes away.
    return d.report();
}

}  // namespace bremtok_test

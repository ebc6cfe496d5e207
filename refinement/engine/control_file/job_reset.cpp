// The six resets of the job model, by block fills over the whole fixed extents.
#include "refinement/engine/control_file/job_reset.h"

#include <algorithm>
#include <new>

#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/reflections/laue_data.h"
#include "refinement/engine/structure_factors/form_factor_fit.h"

namespace bremtok::engine {

namespace {

// Puts the shared job model back to its starting values by filling whole tables with the empty
// value of their element type (0, false or blank text) and then writing the non-zero defaults over
// them. Init_Job runs the six steps, which take no arguments and meet only in the model that Job()
// returns; it then clears the state kept outside that model. Inside a step the fill has to come
// before the single elements set after it. The stored symmetry lines are cleared by a count of
// rows that Store_Mag_Group_Line keeps up to date, so the writer and the reset depend on each
// other.
template <typename... A>
void Zero(A&... tables)
{
    (tables.fill(typename A::value_type{}), ...);
}

}  // namespace

void Init_Job_Header()
{
    Job_Model& m = Job();
    m.Error.Error_Flag = false;
    m.Error.Error_Text = "";

    Job_Flags& f = m.Flags;
    f.Nph = 1;
    f.Pcr = 1;
    f.NCY = 1;
    f.N_Refined_Params = f.NLI = f.Rpa = f.Sym = f.Sho = f.Dum = f.Ias = f.Cry = f.Nre = f.Mat = 0;
    f.Cycle_Number = f.Maximum_Lcode = f.Uij_Converted = f.Conv_By_Shifts = 0;
    f.Codes_Decoded = false;
    // The multi-pattern naming is each job's own: a job after a multi-pattern one names its
    // files without the suffix.
    f.Pattern_Suffix_On = false;
    f.Asymmetry_Quadrature_Ready = false;
    f.Chi2_First = f.WSS_Total = f.Cond_Number = f.Chi2_Linear = 0.0f;

    Pattern_Setup& p = m.Patterns;
    p.Ioc.fill(1);
    // Apply_Job_Kind later takes N_Scat_Entries as the absolute value of Nsc over all NPATT
    // patterns, so patterns the job does not fill must hold 0 here.
    Zero(p.Ipr, p.Ppl, p.Ls1, p.Ls2, p.Ls3, p.Hkl, p.Fou, p.Ratio_Negative, p.Nsc, p.Anm);

    Search_Settings& s = m.Search;
    s.Nconfg = s.Nsolu = s.Num_Ref = s.Nscalef = s.ISwap = 0;
    s.Best_Costs.fill(0.0f);

    m.Phase_Params.Phase_Par_Base.fill(97);

    Phase_Atoms& a = m.Atoms;
    // The count and its table are cleared together, here and for the local frames, so no term of
    // the previous job can be reached through either.
    a.N_Sash = 0;
    a.Sash_Terms.fill(Sash_Term{});
    a.N_Local_Frame = 0;
    a.Local_Frames.fill(Local_Frame{});
}

void Init_Pattern_Flags()
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    // Job 2 is outside the values for which Reads_Data_File answers true (-1 to 1, and 4). With
    // Int cleared below, a pattern left at its defaults asks for no data file.
    p.Job.fill(2);
    p.Npr.fill(7);
    p.Prf.fill(1);
    p.Iabscor.fill(2);
    p.Thmin.fill(1.0f);
    p.Step.fill(0.02f);
    p.Thmax.fill(150.0f);
    p.Cthm.fill(0.91f);
    p.Bkpos.fill(40.0f);
    p.Wdt.fill(8.0f);
    p.Data_Norm_Factor.fill(1.0f);
    p.Cnt_Factor.fill(1.0f);
    Zero(p.Int, p.Neutron_Pattern, p.Laue_Multiphase, p.Bkg_Refined);
    Zero(p.Nor, p.Iwg, p.Ilo, p.Bkg_Sign, p.Res, p.Ste, p.Uni, p.Cor, p.Nba, p.Nex, p.Ins, p.Ana, p.MORE,
         p.N_Bkg_Profiles, p.Bkg_Window, p.TwoTheta_Bank, p.Dtt1_Total, p.Dtt2_Total, p.Dtt1t_Total, p.Dtt2t_Total,
         p.Dum_Factor, p.Plot_Min, p.Plot_Max, p.Halfwidth_UVW, p.Shape_XY, p.muR, p.Rpolarz, p.AsyLim, p.PSD, p.Sent0);
    Zero(p.Bkg_Pos, p.Excl_Low, p.Excl_High);
    Zero(p.NPTS, p.Constant_Step, p.Ymax, p.TSAMP, p.Pattern_Numor, p.Anode_Index, p.Xray_Data_Flag);
    Zero(p.Ds_Geometry_Flag, p.Bac_File_Flag, p.Bk_All_Points, p.Bkg_File);

    // The fill comes first because only pattern 1 gets default wavelengths; the others stay at 0
    // until something sets them.
    Zero(p.Lambda1, p.Lambda2, p.Lambda_Weight);
    p.Lambda1(1) = 1.54056f;
    p.Lambda2(1) = 1.54439f;
    p.Lambda_Weight(1, 1) = 1.0f;
    p.Lambda_Weight(2, 1) = 0.5f;

    Job_Flags& f = m.Flags;
    f.Pattern_To_Plot = 1;
    f.Eps = 0.1f;
    f.R_at = f.R_an = f.R_pr = f.R_gl = 1.0f;

    // A new record replaces the old one whole, so a table added to that record is reset without
    // being named here, unlike the tables in the Zero lists.
    m.Profile_Work = Profile_Work_Tables{};
}

void Init_Phase_Counters()
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    // A table is cleared only if it is named in one of these lists. One added to the model and
    // left out would carry its values into the next job.
    Zero(ph.Nat, ph.Dis, ph.Mom, ph.Jbt, ph.Isy, ph.Str, ph.Furth, ph.More, ph.Jvi, ph.Jdi, ph.Hel, ph.Sol, ph.Ter,
         ph.Nvk, ph.Nsym, ph.Cen, ph.Laue, ph.Symm_Factor_Sq, ph.MagMat, ph.N_Bas, ph.DepMat, ph.N_Mag_Group_Lines,
         ph.N_Commands, ph.Layer_Axis, ph.Layer_Order);
    Zero(ph.Eff_Moment, ph.Mag_Symmetry_Below);
    ph.Total_Ireps = 0;
    Zero(ph.Sym_Rot_Index, ph.Sym_Trans, ph.Time_Rev, ph.Mag_Rot_Index, ph.Mag_Phase, ph.Dep_Rot_Index, ph.Dep_Phase);
    Zero(ph.Bas_Real, ph.Bas_Imag, ph.Bas_Imag_Flag, ph.Kvec, ph.Kvec_Code, ph.Kvec_Number, ph.Kvec_Minus_Equiv,
         ph.Kvec_Used);
    Zero(ph.Irf, ph.Npr);
    Zero(ph.Moments_Ready, ph.Mode_Positions_Ready, ph.MagPh_Folded);
    // What the set-up, the structure factors and the listings set only for the phases and atoms
    // a job has (No_Atom_Codes only ever set): a second job of a window session must find what a
    // fresh program finds, not the first job's values.
    Zero(ph.No_Atom_Codes, ph.Phase_Atom_Param_Count, ph.Occ_Factor, ph.Cell_Volume, ph.Cell_Volume_Variance,
         ph.Scale_Variance, ph.R_Bragg, ph.Chi2_Xtal);

    Phase_Atoms& a = m.Atoms;
    Zero(a.Mag, a.Vek, a.Dep, a.Dvek, a.In, a.Fin, a.N_t, a.Mag_Vector_Used, a.Mod_Vector_Used);
    Zero(a.Atom_Mult, a.Imag, a.Cov_Radius);
    // The default amplitude and its cleared Given flag go in together, so a value left by the
    // previous job cannot pass as one given in this job.
    a.Max_Amplitude.fill(2.0f);
    Zero(a.Max_Amplitude_Given);

    Phase_Pattern_Params& pp = m.Phase_Params;
    Zero(pp.Num_ScaleFact, pp.Strain_Model, pp.Size_Model, pp.ModS);

    m.Search.Var_Real_Imag = 0;
    m.Search.Real_Imag_Switch = {};
    m.Xtal.ipow = 0;

    Pattern_Setup& p = m.Patterns;
    // The scattering entries are cleared in three places: type and count here, coefficients and
    // values in Init_Pattern_Arrays, names in Init_Parameters. Running one of these steps alone
    // would leave them out of step.
    Zero(p.Scat_Type, p.Scat_Count);
}

void Init_Pattern_Arrays()
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    ph.Any_Domains = false;
    Zero(ph.Save_Mag_Strf, ph.K_Not_Equivalent, ph.N_Domains, ph.ATZ);
    Zero(ph.Ph_Shift, ph.Nsp_Ref, ph.Contributes, ph.RMua, ph.RMub, ph.RMuc, ph.Brind, ph.Pr1, ph.Pr2, ph.Pr3);
    Zero(ph.Jtyp);
    // This has to follow the fill above, which would otherwise put the element back to 0.
    ph.Jtyp(1, 1) = 2;
    ph.Max_Dist.fill(2.5f);
    Zero(ph.Max_Angle, ph.Bvs_Tolerance, ph.N_Cations, ph.N_Anions, ph.Bvs_Word, ph.Cation_Names, ph.Anion_Names);
    Zero(ph.Dis_Labels, ph.Dis_Rot, ph.Dis_Trans, ph.Dis_Value, ph.Dis_Sigma, ph.Dis_Atoms);
    Zero(ph.Mom_Label, ph.Mom_Value, ph.Mom_Sigma, ph.Ang_Labels, ph.Ang_Trans);
    Zero(ph.Dis_Calc, ph.Ang_Calc, ph.Mom_Calc);
    Zero(ph.Dis_Chi2, ph.Dis_Rms, ph.Dis_Count, ph.Ang_Chi2, ph.Ang_Rms, ph.Ang_Count, ph.Mom_Chi2, ph.Mom_Rms, ph.Mom_Count);

    Phase_Pattern_Params& pp = m.Phase_Params;
    Zero(pp.Strain_Axis, pp.Platelet_Vector, pp.Shift_Axis, pp.Cell_Pattern, pp.PO_Direction);

    m.Atoms.Spc.fill(0);

    m.Refined.Global_Chi2 = 0.0f;
    // SPEC_REF may have no storage when the reset runs, so it is filled only once allocated, over
    // the extents it has then.
    if (m.Reflections.SPEC_REF.allocated()) m.Reflections.SPEC_REF.fill(false);

    m.Xtal.UB_Given = false;
    m.Xtal.Lambda = 0.0f;

    Pattern_Setup& p = m.Patterns;
    Zero(p.Scat_Coef, p.Scat_X, p.Scat_Value, p.Scat_Extra_X, p.Scat_Extra_Y);

    // The new record has to be assigned before the four fills with 1 that follow; in the other
    // order it would wipe them.
    m.Setup_Work = Setup_Work_Tables{};
    m.Setup_Work.Cor_Kind.fill(1);
    m.Setup_Work.Cor_Model.fill(1);
    m.Setup_Work.Cor_Value.fill(1.0f);
    m.Setup_Work.Cor_Second.fill(1.0f);
    m.Scattering = Scattering_Tables{};
}

void Init_Parameters()
{
    Job_Model& m = Job();
    Pattern_Globals& g = m.Globals;
    // Values, codes and numbers are cleared as a set. A code left from the previous job would
    // count as already set for the refine step of Apply_Vary_Fix, which writes 1 only where the
    // code is smaller than 0.001 in size.
    Zero(g.Pattern_Par, g.Pattern_Par_Code, g.Pattern_Par_Number);
    Phase_Pattern_Params& pp = m.Phase_Params;
    Zero(pp.Phase_Par, pp.Phase_Par_Code, pp.Phase_Par_Number);
    Phase_Atoms& a = m.Atoms;
    Zero(a.Atom_Par, a.Atom_Code, a.Atom_Par_Number);
    // The middle index is the parameter slot. These five defaults go only where the first and last
    // index are 1; the other entries keep the 0 of the fill above.
    pp.Phase_Par(1, 1, 1) = 0.001f;     // Scale
    pp.Phase_Par(1, 3, 1) = 0.004133f;  // U
    pp.Phase_Par(1, 4, 1) = -0.007618f; // V
    pp.Phase_Par(1, 5, 1) = 0.006255f;  // W
    pp.Phase_Par(1, 15, 1) = 0.018961f; // X

    Phase_Setup& ph = m.Phases;
    Zero(ph.Hkl_File, ph.Phase_Name, ph.Phase_Commands, ph.Spg_Symbol, ph.Nvk_Negative);
    // Rows above the highest written are blank already: 7680 rows of 256 characters a phase.
    for (Integer k = 1; k <= ph.Mag_Group_Rows_Written; ++k)
        for (Integer i = 1; i <= NPHT; ++i) ph.Mag_Group_Lines(i, k) = Text<256>();
    // The loop above needs the old count, so it is zeroed afterwards. If phase 1 wrote 3 rows and
    // phase 2 wrote 10, the count is 10 and rows 1 to 10 are blanked for all NPHT phases. With
    // count 0 the table is not touched and needs no storage.
    ph.Mag_Group_Rows_Written = 0;
    Zero(a.Amp_Name, pp.Furth_Label, a.Atom, a.Typ, a.Atom_Comment, pp.Cell_Info, m.Patterns.Scat_Name);
    ph.Has_Soft_Constraints = false;

    // The dynamic tables over their allocated extents: names blank, the rest 0 (Code_ph: phase 1).
    Refined_Parameters& r = m.Refined;
    // The tables are cleared at their present size and not resized, so the sizing of the job has
    // to come before this step.
    Zero(r.NAMPAR, r.ILI, r.NUMPAR, r.JPOUT, r.IANA, r.SHF, r.VLIM1, r.VLIM2, r.VL_Ch, r.DERIV, r.VX, r.DVX, r.VALX,
         r.SVALX, r.RJAC, r.TANN, r.TANN2, r.HSS, r.DERSTO, r.SOLUC);
    Pattern_Reflections& x = m.Reflections;
    Zero(x.IREFS, x.extraSXinfo, x.MLT, x.ICOD, x.IHKL, x.Code_ph, x.FF, x.FHASEN, x.HALFL, x.HALFG, x.GAM, x.GGI,
         x.CCI, x.ALFI, x.BETI, x.SL_I, x.DL_I, x.ASFA, x.BSFA, x.FOBS, x.SIGM, x.CORR, x.REFS,
         x.Position_Free_Factor, x.Mhv);
    Pattern_Points& pt = m.Points;
    Zero(pt.TXV, pt.Y, pt.VAR, pt.YC, pt.BK, pt.KR, pt.IWW);
}

void Init_Descriptors()
{
    Job_Model& m = Job();
    m.Form_Factor_Objects = Form_Factor_Object_Tables{};
    m.Statistics = Pattern_Statistics{};
    m.Bragg_Statistics = Phase_Bragg_Statistics{};
}

void Store_Mag_Group_Line(int ph, int k, std::string_view line)
{
    Phase_Setup& p = Job().Phases;
    // The table is allocated by the first call and kept for later ones. If that fails, the
    // exception leaves before a row or the count has changed. Callers keep ph within 1 to NPHT and
    // k within 1 to N_Mag_Group_Line_Max.
    if (!p.Mag_Group_Lines.allocated() && !p.Mag_Group_Lines.allocate(NPHT, N_Mag_Group_Line_Max)) throw std::bad_alloc();
    p.Mag_Group_Lines(ph, k) = line;
    // The maximum lets rows come in any order: storing row 3 after row 10 leaves the count at 10,
    // so the next reset still reaches row 10.
    p.Mag_Group_Rows_Written = std::max<Integer>(p.Mag_Group_Rows_Written, k);
}

// Belongs between the sizing of the tables and the reading of the sections: later, the fills would
// wipe values already read.
void Init_Job()
{
    // The records made afresh here take their zero-bit tables from zero pages, as the model's
    // own did: from the heap, each table's chunk was cleared or its header written on a new page.
    halvane::arrays::Zero_Page_Scope fresh_tables;
    Init_Job_Header();
    Init_Pattern_Flags();
    Init_Phase_Counters();
    Init_Pattern_Arrays();
    Init_Parameters();
    Init_Descriptors();
    // The hints of the line reader, the form factor fit and the Laue tables are reached through
    // calls of their own and not through Job(), so the six steps above do not cover them.
    Clear_Pcr_End_Of_File_Hints();
    Reset_Form_Factor_Fit();
    // Each job reads its own Laue files (a sequential run reads them again for every data file).
    Laue_Work() = Laue_Tables{};
}

}  // namespace bremtok::engine

// Writer of CIF files holding a structure's cell, symmetry and atom sites.
#include "halvane/structure/cif_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/base/value_sigma.h"
#include "halvane/crystal/cell_vectors.h"

namespace halvane::structure_files {

namespace {

using atoms::Tensor6_SP;

// B and U are related by B = 8 pi^2 U, so dividing by this factor (about 78.957) turns a B value
// into a U value: a B of 0.8 gives a U of about 0.0101.
constexpr double Eight_Pi2 = 8.0 * std::numbers::pi * std::numbers::pi;
constexpr int Default_Unit = 61;
// Greatest length, in characters, to which Atom_Loops lets the text of an atom row grow before it
// is cut.
constexpr std::size_t Line_Buffer = 132;

// The value text without its trailing blanks, one blank in front.
std::string Field(float value, float sigma)
{
    // The conversion gets a field of 30 blanks to write the value and its deviation into. Trimming
    // then removes the unused part, and the blank put in front keeps one value apart from the next
    // when Atom_Loops appends several of them to a row.
    std::string t(30, ' ');
    strings::Get_Value_Sigma_Text(value, sigma, t);
    return " " + std::string(text::Trimmed(t));
}

// The type symbol column: the scattering symbol, or the chemical one where none was set.
std::string Type_Symbol(const atoms::Atom_Type& a)
{
    // The chemical symbol is padded to four characters, while a scattering symbol is returned just
    // as it is held. Whichever is taken ends an atom row, so blanks after it shift no other
    // column.
    return text::Is_Blank(a.Sfac_Symbol.value) ? text::Pad(a.Chem_Symbol.value, 4) : a.Sfac_Symbol.value;
}

// The rule is 78 characters wide and begins with "#", so a CIF reader takes it as a comment and it
// may stand between any two items.
std::string Rule() { return "#" + std::string(77, '='); }

// U values and deviations of an anisotropic atom. Kinds other than beta and u_ij are taken as
// B_ij, the only other kind the readers store, which is 8 pi^2 U.
void Atom_U(const atoms::Atom_Type& a, const cells::Cell_Type& cell, Tensor6_SP& u, Tensor6_SP& s)
{
    // A beta term is 2 pi^2 times two reciprocal cell lengths times the matching U term, which is
    // why this branch needs the cell. Each term has its own constant factor, so the deviations go
    // through the same conversion as the values.
    if (a.U_Kind.value == "beta") {
        u = cells::Convert_Beta_To_U(a.U, cell);
        s = cells::Convert_Beta_To_U(a.U_Std, cell);
    } else if (a.U_Kind.value == "u_ij") {
        u = a.U;
        s = a.U_Std;
    } else {
        // Values and deviations are divided by the same constant, so their ratio is kept: a B of
        // 1.58 with a deviation of 0.08 becomes a U of about 0.0200 with a deviation of about
        // 0.0010.
        for (int k = 0; k < 6; ++k) {
            u[k] = static_cast<float>(a.U[k] / Eight_Pi2);
            s[k] = static_cast<float>(a.U_Std[k] / Eight_Pi2);
        }
    }
}

// The lines that show a mail route's damage to the character set.
constexpr const char* Character_Set_Lines[4] = {
    "# The following lines are used to test the character set of files sent by     ",
    "# network email or other means. They are not part of the CIF data set.        ",
    "# abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789              ",
    "# !@#$%^&*()_+{}:\"~<>?|\\-=[];'`,./ ",
};

// Opens the file for replacing on the unit already holding it, else unit 61 (or a free one).
int Open_For_Replace(const std::string& name)
{
    // A positive number means that the file is already open on that unit. It is closed first and
    // its number used again, so the same file is not held by two units at once.
    int unit = io::Unit_Of_File(name);
    if (unit > 0) io::Close_Unit(unit);
    else unit = io::Is_Unit_Open(Default_Unit) ? io::Lowest_Free_Unit() : Default_Unit;
    // The unit is tested before the open is tried, so a search that found no free unit ends here
    // as well, without a call on an invalid number.
    if (unit < 1 || io::Open_Whole_File(unit, name) != 0) {
        messages::Report_Error("Error opening the CIF file " + name);
        // Units in use are 1 or more, so 0 can stand for failure. The error has been reported by
        // now, and the callers just return when they get it.
        return 0;
    }
    return unit;
}

// Sends lines to one open unit and remembers whether all of them were written. It does not close
// the unit: the function that opened it does so, and uses ok to decide whether the new file is
// kept.
struct Writer {
    int unit;
    bool ok = true;
    void Line(std::string_view s)
    {
        // After the first failed write the later ones are skipped and ok stays false. Callers can
        // therefore write a long run of lines without a test after each, and look at ok once at
        // the end.
        if (ok) ok = io::Write_Formatted(unit, "(a)", {s}) == 0;
    }
};

// The text of the submission templates: every item a person fills in by hand, with "?".
struct Template {
    // Held by reference, so the template and the function that owns the writer share one unit and
    // one ok flag. A copy would hide a failure inside the template from the final test, and the
    // writer has to outlive the template.
    Writer& w;
    // 0 selects the items for a single-crystal report and 1 those for a powder study.
    // Write_Cif_Submission_Form calls the parts of the template for values below 2.
    int form;

    void L(std::string_view s) { w.Line(s); }
    void Sep() { L(" "); }
    void Rule_Line() { L(Rule()); }
    // An item with "?": column 35 for chemical and powder items, 38 for the others.
    void Q(std::string_view name, std::string_view remark = {})
    {
        // The test rfind(prefix, 0) == 0 asks whether the name begins with the prefix. So
        // "_pd_spec_shape" gets its "?" in column 35 and "_diffrn_source" in column 38, while
        // "_pd_meas_scan_method" is put with the wide group in spite of its prefix.
        const bool narrow = (name.rfind("_chemical", 0) == 0 || name.rfind("_pd_", 0) == 0) &&
                            name != "_pd_meas_scan_method";
        // The name has to be shorter than the padding width, or no blank would part it from the
        // "?" and the two would read as one word.
        std::string line = text::Pad(name, narrow ? 34 : 37) + "?";
        // The line is 35 or 38 characters long at this point, so padding to 40 leaves at least two
        // blanks before the remark. They are needed, because a "#" touching the "?" would be read
        // as part of the value and not as the start of a comment.
        if (!remark.empty()) line = text::Pad(line, 40) + std::string(remark);
        L(line);
    }
    // Remark lines continuing the one of the item above.
    void More(std::string_view remark) { L(std::string(40, ' ') + std::string(remark)); }
    void Old(std::string_view name) { Q(name, "# Not in version 2.0.1"); }
    // A text-field item: its name (with the first remark line), the further remark lines,
    // then the field.
    void Text(std::string_view name, std::initializer_list<const char*> remarks = {})
    {
        // Remarks go beside and below the name, before the field opens. Between the semicolons
        // they would become part of the text itself.
        L(remarks.size() == 0 ? std::string(name) : text::Pad(name, 40) + *remarks.begin());
        // The first remark already stands on the line of the name, so the loop starts at the
        // second. With an empty list the start stays at begin(), which equals end(), and nothing
        // is written.
        for (auto r = remarks.begin() + (remarks.size() > 0 ? 1 : 0); r != remarks.end(); ++r) More(*r);
        // A semicolon opens or closes a text field only as the first character of a line, so
        // neither of these two lines may be indented.
        L("; ?");
        L(";");
    }
    void Items(std::initializer_list<const char*> names)
    {
        for (const char* n : names) Q(n);
    }
    // The row must hold as many values as there are names, or a whole multiple of that, because a
    // CIF reader deals the values out to the columns by count alone. Adding a name to one of the
    // calls therefore means adding a "?" to its row. Indenting the names affects the look of the
    // file and not its meaning.
    void Loop(std::initializer_list<const char*> names, std::string_view row, bool indented = true)
    {
        L("loop_");
        for (const char* n : names) L(indented ? std::string("    ") + n : std::string(n));
        L(row);
    }
    void Section(std::string_view heading)
    {
        Sep();
        Rule_Line();
        Sep();
        L(heading);
        Sep();
    }

    // The line "data_global" opens the data block that the items of Global_Part belong to, so this
    // has to be written before them. The banner above it is for form 0 alone.
    void Global_Heading()
    {
        if (form == 0) {
            L(std::string(78, '#'));
            L("###    CIF submission form for molecular structure report (Acta Cryst. C)  ###");
            L(std::string(78, '#'));
            Sep();
        }
        Rule_Line();
        L("data_global");
        Rule_Line();
        Sep();
    }

    // Writes what is given once per submission: journal records, author details and the text of
    // the paper. Its closing remarks speak of "the data_? line below", which
    // Write_Cif_Submission_Form writes straight after this part, so nothing else should come
    // between the two.
    void Global_Part()
    {
        L("# PROCESSING SUMMARY (IUCr Office Use Only)");
        Sep();
        Q("_journal_data_validation_number");
        Sep();
        Items({"_journal_date_recd_electronic", "_journal_date_to_coeditor", "_journal_date_from_coeditor",
               "_journal_date_accepted", "_journal_date_printers_first", "_journal_date_printers_final",
               "_journal_date_proofs_out", "_journal_date_proofs_in", "_journal_coeditor_name",
               "_journal_coeditor_code"});
        Text("_journal_coeditor_notes");
        Q("_journal_techeditor_code");
        Text("_journal_techeditor_notes");
        Items({"_journal_coden_ASTM", "_journal_name_full", "_journal_year", "_journal_volume", "_journal_issue",
               "_journal_page_first", "_journal_page_last", "_journal_paper_category", "_journal_suppl_publ_number",
               "_journal_suppl_publ_pages"});
        Section("# 1. SUBMISSION DETAILS");
        Q("_publ_contact_author_name", "# Name of author for correspondence");
        Text("_publ_contact_author_address", {"# Address of author for correspondence"});
        Items({"_publ_contact_author_email", "_publ_contact_author_fax", "_publ_contact_author_phone"});
        Sep();
        Text("_publ_contact_letter");
        Sep();
        Items({"_publ_requested_journal", "_publ_requested_coeditor_name"});
        Q("_publ_requested_category", "# Acta C: one of CI/CM/CO/FI/FM/FO");
        L("#" + std::string(78, '='));
        Sep();
        L("# 3. TITLE AND AUTHOR LIST");
        Sep();
        Text("_publ_section_title");
        L("_publ_section_title_footnote");
        // Two semicolon lines in a row form an empty text field. Text is not used here because it
        // would put a "?" inside.
        L(";");
        L(";");
        Sep();
        L("# The loop structure below should contain the names and addresses of all");
        L("# authors, in the required order of publication. Repeat as necessary.");
        Sep();
        L("loop_");
        L("    _publ_author_name");
        L("    _publ_author_footnote");
        L("    _publ_author_address");
        // This "?" and the two text fields after it make up one row of the three-column loop:
        // name, footnote and address. The remark after the "?" is a comment and does not count as
        // a value.
        L("    ?                                   #<--'Last name, first name' ");
        L("; ?");
        L(";");
        L("; ?");
        L(";");
        Section("# 4. TEXT");
        L("_publ_section_synopsis");
        L(";  ?");
        L(";");
        L("_publ_section_abstract");
        L("; ?");
        L(";" + std::string(10, ' '));
        Text("_publ_section_comment");
        Text("_publ_section_exptl_prep", {"# Details of the preparation of the sample(s)", "# should be given here. "});
        Text("_publ_section_exptl_refinement");
        Text("_publ_section_references");
        Text("_publ_section_figure_captions");
        Text("_publ_section_acknowledgements");
        Sep();
        Rule_Line();
        Sep();
        Rule_Line();
        L("# If more than one structure is reported, the remaining sections should be");
        L("# completed per structure. For each data set, replace the '?' in the");
        L("# data_? line below by a unique identifier.");
    }

    // Belongs to a single structure, so it is written after the "data_" line of that structure and
    // not in the global block.
    void Chemical_Data()
    {
        Section("# 5. CHEMICAL DATA");
        Text("_chemical_name_systematic");
        Items({"_chemical_name_common", "_chemical_formula_moiety", "_chemical_formula_structural",
               "_chemical_formula_analytical", "_chemical_formula_iupac", "_chemical_formula_sum",
               "_chemical_formula_weight", "_chemical_melting_point"});
        Q("_chemical_compound_source", "# for minerals and");
        More("# natural products");
        Sep();
        L("loop_");
        // These names are padded to the same width as the last one, whose remark then begins in
        // column 37. The loop is written out by hand because Loop has no place for a remark beside
        // a name.
        for (const char* n : {"_atom_type_symbol", "_atom_type_description", "_atom_type_scat_dispersion_real",
                              "_atom_type_scat_dispersion_imag", "_atom_type_scat_source"})
            L(text::Pad(std::string("    ") + n, 36));
        L(text::Pad("    _atom_type_scat_length_neutron", 36) + "# include if applicable");
        // Six values for the six names: the five of the loop above and the neutron scattering
        // length.
        L("    ?    ?    ?    ?    ?      ?    ");
    }

    // Continues the cell items that Write_Cif_Submission_Form has just written from the structure
    // itself. What is asked for here is not taken from the structure and is left to be filled in.
    void Cell_Items()
    {
        Items({"_cell_formula_units_Z", "_cell_measurement_temperature"});
        Text("_cell_special_details");
    }

    // Called for form 0 alone. Specimen_Items takes its place in the powder form.
    void Crystal_Items()
    {
        Items({"_cell_measurement_reflns_used", "_cell_measurement_theta_min", "_cell_measurement_theta_max"});
        Sep();
        Items({"_exptl_crystal_description", "_exptl_crystal_colour", "_exptl_crystal_size_max",
               "_exptl_crystal_size_mid", "_exptl_crystal_size_min", "_exptl_crystal_size_rad",
               "_exptl_crystal_density_diffrn", "_exptl_crystal_density_meas", "_exptl_crystal_density_method",
               "_exptl_crystal_F_000"});
    }

    // Called for form 1 alone, at the place where form 0 has the crystal items.
    void Specimen_Items()
    {
        L("# The next three fields give the specimen dimensions in mm.  The equatorial");
        L("# plane contains the incident and diffracted beam.");
        Sep();
        Q("_pd_spec_size_axial", "# perpendicular to");
        More("# equatorial plane");
        Q("_pd_spec_size_equat", "# parallel to");
        More("# scattering vector");
        More("# in transmission");
        Q("_pd_spec_size_thick", "# parallel to");
        More("# scattering vector");
        More("# in reflection");
        Sep();
        L("# The next five fields are character fields that describe the specimen.");
        Sep();
        Text("_pd_spec_mounting", {"# This field should be", "# used to give details of the", "# container."});
        Q("_pd_spec_mount_mode", "# options are 'reflection'");
        More("# or 'transmission'");
        Q("_pd_spec_shape", "# options are 'cylinder'");
        More("# 'flat_sheet' or 'irregular'");
        Q("_pd_char_particle_morphology");
        Q("_pd_char_colour", "# use ICDD colour descriptions");
        Sep();
        L("# The following three fields describe the preparation of the specimen.");
        L("# The cooling rate is in K/min.  The pressure at which the sample was");
        L("# prepared is in kPa.  The temperature of preparation is in K.");
        Sep();
        Items({"_pd_prep_cool_rate", "_pd_prep_pressure", "_pd_prep_temperature"});
    }

    // Shared by both submission forms. The absorption, radiation, detector, least-squares and
    // program items are common, and the tests on form add the reflection items for a single
    // crystal or the pattern and profile items for a powder.
    void Experiment_And_Refinement()
    {
        Sep();
        L("# The next fields are normally only needed for transmission experiments.");
        Sep();
        Items({"_exptl_absorpt_coefficient_mu", "_exptl_absorpt_correction_type", "_exptl_absorpt_process_details",
               "_exptl_absorpt_correction_T_min", "_exptl_absorpt_correction_T_max"});
        Section("# 7. EXPERIMENTAL DATA");
        Text("_exptl_special_details");
        if (form == 1) {
            Sep();
            L("# The following item is used to identify the equipment used to record");
            L("# the powder pattern when the diffractogram was measured at a laboratory");
            L("# other than the authors' home institution, e.g. when neutron or synchrotron");
            L("# radiation is used.");
            Sep();
            Text("_pd_instr_location");
            Text("_pd_calibration_special_details", {"# description of the method used", "# to calibrate the instrument"});
        }
        Sep();
        Items({"_diffrn_ambient_temperature", "_diffrn_radiation_type", "_diffrn_radiation_wavelength",
               "_diffrn_radiation_source", "_diffrn_source", "_diffrn_source_target", "_diffrn_source_type"});
        Sep();
        Items({"_diffrn_radiation_monochromator", "_diffrn_measurement_device_type", "_diffrn_measurement_method"});
        Old("_diffrn_detector_area_resol_mean");
        Q("_diffrn_detector");
        Q("_diffrn_detector_type", "# make or model of detector");
        // A single crystal is described by its measured reflections and standards, a powder by its
        // scan and the range of its pattern, so each form asks for its own set at this point.
        if (form == 0) {
            Sep();
            Items({"_diffrn_reflns_number", "_diffrn_reflns_av_R_equivalents", "_diffrn_reflns_av_sigmaI/netI",
                   "_diffrn_reflns_theta_min", "_diffrn_reflns_theta_max"});
            Old("_diffrn_reflns_theta_full");
            Old("_diffrn_measured_fraction_theta_max");
            Old("_diffrn_measured_fraction_theta_full");
            Items({"_diffrn_reflns_limit_h_min", "_diffrn_reflns_limit_h_max", "_diffrn_reflns_limit_k_min",
                   "_diffrn_reflns_limit_k_max", "_diffrn_reflns_limit_l_min", "_diffrn_reflns_limit_l_max",
                   "_diffrn_reflns_reduction_process"});
            Sep();
            Items({"_diffrn_standards_number", "_diffrn_standards_interval_count", "_diffrn_standards_interval_time",
                   "_diffrn_standards_decay_%"});
            Loop({"_diffrn_standard_refln_index_h", "_diffrn_standard_refln_index_k", "_diffrn_standard_refln_index_l"},
                 "?   ?   ?");
        } else if (form == 1) {
            Q("_pd_meas_scan_method", "# options are 'step', 'cont',");
            More("# 'tof', 'fixed' or");
            More("# 'disp' (= dispersive)");
            L("_pd_meas_special_details");
            L(";  ?");
            L(";");
            Sep();
            L("# The following four items give details of the measured (not processed)");
            L("# powder pattern.  Angles are in degrees.");
            Sep();
            Items({"_pd_meas_number_of_points", "_pd_meas_2theta_range_min", "_pd_meas_2theta_range_max",
                   "_pd_meas_2theta_range_inc"});
            Sep();
            L("# The following three items are used for time-of-flight measurements only.");
            Sep();
            Items({"_pd_instr_dist_src/spec", "_pd_instr_dist_spec/detc", "_pd_meas_2theta_fixed"});
        }
        Section("# 8. REFINEMENT DATA");
        Text("_refine_special_details");
        if (form == 0) {
            Sep();
            Q("_reflns_number_total");
            Old("_reflns_number_gt");
            Old("_reflns_threshold_expression");
        } else if (form == 1) {
            Sep();
            L("# Use the next field to give any special details about the fitting of the");
            L("# powder pattern.");
            Sep();
            Text("_pd_proc_ls_special_details");
            Sep();
            L("# The next three items are given as text.");
            Sep();
            Items({"_pd_proc_ls_profile_function", "_pd_proc_ls_background_function"});
            Text("_pd_proc_ls_pref_orient_corr");
            Sep();
            Items({"_pd_proc_ls_prof_R_factor", "_pd_proc_ls_prof_wR_factor", "_pd_proc_ls_prof_wR_expected"});
            Sep();
            L("# The following four items apply to angular dispersive measurements.");
            L("# 2theta minimum, maximum and increment (in degrees) are for the");
            L("# intensities used in the refinement.");
            Sep();
            Items({"_pd_proc_2theta_range_min", "_pd_proc_2theta_range_max", "_pd_proc_2theta_range_inc",
                   "_pd_proc_wavelength"});
            Sep();
            // The id entered here is meant to match the "_pd_block_id" of the block holding the
            // pattern, an item that Write_Cif_Powder_Profile puts at the head of the block it
            // writes.
            Q("_pd_block_diffractogram_id", "# The id used for the block containing");
            More("# the powder pattern profile (section 11)");
            Sep();
            L("# Give appropriate details in the next two text fields.");
            Sep();
            Items({"_pd_proc_info_excluded_regions", "_pd_proc_info_data_reduction"});
        }
        Sep();
        Items({"_refine_ls_structure_factor_coef", "_refine_ls_matrix_type", "_refine_ls_R_I_factor",
               "_refine_ls_R_Fsqd_factor", "_refine_ls_R_factor_all"});
        Old("_refine_ls_R_factor_gt");
        Q("_refine_ls_wR_factor_all");
        Old("_refine_ls_wR_factor_ref");
        Q("_refine_ls_goodness_of_fit_all");
        Old("_refine_ls_goodness_of_fit_ref");
        Items({"_refine_ls_restrained_S_all", "_refine_ls_restrained_S_obs", "_refine_ls_number_reflns",
               "_refine_ls_number_parameters", "_refine_ls_number_restraints", "_refine_ls_number_constraints",
               "_refine_ls_hydrogen_treatment", "_refine_ls_weighting_scheme", "_refine_ls_weighting_details"});
        Old("_refine_ls_shift/su_max");
        Old("_refine_ls_shift/su_mean");
        Items({"_refine_diff_density_max", "_refine_diff_density_min", "_refine_ls_extinction_method",
               "_refine_ls_extinction_coef", "_refine_ls_abs_structure_details", "_refine_ls_abs_structure_Flack",
               "_refine_ls_abs_structure_Rogers"});
        Sep();
        L("# The following items are used to identify the programs used.");
        Sep();
        Items({"_computing_data_collection", "_computing_cell_refinement", "_computing_data_reduction",
               "_computing_structure_solution", "_computing_structure_refinement", "_computing_molecular_graphics",
               "_computing_publication_material"});
    }

    // Has to follow the atom loops, since its first remark is about the U values listed there. The
    // loops after it are empty tables for bonds, contacts, angles, torsions and hydrogen bonds,
    // each with one row of "?".
    void Closing_Part()
    {
        Sep();
        L("# The anisotropic displacement parameters are given as U matrices, as for");
        L("# single-crystal studies.");
        Section("# 10. MOLECULAR GEOMETRY");
        Q("_geom_special_details");
        Sep();
        Loop({"_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2", "_geom_bond_site_symmetry_1",
              "_geom_bond_site_symmetry_2", "_geom_bond_distance", "_geom_bond_publ_flag"},
             "?   ?   ?   ?   ?   ?");
        Sep();
        Loop({"_geom_contact_atom_site_label_1", "_geom_contact_atom_site_label_2", "_geom_contact_distance",
              "_geom_contact_site_symmetry_1", "_geom_contact_site_symmetry_2", "_geom_contact_publ_flag"},
             "?   ?   ?   ?   ?   ?");
        Sep();
        Loop({"_geom_angle_atom_site_label_1", "_geom_angle_atom_site_label_2", "_geom_angle_atom_site_label_3",
              "_geom_angle_site_symmetry_1", "_geom_angle_site_symmetry_2", "_geom_angle_site_symmetry_3",
              "_geom_angle", "_geom_angle_publ_flag"},
             "?   ?   ?   ?   ?   ?   ?   ?", false);
        Sep();
        Loop({"_geom_torsion_atom_site_label_1", "_geom_torsion_atom_site_label_2", "_geom_torsion_atom_site_label_3",
              "_geom_torsion_atom_site_label_4", "_geom_torsion_site_symmetry_1", "_geom_torsion_site_symmetry_2",
              "_geom_torsion_site_symmetry_3", "_geom_torsion_site_symmetry_4", "_geom_torsion",
              "_geom_torsion_publ_flag"},
             "?   ?   ?   ?   ?   ?   ?   ?   ?   ?", false);
        Sep();
        Loop({"_geom_hbond_atom_site_label_D", "_geom_hbond_atom_site_label_H", "_geom_hbond_atom_site_label_A",
              "_geom_hbond_site_symmetry_D", "_geom_hbond_site_symmetry_H", "_geom_hbond_site_symmetry_A",
              "_geom_hbond_distance_DH", "_geom_hbond_distance_HA", "_geom_hbond_distance_DA",
              "_geom_hbond_angle_DHA", "_geom_hbond_publ_flag"},
             "?   ?   ?   ?   ?   ?   ?   ?   ?   ?   ?", false);
        Sep();
        Rule_Line();
        Sep();
        Rule_Line();
        L("# Additional structures (last six sections and associated data_? identifiers)");
        L("# may be added at this point.");
        Rule_Line();
        Sep();
        for (const char* s : Character_Set_Lines) L(s);
    }
};

// Writes one row per atom with its position, U and occupancy, then a second loop with the six U
// terms of the anisotropic atoms. Occupancies are worked out for the whole list before any row is
// written, because all of them are scaled by the first site.
void Atom_Loops(Writer& w, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                const atoms::Atom_List_Type& atoms)
{
    // The order of these names fixes the order in which the row is put together below: label, x,
    // y, z, U, occupancy, kind of displacement, type symbol. A change in one needs the same change
    // in the other.
    for (const char* s : {"loop_", "    _atom_site_label", "    _atom_site_fract_x", "    _atom_site_fract_y",
                          "    _atom_site_fract_z", "    _atom_site_U_iso_or_equiv", "    _atom_site_occupancy",
                          "    _atom_site_adp_type              # Not in version 2.0.1",
                          "    _atom_site_type_symbol"})
        w.Line(s);
    // The smaller of the stated count and the stored length is used, so the loops cannot run past
    // the array. The max with 0 below keeps a negative count from turning into a huge vector size.
    const int n = std::min<int>(atoms.Num_Atoms, static_cast<int>(atoms.Atoms.size()));
    const float m = static_cast<float>(spg.Multiplicity);
    std::vector<float> occ(static_cast<std::size_t>(std::max(n, 0))), socc(occ.size());
    for (int i = 0; i < n; ++i) {
        const atoms::Atom_Type& a = atoms.Atoms[i];
        // A zero multiplicity (never set by the readers) leaves the occupancy as held.
        const float f = (a.Mult > 0 && m > 0) ? static_cast<float>(a.Mult) / m : 1.0f;
        // Occ is held multiplied by the share of the general positions that the site takes up, and
        // dividing by that share gives the occupancy of the site itself. With Mult 4 in a group of
        // multiplicity 8, f is 0.5 and an Occ of 0.5 becomes 1.0.
        occ[i] = a.Occ / f;
        socc[i] = a.Occ_Std / f;
    }
    if (n > 0) {
        // The scale is chosen so that the first site comes out full. If the second atom lies on
        // the same position the two share the site, and their sum is taken: 0.3 and 0.2 there with
        // 0.5 elsewhere give t = 0.5, and the file shows 0.6, 0.4 and 1.0.
        float t = occ[0];
        if (n >= 2) {
            // Positions are compared as they are stored, by the sum of the three absolute
            // differences. Differences of 0.0002 on each axis add up to 0.0006 and count as the
            // same site.
            const auto& x1 = atoms.Atoms[0].X;
            const auto& x2 = atoms.Atoms[1].X;
            if (std::fabs(x1[0] - x2[0]) + std::fabs(x1[1] - x2[1]) + std::fabs(x1[2] - x2[2]) < 0.001f)
                t = occ[0] + occ[1];
        }
        // An empty first site would scale by nothing: the occupancies are then written as held.
        if (t != 0.0f)
            for (int i = 0; i < n; ++i) {
                // The divisor has to be the copy in t and not occ[0], which this very loop sets to
                // a new value on its first pass. The deviations are divided by it too and so keep
                // their ratio to the occupancies.
                occ[i] /= t;
                socc[i] /= t;
            }
    }
    bool aniso = false;
    for (int i = 0; i < n; ++i) {
        const atoms::Atom_Type& a = atoms.Atoms[i];
        std::string line = " " + std::string(a.Label.trimmed());
        for (int j = 0; j < 3; ++j) line += Field(a.X[j], a.X_Std[j]);
        std::string adp;
        // Both known kinds end up as U in the same column, and adp tells the reader which of them
        // it came from. An isotropic B of 1.0 is written as about 0.0127.
        if (a.Thermal_Kind.value == "isotr") {
            adp = "Uiso";
            line += Field(static_cast<float>(a.Biso / Eight_Pi2), static_cast<float>(a.Biso_Std / Eight_Pi2));
        } else if (a.Thermal_Kind.value == "aniso") {
            adp = "Uani";
            // Remembers that at least one row needs the second loop.
            aniso = true;
            Tensor6_SP u{}, s{};
            Atom_U(a, cell, u, s);
            // Ueq is the mean of three independent diagonal terms.
            const float ueq = (u[0] + u[1] + u[2]) / 3.0f;
            // The deviation of a mean of three terms is the root of the summed squares divided by
            // 3: three deviations of 0.003 give about 0.0017.
            const float seq = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / 3.0f;
            line += Field(ueq, seq);
        } else {
            // In a CIF "." means that a value does not apply and "?" that it is not known. Both
            // marks still fill their columns, without which the later values of the row would move
            // to the wrong names.
            adp = ".";
            line += " ?";
        }
        line += Field(occ[i], socc[i]);
        // The cut is made before the last two columns are appended, so the kind of displacement
        // and the type symbol are written whole whatever the length of the numbers.
        if (line.size() > Line_Buffer) line.resize(Line_Buffer);
        w.Line(std::string(text::Trimmed(line)) + " " + adp + " " + Type_Symbol(a));
    }
    // No atom was marked "Uani", so the second loop would have no rows and is not begun.
    if (!aniso) return;
    // The names follow the order in which the tensor is stored, 11, 22, 33, 12, 13, 23, since the
    // row is written by running k from 0 to 5.
    for (const char* s : {" ", "loop_", "    _atom_site_aniso_label ", "    _atom_site_aniso_U_11  ",
                          "    _atom_site_aniso_U_22  ", "    _atom_site_aniso_U_33  ", "    _atom_site_aniso_U_12  ",
                          "    _atom_site_aniso_U_13  ", "    _atom_site_aniso_U_23  ",
                          "    _atom_site_aniso_type_symbol"})
        w.Line(s);
    for (int i = 0; i < n; ++i) {
        const atoms::Atom_Type& a = atoms.Atoms[i];
        // The same test as in the first loop, so the labels listed here are those of the rows
        // marked "Uani" there.
        if (a.Thermal_Kind.value != "aniso") continue;
        Tensor6_SP u{}, s{};
        Atom_U(a, cell, u, s);
        std::string line = " " + std::string(a.Label.trimmed());
        for (int k = 0; k < 6; ++k) line += Field(u[k], s[k]);
        line += "  " + Type_Symbol(a);
        if (line.size() > Line_Buffer) line.resize(Line_Buffer);
        w.Line(line);
    }
}

}  // namespace

// Writes a whole file in one pass. Forms below 2 wrap the structure in the submission template,
// and higher ones write the structural data alone under a short banner. The order of the calls is
// the order of the file, so a part moved here moves under another heading or into another data
// block.
void Write_Cif_Submission_Form(std::string_view file_name, int form, std::string_view block_name,
                               const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                               const atoms::Atom_List_Type& atoms)
{
    const std::string name(file_name);
    const int unit = Open_For_Replace(name);
    if (unit == 0) return;
    Writer w{unit};
    Template t{w, form};
    if (form < 2) {
        t.Global_Heading();
        t.Global_Part();
    } else {
        w.Line(std::string(66, '#'));
        w.Line("###    CIF file from Halvane, contains only structural data    ###");
        w.Line(std::string(66, '#'));
    }
    w.Line(" ");
    // With no name given the block is left as "data_?" for the user to complete. A name should be
    // a single word, since a blank ends the name of a data block.
    w.Line(text::Is_Blank(block_name) ? std::string("data_?") : "data_" + std::string(text::Trimmed(block_name)));
    w.Line(" ");
    if (form < 2) t.Chemical_Data();
    for (const std::string& s : {std::string(" "), Rule(), std::string(" ")}) w.Line(s);
    if (form == 0 || form == 2) w.Line("# 6. CRYSTAL DATA");
    if (form == 1) w.Line("# 6. POWDER SPECIMEN AND CRYSTAL DATA");
    w.Line(" ");
    w.Line("_symmetry_cell_setting               ?");
    // The quotes keep a symbol with blanks in it, such as P 21/c, together as one value.
    w.Line("_symmetry_space_group_name_H-M       '" + std::string(spg.HM_Symbol.trimmed()) + "'");
    w.Line("_symmetry_space_group_name_Hall      '" + std::string(spg.Hall_Symbol.trimmed()) + "'");
    w.Line(" ");
    w.Line("loop_");
    w.Line("    _symmetry_equiv_pos_as_xyz   #<--must include 'x,y,z'");
    // Bounded by both the multiplicity and the number of symbols held, so the loop cannot read
    // past the list when the two differ.
    const int n_ops = std::min<int>(spg.Multiplicity, static_cast<int>(spg.Op_Symbols.size()));
    for (int i = 0; i < n_ops; ++i) w.Line("'" + std::string(spg.Op_Symbols[i].trimmed()) + "'");
    w.Line(" ");
    const char* names[6] = {"_cell_length_a", "_cell_length_b", "_cell_length_c",
                            "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    for (int i = 0; i < 6; ++i) {
        // One loop serves both arrays: i from 0 to 2 picks the lengths and i from 3 to 5 the
        // angles, so i = 4 reads Cell_Angles[1] and is written as beta.
        const float v = i < 3 ? cell.Cell_Lengths[i] : cell.Cell_Angles[i - 3];
        const float s = i < 3 ? cell.Cell_Lengths_Std[i] : cell.Cell_Angles_Std[i - 3];
        const std::string t = Field(v, s);
        // Field puts a blank in front of its text. It is removed here so that the value begins in
        // column 38, in line with the "?" of the template items. This relies on the text holding
        // at least one character that is not a blank.
        w.Line(text::Pad(names[i], 37) + t.substr(t.find_first_not_of(' ')));
    }
    // A number format is needed here, so the line does not go through Writer::Line, and the test
    // and update of ok are repeated by hand. The name fills 31 columns and the volume 14 more, so
    // its last decimal falls in column 45.
    if (w.ok) w.ok = io::Write_Formatted(unit, "(a,f14.4)", {text::Pad("_cell_volume", 31), cell.Volume}) == 0;
    if (form < 2) {
        t.Cell_Items();
        if (form == 0) t.Crystal_Items();
        if (form == 1) t.Specimen_Items();
        t.Experiment_And_Refinement();
    }
    for (const char* s : {" ", "#=============================================================================", " ",
                          "# 9. ATOMIC COORDINATES AND DISPLACEMENT PARAMETERS", " "})
        w.Line(s);
    Atom_Loops(w, cell, spg, atoms);
    if (form < 2) t.Closing_Part();
    // A failed write drops the temporary file: the former file stays whole.
    io::Close_Unit(unit, !w.ok);
    // Reported after the unit is closed, by which time the new file has been dropped and the
    // message holds true.
    if (!w.ok) messages::Report_Error("Error writing the CIF file " + name + "; it was left as it was");
}

// Writes the frame of a separate block for a powder pattern, with one row of "?" and no measured
// points. The file is opened for replacing, as in Write_Cif_Submission_Form, so giving both
// functions the same name would leave only what the later call wrote.
void Write_Cif_Powder_Profile(std::string_view file_name, int block_number)
{
    const std::string name(file_name);
    const int unit = Open_For_Replace(name);
    if (unit == 0) return;
    Writer w{unit};
    w.Line("data_profile");
    w.Line(" ");
    // Block number 0 means that none was given and leaves a "?" to be filled in. Any other number
    // is written in three columns, enough for values up to 999.
    if (block_number == 0) w.Line("_pd_block_id      ?");
    else if (w.ok) w.ok = io::Write_Formatted(unit, "(a,i3)", {"_pd_block_id       ", block_number}) == 0;
    // The remarks beside the second, third and fourth names read downwards as "one of these
    // three": the position of a point may be given as an angle, an energy or a spacing. The row
    // has seven "?", one for each of the seven names.
    for (const std::string& s : {std::string(" "), std::string("loop_"), std::string("_pd_proc_point_id"),
                                 text::Pad("_pd_proc_2theta_corrected", 38) + "# one of ",
                                 text::Pad("_pd_proc_energy_incident", 38) + "# these ",
                                 text::Pad("_pd_proc_d_spacing", 38) + "# three", std::string("_pd_proc_intensity_net"),
                                 std::string("_pd_calc_intensity_net "), std::string("_pd_proc_ls_weight      "),
                                 std::string("?     ?     ?     ?     ?     ?     ?"), std::string(" ")})
        w.Line(s);
    for (const char* s : Character_Set_Lines) w.Line(s);
    io::Close_Unit(unit, !w.ok);
    if (!w.ok) messages::Report_Error("Error writing the CIF file " + name + "; it was left as it was");
}

}  // namespace halvane::structure_files

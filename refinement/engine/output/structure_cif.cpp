// The structure-report CIF of a pattern: the template of a structure report with the refined
// cell, symmetry, atom types, agreement factors and atom sites of every phase filled in.
#include "refinement/engine/output/structure_cif.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/output/cif_rows.h"
#include "refinement/engine/output/profile_cif.h"
#include "refinement/engine/output/vesta_file.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Builds the text of a structure-report CIF as a list of records in memory, then hands the whole
// list to a file writer. Write_Run_CIF_Files chooses the files of a run, Structure_CIF_Name names
// them, and Structure_CIF_Records calls the section functions in the order of the report. Each
// section function appends to one shared Lines object, so the order of the calls is the order of
// the text. The values come from the job model returned by Job(), which must hold the refined
// results beforehand; what the model does not supply is left as "?" for the author.
constexpr Integer Cif_Unit = 61;
constexpr std::string_view Dictionary_Address = "https://www.iucr.org/resources/cif/dictionaries";
constexpr std::string_view Maintainer_Contact = "Bremtok maintainers (bremtok@bremtok.org)";

// One "#" and 77 "=" make 78 characters, the width of the "#" boxes in Header. The leading "#"
// makes the rule a CIF comment, so it may stand between any two items.
const std::string Rule = "#" + std::string(77, '=');

// The records written so far, in file order. The methods only append, and r is open so that
// helpers taking the bare vector, such as Agreement_Factor_Lines and Character_Set_Lines, can add
// to the same sequence.
struct Lines {
    std::vector<std::string> r;

    // The view is copied into a new string, so a caller may pass a temporary built on the spot.
    void L(std::string_view s) { r.emplace_back(s); }
    void Blank() { L(" "); }
    void Rule_Line() { L(Rule); }
    // An item left for the author: "?" in column 38, or in column col.
    void Q(std::string_view name, std::size_t col = 38) { L(text::Pad(name, col - 1) + "?"); }
    // Gives one "?" record per name, in the order listed. Each name must be shorter than col - 1
    // characters: CIF needs white space between a name and its value, and a name of 34 characters
    // with col 35 would touch the "?".
    void Qs(std::initializer_list<std::string_view> names, std::size_t col = 38)
    {
        for (std::string_view n : names) Q(n, col);
    }
    // An item whose value is a CIF text field. The semicolons that open and close it count only as
    // the first character of a line, so these records must not be indented.
    void Field(std::string_view name)
    {
        L(name);
        L("; ?");
        L(";");
    }
    // The heading passed in has to start with "#"; it is written as it stands and would otherwise
    // be read as CIF data.
    void Section(std::string_view heading)
    {
        Blank();
        Rule_Line();
        Blank();
        L(heading);
        Blank();
    }
};

// A number written into a fixed field, then left-adjusted and trimmed.
std::string Left(std::string_view format, io::Out_Item item)
{
    // With the format (i6) the number 3501 is first written as two blanks and 3501, then shifted
    // left and trimmed to 3501, so the value starts right where the caller's label ends.
    return std::string(text::Trimmed(text::Adjust_Left(io::Format(format, {item}))));
}

// Decides between the powder and the single-crystal wording in sections 6, 7 and 8. A pattern of a
// job with Cry 0 still takes the single-crystal wording when its Int flag is set.
bool Powder(Integer p)
{
    const Job_Model& m = Job();
    return m.Flags.Cry == 0 && !m.Patterns.Int(p);
}

// Atoms of all phases lie one after another in the model's arrays, so atom j of phase ph has the
// index Atom_Offset(ph) + j with j from 1. With 5 atoms in phase 1 and 3 in phase 2, the offset is
// 0 for phase 1, 5 for phase 2 and 8 for phase 3.
Integer Atom_Offset(Integer ph)
{
    Integer off = 0;
    for (Integer q = 1; q < ph; ++q) off += Job().Phases.Nat(q);
    return off;
}

// Apart from blank records, every line here starts with "#". That is what allows the text to stand
// ahead of the first data block, where CIF accepts no items.
void Header(Lines& o)
{
    o.L(std::string(78, '#'));
    // Padding to 75 before the closing "###" brings the line to 78 characters, level with the box
    // lines above and below.
    o.L(text::Pad("###      Bremtok-generated CIF output file  (version: May 2016)", 75) + "###");
    o.L("###      Template of CIF submission form for structure report              ###");
    o.L(std::string(78, '#'));
    o.Blank();
    o.L("# This file has been generated using Bremtok.2k taking one example of ");
    o.L("# structure report provided by Acta Cryst. It is given as a 'template' with ");
    o.L("# filled structural items. Many other items are left unfilled and it is the  ");
    o.L("# responsibility of the user to properly fill or suppress them. In principle ");
    o.L("# all question marks '?' should be replaced by the appropriate text or ");
    o.L("# numerical value depending on the kind of CIF item. ");
    o.L("# See the document: cif_core.dic (URL: " + std::string(Dictionary_Address) + ") for details. ");
    o.Blank();
    o.L("# Please notify any error or suggestion to: ");
    o.L("#" + std::string(11, ' ') + std::string(Maintainer_Contact));
    o.L("# Improvements will be progressively added as needed.");
    o.Blank();
}

// The block for the publication as a whole, written once however many phases there are. The title
// is the one value taken from the job; the rest is fixed text and places for the author.
void Global_Block(Lines& o)
{
    const Job_Model& m = Job();
    o.Rule_Line();
    // This block name is also put in the set of used names in Structure_CIF_Records; the two must
    // be changed together.
    o.L(" data_global");
    o.Rule_Line();
    o.Blank();
    o.L("# PROCESSING SUMMARY (IUCr Office Use Only)");
    o.Blank();
    o.Q("_journal_data_validation_number");
    o.Blank();
    o.Qs({"_journal_date_recd_electronic", "_journal_date_to_coeditor", "_journal_date_from_coeditor",
          "_journal_date_accepted", "_journal_date_printers_first", "_journal_date_printers_final",
          "_journal_date_proofs_out", "_journal_date_proofs_in", "_journal_coeditor_name", "_journal_coeditor_code"});
    o.Field("_journal_coeditor_notes");
    o.Q("_journal_techeditor_code");
    o.Field("_journal_techeditor_notes");
    o.Qs({"_journal_coden_ASTM", "_journal_name_full", "_journal_year", "_journal_volume", "_journal_issue",
          "_journal_page_first", "_journal_page_last", "_journal_paper_category", "_journal_suppl_publ_number",
          "_journal_suppl_publ_pages"});
    o.Section("# 1. SUBMISSION DETAILS");
    o.L("_publ_contact_author_name            ?  # Name of author for correspondence");
    o.L("_publ_contact_author_address            # Address of author for correspondence");
    o.L("; ?");
    o.L(";");
    o.Qs({"_publ_contact_author_email", "_publ_contact_author_fax", "_publ_contact_author_phone"});
    o.Blank();
    o.Field("_publ_contact_letter");
    o.Blank();
    o.Qs({"_publ_requested_journal", "_publ_requested_coeditor_name"});
    o.L("_publ_requested_category             ?   # Acta C: one of CI/CM/CO/FI/FM/FO");
    o.Blank();
    o.Blank();
    o.L("# Definition of non standard CIF items (Reliability indices used in BREMTOK) ");
    o.Blank();
    // Three names are declared, so each row below must carry exactly three values. The quotes are
    // needed: a bare word starting with an underscore would be read as a data name, and the
    // explanations contain blanks. The "#" lines between names and rows are comments and do not
    // count as values.
    o.L("loop_ ");
    o.L("_publ_manuscript_incl_extra_item");
    o.L("_publ_manuscript_incl_extra_info");
    o.L("_publ_manuscript_incl_extra_defn");
    o.L("#      Name                               Explanation                 Standard?");
    o.L("#     ------                              -----------                 ---------");
    o.L(" '_pd_proc_ls_prof_cR_factor'    'Prof. R-factor CORRECTED for background'   no");
    o.L(" '_pd_proc_ls_prof_cwR_factor'   'wProf.R-factor CORRECTED for background'   no");
    o.L(" '_pd_proc_ls_prof_cwR_expected' 'wProf.Expected CORRECTED for background'   no");
    o.L(" '_pd_proc_ls_prof_chi2'         'Chi-square for all considered points'      no");
    o.L(" '_pd_proc_ls_prof_echi2'        'Chi-2 for points with Bragg contribution'  no");
    o.Rule_Line();
    o.Blank();
    o.L("# 3. TITLE AND AUTHOR LIST");
    o.Blank();
    o.L("_publ_section_title");
    // A copy, because the prefix is cut from the local string and the title in the job model must
    // stay as it is.
    std::string title(m.Flags.Title.value);
    // A title "COMM Quartz" loses its first four characters and, once trimmed below, gives Quartz.
    // The size test is needed because substr(4) throws on a string of fewer than four characters,
    // which can get here when there are several patterns.
    if (m.Flags.N_Patterns > 1 || title.rfind("COMM", 0) == 0) title = title.size() > 4 ? title.substr(4) : "";
    // Inside a text field the apostrophes are part of the text, not delimiters, so an apostrophe
    // in the title does no harm here.
    o.L("; '" + std::string(text::Trimmed(title)) + "'");
    o.L(";");
    o.L("_publ_section_title_footnote");
    o.L(";");
    o.L(";");
    o.Blank();
    o.L("# The loop structure below should contain the names and addresses of all ");
    o.L("# authors, in the required order of publication. Repeat as necessary.");
    o.Blank();
    o.L("loop_");
    o.L("    _publ_author_name");
    o.L("    _publ_author_footnote");
    o.L("    _publ_author_address");
    // One row for the three names above: a "?" for the name, then two text fields for the footnote
    // and the address. To add an author, all three values have to be repeated.
    o.L("?                                   #<--'Last name, first name' ");
    o.L("; ?");
    o.L(";");
    o.L("; ?");
    o.L(";");
    o.Section("# 4. TEXT");
    o.L("_publ_section_synopsis");
    o.L(";  ?");
    o.L(";");
    o.L("_publ_section_abstract");
    o.L("; ?");
    o.L(";" + std::string(10, ' '));
    o.Field("_publ_section_comment");
    o.L("_publ_section_exptl_prep      # Details of the preparation of the sample(s)");
    o.L("                              # should be given here. ");
    o.L("; ?");
    o.L(";");
    for (std::string_view f : {"_publ_section_exptl_refinement", "_publ_section_references",
                               "_publ_section_figure_captions", "_publ_section_acknowledgements"})
        o.Field(f);
    o.Blank();
    o.Rule_Line();
    o.Blank();
    o.Rule_Line();
    o.L("# If more than one structure is reported, the remaining sections should be ");
    o.L("# completed per structure. For each data set, replace the '?' in the");
    o.L("# data_? line below by a unique identifier.");
}

// ---- Sections 5 and 6 ----------------------------------------------------------------------

void Atom_Types(Lines& o, Integer ph, Integer p)
{
    // Lists the scattering data of the species used by one phase in one pattern. The rows are
    // collected first and the loop heading is written afterwards, and only if there are rows,
    // because a CIF loop without values is not valid.
    const Job_Model& m = Job();
    const Scattering_Tables& t = m.Scattering;
    const Integer jtyp = m.Phases.Jtyp(ph, p);
    // Jtyp 4, which Radiation reports as electrons, goes with the X-ray types here and so gets the
    // nine form-factor coefficients; the other types get a scattering length.
    const bool xray = jtyp == 0 || jtyp == 2 || jtyp == 4;
    // Each block lists every species of its own atoms, so no block is left with a loop of no rows.
    std::set<Integer> listed;
    std::vector<std::string> rows;
    const Integer off = Atom_Offset(ph);
    for (Integer j = 1; j <= m.Phases.Nat(ph); ++j) {
        // The species number may carry a sign, and only its size picks the table entry. Numbers of
        // 0 or above N_SPE are passed over before any table is read, and insert reports a species
        // already listed. Atoms with species 3, -3 and 5 thus give entries for 3 and 5 only.
        const Integer u = std::abs(t.Atom_Species(off + j, p));
        if (u == 0 || u > N_SPE || !listed.insert(u).second) continue;
        const std::string sym = text::Pad(t.Species_Name(u, p).value, 4);
        // Three values for the three names of the neutron heading. The source is written with
        // underscores since an unquoted CIF value ends at the first blank.
        if (!xray) {
            rows.push_back(sym + io::Format("(f10.5)", {t.Scatt_Real(u, p)}) +
                           text::Pad(" V.F._Sears_Neutron_News_3_26_(1992)", 36));
            continue;
        }
        // An X-ray entry spans three records: the symbol with coefficients 1 to 6, then
        // coefficients 7 to 9 with the real and imaginary terms, then the source. That is 1 + 6 +
        // 5 + 1 = 13 values for the 13 names of the heading. CIF ignores the line breaks, so only
        // the number and order of the values tie them to their names.
        std::vector<io::Out_Item> first{sym};
        for (Integer k = 1; k <= 6; ++k) first.emplace_back(t.Form_Coeff(k, u, p));
        rows.push_back(io::Format("(a4,6f10.5)", first));
        rows.push_back(io::Format("(4x,5f10.5)", {t.Form_Coeff(7, u, p), t.Form_Coeff(8, u, p), t.Form_Coeff(9, u, p),
                                                 t.Scatt_Real(u, p), t.Scatt_Imag(u, p)}));
        rows.emplace_back(" International_Tables_for_Crystallography_Vol.C(1991)_Tables_6.1.1.4_and_6.1.1.5");
    }
    if (rows.empty()) return;
    o.Blank();
    o.L("loop_");
    o.L(text::Pad("    _atom_type_symbol", 36));
    // The names must follow the order in which the rows above were put together: coefficients 1 to
    // 8 are a1, b1 and so on to b4, and coefficient 9 is c. A change to one side needs the same
    // change to the other.
    if (!xray) {
        o.L(text::Pad("    _atom_type_scat_length_neutron", 40));
        o.L(text::Pad("    _atom_type_scat_source", 36));
    } else {
        for (std::string_view n : {"a1", "b1", "a2", "b2", "a3", "b3", "a4", "b4"})
            o.L(text::Pad("    _atom_type_scat_Cromer_Mann_" + std::string(n), 35));
        o.L(text::Pad("    _atom_type_scat_Cromer_Mann_c", 34));
        for (std::string_view n : {"_atom_type_scat_dispersion_real", "_atom_type_scat_dispersion_imag",
                                   "_atom_type_scat_source"})
            o.L(text::Pad("    " + std::string(n), 36));
    }
    for (const std::string& r : rows) o.L(r);
}

// The names here are left to the author, with "?" in column 35 rather than 38; the atom-type loop
// that follows is the part filled from the job.
void Chemical_Data(Lines& o, Integer ph, Integer p)
{
    o.Section("# 5. CHEMICAL DATA");
    o.Field("_chemical_name_systematic");
    o.Qs({"_chemical_name_common", "_chemical_formula_moiety", "_chemical_formula_structural",
          "_chemical_formula_analytical", "_chemical_formula_iupac", "_chemical_formula_sum",
          "_chemical_formula_weight", "_chemical_melting_point"},
         35);
    o.L("_chemical_compound_source         ?       # for minerals and ");
    o.L("                                          # natural products");
    Atom_Types(o, ph, p);
}

// The cell depends on the pattern as well as the phase, so the same phase can show different
// values in the files of two patterns. Padding the names to 37 puts the values in column 38, in
// line with the "?" of Q.
void Cell_Lines(Lines& o, Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const std::array<std::string, 6> t = Cell_Texts(ph, p, std::abs(m.Patterns.Job(p)) <= 1);
    // The order a, b, c, alpha, beta, gamma has to match the six texts from Cell_Texts, as they
    // are paired by position alone.
    const char* names[6] = {"_cell_length_a", "_cell_length_b", "_cell_length_c",
                            "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    for (std::size_t k = 0; k < 6; ++k)
        o.L(text::Pad(names[k], 37) + std::string(text::Trimmed(text::Adjust_Left(t[k]))));
    const Real variance = m.Phases.Cell_Volume_Variance(ph, p);
    // The model keeps the variance of the volume, so its root is the uncertainty: a variance of
    // 0.04 gives 0.2. A variance of zero or below gives 0, which keeps sqrt from returning a NaN.
    const std::string v = Value_Su(m.Phases.Cell_Volume(ph, p), variance > 0.0f ? std::sqrt(variance) : 0.0f);
    o.L(text::Pad("_cell_volume", 37) + std::string(text::Trimmed(text::Adjust_Left(v))));
}

// Symmetry is taken by phase alone, the cell by phase and pattern. The cell and formula-unit items
// are common to both kinds of data; the specimen items that follow differ for powder and crystal.
void Crystal_Data(Lines& o, Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const halvane::symmetry::Space_Group_Type& g = m.Phases.Spg(ph);
    const bool powder = Powder(p);
    o.Section(powder ? "# 6. POWDER SPECIMEN AND CRYSTAL DATA" : "# 6. CRYSTAL DATA");
    o.L(text::Pad("_symmetry_cell_setting", 38) + std::string(text::Trimmed(g.Crystal_System.value)));
    // The quotes hold the symbol together as one value: written bare, F m -3 m would be read as
    // four.
    o.L(text::Pad("_symmetry_space_group_name_H-M", 37) + "'" + std::string(text::Trimmed(g.HM_Symbol.value)) + "'");
    o.L(text::Pad("_symmetry_space_group_name_Hall", 37) + "'" + std::string(text::Trimmed(g.Hall_Symbol.value)) +
        "'");
    o.Blank();
    o.L("loop_");
    o.L("    _symmetry_equiv_pos_as_xyz   #<--must include 'x,y,z'");
    // The multiplicity is raised to at least 0 before the cast, since a negative number would turn
    // into a huge unsigned one, and is then held to the number of symbols stored. A multiplicity
    // of 8 lists the first 8 operators.
    const std::size_t nops = std::min<std::size_t>(static_cast<std::size_t>(std::max(g.Multiplicity, 0)),
                                                   g.Op_Symbols.size());
    for (std::size_t k = 0; k < nops; ++k) o.L("'" + std::string(text::Trimmed(g.Op_Symbols[k].value)) + "'");
    // The identity is valid in every space group, so it stands in when no operator is known and
    // keeps the loop from being empty.
    if (nops == 0) o.L("'x,y,z'");
    o.Blank();
    Cell_Lines(o, ph, p);
    o.Q("_cell_formula_units_Z");
    o.Q("_cell_measurement_temperature");
    o.Field("_cell_special_details");
    if (!powder) {
        o.Qs({"_cell_measurement_reflns_used", "_cell_measurement_theta_min", "_cell_measurement_theta_max"});
        o.Blank();
        o.Qs({"_exptl_crystal_description", "_exptl_crystal_colour", "_exptl_crystal_size_max",
              "_exptl_crystal_size_mid", "_exptl_crystal_size_min", "_exptl_crystal_size_rad",
              "_exptl_crystal_density_diffrn", "_exptl_crystal_density_meas", "_exptl_crystal_density_method",
              "_exptl_crystal_F_000"});
    } else {
        o.L("# The next three fields give the specimen dimensions in mm.  The equatorial");
        o.L("# plane contains the incident and diffracted beam.");
        o.Blank();
        o.L("_pd_spec_size_axial               ?       # perpendicular to ");
        o.L("                                          # equatorial plane");
        o.L("_pd_spec_size_equat               ?       # parallel to ");
        o.L("                                          # scattering vector");
        o.L("                                          # in transmission");
        o.L("_pd_spec_size_thick               ?       # parallel to ");
        o.L("                                          # scattering vector");
        o.L("                                          # in reflection");
        o.Blank();
        o.L("# The next five fields are character fields that describe the specimen.");
        o.Blank();
        o.L("_pd_spec_mounting                         # This field should be");
        o.L("                                          # used to give details of the ");
        o.L("                                          # container.");
        o.L("; ?");
        o.L(";");
        o.L("_pd_spec_mount_mode               ?       # options are 'reflection'");
        o.L("                                          # or 'transmission'");
        o.L("_pd_spec_shape                    ?       # options are 'cylinder' ");
        o.L("                                          # 'flat_sheet' or 'irregular'");
        o.L("_pd_char_particle_morphology      ?");
        o.L("_pd_char_colour                   ?       # use ICDD colour descriptions");
        o.Blank();
        o.L("# The following three fields describe the preparation of the specimen.");
        o.L("# The cooling rate is in K/min.  The pressure at which the sample was ");
        o.L("# prepared is in kPa.  The temperature of preparation is in K.        ");
        o.Blank();
        o.Qs({"_pd_prep_cool_rate", "_pd_prep_pressure", "_pd_prep_temperature"}, 35);
    }
    o.Blank();
    o.L("# The next four fields are normally only needed for transmission experiments.");
    o.Blank();
    o.Qs({"_exptl_absorpt_coefficient_mu", "_exptl_absorpt_correction_type", "_exptl_absorpt_process_details",
          "_exptl_absorpt_correction_T_min", "_exptl_absorpt_correction_T_max"});
    o.Blank();
}

// ---- Sections 7 and 8 ----------------------------------------------------------------------

void Radiation(Lines& o, Integer ph, Integer p)
{
    // Picks one of five wordings. The order of the tests matters: electrons are taken out first,
    // then the two neutron cases, split by Uni, so that the last two branches are reached by X-ray
    // types 0 and 2 only.
    const Job_Model& m = Job();
    const Integer jtyp = m.Phases.Jtyp(ph, p);
    // Formatted ahead of the tests because three of the branches use it. The time-of-flight branch
    // leaves it out, as no single wavelength belongs to such a pattern.
    const std::string wavelength = "_diffrn_radiation_wavelength      " + io::Format("(f12.5)", {m.Patterns.Lambda1(p)});
    if (jtyp == 4) {
        o.L("_diffrn_source                   'Electron Microscope' ");
        o.L("_diffrn_radiation_type           'Electrons' ");
        o.L(wavelength);
        o.L("_diffrn_source_type  ?  # Put here the type of electron microscope and site");
    } else if (jtyp != 0 && jtyp != 2 && m.Patterns.Uni(p) == 1) {
        o.L("_diffrn_source           'spallation source'");
        o.L("_diffrn_source_target     ?  # Put here the type of target ");
        o.L("_diffrn_radiation_type   'TOF Neutron Diffraction' ");
        o.L("_diffrn_source_type       ?  # Put here the diffractometer and site ");
    } else if (jtyp != 0 && jtyp != 2) {
        o.L("_diffrn_source           'nuclear reactor' ");
        o.L("_diffrn_radiation_type   'Constant Wavelength Neutron Diffraction' ");
        o.L(wavelength);
        o.L("_diffrn_source_type      ?  # Put here the diffractometer and site");
    } else if (m.Patterns.Ilo(p) == 3) {
        o.L("_diffrn_source          'Synchrotron' ");
        o.L("_diffrn_radiation_type  ?  # Put here the name of the beam-line and site ");
        o.L(wavelength);
    } else {
        o.L("_diffrn_source              ? # Put here: 'rotating-anode X-ray tube' or similar ");
        o.L("_diffrn_radiation_type     'X-ray' ");
        o.L("_diffrn_source_target       ? # Put here the chemical symbol of the anode");
    }
}

// The radiation and detector items are written for every pattern. Powder adds the measured range
// and point count from the pattern's setup, while the other case leaves reflection counts and
// index limits to the author.
void Experimental_Data(Lines& o, Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const bool powder = Powder(p);
    o.Rule_Line();
    o.Blank();
    o.L("# 7. EXPERIMENTAL DATA");
    o.Blank();
    o.Field("_exptl_special_details");
    if (powder) {
        o.Blank();
        o.L("# The following item is used to identify the equipment used to record ");
        o.L("# the powder pattern when the diffractogram was measured at a laboratory ");
        o.L("# other than the authors' home institution, e.g. when neutron or synchrotron");
        o.L("# radiation is used.");
        o.Blank();
        o.Field("_pd_instr_location");
        o.L("_pd_calibration_special_details           # description of the method used");
        o.L("                                          # to calibrate the instrument");
        o.L("; ?");
        o.L(";");
    }
    o.Blank();
    o.Q("_diffrn_ambient_temperature");
    Radiation(o, ph, p);
    o.Blank();
    o.Qs({"_diffrn_radiation_monochromator", "_diffrn_measurement_device_type", "_diffrn_measurement_method"});
    o.L("_diffrn_detector_area_resol_mean     ? ");
    o.Q("_diffrn_detector");
    o.L("_diffrn_detector_type                ? # make or model of detector");
    if (powder) {
        o.L("_pd_meas_scan_method      ?   # options are 'step', 'cont',");
        o.L("                              # 'tof', 'fixed' or");
        o.L("                              # 'disp' (= dispersive)");
        o.L("_pd_meas_special_details");
        o.L(";  ?");
        o.L(";");
        o.Blank();
        o.L("#  The following four items give details of the measured (not processed)");
        o.L("#  powder pattern.  Angles are in degrees.");
        o.Blank();
        // These describe the pattern as measured, so the limits are written without the zero
        // correction that Refinement_Data applies to its own range.
        o.L("_pd_meas_number_of_points         " + Left("(i6)", ps.NPTS(p)));
        o.L("_pd_meas_2theta_range_min         " + Left("(f12.5)", ps.Thmin(p)));
        o.L("_pd_meas_2theta_range_max         " + Left("(f12.5)", ps.Thmax(p)));
        o.L("_pd_meas_2theta_range_inc         " + Left("(f12.6)", ps.Step(p)));
        // The bank angle is written only for Uni 1, the same value by which Radiation recognises
        // time-of-flight neutrons.
        if (ps.Uni(p) == 1) {
            o.Blank();
            o.L("# The following three items are used for time-of-flight measurements only.");
            o.Blank();
            o.L("_pd_instr_dist_src/spec           ?");
            o.L("_pd_instr_dist_spec/detc          ?");
            o.L("_pd_meas_2theta_fixed             " + Left("(f10.4)", ps.TwoTheta_Bank(p)));
        }
    } else {
        o.Blank();
        o.Qs({"_diffrn_reflns_number", "_diffrn_reflns_av_R_equivalents", "_diffrn_reflns_av_sigmaI/netI",
              "_diffrn_reflns_theta_min", "_diffrn_reflns_theta_max", "_diffrn_reflns_theta_full",
              "_diffrn_measured_fraction_theta_max", "_diffrn_measured_fraction_theta_full",
              "_diffrn_reflns_limit_h_min", "_diffrn_reflns_limit_h_max", "_diffrn_reflns_limit_k_min",
              "_diffrn_reflns_limit_k_max", "_diffrn_reflns_limit_l_min", "_diffrn_reflns_limit_l_max",
              "_diffrn_reflns_reduction_process"});
        o.Blank();
        o.Qs({"_diffrn_standards_number", "_diffrn_standards_interval_count", "_diffrn_standards_interval_time",
              "_diffrn_standards_decay_%"});
        o.L("loop_");
        o.L("    _diffrn_standard_refln_index_h");
        o.L("    _diffrn_standard_refln_index_k");
        o.L("    _diffrn_standard_refln_index_l");
        o.L("?   ?   ?");
    }
}

// For powder the agreement factors and counts come from the refinement. In the other case the same
// kind of items are named but left as "?", so the author has to supply them.
void Refinement_Data(Lines& o, Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const bool powder = Powder(p);
    o.Section("# 8. REFINEMENT DATA");
    o.Field("_refine_special_details");
    if (powder) {
        // The result keeps its full width of 12 with the leading blanks, which CIF reads as plain
        // white space between name and value.
        auto f124 = [](Real v) { return io::Format("(f12.4)", {v}); };
        o.Blank();
        o.L("# Use the next field to give any special details about the fitting of the");
        o.L("# powder pattern.");
        o.Blank();
        o.Field("_pd_proc_ls_special_details");
        o.Blank();
        o.L("# The next three items are given as text.");
        o.Blank();
        o.Qs({"_pd_proc_ls_profile_function", "_pd_proc_ls_background_function"}, 35);
        o.Field("_pd_proc_ls_pref_orient_corr");
        o.Blank();
        // Appends straight to the record list, so it must be called at the point where its lines
        // are to appear.
        Agreement_Factor_Lines(o.r, p);
        o.Blank();
        o.L("#  Items related to LS refinement");
        o.Blank();
        // The statistics are indexed by pattern first and phase second, while Nref_Phase takes the
        // phase first. Both are plain integers, so an exchange would compile and give the values
        // of another phase or pattern.
        o.L("_refine_ls_R_I_factor           " + f124(m.Bragg_Statistics.R_Bragg(p, ph)));
        o.L("_refine_ls_number_reflns          " + io::Format("(i12)", {m.Reflections.Nref_Phase(ph, p)}));
        o.L("_refine_ls_number_parameters      " + io::Format("(i12)", {m.Flags.N_Refined_Params}));
        // The distance and angle restraints of this phase added together; 12 distances and 6
        // angles give 18. The parameter count above, in contrast, is that of the whole job.
        o.L("_refine_ls_number_restraints      " +
            io::Format("(i12)", {m.Phases.Dis_Count(ph) + m.Phases.Ang_Count(ph)}));
        if (ps.Uni(p) == 0) {
            // Subtracted from both ends of the range, so limits of 10.0 and 120.0 with a value of
            // 0.05 are written as 9.95 and 119.95. The step is a difference of two angles and
            // needs no correction.
            const Real zero = m.Globals.Pattern_Par(1, p);
            o.Blank();
            o.L("# The following four items apply to angular dispersive measurements.");
            o.L("# 2theta minimum, maximum and increment (in degrees) are for the ");
            o.L("# intensities used in the refinement.");
            o.Blank();
            o.L("_pd_proc_2theta_range_min          " + f124(ps.Thmin(p) - zero));
            o.L("_pd_proc_2theta_range_max          " + f124(ps.Thmax(p) - zero));
            o.L("_pd_proc_2theta_range_inc          " + io::Format("(f12.6)", {ps.Step(p)}));
            o.L("_pd_proc_wavelength                " + io::Format("(f12.6)", {ps.Lambda1(p)}));
        }
        o.Blank();
        o.L("_pd_block_diffractogram_id        ?  # The id used for the block containing");
        o.L("                                     # the powder pattern profile (section 11)");
        o.Blank();
        o.L("# Give appropriate details in the next two text fields.");
        o.Blank();
        o.Qs({"_pd_proc_info_excluded_regions", "_pd_proc_info_data_reduction"}, 35);
    } else {
        o.Blank();
        o.Qs({"_reflns_number_total", "_reflns_number_gt", "_reflns_threshold_expression"});
        o.Blank();
        o.Qs({"_refine_ls_structure_factor_coef", "_refine_ls_matrix_type", "_refine_ls_R_I_factor",
              "_refine_ls_R_Fsqd_factor", "_refine_ls_R_factor_all", "_refine_ls_R_factor_gt",
              "_refine_ls_wR_factor_all", "_refine_ls_wR_factor_ref", "_refine_ls_goodness_of_fit_all",
              "_refine_ls_goodness_of_fit_ref", "_refine_ls_restrained_S_all", "_refine_ls_restrained_S_obs",
              "_refine_ls_number_reflns", "_refine_ls_number_parameters", "_refine_ls_number_restraints",
              "_refine_ls_number_constraints", "_refine_ls_hydrogen_treatment", "_refine_ls_weighting_scheme",
              "_refine_ls_weighting_details", "_refine_ls_shift/su_max", "_refine_ls_shift/su_mean",
              "_refine_diff_density_max", "_refine_diff_density_min", "_refine_ls_extinction_method",
              "_refine_ls_extinction_coef", "_refine_ls_abs_structure_details", "_refine_ls_abs_structure_Flack",
              "_refine_ls_abs_structure_Rogers"});
    }
    o.Blank();
    o.L("# The following items are used to identify the programs used.");
    o.Blank();
    o.Q("_computing_data_collection");
    if (!powder) {
        o.Q("_computing_cell_refinement");
        o.L("_computing_data_reduction            'NORMIX (HLVN-v.1)'");
    }
    o.Q("_computing_structure_solution");
    o.L("_computing_structure_refinement      BREMTOK");
    o.Qs({"_computing_molecular_graphics", "_computing_publication_material"});
    o.Blank();
}

// ---- Sections 9 and 10 ---------------------------------------------------------------------

void Atom_Sites(Lines& o, Integer ph)
{
    // Writes one row per atom of the phase and then, if needed, a second loop of anisotropic
    // displacements. There is no pattern argument: positions and displacements belong to the
    // phase, so this section has the same atoms in the file of each pattern.
    const Job_Model& m = Job();
    const Phase_Atoms& at = m.Atoms;
    o.Rule_Line();
    o.Blank();
    o.L("# 9. ATOMIC COORDINATES AND DISPLACEMENT PARAMETERS");
    o.Blank();
    o.L("loop_");
    for (std::string_view n : {"_atom_site_label", "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z",
                               "_atom_site_U_iso_or_equiv", "_atom_site_occupancy", "_atom_site_adp_type",
                               "_atom_site_type_symbol"})
        o.L("    " + std::string(n));
    const Integer off = Atom_Offset(ph);
    // For such phases the uncertainties of the coordinates are taken from the mode shift, looked
    // up by atom label; otherwise they come from the refined parameter of each coordinate. The
    // coordinate itself is read from the atom parameters in both cases.
    const bool modes = std::abs(m.Phases.Jbt(ph)) == 6;
    const Real mult = static_cast<Real>(m.Phases.Spg(ph).Multiplicity);
    // Gathered on the side while the main rows are written, because starting a second loop would
    // end the first one.
    std::vector<std::string> aniso;
    for (Integer j = 1; j <= m.Phases.Nat(ph); ++j) {
        const Integer a = off + j;
        const std::string label = text::Pad(at.Atom(a).value, 6);
        const std::string sym = Cif_Type_Symbol(ph, a);
        std::string row = " " + label;
        const Mode_Shift shift = modes ? Atom_Mode_Shift(ph, label) : Mode_Shift{};
        for (int c = 0; c < 3; ++c) {
            // Atom parameters are counted from 1, so c = 0, 1, 2 selects parameters 1 to 3, while
            // the shift's array is counted from 0.
            const Real sigma = modes ? shift.sigma[static_cast<std::size_t>(c)] : Refined_Sigma(at.Atom_Par_Number(a, 1 + c));
            row += " " + Value_Su(at.Atom_Par(a, 1 + c), sigma);
        }
        const Cif_Displacement d = Atom_Displacement(ph, a);
        row += " " + d.u_text;
        // Turns atom parameter 5 into the occupancy of the site. With a general multiplicity of 8,
        // a site multiplicity of 4 and a phase factor of 1, f is 2, so a parameter of 0.5 is
        // written as 1.0. The uncertainty is scaled by the same f, or it would no longer fit the
        // value. A zero denominator gives "?" so that the row keeps its eight values.
        const Real denominator = static_cast<Real>(at.Atom_Mult(a)) * m.Phases.Occ_Factor(ph);
        if (denominator != 0.0f) {
            const Real f = mult / denominator;
            row += " " + Value_Su(at.Atom_Par(a, 5) * f, Refined_Sigma(at.Atom_Par_Number(a, 5)) * f);
        } else {
            row += "  ?";
        }
        o.L(row + " " + d.adp_type + " " + sym);
        // The atom's main row is already written by now, so leaving early only keeps it out of the
        // second loop.
        if (!d.anisotropic_row) continue;
        std::string arow = " " + label;
        // The six components must come in the order 11, 22, 33, 12, 13, 23, which is the order of
        // the names below. With the label and the type symbol this makes eight values for eight
        // names.
        for (std::size_t k = 0; k < 6; ++k) arow += " " + Value_Su(d.u[k], d.su[k]);
        aniso.push_back(arow + "  " + sym);
    }
    // The loop only with rows: atoms of N_t 4 or 5 alone give none.
    if (!aniso.empty()) {
        o.Blank();
        o.L("loop_");
        for (std::string_view n : {"_atom_site_aniso_label", "_atom_site_aniso_U_11", "_atom_site_aniso_U_22",
                                   "_atom_site_aniso_U_33", "_atom_site_aniso_U_12", "_atom_site_aniso_U_13",
                                   "_atom_site_aniso_U_23", "_atom_site_aniso_type_symbol"})
            o.L("    " + std::string(n));
        for (const std::string& r : aniso) o.L(r);
    }
    o.Blank();
    o.L("# Note: if the displacement parameters were refined anisotropically");
    o.L("# the U matrices should be given as for single-crystal studies.");
    o.Blank();
}

// A loop with a single row for the author to fill in. The row gets one "?" per name, since the
// number of values in a CIF loop must be a multiple of the number of names. The width has to
// exceed the indent plus the longest name for the names to line up.
void Placeholder_Loop(Lines& o, std::initializer_list<std::string_view> names, std::string_view indent,
                      std::size_t width)
{
    o.L("loop_");
    for (std::string_view n : names) o.L(text::Pad(std::string(indent) + std::string(n), width));
    std::string row = std::string(indent);
    // The first "?" has no gap in front, the others three blanks: three names give "?   ?   ?"
    // after the indent.
    for (std::size_t k = 0; k < names.size(); ++k) row += k == 0 ? "?" : "   ?";
    o.L(row);
    o.Blank();
}

// Takes nothing from the job, not even the phase: distances and angles are left to the author, and
// each phase block gets the same text.
void Geometry(Lines& o)
{
    o.Rule_Line();
    o.Blank();
    o.L("# 10. DISTANCES AND ANGLES / MOLECULAR GEOMETRY ");
    o.Blank();
    o.L("_geom_special_details                ?");
    o.Blank();
    Placeholder_Loop(o, {"_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2", "_geom_bond_site_symmetry_1",
                         "_geom_bond_site_symmetry_2", "_geom_bond_distance", "_geom_bond_publ_flag"},
                     "    ", 34);
    Placeholder_Loop(o, {"_geom_contact_atom_site_label_1", "_geom_contact_atom_site_label_2", "_geom_contact_distance",
                         "_geom_contact_site_symmetry_1", "_geom_contact_site_symmetry_2", "_geom_contact_publ_flag"},
                     "    ", 36);
    Placeholder_Loop(o, {"_geom_angle_atom_site_label_1", "_geom_angle_atom_site_label_2", "_geom_angle_atom_site_label_3",
                         "_geom_angle_site_symmetry_1", "_geom_angle_site_symmetry_2", "_geom_angle_site_symmetry_3",
                         "_geom_angle", "_geom_angle_publ_flag"},
                     "", 30);
    Placeholder_Loop(o, {"_geom_torsion_atom_site_label_1", "_geom_torsion_atom_site_label_2",
                         "_geom_torsion_atom_site_label_3", "_geom_torsion_atom_site_label_4",
                         "_geom_torsion_site_symmetry_1", "_geom_torsion_site_symmetry_2",
                         "_geom_torsion_site_symmetry_3", "_geom_torsion_site_symmetry_4", "_geom_torsion",
                         "_geom_torsion_publ_flag"},
                     "", 32);
    Placeholder_Loop(o, {"_geom_hbond_atom_site_label_D", "_geom_hbond_atom_site_label_H", "_geom_hbond_atom_site_label_A",
                         "_geom_hbond_site_symmetry_D", "_geom_hbond_site_symmetry_H", "_geom_hbond_site_symmetry_A",
                         "_geom_hbond_distance_DH", "_geom_hbond_distance_HA", "_geom_hbond_distance_DA",
                         "_geom_hbond_angle_DHA", "_geom_hbond_publ_flag"},
                     "", 30);
    o.Rule_Line();
    o.Blank();
    o.Rule_Line();
    o.L("# Additional structures (last six sections and associated data_? identifiers) ");
    o.L("# may be added at this point.                                                 ");
    o.Rule_Line();
}

// Written once after the last phase. The lines are appended directly to the record list by the
// helper.
void Closing(Lines& o)
{
    o.Blank();
    Character_Set_Lines(o.r);
}

}  // namespace

// Puts the file together: the heading and global block once, then sections 5 to 10 as a data block
// of its own for each phase, then the closing lines. It touches no file, so the text can be had
// without writing it. With nph 0 there are no phase blocks, only the common parts.
std::vector<std::string> Structure_CIF_Records(Integer nph, Integer p)
{
    const Job_Model& m = Job();
    Lines o;
    Header(o);
    Global_Block(o);
    // CIF requires each data block name to be unique within a file. The set starts with the name
    // of the global block and is handed on from phase to phase; creating it inside the loop would
    // lose the names already given.
    std::set<std::string> used{"global"};
    // Held to NPHT, the number of phases the model has room for, so a larger nph cannot index past
    // the phase arrays.
    for (Integer ph = 1; ph <= std::min<Integer>(nph, NPHT); ++ph) {
        o.Blank();
        const std::string name(m.Phases.Phase_Name(ph).value);
        o.L("data_" + Cif_Block_Name(name.substr(0, std::min<std::size_t>(30, name.size())), ph, used));
        Chemical_Data(o, ph, p);
        Crystal_Data(o, ph, p);
        Experimental_Data(o, ph, p);
        Refinement_Data(o, ph, p);
        Atom_Sites(o, ph);
        Geometry(o);
    }
    Closing(o);
    // A member of a local object is not moved on return by itself; without the explicit move all
    // the records would be copied.
    return std::move(o.r);
}

// The records are complete before the writer is called, so no file is opened while the text is
// still being built.
void Write_Structure_CIF(std::string_view file_name, Integer nph, Integer p)
{
    const std::vector<std::string> records = Structure_CIF_Records(nph, p);
    Write_Whole_File(file_name, Cif_Unit, records);
}

// Entry 0 of the data file names holds the job code, entries from 1 on those of the patterns. For
// code "job", a single pattern gives job.cif and pattern 2 of several gives job_2.cif; when Rpa is
// -4 or -5 and the data file of pattern 2 is "bank", the name is bank_2.cif.
std::string Structure_CIF_Name(Integer p)
{
    const Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    const std::string code(text::Trimmed(m.Patterns.Data_File_Name(0).value));
    // Tested first, so a job with Cry other than 0 is named after its code even when Rpa asks for
    // data file names.
    if (f.Cry != 0) return code + ".cif";
    const bool by_data = f.Rpa == -4 || f.Rpa == -5;
    // The range test guards the array: a p outside 1 to NPATT falls back on the job code.
    const std::string root = by_data && p >= 1 && p <= NPATT ? std::string(text::Trimmed(m.Patterns.Data_File_Name(p).value)) : code;
    if (f.N_Patterns <= 1) return root + ".cif";
    // The pattern number stays in the name even when the root is the data file, so two patterns
    // that share a data file name still get separate files.
    return io::Format("(a,a,i0,a)", {root, "_", p, ".cif"});
}

// The entry point for a run. Rpa of -1, -4 or -5 asks for the files; any other value leaves
// without writing anything.
void Write_Run_CIF_Files()
{
    const Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    if (f.Rpa != -1 && f.Rpa != -4 && f.Rpa != -5) return;
    // The count is tested first, so Mag_Only is not read when there is no phase 1. A job whose
    // first phase is magnetic only gets none of the files, the VESTA file included, which is why
    // this comes before that call.
    if (f.Nph >= 1 && m.Phases.Mag_Only(1)) return;
    Write_VESTA_File();
    // After the job's code, not the data file's: two jobs on one data file keep their own.
    const std::string code(text::Trimmed(m.Patterns.Data_File_Name(0).value));
    // Gives job_prof.cif for one pattern and job_2_prof.cif for pattern 2 of several. The ending
    // "_prof" keeps the profile file from taking the name of the structure file.
    auto profile_name = [&](Integer p) {
        return f.N_Patterns <= 1 ? code + "_prof.cif" : io::Format("(a,a,i0,a)", {code, "_", p, "_prof.cif"});
    };
    // Such a job gets one structure file, built with pattern 1, and no profile file, whatever its
    // number of patterns.
    if (f.Cry != 0) {
        Write_Structure_CIF(Structure_CIF_Name(1), f.Nph, 1);
    } else if (f.N_Patterns == 1) {
        Write_Structure_CIF(Structure_CIF_Name(1), f.Nph, 1);
        // A pattern with its Int flag set has no profile file, though its structure file is still
        // written; the loop below keeps to the same rule.
        if (!m.Patterns.Int(1)) Write_Profile_CIF(profile_name(1), 1);
    } else {
        // Each pattern gets a structure file of its own with all the phases, as cell, radiation
        // and agreement factors change with the pattern. With no patterns the loop does not run.
        for (Integer p = 1; p <= f.N_Patterns; ++p) {
            if (!m.Patterns.Int(p)) Write_Profile_CIF(profile_name(p), p);
            Write_Structure_CIF(Structure_CIF_Name(p), f.Nph, p);
        }
    }
}

}  // namespace bremtok::engine

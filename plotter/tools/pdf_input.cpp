// The pair-distribution program's input dialog, its KVF file and its run from the plot.
#include "plotter/tools/pdf_input.h"

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/structure/kvf_lines.h"
#include "halvane/structure/kvf_writers.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/profiles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/tools/tool_programs.h"
#include "resources/pendrake/run_dialogs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;
namespace sf = halvane::structure_files;
namespace cells = halvane::cells;
namespace atoms = halvane::atoms;
namespace symmetry = halvane::symmetry;

namespace {

// Split_Atoms_Panel both cuts and pads to this width, so the lines it hands to the atom reader are
// equally long.
constexpr std::size_t Panel_Line_Width = 132;
constexpr std::string_view CRLF = "\r\n";
// The order is that of Pdf_Input_State::settings: field i shows and fills settings[i].
// Pdf_Kvf_Head and Write_Pdf_Kvf pick the settings by number, so a change of order here has to be
// made in the array and in both of them too.
constexpr int Setting_Fields[8] = {res::Pdf_Rmin, res::Pdf_Rmax, res::Pdf_Rstep, res::Pdf_Qmax,
                                   res::Pdf_Qbroad, res::Pdf_Qdamp, res::Pdf_Linear, res::Pdf_Quadratic};
constexpr std::string_view Default_Output = "PDF_KVF_File.kvf";
// Shown while no complete structure is kept. Pdf_Input_State starts with the same eight numbers.
constexpr std::array<float, 8> Default_Settings = {0.5f, 20.0f, 0.01f, 30.0f, 0.02f, 0.012f, 0.1f, 0.2f};

// One import button and what it needs: the selector's filter and title, the mode handed to the
// structure reader, and the word that names the file type in the message about missing atoms.
struct Import_Kind {
    int button;
    std::string_view filter, title, mode, file_word;
};
constexpr Import_Kind Imports[] = {
    {res::Pdf_Import_Cif, "Select a CIF file (*.cif)|*.cif|", "Import a CIF to a KVF file", "CIF", "CIF"},
    {res::Pdf_Import_Kvf, "Select a KVF file (*.kvf)|*.kvf|", "Import a KVF file", "KVF", "KVF"},
    {res::Pdf_Import_Pcr, "Select a PCR file (*.pcr)|*.pcr|", "Import a PCR file", "PCR", "PCR"},
    {res::Pdf_Import_Shelx, "Select a SHELX file (*.res,*.inp)|*.res;*.inp|", "Import a SHELX file", "SHX", "SHELX"},
};

std::string Field_Text(int field)
{
    std::string t;
    kit::WDialogGetString(field, t);
    return t;
}

// Values go out with four decimals, 0.012 as 0.0120, and Serve_Pdf_Input_Dialog reads them back
// from the fields when the file is written.
void Put_Settings(const std::array<float, 8>& values, std::string_view output)
{
    for (int i = 0; i < 8; ++i) kit::WDialogPutReal(Setting_Fields[i], values[static_cast<std::size_t>(i)], "(f10.4)");
    kit::WDialogPutString(res::Pdf_Output, output);
}

// Shows the structure as text and keeps the same three texts in the state, since
// Open_Pdf_Input_Dialog refills the fields from the texts and not from the structure.
void Put_Structure(Pdf_Input_State& s)
{
    std::string cell, spg, atoms_text;
    Structure_Texts(s, cell, spg, atoms_text);
    s.cell_text = cell;
    s.spg_text = spg;
    s.atoms_text = atoms_text;
    kit::WDialogPutString(res::Pdf_Cell, s.cell_text.trimmed());
    kit::WDialogPutString(res::Pdf_Space_Group, s.spg_text.trimmed());
    kit::WDialogPutString(res::Pdf_Atoms, s.atoms_text);
}

// An import into the kept structure; a failure shows its box and changes nothing.
void Import(const Import_Kind& kind, Pdf_Input_State& s)
{
    // The selector starts from the last import's name.
    std::string name(s.import_file.trimmed());
    kit::WSelectFile(kind.filter, 40, name, kind.title, 512);
    name = std::string(text::Trimmed(name));
    if (kit::Exit_State() != kit::Common_OK || name.empty()) return;
    // Kept before the file is read, because Pdf_Kvf_Head names this file in the title and the next
    // selection starts from it.
    s.import_file = name;
    // The file is read into a separate state, so a reader that stops halfway leaves the kept cell,
    // group and atoms whole.
    Pdf_Input_State read;
    sf::Read_Structure_File(name, read.cell, read.spg, read.atoms, kind.mode);
    // A file read without an error but holding no atoms is refused as well; it then gets the
    // second text, for a CIF "The number of atoms is zero!, Check the CIF file".
    if (sf::Structure_File_Error || read.atoms.Num_Atoms <= 0) {
        const std::string why = sf::Structure_File_Error && !text::Is_Blank(sf::Structure_File_Message.str())
                                    ? std::string(text::Trimmed(sf::Structure_File_Message.str()))
                                    : "The number of atoms is zero!, Check the " + std::string(kind.file_word) + " file ";
        // The error flag is shared by the structure readers, so it is reset once the message has
        // been copied into why.
        sf::Clear_Structure_File_Error();
        boxes::Error_Message(why);
        return;
    }
    // Just the structure is taken over; settings, radiation and output name stay as they were.
    s.cell = read.cell;
    s.spg = read.spg;
    s.atoms = read.atoms;
    Put_Structure(s);
}

}  // namespace

// One state for the whole program, made at the first call; callers hold a reference to it, so what
// they change is kept for the next opening.
Pdf_Input_State& Pdf_Input()
{
    static Pdf_Input_State s;
    return s;
}

bool Split_Atoms_Panel(std::string_view text, std::vector<std::string>& lines, std::string& error)
{
    lines.clear();
    std::size_t count = 0;
    // Each turn takes one segment and moves past its line feed. "A\r\nB" gives "A", then "B"
    // without a line feed; a text that ends in a line feed adds no empty line after it.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        std::string_view segment = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (segment.ends_with('\r')) segment.remove_suffix(1);
        // Blank lines count towards the limit although they are not returned. The 401st segment
        // ends the split, and the lines gathered so far are dropped.
        if (++count > Max_Atoms_Panel_Lines) {
            error = "The atoms panel holds more than " + std::to_string(Max_Atoms_Panel_Lines) + " lines";
            lines.clear();
            return false;
        }
        std::string line = text::Pad(segment.substr(0, Panel_Line_Width), Panel_Line_Width);
        if (!text::Is_Blank(line)) lines.push_back(std::move(line));
    }
    return true;
}

// Cell, group and atoms are read into locals in this order, and the first that fails sets the
// message. The target is written at the end, when all three have passed.
bool Read_Structure_Panel(std::string_view cell_text, std::string_view spg_text, std::string_view atoms_text,
                          Pdf_Input_State& into, std::string& error)
{
    halvane::math3d::Vec3_SP lengths{0.0f, 0.0f, 0.0f}, angles{-1.0f, -1.0f, -1.0f};
    cells::Cell_Type cell;
    const int read = io::Read_List_Internal(cell_text, {lengths[0], lengths[1], lengths[2], angles[0], angles[1], angles[2]});
    // The cell is built only from a complete read; a failed read and a cell that Set_Crystal_Cell
    // refuses give the same message.
    if (read == 0) cells::Set_Crystal_Cell(lengths, angles, cell);
    if (read != 0 || cells::Cell_Error) {
        cells::Clear_Cell_Error();
        error = "The cell needs six numbers: a b c alpha beta gamma";
        return false;
    }
    symmetry::Space_Group_Type spg;
    // The flag is shared, so it is cleared first; an error left from earlier would otherwise
    // refuse a good symbol.
    symmetry::Symmetry_Error = false;
    symmetry::Set_SpaceGroup(text::Trimmed(spg_text), spg);
    bool known = false;
    // The flag alone does not decide: the group must also have come back with one of the listed
    // crystal systems, and a blank symbol is refused whatever came back.
    for (const auto& system : symmetry::Crystal_System_Names) known = known || spg.Crystal_System == system;
    if (symmetry::Symmetry_Error || !known || text::Is_Blank(spg_text)) {
        symmetry::Symmetry_Error = false;
        error = "The space group " + std::string(text::Trimmed(spg_text)) + " is not known";
        return false;
    }
    std::vector<std::string> lines;
    if (!Split_Atoms_Panel(atoms_text, lines, error)) return false;
    // The list is allocated before the lines are parsed, so the atoms are counted first: lines
    // whose first four letters are ATOM in either case. An atom with its anisotropic line below it
    // counts as one.
    int n = 0;
    for (const std::string& l : lines) {
        std::string word = text::Adjust_Left(l).substr(0, 4);
        for (char& c : word) c = text::To_Upper(c);
        n += word == "ATOM" ? 1 : 0;
    }
    atoms::Atom_List_Type list;
    int status = 0;
    sf::Clear_Structure_File_Error();
    atoms::Allocate_Atom_List(n, list, &status);
    // The range is given from 1 to the number of lines, both included, and parsing is skipped when
    // the allocation failed.
    if (status == 0) sf::Get_Atoms_From_Lines(lines, 1, static_cast<int>(lines.size()), list);
    if (status != 0 || sf::Structure_File_Error) {
        sf::Clear_Structure_File_Error();
        error = "Error reading the atoms panel!";
        return false;
    }
    // Nothing can fail from here on. The texts are kept as typed, so a reopened dialog shows the
    // user's own wording and not the formatted one.
    into.cell = cell;
    into.spg = spg;
    into.atoms = list;
    into.cell_text = cell_text;
    into.spg_text = spg_text;
    into.atoms_text = std::string(atoms_text);
    return true;
}

// The way back from Read_Structure_Panel: the texts must stay readable by it, with six numbers for
// the cell and "Atom" as the first word of an atom's line.
void Structure_Texts(const Pdf_Input_State& s, std::string& cell_text, std::string& spg_text, std::string& atoms_text)
{
    const auto& l = s.cell.Cell_Lengths;
    const auto& a = s.cell.Cell_Angles;
    cell_text = io::Format("(3f12.5,3f10.4)", {l[0], l[1], l[2], a[0], a[1], a[2]});
    spg_text = s.spg.HM_Symbol.str();
    atoms_text.clear();
    for (int i = 0; i < s.atoms.Num_Atoms; ++i) {
        const atoms::Atom_Type& t = s.atoms.Atoms[static_cast<std::size_t>(i)];
        std::string line = "Atom " + std::string(t.Label.trimmed()) + "  " + t.Chem_Symbol.str() + "  " +
                           io::Format("(5f9.5)", {t.X[0], t.X[1], t.X[2], t.Biso, t.Occ});
        atoms_text += std::string(text::Trimmed(line)) + std::string(CRLF);
        // The anisotropic line comes directly below its atom and starts with the kind of its U
        // values.
        if (t.Thermal_Kind == "aniso") {
            line = t.U_Kind.str() + "    " + io::Format("(6f12.6)", {t.U[0], t.U[1], t.U[2], t.U[3], t.U[4], t.U[5]});
            atoms_text += std::string(text::Trimmed(line)) + std::string(CRLF);
        }
    }
}

// PHASE_01 has to stay last, since Write_Pdf_Kvf puts the cell, group and atoms directly after
// these lines.
std::vector<std::string> Pdf_Kvf_Head(const Pdf_Input_State& s, bool imported)
{
    const auto& v = s.settings;
    // The file wants Rmin, Rstep, Rmax while the settings hold Rmin, Rmax, Rstep, hence 0, 2, 1:
    // the default settings give 0.5000, 0.0100, 20.0000. DAMP and BROAD are likewise swapped
    // against the array, 0.0120 from number 5 and 0.0200 from number 4.
    return {"PATTERN_1   1.00",
            imported ? "Title   KVF-file imported from file:" + std::string(s.import_file.trimmed())
                     : std::string("Title   KVF-file created by Pendrake-2006:"),
            "!           Rmin    Rstep     Rmax ",
            "PDF_RANGE " + io::Format("(3f9.4)", {v[0], v[2], v[1]}),
            "QMAX  " + io::Format("(f9.4)", {v[3]}),
            "DAMP  " + io::Format("(f9.4)", {v[5]}),
            "BROAD " + io::Format("(f9.4)", {v[4]}),
            std::string("JOBTYPE ") + (s.radiation == 2 ? "X-rays" : "Neutrons"),
            "PHASE_01   1.00"};
}

bool Write_Pdf_Kvf(const std::string& file, const Pdf_Input_State& s, bool imported)
{
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0 || io::Open_Whole_File(unit, file) != 0) return false;
    bool written = true;
    // After the first record that fails, the && skips the remaining ones.
    for (const std::string& line : Pdf_Kvf_Head(s, imported)) written = written && io::Write_Record(unit, line) == 0;
    sf::Write_KVF(unit, s.cell, s.spg, s.atoms);
    written = written && io::Write_Record(unit, "DELTAS" + io::Format("(2f9.4)", {s.settings[6], s.settings[7]})) == 0;
    // Close_Unit stands before the && so that the unit is closed after a failed record too; it is
    // told of that failure, and a failed close also makes the result false.
    return io::Close_Unit(unit, !written) == 0 && written;
}

void Open_Pdf_Input_Dialog()
{
    Pdf_Input_State& s = Pdf_Input();
    kit::WDialogLoad(res::Dialog_Pdf_Input);
    // All three texts are needed to count as a kept structure; if one is blank, the default
    // settings and neutrons are shown instead.
    if (!text::Is_Blank(s.cell_text.str()) && !text::Is_Blank(s.spg_text.str()) && !text::Is_Blank(s.atoms_text)) {
        kit::WDialogPutString(res::Pdf_Cell, s.cell_text.trimmed());
        kit::WDialogPutString(res::Pdf_Space_Group, s.spg_text.trimmed());
        kit::WDialogPutString(res::Pdf_Atoms, s.atoms_text);
        Put_Settings(s.settings, s.output_name.trimmed());
        kit::WDialogPutRadioButton(s.radiation == 2 ? res::Pdf_X_Rays : res::Pdf_Neutrons);
    } else {
        Put_Settings(Default_Settings, Default_Output);
        kit::WDialogPutRadioButton(res::Pdf_Neutrons);
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// Each turn handles one button. An import fills the fields and waits for the next button; Save and
// Run read the fields, write the file and leave. A refused panel or a failed write shows its box
// and keeps the dialog open for correction.
void Serve_Pdf_Input_Dialog(std::string& file_name, int& status)
{
    Pdf_Input_State& s = Pdf_Input();
    file_name.clear();
    status = 0;
    bool imported = false;
    for (;;) {
        const int button = Next_Dialog_Button(res::Dialog_Pdf_Input);
        // Selected anew in each turn, before its fields are read or filled, as the file selector
        // or a message box may have come between.
        kit::WDialogSelect(res::Dialog_Pdf_Input);
        for (const Import_Kind& kind : Imports) {
            if (button != kind.button) continue;
            imported = true;
            Import(kind, s);
        }
        if (button == kit::Common_Cancel) break;
        if (button != res::Pdf_Save && button != res::Pdf_Run) continue;
        std::string error;
        // The fields are read into a copy, so the kept state changes only after the file has been
        // written.
        Pdf_Input_State read = s;
        if (!Read_Structure_Panel(Field_Text(res::Pdf_Cell), Field_Text(res::Pdf_Space_Group),
                                  Field_Text(res::Pdf_Atoms), read, error)) {
            boxes::Error_Message(error);
            continue;
        }
        for (int i = 0; i < 8; ++i) kit::WDialogGetReal(Setting_Fields[i], read.settings[static_cast<std::size_t>(i)]);
        int radio = 0;
        kit::WDialogGetRadioButton(res::Pdf_Neutrons, radio);
        // Any answer other than the X-ray button counts as neutrons.
        read.radiation = radio == res::Pdf_X_Rays ? 2 : 1;
        const std::string name(text::Trimmed(Field_Text(res::Pdf_Output)));
        read.output_name = name;
        if (!Write_Pdf_Kvf(name, read, imported)) {
            boxes::Error_Message("The file " + name + " could not be written\r" + io::Write_Failure_Message(name));
            continue;
        }
        s = std::move(read);
        file_name = name;
        // Here -1 asks the caller for a run and is no failure; Run_PDF_Program uses the same value
        // for a run without a profile.
        if (button == res::Pdf_Run) status = -1;
        break;
    }
    kit::WDialogUnload(res::Dialog_Pdf_Input);
}

void Prepare_PDF_Input_File(std::string& file_name, int& status)
{
    Open_Pdf_Input_Dialog();
    Serve_Pdf_Input_Dialog(file_name, status);
}

void Run_PDF_Program(std::string& file_name, int& status)
{
    // Set first, so that every early return below reports failure; only the last line sets 0.
    status = -1;
    const char sep = Start_Config().Separator;
    const std::string whole(text::Trimmed(file_name));
    const Plot_Preferences& p = Preferences();
    std::vector<std::string> argv = Console_Words(p.Console_Prefix);
    argv.push_back(Tool_Program(p.Suite_Path, Start_Config().Pdf_Program));
    // The run works in the file's folder, on its bare name.
    if (const std::size_t s = whole.rfind(sep); s != std::string::npos && s > 0 && !kit::IOsDirChange(whole.substr(0, s))) {
        kit::Clear_Error();
        boxes::Error_Message("The folder " + whole.substr(0, s) + " cannot be entered");
        return;
    }
    // The caller's name becomes the bare one: with '/' as separator, "/data/ni.kvf" is run in
    // "/data" as "ni.kvf".
    file_name = Bare_Name(whole, sep);
    // Only the last extension goes, "ni.300K.kvf" giving "ni.300K"; a name without a dot is taken
    // whole, as substr accepts npos as a length.
    const std::size_t dot = file_name.rfind('.');
    const std::string code = file_name.substr(0, dot);
    argv.push_back(file_name);
    argv.emplace_back("calcp");
    // Note_Outputs is an argument, so it is evaluated before the run starts and sees the state of
    // the .prf file from before it.
    const std::optional<std::string> profile = Run_For_Profile(argv, Note_Outputs({code + ".prf"}), code + "_pdf.out");
    if (!profile || !Load_Run_Profile(*profile)) return;
    // Must follow the load: nperfiles is a count, so the last loaded profile is at nperfiles - 1.
    Set_Axis_Titles(Loaded().Profiles[static_cast<std::size_t>(Loaded().nperfiles - 1)].Scattering_Variable.trimmed(), "PRF");
    status = 0;
}

}  // namespace bremtok::pendrake

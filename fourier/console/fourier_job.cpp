// The job record's reset, message routing and text-file reading.
#include "fourier/console/fourier_job.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/messages.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/structure/structure_file_state.h"

namespace bremtok::fourier {

// Assigning a fresh record clears everything, Run_Error and the file names included, so this must
// run before anything is stored in the job.
void Init_Fourier_Job(Fourier_Job& job)
{
    job = Fourier_Job{};
    atoms::Allocate_Atom_List(Max_Atoms, job.Atoms);
    // The count is also the index of the next free slot, as Append_Atom uses it.
    job.Atoms.Num_Atoms = 0;
}

void Job_Error(Fourier_Job& job, std::string_view text)
{
    job.Run_Error = true;
    job.Last_Message = std::string(text);
    // The place is added only when the text does not already name a line, so a reading-layer
    // refusal that gives one is not given a second.
    if (!job.Error_Where.empty() && text.find(" line") == std::string_view::npos) job.Last_Message += job.Error_Where;
    // From here text views Last_Message, so that listing and console get the words with the place;
    // Last_Message must not change before both are written.
    text = job.Last_Message;
    if (job.Listing_Unit > 0) halvane::messages::Report_Error(text, job.Listing_Unit);
    // The console too: a run from a terminal or a front end must say why it failed.
    halvane::messages::Report_Error(text, halvane::io::Console_Out);
}

void Job_Info(Fourier_Job& job, std::string_view text)
{
    job.Last_Message = std::string(text);
    // Before the listing is open the text is kept in Last_Message alone; unlike an error or a
    // warning it does not go to the console.
    if (job.Listing_Unit > 0) halvane::messages::Print_Info_Line(text, job.Listing_Unit);
}

void Job_Warning(Fourier_Job& job, std::string_view text)
{
    // Last_Message stays as it was, so a warning does not hide an earlier error from a caller that
    // checks it.
    const std::string line = " => " + std::string(text);
    if (job.Listing_Unit > 0) halvane::io::Write_Record(job.Listing_Unit, line);
    halvane::io::Write_Record(halvane::io::Console_Out, line);
}

void Job_Note(Fourier_Job& job, std::string_view text)
{
    // Appended after a line break, so that the error and its note are both found in Last_Message.
    job.Last_Message += "\n" + std::string(text);
    Job_Warning(job, text);
}

Line_Numbers Read_Numbers(std::string_view line)
{
    Line_Numbers n;
    halvane::strings::GETNUM(line, n.value, n.ivalue, n.count);
    return n;
}

std::string Take_Word(std::string& line)
{
    // As long as the line itself, so a word that fills the whole line still fits.
    std::string word(line.size(), ' ');
    halvane::strings::Cut_String(line, nullptr, &word);
    return std::string(halvane::text::Trimmed(word));
}

std::string File_Name_Of(std::string_view rest)
{
    // For a blank rest, find_first_not_of gives npos, and the min turns this into an empty name;
    // substr would throw on npos.
    const std::string_view r = halvane::text::Trimmed(rest.substr(std::min(rest.find_first_not_of(" \t"), rest.size())));
    if (r.empty() || r[0] != '"') return std::string(r);
    // "my data.fou" in quotes gives my data.fou, and text after the closing quote is dropped.
    // Without a closing quote the name runs to the end.
    const std::size_t close = r.find('"', 1);
    return std::string(r.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

std::string Written_File_Name(std::string_view name)
{
    const std::string n(halvane::text::Trimmed(name));
    // A name holding a quote is written bare: the rest of the line gives it back.
    return n.find_first_of(" \t") == std::string::npos || n.find('"') != std::string::npos ? n : "\"" + n + "\"";
}

void Append_Atom(Fourier_Job& job, std::string_view label, const Line_Numbers& n, std::string_view full_message)
{
    // A full list is no error: the atom is left out, Run_Error stays unset and the reading can go
    // on.
    if (job.Atoms.Num_Atoms >= Max_Atoms) return Job_Info(job, full_message);
    atoms::Atom_Type& a = job.Atoms.Atoms[job.Atoms.Num_Atoms++];
    a = atoms::Atom_Type{};
    a.Label = label;
    std::string symbol;
    halvane::scattering::Get_Chemical_Symbol(label, symbol);
    a.Chem_Symbol = symbol;
    a.X = {n.value[0], n.value[1], n.value[2]};
    a.Active = true;
    a.Occ = n.count == 4 ? n.value[3] : 0.0f;
}

std::string Read_Data_Lines(const std::string& file_name, std::vector<std::string>& lines, bool& unended)
{
    halvane::reading::Text_File file;
    std::string refusal = halvane::reading::Read_Text_File(file_name, file);
    lines = std::move(file.lines);
    unended = file.unended;
    // A refused file leaves no lines behind, so a caller cannot work on part of one.
    if (!refusal.empty()) lines.clear();
    return refusal;
}

namespace {
namespace reading = halvane::reading;
constexpr reading::Word_Rules Atom_Rules{.comment = "!"};
constexpr reading::Range Coordinate{-Max_Coordinate, Max_Coordinate};
constexpr reading::Range Occupancy{0.0, 1000.0};
// What an atom's label holds: a longer one is refused, never cut (two labels cut alike would be
// one atom).
constexpr std::size_t Label_Length = 10;
}  // namespace

std::string Read_Atom_Record(const reading::Record& r, std::string& label, Line_Numbers& n)
{
    label.clear();
    n = Line_Numbers{};
    const std::vector<reading::Word> words = reading::Words(r.text, Atom_Rules);
    if (words.empty()) return reading::Missing_Item_Refusal(r, 1, "label");
    label = std::string(words[0].text);
    float as_number = 0.0f;
    // A first word that reads as a number, as in "0.25 0.5 0.1", means the label was left out;
    // taking it as a label would shift the coordinates by one. as_number itself is not used.
    if (reading::Meant_As_Number(label) && reading::Number_Problem(label, as_number).empty())
        return reading::Refusal(r, 1, "label", label, "is a number, not the name of an atom");
    if (label.size() > Label_Length)
        return reading::Refusal(r, 1, "label", label, "is longer than the " + std::to_string(Label_Length) + " characters of a label");
    // The label is read a second time as the first item, which keeps the item numbers in a refusal
    // in step with the record.
    std::string whole;
    std::size_t taken = 0;
    if (std::string refusal = reading::Read_Items(r,
                                                  {{whole, "label"},
                                                   {n.value[0], "x", Coordinate},
                                                   {n.value[1], "y", Coordinate},
                                                   {n.value[2], "z", Coordinate},
                                                   {n.value[3], "occupancy", Occupancy, true}},
                                                  Atom_Rules, true, &taken);
        !refusal.empty())
        return refusal;
    // taken counts the label too: five items are label, x, y, z and occupancy, which makes four
    // numbers. Append_Atom tells a given occupancy by this 4.
    n.count = taken >= 5 ? 4 : 3;
    return {};
}

}  // namespace bremtok::fourier

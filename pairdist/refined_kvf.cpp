// The refined kvf file.
#include "pairdist/refined_kvf.h"

#include <ctime>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/base/value_sigma.h"
#include "halvane/structure/kvf_writers.h"
#include "pairdist/pdf_job.h"
#include "pairdist/program_stops.h"
#include "pairdist/text_utilities.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace hs = halvane::strings;

namespace {

// Two readings of one input line: copied keeps the case and indentation for lines written back
// unchanged, while work, keyword and first serve only to recognise the line and to feed
// Reduced_Instruction.
struct Line_View {
    std::string copied;   // trailing blanks off
    std::string work;     // left-adjusted, upper case, 132 characters
    std::string keyword;  // first word of work
    char first = ' ';     // first non-blank character
};

// A blank or empty line gets first = ' ', which Skipped tests. "  Damp 0.05" gives first 'D' and
// keyword "DAMP". Only a blank ends the keyword; without one the whole of work is the keyword.
Line_View View(const std::string& line)
{
    Line_View v;
    v.copied = std::string(tx::Trimmed(line));
    const std::string left = tx::Adjust_Left(line);
    v.first = left.empty() ? ' ' : left[0];
    v.work = hs::U_Case(left.substr(0, std::min<std::size_t>(left.size(), 132)));
    v.keyword = v.work.substr(0, v.work.find(' '));
    return v;
}

// Exact, case-sensitive comparison: the keys must be in upper case because View upper-cases the
// keyword.
bool Is_Any(const std::string& k, std::initializer_list<const char*> keys)
{
    for (const char* s : keys)
        if (k == s) return true;
    return false;
}

// Get_Value_Sigma_Text fills a field of 40 blanks; the blanks on both sides are then removed, so
// each caller sets its own spacing.
std::string Value_Text(float v, float s)
{
    std::string t(40, ' ');
    hs::Get_Value_Sigma_Text(v, s, t);
    return std::string(tx::Trimmed(tx::Adjust_Left(t)));
}

// Lines starting with '#' are not skipped here: the block loops copy them before they ask this.
bool Skipped(const Line_View& v) { return v.first == '!' || v.first == ' '; }

}  // namespace

// The line is split into words in lower case, the names of the other block kind are erased, and
// the rest is joined by single blanks. With pattern true, "GVARY scalef_01 cell delta1" loses cell
// and delta1 and gives "gvary scalef_01"; with pattern false it gives "gvary cell delta1".
std::string Reduced_Instruction(std::string_view line, bool pattern)
{
    static const std::vector<std::string> phase_names = {"xfract", "delta1", "delta2", "cell", "size", "sharpf", "model_sharpf"};
    static const std::vector<std::string> pattern_names = {"scalef", "qdamp", "qbroad"};
    std::string text = L_Case_Unquoted(hs::U_Case(tx::Adjust_Left(line)));
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        // At the end of the text find gives npos, which min turns into the size; j then equals i
        // after trailing blanks, so no empty word is stored.
        const std::size_t j = std::min(text.find(' ', i), text.size());
        if (j > i) words.push_back(text.substr(i, j - i));
        i = j;
    }
    // A name goes as a whole word only, with its block number if it carries one, so that a
    // name of the other block kind is never left as a different parameter.
    for (const std::string& name : pattern ? phase_names : pattern_names) {
        // Starts at 1 so that the keyword itself is never erased.
        for (std::size_t w = 1; w < words.size(); ++w) {
            const std::string& word = words[w];
            // The numbered form is the name, an underscore and exactly two digits: "scalef_01" has
            // 6 + 3 characters and matches scalef, while "cell_1" does not match cell.
            const bool numbered = word.size() == name.size() + 3 && word.compare(0, name.size(), name) == 0 &&
                                  word[name.size()] == '_' && std::isdigit(static_cast<unsigned char>(word[name.size() + 1])) &&
                                  std::isdigit(static_cast<unsigned char>(word[name.size() + 2]));
            if (word == name || numbered) {
                words.erase(words.begin() + static_cast<long>(w));
                break;
            }
        }
    }
    // Covers an empty line as well as a bare keyword; the callers write nothing for an empty
    // result.
    if (words.size() <= 1) return {};
    std::string out = words[0];
    for (std::size_t w = 1; w < words.size(); ++w) out += " " + words[w];
    return out;
}

// Walks the stored input lines three times: pattern by pattern, phase by phase, then from start to
// end for what the blocks did not take. Refined values come from the job, so it must hold the
// final ones when this is called.
void Write_Refined_KVF(std::string_view file_name, std::optional<float> chi2)
{
    PDF_Job& job = Job();
    const std::string name(tx::Trimmed(file_name));
    int u = -1;
    hs::Get_Free_Unit(u);
    if (u < 1 || io::Open_Whole_File(u, name) != 0) Terminate_Program("Error opening the file: " + name);

    const std::time_t now = std::time(nullptr);
    // tm_mon counts from 0 and tm_year from 1900, hence the + 1 and + 1900 below.
    std::tm t{};
    localtime_r(&now, &t);
    io::Write_Formatted(u, "(a,/,2(a,i2.2),a,i4,2(a,i2.2))",
                        {"! Automatic kvf file with refined parameters", "! Created on ", t.tm_mday, ".", t.tm_mon + 1, ".",
                         t.tm_year + 1900, " at ", t.tm_hour, ":", t.tm_min});
    if (chi2) io::Write_Formatted(u, "(a,g12.5)", {"! => Current Chi2: ", *chi2});
    io::Write_Formatted(u, "(/,a,/)", {"! Patterns and general info block"});

    const auto& lines = job.Input_Lines.Lines;
    // The smaller of the stated count and the real size, so that line numbers 1 to nl can be used
    // with line_at.
    const int nl = std::min<int>(job.Input_Lines.Num_Lines, static_cast<int>(lines.size()));
    const bool plain = job.No_Write_Sigma;
    // Line numbers count from 1 and the vector from 0: line_at(1) is lines[0].
    const auto line_at = [&](int n) -> const std::string& { return lines[static_cast<std::size_t>(n - 1)]; };
    // One refined value after its keyword: a bare F12.5 number when sigmas are not wanted,
    // otherwise the value and sigma text of Value_Text.
    const auto value_line = [&](const std::string& key, float v, float s) {
        if (plain) io::Write_Formatted(u, "(a,f12.5)", {key + " ", v});
        else io::Write_Record(u, key + "   " + Value_Text(v, s));
    };

    for (int p = 1; p <= job.Num_Patterns; ++p) {
        const PDF_Pattern& pat = job.Patterns[static_cast<std::size_t>(p - 1)];
        io::Write_Formatted(u, "(a,i2.2,2x,f6.2)", {"PATTERN_", p, pat.Weight});
        const int first = job.Pattern_Start[static_cast<std::size_t>(p - 1)];
        // Pattern_Start[p] is the start of the next pattern when there is one, so starts of 5 and
        // 20 make the first block 5 to 19. After the last pattern, one is taken off only if
        // Phase_Start[0] is above 1. The loop also caps the block at nl.
        const int last = job.Pattern_Start[static_cast<std::size_t>(p)] - (p < job.Num_Patterns || job.Phase_Start[0] > 1 ? 1 : 0);
        for (int n = first; n <= std::min(last, nl); ++n) {
            const Line_View v = View(line_at(n));
            // These comments stay in place within their block; the closing block passes over them
            // so that they do not appear twice.
            if (v.first == '#') {
                io::Write_Record(u, v.copied);
                continue;
            }
            if (Skipped(v)) continue;
            const std::string& k = v.keyword;
            if (k == "TITLE") io::Write_Record(u, k + "  " + std::string(pat.Title.trimmed()));
            else if ((k == "NO_WRITE_SIGMA" || k == "JUST_CALC") && p == 1) io::Write_Record(u, k);
            else if (k == "GLOBAL_ITERATIONS" && p == 1) io::Write_Formatted(u, "(a,2x,i3)", {k, job.Global_Iterations});
            else if (k == "SCALE_FACTOR") value_line(k, pat.Scale, pat.Scale_Std);
            else if (k == "DAMP") value_line(k, pat.Qdamp, pat.Qdamp_Std);
            else if (k == "BROAD") value_line(k, pat.Qbroad, pat.Qbroad_Std);
            else if (k == "QMAX") io::Write_Formatted(u, "(a,f12.6)", {k, pat.Qmax});
            // Enough digits that a step of 0.005 reads back as itself.
            else if (k == "PDF_RANGE") io::Write_Formatted(u, "(a,2x,3f11.5)", {k, pat.Rmin, pat.Rstep, pat.Rmax});
            else if (Is_Any(k, {"JOBTYPE", "PDFGETFILE", "PDFFORMAT", "PATT_NOACTIVE"})) io::Write_Record(u, v.copied);
            else if (k == "GVARY" || k == "GFIX") {
                // Phase parameter names are taken out here and pattern names in the phase loop, so
                // an instruction that mixes both kinds leaves in each block only what belongs
                // there.
                if (const std::string r = Reduced_Instruction(v.work, true); !r.empty()) io::Write_Record(u, r);
            }
        }
        io::Write_Formatted(u, "(/)", {});
    }

    io::Write_Formatted(u, "(a,/)", {"! Phases info block"});
    for (int f = 1; f <= job.Num_Phases; ++f) {
        const auto fi = static_cast<std::size_t>(f - 1);
        PDF_Phase& ph = job.Phases[fi];
        auto& atoms = job.Asym_Atoms[fi];
        // Without sigmas, the deviations of atoms and cell are set to zero before Write_KVF gets
        // them. atoms refers to the job's own data, so the zeros stay there after the file is
        // written.
        if (plain) {
            io::Write_Formatted(u, "(a,i2.2,2x,f12.5)", {"PHASE_", f, ph.Concentration});
            for (auto& a : atoms.Atoms) {
                a.X_Std = {};
                a.Occ_Std = 0.0f;
                a.Biso_Std = 0.0f;
                a.U_Std = {};
            }
            job.Cells[fi].Cell_Lengths_Std = {};
            job.Cells[fi].Cell_Angles_Std = {};
        } else {
            io::Write_Formatted(u, "(a,i2.2,2x,a)", {"PHASE_", f, Value_Text(ph.Concentration, ph.Concentration_Std)});
        }
        // Title, cell, space group and atoms go out from the job here, so the loop below has no
        // branch for TITLE, CELL, SPGR or ATOM and passes over those lines.
        halvane::structure_files::Write_KVF(u, job.Cells[fi], job.Space_Groups[fi], atoms, ph.Title.trimmed());
        const int first = job.Phase_Start[fi];
        // Runs up to and including the line where the next phase starts; when that is a PHASE_
        // line, the test in the loop drops it.
        const int last = f < job.Num_Phases ? job.Phase_Start[fi + 1] : nl;
        for (int n = first; n <= std::min(last, nl); ++n) {
            const Line_View v = View(line_at(n));
            if (v.first == '#') {
                io::Write_Record(u, v.copied);
                continue;
            }
            if (Skipped(v) || v.work.rfind("PHASE_", 0) == 0 || v.work.rfind("PATTERN_", 0) == 0) continue;
            const std::string& k = v.keyword;
            if (k == "DELTAS") {
                if (plain) io::Write_Formatted(u, "(a,2f12.5)", {k + " ", ph.Delta1, ph.Delta2});
                else
                    io::Write_Record(u, k + "  " + Value_Text(ph.Delta1, ph.Delta1_Std) + "  " +
                                            Value_Text(ph.Delta2, ph.Delta2_Std));
            } else if (k == "SPSIZE" || k == "SPHSIZE") {
                if (plain) io::Write_Formatted(u, "(a,i5,f12.5)", {k + " ", ph.Envelope_Terms, ph.Particle_Size});
                else
                    io::Write_Formatted(u, "(a,i5,a)", {k, ph.Envelope_Terms, "  " + Value_Text(ph.Particle_Size, ph.Particle_Size_Std)});
            } else if (k == "SHARPF") {
                if (plain) io::Write_Formatted(u, "(a,f12.5)", {k + " ", ph.Sharpening});
                else io::Write_Record(u, k + " " + Value_Text(ph.Sharpening, ph.Sharpening_Std));
            } else if (k == "CHEM_FORM") {
                io::Write_Record(u, k + "  " + std::string(ph.Formula.trimmed()));
            } else if (k == "DNS") {
                io::Write_Formatted(u, "(a,2x,f12.6)", {k, ph.Mass_Density});
            } else if (Is_Any(k, {"MODEL_SHARPF", "SUPCEL", "PAIRFILE", "SRATIO", "RCUT", "RESTR_FILE", "NOREST_ANGL",
                                  "NOREST_DIST", "VARY", "FIX", "EQUAL", "VSR_CMD"})) {
                // These lines carry no refined value, so they go back as they were typed.
                io::Write_Record(u, v.copied);
            } else if (k == "GVARY" || k == "GFIX") {
                if (const std::string r = Reduced_Instruction(v.work, false); !r.empty()) io::Write_Record(u, r);
            }
        }
        io::Write_Formatted(u, "(/)", {});
    }

    io::Write_Formatted(u, "(a,/)", {"! Fit info block"});
    // Writes each line whose keyword is not in the list below, such as the lsq_conditions block.
    // The list has to name each keyword that the two loops above or Write_KVF handle: one missing
    // here would be written twice.
    for (int n = 1; n <= nl; ++n) {
        const Line_View v = View(line_at(n));
        if (v.first == '!' || v.first == '#' || v.first == ' ') continue;
        // Tested as prefixes because the keyword carries the block number, as in PHASE_01.
        if (v.work.rfind("PHASE_", 0) == 0 || v.work.rfind("PATTERN_", 0) == 0) continue;
        if (Is_Any(v.keyword, {"TITLE", "ATOM", "SPGR", "CELL", "SUPCEL", "CHEM_FORM", "DNS", "RCUT", "SRATIO", "DELTAS",
                               "SPSIZE", "SPHSIZE", "MODEL_SHARPF", "SHARPF", "PAIRFILE", "SCALE_FACTOR", "DAMP", "BROAD",
                               "QMAX", "PDF_RANGE", "JOBTYPE", "PDFGETFILE", "RESTR_FILE", "NOREST_ANGL", "NOREST_DIST",
                               "PATT_NOACTIVE", "PDFFORMAT", "GVARY", "VARY", "GFIX", "FIX", "EQUAL", "VSR_CMD",
                               "GLOBAL_ITERATIONS", "NO_WRITE_SIGMA", "JUST_CALC"}))
            continue;
        io::Write_Record(u, v.copied);
    }
    io::Close_Unit(u);
}

// Shifts each field down to bit 0 and masks it, undoing the layout of Pack_Pair_Codes; bits 54 to
// 63 are ignored. The word 3077 = 5 + 3 * 1024 gives {5, 3, 0, 0}.
std::array<std::int64_t, 4> Bit_Fields(std::uint64_t word)
{
    const auto field = [word](int low, int bits) {
        return static_cast<std::int64_t>((word >> low) & ((std::uint64_t{1} << bits) - 1));
    };
    return {field(0, 10), field(10, 10), field(20, 20), field(40, 14)};
}

void Unpack_Bit_Fields(halvane::mathgen::Matrix_Ref<int> output, std::span<const std::uint64_t> words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto f = Bit_Fields(words[i]);
        // Words beyond the rows of output are still decoded, so Last_Bit_Fields ends on the last
        // word even when output is shorter. With no words at all it keeps its old value.
        if (i < output.rows)
            for (std::size_t c = 0; c < 4 && c < output.cols; ++c) output(i, c) = static_cast<int>(f[c]);
        Last_Bit_Fields = f;
    }
}

// Unlike the version for many words, this leaves Last_Bit_Fields alone; an output shorter than
// four takes only the first fields.
void Unpack_Bit_Fields_One(std::span<int> output, std::uint64_t word)
{
    const auto f = Bit_Fields(word);
    for (std::size_t c = 0; c < 4 && c < output.size(); ++c) output[c] = static_cast<int>(f[c]);
}

}  // namespace bremtok::pairdist

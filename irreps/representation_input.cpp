// Reader of the representation-analysis input and the listing of a given little group.
#include "irreps/representation_input.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cctype>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/math_state.h"
#include "halvane/base/program.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/crystal/propagation_vectors.h"
#include "halvane/symmetry/it_generators.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/symmetry_state.h"
#include "irreps/irreps_symbolic.h"
#include "irreps/little_group.h"
#include "irreps/modegen_text.h"
#include "irreps/sites.h"
#include "irreps/modegen_text.h"

namespace bremtok::irreps {

namespace io = halvane::io;
namespace str = halvane::strings;
namespace reading = halvane::reading;

namespace {

// Beyond this kR - k has no integer part a float can judge.
constexpr float Max_K_Component = 1000.0f;
// A fractional coordinate or translation beyond this is no site of a cell, far beyond it a
// float no longer steps by one lattice vector; no matrix element or phase of a representation
// reaches it either.
constexpr float Max_Coordinate = 1000.0f;
// Given-group blocks: for each representation, was it announced complex (two lines a matrix).
std::array<bool, Max_Gk_Irreps + 1> Given_Complex{};



// Columns count from 1, so column 10 drops the first nine characters. A line that ends before the
// column gives an empty text, where substr alone could throw.
std::string From_Column(const std::string& line, std::size_t column)
{
    return column - 1 < line.size() ? line.substr(column - 1) : std::string();
}

std::string First_Word(const std::string& line) { return std::string(reading::First_Word(line)); }

// The line's record (lines[at] is the file's line at + 1), from the words after its first.
reading::Record After_Keyword(const std::vector<std::string>& lines, std::size_t at)
{
    std::string_view rest;
    // The keyword asked for is the line's own first word, so the call serves only to set rest to
    // the text behind it.
    reading::Is_Keyword(lines[at], reading::First_Word(lines[at]), &rest);
    return {Modegen().input_file, static_cast<int>(at) + 1, rest};
}

// A refusal of a value of the input: the program's own words, the reading layer's refusal after
// them, and the note of a last line without its line end under it.
[[noreturn]] void Input_Fatal(const std::string& words, const std::string& refusal = {})
{
    const Modegen_State& st = Modegen();
    std::string m = words + (refusal.empty() ? std::string() : ": " + refusal);
    // The note is added only when the last line holds text: a value cut off there may be the very
    // cause of the refusal. It reads st.lines, which Read_Representation_Input fills before it
    // looks at the first keyword.
    if (st.unended && !st.lines.empty() && !Trim_Right(st.lines.back()).empty())
        m += "\n => " + reading::Cut_Refusal(st.input_file, static_cast<int>(st.lines.size()), st.lines.back());
    Modegen_Fatal(m);
}

// The items of a record, each within its range; a refusal stops the run.
void Read_Or_Stop(const reading::Record& r, std::initializer_list<reading::Item> items, const std::string& words)
{
    if (const std::string refusal = reading::Read_Items(r, items, {.comment = "!"}); !refusal.empty()) Input_Fatal(words, refusal);
}

void Write_Banner(int u)
{
    io::Write_List(u, {});
    const std::string frame = "   " + std::string(53, '+');
    io::Write_Formatted(u, "(/,a)", {frame});
    io::Write_Formatted(u, "(a)", {"   +++  PROGRAM: Modegen  Version 5.00, July 2016  +++"});
    io::Write_Formatted(u, "(a)", {"   +++     Representation analysis of Bremtok      +++"});
    io::Write_Formatted(u, "(a,/)", {frame});
    io::Write_Formatted(u, "(a)", {"  The calculation of the IRREPS of the little group is based in "});
    io::Write_Formatted(u, "(a)", {"  the procedure of J. Zak (chains of subgroups of index 2 and 3) as published"});
    io::Write_Formatted(u, "(a)", {"  with the program of Zak, Casher, Gluck and Gur (Benjamin, New York, 1969)"});
    io::Write_Formatted(u, "(a)", {"  The crystallographic calculations use the Halvane library of Bremtok"});
    io::Write_Formatted(u, "(a)", {"  This version continues the earlier representation-analysis program of the suite"});
    io::Write_List(u, {});
}

float Snap_Fraction(float v)
{
    static const float fractions[] = {1.0f / 2, 1.0f / 3, 2.0f / 3, 1.0f / 4, 3.0f / 4, 1.0f / 6,
                                      5.0f / 6, 1.0f / 8, 3.0f / 8, 5.0f / 8, 7.0f / 8};
    for (float f : fractions)
        if (std::fabs(std::fabs(v) - f) < 0.001f) return std::copysign(f, v);
    return v;
}

// Fills gk_irreps from the block whose head is lines[at]. The head gives the number of operators,
// the number of representations and one dimension for each representation. Then each operator has
// its own line, followed by one matrix line per representation and a second line of phases where
// the dimension is negative. A head of 2 2 1 -2 thus needs 1 + 1 + 2 = 4 lines per operator, 8 in
// all.
void Read_Given_Block(const std::vector<std::string>& lines, std::size_t at)
{
    Modegen_State& st = Modegen();
    Gk_Irreps_Type& gk = st.gk_irreps;
    // The type's initial values are zero, so a representation without a phase line keeps phase 0
    // in every element, which the characters below rely on. Nothing of an earlier block stays
    // either.
    gk = Gk_Irreps_Type{};
    Given_Complex = {};
    const std::string& head = lines[at];
    const reading::Record r = After_Keyword(lines, at);
    int n = 0, m = 0;
    std::size_t taken = 0;
    // The head is read twice. This pass takes the two counts, because m decides how many
    // dimensions the second pass must ask for; the second starts again at the first count. The
    // message is chosen by searching the refusal for a phrase, so it depends on the wording of the
    // reading layer.
    if (const std::string refusal = reading::Read_Items(r, {{n, "operators", {1, Max_Gk_Ops}}, {m, "representations", {1, Max_Gk_Irreps}}},
                                                         {.comment = "!"}, false, &taken);
        !refusal.empty())
        Input_Fatal(taken < 2 && refusal.find("outside its range") != std::string::npos
                        ? "A given group needs 1 to 48 operators and 1 to 24 representations"
                        : "Error reading the head of a given group",
                    refusal);
    // The items write into the elements of dims, so the vector gets its full size before the first
    // item is made. Resizing it later would leave them referring to freed memory.
    std::vector<int> dims(static_cast<std::size_t>(m) + 2, 0);
    std::vector<reading::Item> items{{n, "operators"}, {m, "representations"}};
    for (int j = 1; j <= m; ++j) items.push_back({dims[static_cast<std::size_t>(j)], "dimension", {-Max_Irrep_Dim, Max_Irrep_Dim}});
    if (const std::string refusal = reading::Read_Items(r, items, {.comment = "!"}); !refusal.empty())
        Input_Fatal("Error reading the dimensions of a given group (1 to 6, negative for complex matrices)", refusal);
    // The range given to the items runs from -6 to 6 and so lets 0 pass; this loop refuses it.
    for (int j = 1; j <= m; ++j) {
        const int d = dims[static_cast<std::size_t>(j)];
        if (d == 0 || d > Max_Irrep_Dim || d < -Max_Irrep_Dim)
            Input_Fatal("A given representation needs a dimension of 1 to 6 (negative for complex matrices) (" +
                        reading::Where(st.input_file, static_cast<int>(at) + 1) + "): " + Trim_Right(head));
    }
    gk.nops = n;
    gk.nirreps = m;
    std::size_t line = at;
    // Moves on by exactly one line and leaves line at the one just returned, which fail and the
    // records below use for their messages. Blank and comment lines are not skipped, so the lines
    // of a block must follow each other without any between them. Input_Fatal does not return,
    // hence the index is valid at the return.
    auto next_line = [&]() -> const std::string& {
        ++line;
        if (line >= lines.size())
            Input_Fatal("The given group of " + reading::Where(st.input_file, static_cast<int>(at) + 1) + " ends with the file (line " +
                        std::to_string(lines.size()) + ") before its last matrix: " + Trim_Right(head));
        return lines[line];
    };
    auto fail = [&](const std::string& words, std::string_view name, std::string_view word, std::string_view why) {
        Input_Fatal(words, reading::Refusal(st.input_file, static_cast<int>(line) + 1, 0, name, word, why));
    };
    for (int i = 1; i <= n; ++i) {
        gk.op_name[static_cast<std::size_t>(i)] = "SYMM_K(  )";
        // The lines were left-adjusted by Read_Representation_Input, so column 10 counts from the
        // first character of the operator's name and not from the margin of the file.
        const std::string& op_line = next_line();
        // The operator whole: one cut to a length is another operator or none.
        const std::string op = Trim_Both(From_Column(op_line, 10));
        halvane::symmetry::Read_Xyz_Operator(op, 1, gk.op_rot[static_cast<std::size_t>(i)], &gk.op_trans[static_cast<std::size_t>(i)]);
        // A failure is reported through a global flag, not a return value, so it is tested
        // straight after the call and before the translation is used.
        if (halvane::symmetry::Symmetry_Error) fail("Error reading an operator of a given group", "operator", op, "is no operator");
        // Written as a negated <= so that a translation that is not a number is refused too; a
        // plain > would be false for it.
        for (const float t : gk.op_trans[static_cast<std::size_t>(i)])
            if (!(std::fabs(t) <= Max_Coordinate))
                fail("Error reading an operator of a given group", "operator", op, "has a translation beyond 1000");
        for (int j = 1; j <= m; ++j) {
            const int d = std::abs(dims[static_cast<std::size_t>(j)]);
            const std::string& mline = next_line();
            const std::size_t colon = mline.find(':');
            if (colon == std::string::npos)
                fail("Error reading a matrix of a given group", "matrix", Trim_Both(mline), "has no colon before its elements");
            std::vector<reading::Item> values;
            const reading::Range element{-Max_Coordinate, Max_Coordinate};
            // The row runs fastest, so the numbers fill the matrix column by column: for dimension
            // 2, the values a b c d go to [1][1], [2][1], [1][2], [2][2]. The r of this loop is a
            // row and hides the record r of the head.
            for (int c = 1; c <= d; ++c)
                for (int r = 1; r <= d; ++r) values.push_back({gk.mat_mod[j][i][r][c], "element", element});
            const reading::Record mr{st.input_file, static_cast<int>(line) + 1, std::string_view(mline).substr(colon + 1)};
            if (const std::string refusal = reading::Read_Items(mr, values, {.comment = "!"}); !refusal.empty())
                Input_Fatal("Error reading a matrix of a given group", refusal);
            if (dims[static_cast<std::size_t>(j)] < 0) {
                // Remembered beyond this function because irrep_dim keeps only the size:
                // Write_Given_Group needs to know which matrices take a second line when it copies
                // the block.
                Given_Complex[static_cast<std::size_t>(j)] = true;
                const std::string& pline = next_line();
                std::vector<reading::Item> phases;
                for (int c = 1; c <= d; ++c)
                    for (int r = 1; r <= d; ++r) phases.push_back({gk.mat_phase[j][i][r][c], "phase", element});
                // The phases are taken from behind the position of the matrix line's colon; no
                // colon is looked for in this line. A line that ends sooner gives an empty record,
                // since substr would throw on a start beyond the end.
                const reading::Record pr{st.input_file, static_cast<int>(line) + 1,
                                         colon + 1 < pline.size() ? std::string_view(pline).substr(colon + 1) : std::string_view{}};
                if (const std::string refusal = reading::Read_Items(pr, phases, {.comment = "!"}); !refusal.empty())
                    Input_Fatal("Error reading the phases of a matrix of a given group", refusal);
            }
        }
    }
    // From here on the sign is gone: irrep_dim holds the plain size that the loops over matrix
    // elements use.
    for (int j = 1; j <= m; ++j) gk.irrep_dim[static_cast<std::size_t>(j)] = std::abs(dims[static_cast<std::size_t>(j)]);
    // Characters in modulus and phase (turns), as a calculated group leaves them.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            // The character is the trace: each diagonal element adds its modulus times the cosine
            // and sine of its phase, with phases in turns, hence the factor 2 pi. A real matrix
            // may hold negative numbers as moduli. The single element -1 with phase 0 gives re =
            // -1 and im = 0, so the character is stored as modulus 1 and phase 0.5.
            float re = 0.0f, im = 0.0f;
            for (int q = 1; q <= gk.irrep_dim[static_cast<std::size_t>(j)]; ++q) {
                re += gk.mat_mod[j][i][q][q] * std::cos(6.2831853f * gk.mat_phase[j][i][q][q]);
                im += gk.mat_mod[j][i][q][q] * std::sin(6.2831853f * gk.mat_phase[j][i][q][q]);
            }
            gk.char_mod[j][i] = std::sqrt(re * re + im * im);
            float ph = std::atan2(im, re) / 6.2831853f;
            // atan2 gives -0.5 to 0.5 turns, and negative results are moved up by one turn. An
            // element of modulus 1 and phase 0.75 has re near 0 and im = -1, comes out as -0.25
            // and is stored as 0.75 again.
            if (ph < 0.0f) ph += 1.0f;
            gk.char_phase[j][i] = ph;
        }
}

// Turns one ATOM line into one site or several. The position is spread over its orbit under the
// space group, the operators of G_k divide that orbit into classes, and each class becomes a site
// of its own through Build_Site_Sublattices. It needs k, run_space_group and, for a given full or
// extended group, gk_irreps, and therefore a KVEC line before it.
void Add_Atom_Site(const std::vector<std::string>& lines, std::size_t at)
{
    Modegen_State& st = Modegen();
    // ATOM, the label (five characters, as the sites' labels are), the species and three
    // coordinates, each a whole word; what follows them is no concern of the analysis.
    std::string label(5, ' '), species;
    Vec3_SP x{};
    const reading::Range coordinate{-Max_Coordinate, Max_Coordinate};
    Read_Or_Stop(After_Keyword(lines, at),
                 {{label, "label"}, {species, "species"}, {x[0], "x", coordinate}, {x[1], "y", coordinate}, {x[2], "z", coordinate}},
                 "An ATOM line needs a label, a word and three coordinates within 1000");
    // The coordinates judged, their values are summed digit by digit in single precision as the
    // suite's free-format numbers are, so that the listings stay the checked ones.
    const reading::Record r = After_Keyword(lines, at);
    const std::vector<reading::Word> words = reading::Words(r.text, {.comment = "!"});
    // The label and the species are words 0 and 1, so the coordinates are words 2 to 4.
    // Read_Or_Stop has already ended the run if one was missing. Where GETNUM does not give
    // exactly one number without an error, the value from the first reading stays.
    for (std::size_t k = 0; k < 3; ++k) {
        std::array<float, 1> v{};
        std::array<int, 1> iv{};
        int count = 0;
        str::GETNUM(words[k + 2].text, v, iv, count);
        if (count == 1 && !str::String_Error) x[k] = v[0];
    }
    // Done before the orbit is made, so that the first site starts from the reduced position as
    // well. For the later sites the CELL choice reaches Build_Site_Sublattices as its first
    // argument.
    if (st.reduce_to_cell) x = halvane::mathgen::Reduce_Into_Unit_Cell(x);
    // The orbit of x under the space group, split into orbits of G_k.
    std::vector<int> sub_ops;
    // For a full or extended group the dividing operators are all those of the given block, by
    // number. Otherwise they are the little group that Set_Group_Of_K finds from k and the space
    // group, which also holds when a plain LITTLE_GROUP block was given.
    if (st.full_group_ir || st.extended_little_group) {
        for (int i = 1; i <= st.gk_irreps.nops; ++i) sub_ops.push_back(i);
    } else {
        // Static, so the object is made once and filled anew for each ATOM line; the function must
        // therefore not run in two threads at once.
        static halvane::kvectors::Propagation_Vector_Group_Type gk;
        halvane::kvectors::Set_Group_Of_K(st.k, st.run_space_group, gk);
        for (int i = 0; i < gk.Num_Little_Ops; ++i) sub_ops.push_back(gk.Little_Ops[static_cast<std::size_t>(i)]);
    }
    sub_ops.push_back(0);
    std::vector<Vec3_SP> orbit(192);
    std::vector<int> classes(192);
    int n = 0;
    halvane::symmetry::Get_Site_Orbit(x, st.run_space_group, sub_ops, n, orbit, classes);
    int norb = 0;
    // Classes are numbered from 1, so the highest number met is the number of orbits. With an
    // empty orbit norb stays 0, and the loop below still makes one site from x itself.
    for (int q = 0; q < n; ++q) norb = std::max(norb, classes[static_cast<std::size_t>(q)]);
    std::string site_label = Trim_Right(label);
    // Sites from one ATOM line are told apart by a digit at the end of the label. Cu split in
    // three becomes Cu1 here, and the loop below turns the last character into 2 and then 3. The
    // message is kept for Write_Atom_Data, which lists the splits together.
    if (norb >= 2) {
        st.split_messages.push_back(io::Format("(a,i2,a)", {"   -> The atom site: " + site_label + " is split in ", norb, " orbits"}));
        site_label += "1";
        if (site_label.size() > 5) site_label.resize(5);
    }
    for (int o = 1; o <= std::max(norb, 1); ++o) {
        Vec3_SP pos = x;
        // The first class is represented by x itself; each later one by the first atom of the
        // orbit that carries its number.
        if (o >= 2) {
            for (int q = 0; q < n; ++q)
                if (classes[static_cast<std::size_t>(q)] == o) {
                    pos = orbit[static_cast<std::size_t>(q)];
                    break;
                }
            // This is reached only with two orbits or more, when a digit has been added above, so
            // the label cannot be empty here. Orbit 10 gets the digit 0.
            site_label.back() = static_cast<char>('0' + (o % 10));
        }
        ++st.nsites;
        // st.sites ends at index 250, so the return must come before Build_Site_Sublattices is
        // given number 251. The count stays at 251, and Read_Representation_Input stops the run as
        // soon as it sees the flag.
        if (st.nsites > Max_Sites) {
            st.too_many_sites = true;
            return;
        }
        Build_Site_Sublattices(!st.reduce_to_cell, site_label, pos, st.nsites);
    }
    st.atom_given = true;
}

// Reads a site whose atoms are listed one by one: the SUBL line gives a label and a count, and
// that many position lines follow. The index at is not moved for the caller, so its loop meets the
// position lines again and passes over them because their first word is no keyword. A name in the
// first four columns must therefore not be one of the keywords.
void Add_Given_Site(const std::vector<std::string>& lines, std::size_t at)
{
    Modegen_State& st = Modegen();
    ++st.nsites;
    if (st.nsites > Max_Sites) {
        st.too_many_sites = true;
        return;
    }
    std::string label(5, ' ');
    int n = 0;
    Read_Or_Stop(After_Keyword(lines, at), {{label, "label"}, {n, "number of atoms", {1, Max_Site_Atoms}}},
                 "A SUBL line needs a label and the number of atoms, 1 to 48");
    Site_Type& site = st.sites[static_cast<std::size_t>(st.nsites)];
    bool all_read = true;
    for (int i = 1; i <= n; ++i) {
        Vec3_SP& p = site.position[static_cast<std::size_t>(i)];
        const std::size_t l = at + static_cast<std::size_t>(i);
        if (l >= lines.size()) {
            io::Write_Formatted(Listing_Unit, "(a)", {"  ERROR! -> exception occurred when reading sublattice positions "});
            all_read = false;
            break;
        }
        // A position line: four columns of its own (a name), then three coordinates.
        const std::string& pl = lines[l];
        const reading::Record r{st.input_file, static_cast<int>(l) + 1,
                                pl.size() > 4 ? std::string_view(pl).substr(4) : std::string_view{}};
        const reading::Range coordinate{-Max_Coordinate, Max_Coordinate};
        Read_Or_Stop(r, {{p[0], "x", coordinate}, {p[1], "y", coordinate}, {p[2], "z", coordinate}},
                     "A SUBL position needs three coordinates within 1000");
        // The width of the number follows its size: label Fe gives Fe_9 and Fe_10. A field of i2
        // would put a blank into Fe_9, and i1 has no room for 10.
        site.sublattice_label[static_cast<std::size_t>(i)] = io::Format(i <= 9 ? "(a,i1)" : "(a,i2)", {Trim_Right(label) + "_", i});
    }
    site.sublattice_count = n;
    if (all_read) Check_Given_Sublattices(st.nsites);
    st.atom_given = true;
}

// Does all the work on the propagation vector at the moment its line is met: stores k, brings the
// representations into gk_irreps and the listing, and finds the group of k a second way. Whatever
// it uses must stand earlier in the input, that is the space group and a given group's block. The
// ATOM and SUBL lines use its results and must come later.
void Read_Kvec(const std::vector<std::string>& lines, std::size_t at)
{
    Modegen_State& st = Modegen();
    const std::string& line = lines[at];
    const int u = Listing_Unit;
    Vec3_SP k{};
    const reading::Range component{-Max_K_Component, Max_K_Component};
    Read_Or_Stop(After_Keyword(lines, at), {{k[0], "k_x", component}, {k[1], "k_y", component}, {k[2], "k_z", component}},
                 "A KVEC line needs three components within 1000");
    // Snapped before anything reads k, so that the listing, the little group and the orbits of the
    // atoms work with the same values: 0.333 0.333 0 becomes 1/3 1/3 0 throughout.
    for (auto& c : k) c = Snap_Fraction(c);
    st.k = k;
    const std::string t = Trim_Right(line);
    // The label is taken from the end of the line, not as a word: its last two characters and
    // three blanks. A line ending in "GM" gives "GM   ", and one ending in " X" keeps the blank
    // before the letter.
    st.k_label = (t.size() >= 2 ? t.substr(t.size() - 2) : t) + "   ";
    io::Write_Formatted(u, "(a,3f8.4,/,a,a2)", {" => Propagation vector: ", k[0], k[1], k[2], " => BZ-point labelled as ", st.k_label.substr(0, 2)});
    if (!st.generators_known && !st.spgr_given) {
        for (const int unit : {u, static_cast<int>(io::Console_Out)})
            io::Write_Formatted(unit, "(a)", {" => No information on space group is given, please provide SPGR/GEN before KVEC !"});
        halvane::program::Stop_Program(1);
    }
    if (st.given_group) {
        if (st.full_group_ir || st.extended_little_group) {
            io::Write_Formatted(u, "(a)", {st.full_group_ir ? " => The full representations of the space group are read from the input file "
                                                            : " => The representations of the extended little group, G_(k,-k) are read from the input file "});
            io::Write_Formatted(u, "(a)", {"    Normally they have been read from the Physically Irreducible Representations database: PIR_data.txt"});
            io::Write_Formatted(u, "(a)", {"    (database of physically irreducible representations of the suite)"});
        } else {
            io::Write_Formatted(u, "(a)", {" => The representations of Gk are read from the input file "});
        }
        // This call does more than list: it also builds run_space_group, which the lattice letter
        // and Set_Group_Of_K below read.
        Write_Given_Group(u);
    } else {
        io::Write_Formatted(u, "(a)", {" => The representations of Gk will be calculated "});
        // A symbol whose generators are known is passed twice, the second time as the tabulated
        // symbol. A GEN list without SPGR goes in as generators. A symbol that the table does not
        // hold goes in alone, without the last argument, and is then taken as a Hall symbol.
        if (st.generators_known && st.spgr_given)
            Build_Little_Group_Irreps(u, k, st.k_label, st.spg_symbol, false, std::string_view(st.spg_symbol));
        else if (st.generators_known)
            Build_Little_Group_Irreps(u, k, st.k_label, st.generators, true);
        else
            Build_Little_Group_Irreps(u, k, st.k_label, st.spg_symbol, false);
    }
    st.lattice_letter = std::string(1, st.run_space_group.Lattice_Letter.str()[0]);
    for (auto& site : st.sites) {
        site.symmetry_label.fill({});
        site.operator_text.fill({});
    }
    // It takes no arguments and works on the run state, so it has to come after the branch that
    // filled gk_irreps.
    Write_Irreps_Symbolic();
    io::Write_Formatted(u, "(/,/,a)", {" => Alternative evaluation of the propagation vector group. "});
    io::Write_Formatted(u, "(a)", {"    The ordering of the symmetry operators may be different "});
    io::Write_Formatted(u, "(a)", {"    than the sequence numbering given above                 "});
    io::Write_Formatted(u, "(a)", {"    " + std::string(56, '-')});
    static halvane::kvectors::Propagation_Vector_Group_Type gk;
    halvane::kvectors::Set_Group_Of_K(k, st.run_space_group, gk);
    halvane::kvectors::Write_Group_Of_K(gk, u);
    st.k_equiv_minus_k = gk.K_Equiv_Minus_K;
    // Set last, when all that the sites depend on is in place. ATOM and SUBL lines are refused
    // while it is false, and Write_Blocks ends the run if it never becomes true.
    st.kvec_given = true;
}

// Lists the sites gathered from the ATOM and SUBL lines, after the notes on those that were split.
// It runs once the whole input is read, so a BASIR line placed behind the atoms can still decide
// between polar and axial here.
void Write_Atom_Data()
{
    Modegen_State& st = Modegen();
    const int u = Listing_Unit;
    io::Write_Formatted(u, "(/,/,a)", {"      DATA ABOUT ATOMS "});
    io::Write_Formatted(u, "(a,/)", {"      ================ "});
    for (const auto& m : st.split_messages) io::Write_Formatted(u, "(a)", {m});
    if (!st.split_messages.empty()) io::Write_Formatted(u, "(a)", {"   -> The total number of sites has been increased consequently"});
    io::Write_Formatted(u, "(/,a,i5)", {" => No. of sites:", st.nsites});
    if (st.too_many_sites) {
        io::Write_List(u, {});
        io::Write_Formatted(u, "(a)", {" => Too many sites! Diminish the input number of atoms!"});
        io::Write_Formatted(u, "(a,i3)", {" => The number of sites is limited to: ", Max_Sites});
        st.atom_given = false;
        return;
    }
    if (!st.basir_given) io::Write_Formatted(u, "(/,a)", {" => Warning no BASIR keyword given ... default calculation for polar vectors"});
    io::Write_Formatted(u, "(/,a)", {st.polar == 1 ? " => Calculation for polar vectors" : " => Calculation for axial vectors"});
    io::Write_Formatted(u, "(/,a)", {" => List of atoms within a primitive unit cell: "});
    for (int s = 1; s <= st.nsites; ++s) {
        io::Write_Formatted(u, "(a,i2)", {"                 X       Y       Z           for site: ", s});
        const Site_Type& site = st.sites[static_cast<std::size_t>(s)];
        for (int j = 1; j <= site.sublattice_count; ++j) {
            const Vec3_SP& p = site.position[static_cast<std::size_t>(j)];
            // Label and name are copied because resize both pads and cuts them, to 60 and 8
            // characters, to keep the columns in line; the texts stored in the site stay as they
            // are.
            std::string lab = site.symmetry_label[static_cast<std::size_t>(j)];
            lab.resize(60, ' ');
            std::string name = site.sublattice_label[static_cast<std::size_t>(j)];
            name.resize(8, ' ');
            io::Write_Formatted(u, "(a,a8,a,3f8.4,2a)", {" -> ", name, ": ", p[0], p[1], p[2], "  : ", lab});
        }
    }
}

}  // namespace

// Lists a given group by copying its lines from the input instead of printing gk_irreps.
// Read_Given_Block must have run before, since nops, nirreps and Given_Complex tell how many lines
// belong to the block.
void Write_Given_Group(int unit)
{
    Modegen_State& st = Modegen();
    Get_Space_Group_Generators(unit, st.spg_symbol, false);
    const std::string rule = "  " + std::string(54, '-');
    io::Write_Formatted(unit, "(/,a)", {rule});
    io::Write_Formatted(unit, "(a)", {st.full_group_ir ? "    LIST OF READ GROUP OPERATORS AND PHYSICALLY IRREPS"
                                      : st.extended_little_group ? "  EXTENDED LITTLE GROUP OPERATORS AND PHYSICALLY IRREPS"
                                                                 : "    LIST  OF  READ  LITTLE GROUP  OPERATORS AND IRREPS"});
    io::Write_Formatted(unit, "(a,/)", {rule});
    io::Write_Formatted(unit, "(a,3f9.5,a)", {" => The conventional k-vector is: (", st.k[0], st.k[1], st.k[2], " )  with label: " + Trim_Right(st.k_label)});
    io::Write_List(unit, {" "});
    std::size_t at = 0;
    for (; at < st.lines.size(); ++at) {
        const std::string& l = st.lines[at];
        // rfind with position 0 can match only at the start of the line, so each test asks for a
        // prefix. The stored lines are left-adjusted, hence an indented keyword is found too.
        if (l.rfind("LITTLE_GROUP", 0) == 0 || l.rfind("FULL_GROUP_IR", 0) == 0 || l.rfind("EXTENDED_LITTLE_GROUP", 0) == 0) break;
    }
    if (at >= st.lines.size()) return;
    io::Write_Formatted(unit, "(a)", {Trim_Right(st.lines[at])});
    // A second line per matrix where the reader saw a negative dimension; the copy ends with the file.
    auto copy_next = [&]() {
        if (++at >= st.lines.size()) return false;
        io::Write_Formatted(unit, "(a)", {Trim_Right(st.lines[at])});
        return true;
    };
    // The loops follow the order in which Read_Given_Block took the lines: operator, matrix, and
    // phases where the representation is complex. A change of the block's layout has to be made in
    // both places, or the copy ends too early or runs into the lines behind the block.
    for (int i = 1; i <= st.gk_irreps.nops; ++i) {
        if (!copy_next()) return;
        for (int j = 1; j <= st.gk_irreps.nirreps; ++j) {
            if (!copy_next()) return;
            if (Given_Complex[static_cast<std::size_t>(j)] && !copy_next()) return;
        }
    }
}

// Goes through the lines once and acts on each keyword as it comes, so their order matters. SPGR
// or GEN and a given group's block belong before KVEC, and KVEC before ATOM and SUBL. BASIR with
// CELL belongs before the atoms, because Add_Atom_Site uses reduce_to_cell at once. A first word
// that is no keyword is passed over without a message, which is also how the inner lines of a
// block already read go by.
void Read_Representation_Input(const std::vector<std::string>& raw)
{
    Modegen_State& st = Modegen();
    Write_Banner(Listing_Unit);
    st.lines.clear();
    // The copy in the run state is what Input_Fatal and Write_Given_Group read later. Its indices
    // are those of the file, so index at is line at + 1 in the messages.
    for (const auto& l : raw) st.lines.push_back(Left_Adjusted(l));
    st.nsites = 0;
    st.polar = 1;
    st.reduce_to_cell = false;
    // The tolerance belongs to the library as a whole, so it is set before any line can start a
    // calculation. Its value is the one Snap_Fraction uses.
    halvane::mathgen::Set_Eps(0.001f);
    const int u = Listing_Unit;
    const auto& lines = st.lines;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        // Keywords count in any mixture of capitals and small letters, since only this copy is
        // compared. The line itself keeps its case for symbols and labels.
        const std::string key = str::U_Case(First_Word(line));
        if (key.empty() || key[0] == '!' || key[0] == '#') continue;
        if (key == "TITLE") {
            // A long title is simply cut to 132 characters, as nothing is calculated from it; the
            // symbol and the generators below are refused when too long.
            st.title = Trim_Both(After_Keyword(lines, at).text).substr(0, 132);
            io::Write_Formatted(u, "(a,a)", {" => Title:", st.title});
        } else if (key == "SHORT_OUTPUT") {
            st.full_output = false;
            io::Write_Formatted(u, "(a)", {" => Short output selected. "});
        } else if (key == "SPGR") {
            // The symbol whole: one cut to its 20 characters would be another group or none.
            st.spg_symbol = Trim_Both(After_Keyword(lines, at).text);
            if (st.spg_symbol.size() > 20)
                Input_Fatal(reading::Refusal(st.input_file, static_cast<int>(at) + 1, 1, "space-group symbol", st.spg_symbol,
                                             "is longer than the 20 characters of a symbol"));
            st.spgr_given = true;
            // An earlier GEN or SPGR line may have set the flag. Left standing, it would pair the
            // new symbol with the generators of another group.
            st.generators_known = false;
            io::Write_Formatted(u, "(a,a)", {" => Symbol of the space group: ", st.spg_symbol});
            std::string gen(halvane::symtab::IT_Generator_Length, ' ');
            halvane::symtab::Lookup_IT_Generators(st.spg_symbol, gen);
            // A symbol missing from the table is no error: generators_known stays false, and
            // Read_Kvec hands the symbol on without generators.
            if (!halvane::symtab::Symbol_Tables_Error) {
                st.generators = Trim_Right(Left_Adjusted(gen));
                st.generators_known = true;
                std::string symbol20 = st.spg_symbol;  // untrimmed, as the 20-character field
                symbol20.resize(20, ' ');
                io::Write_Formatted(u, "(3a)", {" => The given space group ", symbol20, " is standard, IT generators will be used "});
                io::Write_Formatted(u, "(a,a)", {" => List of space group generators: ", st.generators});
            }
        } else if (key == "GEN") {
            st.generators = Trim_Both(After_Keyword(lines, at).text);
            if (st.generators.size() > 120)
                Input_Fatal(reading::Refusal(st.input_file, static_cast<int>(at) + 1, 1, "generators", st.generators,
                                             "is longer than the 120 characters of a list of generators"));
            st.generators_known = true;
            io::Write_Formatted(u, "(a,a)", {" => List of space group generators: ", st.generators});
        } else if (key == "LITTLE_GROUP" || key == "FULL_GROUP_IR" || key == "EXTENDED_LITTLE_GROUP") {
            st.given_group = true;
            st.full_group_ir = key == "FULL_GROUP_IR";
            st.extended_little_group = key == "EXTENDED_LITTLE_GROUP";
            Read_Given_Block(lines, at);
        } else if (key == "KVEC") {
            Read_Kvec(lines, at);
        } else if (key == "BASIR") {
            // Only AXIAL, CELL (and POLAR) follow the keyword, each whole and in capitals: a word
            // cut short of them, or "axial", would give polar vectors without a word.
            const std::vector<reading::Word> words = reading::Words(line, {.comment = "!"});
            // All words are checked before the loop below sets anything. Word 0 is BASIR itself,
            // so w is also the number of the word behind the keyword, as the refusal gives it.
            for (std::size_t w = 1; w < words.size(); ++w) {
                const std::string_view word = words[w].text;
                if (word != "AXIAL" && word != "CELL" && word != "POLAR")
                    Input_Fatal("A BASIR line takes AXIAL and CELL only, in capitals",
                                reading::Refusal(st.input_file, static_cast<int>(at) + 1, static_cast<int>(w), "BASIR word", word,
                                                 "is none of AXIAL, CELL, POLAR"));
            }
            // BASIR AXIAL CELL gives polar = 0 and reduce_to_cell = true. POLAR sets nothing, as 1
            // is the starting value, so it does not undo an AXIAL on the same or an earlier line.
            for (std::size_t w = 1; w < words.size(); ++w) {
                if (words[w].text == "AXIAL") st.polar = 0;
                if (words[w].text == "CELL") st.reduce_to_cell = true;
            }
            st.basir_given = true;
        } else if (key == "ATOM") {
            if (!st.kvec_given) Input_Fatal("ATOM lines must follow the KVEC line (" + reading::Where(st.input_file, static_cast<int>(at) + 1) + "): " + Trim_Right(line));
            Add_Atom_Site(lines, at);
        } else if (key == "SUBL") {
            if (!st.kvec_given) Input_Fatal("SUBL lines must follow the KVEC line (" + reading::Where(st.input_file, static_cast<int>(at) + 1) + "): " + Trim_Right(line));
            Add_Given_Site(lines, at);
        }
        // A list cut at the limit would be analysed as another structure.
        if (st.too_many_sites)
            Input_Fatal("Too many sites: " + reading::Where(st.input_file, static_cast<int>(at) + 1) + " passes the " + std::to_string(Max_Sites) +
                          " sites the program can analyse: " + Trim_Right(line));
    }
    // Basis functions asked for with no site to give them (a file cut before its atoms).
    if (st.basir_given && !st.atom_given)
        Input_Fatal("BASIR asks for basis functions, but no ATOM or SUBL line follows it: the file " + st.input_file + " ends in line " +
                      std::to_string(lines.size()) + ": " + (lines.empty() ? std::string() : Trim_Right(lines.back())));
    if (st.atom_given || st.too_many_sites) Write_Atom_Data();
    // Read whole, its last line without a line end: said, as every reader of the suite says it.
    if (st.unended) {
        const std::string warning = reading::Unended_Line_Warning(st.input_file, static_cast<int>(lines.size()));
        io::Write_Formatted(io::Console_Out, "(a)", {" => " + warning});
        io::Write_Formatted(u, "(a)", {" => " + warning});
    }
}

}  // namespace bremtok::irreps

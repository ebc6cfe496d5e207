// The mag_structure block reader: keywords at the start of each line, groups of consecutive
// lines of one keyword, then the operators read, completed by the inversion and centred.
#include "halvane/magnetic/magnetic_block_reader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/vector3d.h"
#include "halvane/base/integer_arith.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_codes.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::magnetic {
namespace {

using math3d::Vec3_SP;

// Reads the lines from mag_structure to end_mag into a magnetic symmetry, an atom list and, on
// request, domains and a Shubnikov group. One pass finds the block, a second counts lines to size
// the arrays, and a third hands lines by leading keyword to a Reader, whose counters tell which
// operator or atom a line belongs to. So order matters: msym and basr attach to the latest symm,
// skp, chi and bfcoef to the latest matom. Operators stay text until the lines are read, then are
// parsed, doubled by inversion and given centring vectors. A failing handler stops the reading
// with the outputs partly filled.
constexpr std::size_t Norm_Length = 132;

// Lower case, adjusted left, cut to 132 characters (shorter lines stay shorter).
std::string Normalise(std::string_view line)
{
    // The column numbers used by the keyword handlers count in this left-adjusted text, so the
    // indentation of a line does not shift its values. A line of blanks becomes empty.
    std::string s = strings::L_Case(line);
    const auto p = s.find_first_not_of(' ');
    s = p == std::string::npos ? std::string() : s.substr(p);
    if (s.size() > Norm_Length) s.resize(Norm_Length);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// This is a prefix test: "magdomt" also starts with "magdom", and the handler has to tell the two
// apart. A text shorter than the key does not match.
bool Starts(const std::string& s, std::string_view key) { return s.compare(0, key.size(), key) == 0; }

bool Comment(const std::string& s) { return !s.empty() && (s[0] == '!' || s[0] == '#'); }

// The text from 1-based column col on ("" past the end).
std::string From(const std::string& s, std::size_t col)
{
    // Columns count from 1, so a five-letter keyword such as kvect is followed by column 6. The
    // bounds test keeps substr from throwing on a line that holds the keyword alone.
    return col - 1 < s.size() ? s.substr(col - 1) : std::string();
}

// Exactly 40 characters from column col.
std::string Forty(const std::string& s, std::size_t col)
{
    std::string t = From(s, col);
    // The resize both pads and cuts: an operator text longer than 40 characters loses its tail.
    t.resize(40, ' ');
    return t;
}

std::string Num(const char* fmt, int v) { return io::Format(fmt, {v}); }

// Carries the position within the block from line to line. It owns none of the objects it refers
// to, so they must outlive it. dom and cell may be null: Magdom_Line uses dom untested and relies
// on the caller's check, while Crystal_Components tests cell itself.
struct Reader {
    const structure_files::File_Lines_Type& file;
    Magnetic_Symmetry_Type& ms;
    atoms::Magnetic_Atom_List_Type& al;
    Magnetic_Domain_Type* dom;
    const cells::Cell_Type* cell;

    Reader(const structure_files::File_Lines_Type& f, Magnetic_Symmetry_Type& m, atoms::Magnetic_Atom_List_Type& a,
           Magnetic_Domain_Type* d, const cells::Cell_Type* c)
        : file(f), ms(m), al(a), dom(d), cell(c)
    {
    }

    enum Group { None, Kvect, Magdom, Icomp, Msym, Basr, Skp, Bfcoef };
    // The keyword whose run of lines is being read. A line with another keyword closes the run,
    // but blank and comment lines do not, as they are skipped before that check. A closed kvect or
    // magdom run stays closed; symm opens msym and basr again, matom opens skp and bfcoef, and
    // irreps opens icomp.
    Group current = None;
    // 0 not opened, 1 open, 2 closed.
    int kvect_state = 0, magdom_state = 0, icomp_state = 0, msym_state = 0, basr_state = 0, skp_state = 0,
        bfcoef_state = 0;
    // These are counts of what has been read, so the latest item sits at index count - 1. nmops
    // and nreps restart at each symm line that is taken, and nq, shared by skp and bfcoef,
    // restarts at each matom.
    int nk = 0, nd = 0, nlabel = 0, nops = 0, nmops = 0, nreps = 0, nat = 0, nq = 0, nicomp = 0;
    bool shubnikov_read = false;
    Shubnikov_Group_Type local_shub;

    // The constant false lets a handler record the message and stop the main loop in one return
    // statement.
    bool Fail(std::string_view text)
    {
        Set_Magnetic_Error(text);
        return false;
    }

    // Needs nat of at least 1. Matom_Line raises nat and checks it against the list size before it
    // calls this.
    atoms::Magnetic_Atom_Type& Atom() { return al.Atoms[static_cast<std::size_t>(nat - 1)]; }

    void Close(Group g)
    {
        switch (g) {
        case Kvect: kvect_state = 2; break;
        case Magdom: magdom_state = 2; break;
        case Icomp: icomp_state = 2; break;
        case Msym: msym_state = 2; break;
        case Basr: basr_state = 2; break;
        case Skp: skp_state = 2; break;
        case Bfcoef: bfcoef_state = 2; break;
        case None: break;
        }
    }

    static std::string_view Key(Group g)
    {
        switch (g) {
        case Kvect: return "kvect";
        case Magdom: return "magdom";
        case Icomp: return "icomp";
        case Msym: return "msym";
        case Basr: return "basr";
        case Skp: return "skp";
        case Bfcoef: return "bfcoef";
        case None: break;
        }
        return "";
    }

    bool Kvect_Line(const std::string& s)
    {
        if (nk >= Max_Model_Kvec) return Fail(" Too many propagation vectors, the maximum allowed is 12! ");
        Vec3_SP k{};
        if (io::Read_List_Internal(From(s, 6), {k[0], k[1], k[2]}) != 0) return Fail(" Error reading propagation vectors");
        // The count goes up only after a successful read, so a failing line is not counted.
        ms.Kvec[static_cast<std::size_t>(nk++)] = k;
        return true;
    }

    bool Magdom_Line(const std::string& s)
    {
        if (nd >= Max_Domains) return Fail(" Too many magnetic S-domains, the maximum allowed is 24! ");
        const auto colon = s.find(':');
        if (colon == std::string::npos) return Fail(" Error reading magnetic S-domains");
        const auto d = static_cast<std::size_t>(nd);
        if (s.find("twin") != std::string::npos) dom->Twin = true;
        float phase = 0.0f;
        if (s.find("magdomt") == std::string::npos) {
            // "magdom" takes indices 0 to 5 and index 6 is the separator, so the operator starts
            // at 7. In "magdom x,y,z : 0.5" the colon is at 13 and the six characters "x,y,z " are
            // taken. The "magdomt" form is one letter longer and starts at 8.
            std::string op = colon > 7 ? s.substr(7, colon - 7) : std::string();
            symmetry::Read_Msym_Operator(op, dom->Dom_Matrix[d], phase);
            if (symmetry::Symmetry_Error) return Fail(" Error reading magnetic S-domains");
            dom->With_Translations = false;
            dom->Dom_Translation[d] = Vec3_SP{};
        } else {
            std::string op = colon > 8 ? s.substr(8, colon - 8) : std::string();
            // Three commas mean that a phase follows the operator: "x,y,z,0.5" gives phase 0.5 and
            // is cut to "x,y,z" before parsing. An unreadable phase counts as 0.
            if (std::count(op.begin(), op.end(), ',') == 3) {
                const auto last = op.rfind(',');
                if (io::Read_List_Internal(op.substr(last + 1), {phase}) != 0) phase = 0.0f;
                op.resize(last);
            }
            symmetry::Read_Xyz_Operator(op, 1, dom->Dom_Matrix[d], &dom->Dom_Translation[d]);
            if (symmetry::Symmetry_Error) return Fail(" Error reading magnetic S-domains");
            dom->With_Translations = true;
        }
        // A phase above 0.001 means that the domain has two populations and takes two labels. If
        // the first domain is of this kind it gets magdom01 and magdom02, and the next one starts
        // at magdom03, because nlabel counts labels and not domains.
        dom->Chirality = phase > 0.001f;
        const std::string pops = s.substr(colon + 1);
        ++nlabel;
        dom->Dom_Label[d][0] = "magdom" + io::Format("(i2.2)", {nlabel});
        if (dom->Chirality) {
            if (io::Read_List_Internal(pops, {dom->Population[d][0], dom->Population[d][1]}) != 0)
                return Fail(" Error reading magnetic S-domains");
            ++nlabel;
            dom->Dom_Label[d][1] = "magdom" + io::Format("(i2.2)", {nlabel});
        } else if (io::Read_List_Internal(pops, {dom->Population[d][0]}) != 0) {
            return Fail(" Error reading magnetic S-domains");
        }
        // The caller has preset one identity domain with population 1. The first magdom line
        // overwrites that entry and leaves the count at 1; later lines add to it.
        dom->Num_Domains = ++nd;
        return true;
    }

    bool Irreps_Line(const std::string& s)
    {
        int n = 0;
        // The line is read twice because the length of the list depends on its first number. For
        // "irreps 2 3 -6" the first read gives n = 2, and once that is checked the second reads 2
        // again and then the basis counts 3 and -6.
        if (io::Read_List_Internal(From(s, 7), {n}) != 0)
            return Fail(" Error reading number of irreducible representations");
        if (n < 0 || n > Max_Irreps)
            return Fail(" Too many irreducible representations, the maximum allowed is 4! ");
        ms.Num_Irreps = n;
        std::vector<io::In_Item> items{io::In_Item(n)};
        for (int r = 0; r < n; ++r) items.emplace_back(ms.Num_Basis[static_cast<std::size_t>(r)]);
        if (io::Read_List_Internal(From(s, 7), items) != 0)
            return Fail(" Error reading number of basis functions of irreducible representations");
        // The magnitude is the number of basis functions and later serves as a loop bound for
        // indexing, so it is checked here. A negative sign means that each basr line must be
        // followed by a basi line.
        for (int r = 0; r < n; ++r)
            if (std::abs(ms.Num_Basis[static_cast<std::size_t>(r)]) > Max_Basis_Functions)
                return Fail(" Too many basis functions, the maximum allowed is 12! ");
        icomp_state = 1;
        return true;
    }

    bool Icomp_Line(const std::string& s)
    {
        if (nicomp >= ms.Num_Irreps) return true;  // no representation left for it
        const auto k = static_cast<std::size_t>(nicomp++);
        std::vector<io::In_Item> items;
        // One indicator is read per basis function, whatever the sign of the count. The k-th icomp
        // line belongs to the k-th representation.
        for (int f = 0; f < std::abs(ms.Num_Basis[k]); ++f) items.emplace_back(ms.Icomp[k][static_cast<std::size_t>(f)]);
        if (io::Read_List_Internal(From(s, 6), items) != 0)
            return Fail(" Error reading real/imaginary indicators of BF coeff. of irreducible representations");
        return true;
    }

    bool Basis_Line(const std::string& s, std::size_t next_index)
    {
        if (nreps >= ms.Num_Irreps) return true;  // more basr lines than representations
        const int r = ++nreps;
        const auto rr = static_cast<std::size_t>(r - 1);
        const int b = ms.Num_Basis[rr];
        // A count of -2 asks for two functions of three components: six real parts on the basr
        // line and six imaginary parts on the basi line. With a positive count the imaginary parts
        // stay 0.
        const int nb = std::abs(b);
        std::vector<float> re(static_cast<std::size_t>(3 * nb)), im(static_cast<std::size_t>(3 * nb), 0.0f);
        auto read = [&](const std::string& line, std::vector<float>& v) {
            std::vector<io::In_Item> items;
            for (auto& x : v) items.emplace_back(x);
            return io::Read_List_Internal(From(line, 5), items) == 0;
        };
        const std::string tail = Num("(i3)", r) + " for symmetry operator # " + Num("(i3)", nops);
        if (!read(s, re)) return Fail(" Error reading basis fuctions (BASR) of irrep " + tail);
        if (b < 0) {
            // next_index is the caller's 1-based number of the current line, which used as a
            // 0-based index points at the following line. The basi line must come directly after:
            // even a comment in between gives the error.
            const std::string nxt = next_index < file.Lines.size() ? Normalise(file.Lines[next_index]) : std::string();
            if (!Starts(nxt, "basi")) return Fail(" Lacking BASI keyword of irrep " + tail);
            if (!read(nxt, im)) return Fail(" Error reading basis fuctions (BASI) of irrep " + tail);
            skip_next = true;
        }
        // nops is at least 1 here, because basr lines are accepted only after a symm line has
        // opened them.
        auto& bf = ms.Basis_Functions[static_cast<std::size_t>(nops - 1)][rr];
        for (int f = 0; f < nb; ++f)
            for (int c = 0; c < 3; ++c) {
                // The values run function by function, so the last component of the second
                // function (f = 1, c = 2) is value 5 counted from 0.
                const auto k = static_cast<std::size_t>(3 * f + c);
                bf[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)] = {re[k], im[k]};
            }
        return true;
    }
    bool skip_next = false;

    // Takes the raw line, not the lower-case one, so that the label and the scattering symbol keep
    // their case; it therefore adjusts the line left itself.
    bool Matom_Line(const std::string& raw)
    {
        ++nat;
        // The list was sized from the matom lines counted beforehand. The test keeps Atom() within
        // that size.
        if (nat > al.Num_Atoms) return Fail(" Error reading magnetic atom #" + Num("(i4)", nat));
        std::string line(raw);
        const auto p = line.find_first_not_of(' ');
        line = p == std::string::npos ? std::string() : line.substr(p);
        auto& a = Atom();
        std::string label(10, ' '), sfac(4, ' ');
        float x = 0, y = 0, z = 0, biso = 0, occ = 0;
        if (io::Read_List_Internal(From(line, 6), {label, sfac, x, y, z, biso, occ}) != 0)
            return Fail(" Error reading magnetic atom #" + Num("(i4)", nat));
        a.Label = label;
        a.Sfac_Symbol = sfac;
        a.X = {x, y, z};
        a.Biso = biso;
        a.Occ = occ;
        // Coefficients are counted per atom, and a new atom accepts skp and bfcoef lines again
        // after the previous atom's runs were closed.
        nq = 0;
        skp_state = 1;
        bfcoef_state = 1;
        return true;
    }

    bool Skp_Line(const std::string& s)
    {
        if (nat < 1) return true;
        ++nq;
        if (nq > atoms::Max_Kvec) return Fail(" Too many Fourier Coefficients, the maximum allowed is 12! ");
        int j = 0, m = 0;
        Vec3_SP R{}, I{};
        float phase = 0.0f;
        if (io::Read_List_Internal(From(s, 4), {j, m, R[0], R[1], R[2], I[0], I[1], I[2], phase}) != 0 || j < 1 ||
            j > atoms::Max_Kvec)
            return Fail(" Error reading Fourier Coefficient #" + Num("(i3)", nq));
        auto& a = Atom();
        // The slot comes from j on the line, while Num_Kvec counts the lines. The lines of an atom
        // may come in any order, but together they should cover 1 to the number of lines.
        const auto jj = static_cast<std::size_t>(j - 1);
        a.Num_Kvec = nq;
        a.Mag_Matrix_Index[jj] = m;
        a.Mphas[jj] = phase;
        // The frame is looked up for each line, so the spherical keyword has to stand before the
        // skp lines it is meant for. The values as read are kept beside the converted ones.
        if (ms.Fourier_Frame.trimmed() == "Spherical_Frame") {
            a.Spher_SkR[jj] = R;
            a.Spher_SkI[jj] = I;
            a.SkR[jj] = Crystal_Components(R);
            a.SkI[jj] = Crystal_Components(I);
        } else {
            a.SkR[jj] = R;
            a.SkI[jj] = I;
        }
        return true;
    }

    // (modulus, phi, theta) in degrees to components along the crystal axes.
    Vec3_SP Crystal_Components(const Vec3_SP& sph) const
    {
        Vec3_SP xyz{};
        // The file gives phi before theta but the call receives theta first, hence the swapped
        // indices; "D" goes with angles in degrees.
        math3d::Get_Cartesian_From_Spherical_SP(sph[0], sph[2], sph[1], xyz, "D");
        math3d::Mat3_SP m{};
        Vec3_SP abc{1.0f, 1.0f, 1.0f};
        if (cell) {
            m = cell->Orth_Cr_cel;
            abc = cell->Cell_Lengths;
        } else {
            for (int i = 0; i < 3; ++i) m[i][i] = 1.0f;  // no cell: the Cartesian components as they are
        }
        Vec3_SP out{};
        for (int i = 0; i < 3; ++i) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) sum += m[i][k] * xyz[k];
            // The matrix gives fractions of the cell edges, and the edge lengths bring them back
            // to the unit of the modulus. In a cubic cell of edge 5, a Cartesian 2 becomes 0.4 and
            // then 2 again.
            out[i] = sum * abc[i];
        }
        return out;
    }

    bool Chi_Line(const std::string& s)
    {
        if (nat < 1) return Fail(" A chi line comes before the first magnetic atom");
        auto& a = Atom();
        auto& c = a.Chi;
        if (io::Read_List_Internal(From(s, 4), {c[0], c[1], c[2], c[3], c[4], c[5]}) != 0)
            return Fail(" Error reading Local Susceptibility Coefficient for atom #" + Num("(i3)", nat));
        // Isotropic means that the diagonal terms agree within 1e-5 and the off-diagonal
        // magnitudes add up to less than that: 0.2 0.2 0.2 0 0 0 is "isotr", while an off-diagonal
        // term of 0.01 makes it "aniso".
        const bool iso = std::fabs(c[0] - c[1]) < 1.0e-5f && std::fabs(c[1] - c[2]) < 1.0e-5f &&
                         std::fabs(c[3]) + std::fabs(c[4]) + std::fabs(c[5]) < 1.0e-5f;
        a.Chi_Kind = iso ? "isotr" : "aniso";
        return true;
    }

    bool Bfcoef_Line(const std::string& s)
    {
        if (nat < 1) return true;
        ++nq;
        if (nq > atoms::Max_Kvec) return Fail(" Too many sets of Coefficients, the maximum allowed is 12! ");
        const std::string err = " Error reading Coefficient of Basis Functions #" + Num("(i3)", nq);
        int j = 0, r = 0;
        // j and r are read alone first, because r decides how many coefficients follow, and both
        // are range-checked before they index anything. The second read starts at the same column
        // and takes j and r again: with four basis functions it has 2 + 4 + 1 = 7 items, the phase
        // last.
        if (io::Read_List_Internal(From(s, 7), {j, r}) != 0 || j < 1 || j > atoms::Max_Kvec || r < 1 ||
            r > ms.Num_Irreps)
            return Fail(err);
        auto& a = Atom();
        const auto jj = static_cast<std::size_t>(j - 1);
        const int nb = std::abs(ms.Num_Basis[static_cast<std::size_t>(r - 1)]);
        std::vector<io::In_Item> items{io::In_Item(j), io::In_Item(r)};
        for (int f = 0; f < nb; ++f) items.emplace_back(a.Coef_BasF[jj][static_cast<std::size_t>(f)]);
        items.emplace_back(a.Mphas[jj]);
        if (io::Read_List_Internal(From(s, 7), items) != 0) return Fail(err);
        a.Num_Kvec = nq;
        // On this path the index holds the number of the representation; on the skp path the same
        // field holds the matrix number given on the line.
        a.Mag_Matrix_Index[jj] = r;
        return true;
    }
};

}  // namespace

// n_ini and n_end go both ways. On entry they bound the search, 0 meaning the first or the last
// line of the file; on return they hold the lines of mag_structure and end_mag, and one that was
// not found is 0.
void Read_Magnetic_Structure(const structure_files::File_Lines_Type& file, int& n_ini, int& n_end,
                             Magnetic_Symmetry_Type& ms, atoms::Magnetic_Atom_List_Type& atom_list,
                             Shubnikov_Group_Type* shub, Magnetic_Domain_Type* domains, const cells::Cell_Type* cell)
{
    // The outputs are emptied before any early return, so results of an earlier call do not
    // survive a failure.
    Empty_Magnetic_Symmetry(ms);
    atom_list = atoms::Magnetic_Atom_List_Type{};
    if (shub) *shub = Shubnikov_Group_Type{};
    if (domains) *domains = Magnetic_Domain_Type{};
    Clear_Magnetic_Error();
    const int num_lines = static_cast<int>(file.Lines.size());
    if (n_ini == 0) n_ini = 1;
    if (n_end == 0) n_end = num_lines;
    const int first = std::max(n_ini, 1), last = std::min(n_end, num_lines);
    n_ini = 0;
    n_end = 0;
    for (int i = first; i <= last; ++i) {
        const std::string& raw = file.Lines[static_cast<std::size_t>(i - 1)];
        if (!raw.empty() && (raw[0] == '!' || raw[0] == '#')) continue;
        const std::string s = Normalise(raw);
        // The search goes on to the first end_mag, so if mag_structure occurs more than once
        // before it, the last one marks the start.
        if (Starts(s, "mag_structure")) n_ini = i;
        if (Starts(s, "end_mag")) {
            n_end = i;
            break;
        }
    }
    if (n_ini == 0 || n_end == 0) {
        Set_Magnetic_Error(" No magnetic phase found in file!");
        return;
    }
    Reset_Magnetic_Symmetry(ms);

    // Sizes from the block: operators, the longest run of msym lines after a symm line, atoms.
    int n_symm = 0, n_msym = 0, n_atoms = 0;
    for (int i = n_ini; i <= n_end; ++i) {
        const std::string s = Normalise(file.Lines[static_cast<std::size_t>(i - 1)]);
        if (Starts(s, "symm")) {
            ++n_symm;
            int run = 0;
            for (int k = i + 1; k <= n_end && Starts(Normalise(file.Lines[static_cast<std::size_t>(k - 1)]), "msym"); ++k)
                ++run;
            n_msym = std::max(n_msym, run);
        } else if (Starts(s, "matom")) {
            ++n_atoms;
        }
    }
    if (n_msym > Max_MOps_Per_Op) {
        Set_Magnetic_Error(" Too many magnetic operators per operator, the maximum allowed is 8! ");
        return;
    }
    auto size_ops = [&](int n, int m) {
        const auto un = static_cast<std::size_t>(std::max(n, 0));
        ms.Ops.assign(un, {});
        ms.Op_Symbols.assign(un, {});
        ms.Basis_Functions.assign(un, {});
        // With no msym lines the moment operators stay an empty list, which the inversion step
        // below tests for before it copies the first entry.
        ms.MOps.assign(m >= 1 ? un : 0, std::vector<Magnetic_Operator_Type>(static_cast<std::size_t>(m)));
        ms.MOp_Symbols.assign(m >= 1 ? un : 0, std::vector<text::Fixed_Text<40>>(static_cast<std::size_t>(m)));
    };
    // Twice the number of symm lines leaves room for the inversion images, which are stored after
    // the operators read.
    if (n_symm >= 1) size_ops(2 * n_symm, n_msym);
    atoms::Allocate_Mag_Atom_List(n_atoms, atom_list);
    // Without magdom lines the result is a single identity domain holding the whole population.
    if (domains) {
        domains->Num_Domains = 1;
        domains->Dom_Matrix[0] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        domains->Population[0][0] = 1.0f;
    }

    Reader rd(file, ms, atom_list, domains, cell);
    for (int i = n_ini + 1; i <= n_end - 1; ++i) {
        const std::string& raw = file.Lines[static_cast<std::size_t>(i - 1)];
        const std::string s = Normalise(raw);
        if (s.empty() || Comment(s)) continue;
        if (rd.skip_next) {  // the basi line its basr line has read
            rd.skip_next = false;
            continue;
        }
        // This check must come after the skip of a basi line. That line does not start with
        // "basr", so it would close the group, and the remaining basr lines of the same operator
        // would be ignored.
        if (rd.current != Reader::None && !Starts(s, Reader::Key(rd.current))) {
            rd.Close(rd.current);
            rd.current = Reader::None;
        }
        bool ok = true;
        if (Starts(s, "magmod")) {
            std::string name(30, ' ');
            // The name is taken from the normalised line and is therefore stored in lower case.
            if (io::Read_List_Internal(From(s, 8), {name}) != 0) ok = rd.Fail(" Error reading magnetic model name in magnetic phase");
            else ms.Model_Name = name.substr(name.find_first_not_of(' ') == std::string::npos ? 0 : name.find_first_not_of(' '));
        } else if (Starts(s, "mag_field")) {
            float f = 0.0f;
            math3d::Vec3_SP d{};
            if (io::Read_List_Internal(From(s, 10), {f, d[0], d[1], d[2]}) != 0) {
                ok = rd.Fail(" Error reading magnetic field in magnetic phase");
            } else {
                atom_list.Field = f;
                atom_list.Field_Dir = d;
                // A field of 1e-4 or less counts as no field, and the operators of the block are
                // then kept.
                atom_list.Field_Applied = f > 1.0e-4f;
            }
        } else if (Starts(s, "lattice")) {
            std::string v(2, ' ');
            if (io::Read_List_Internal(From(s, 9), {v}) != 0 || v[0] == ' ') {
                ok = rd.Fail(" Error reading lattice type in magnetic phase");
            } else if (v[0] == '-') {
                ms.Centring_Kind = 2;
                ms.Lattice_Letter = strings::U_Case(v.substr(1, 1));
            } else {
                ms.Centring_Kind = 1;
                ms.Lattice_Letter = strings::U_Case(v.substr(0, 1));
            }
        } else if (Starts(s, "spherical")) {
            ms.Fourier_Frame = "Spherical_Frame";
            // The error is recorded but the loop goes on; Crystal_Components then returns the
            // Cartesian components.
            if (!cell) Set_Magnetic_Error(" Cell argument is needed when Spherical components are used for Fourier Coefficients!");
        } else if (Starts(s, "magcent")) {
            ms.Mag_Centring_Kind = 2;
        } else if (Starts(s, "kvect")) {
            // Propagation vectors must stand in one run of lines: after a line with another
            // keyword, further kvect lines are passed over without an error.
            if (rd.kvect_state < 2) {
                ok = rd.Kvect_Line(s);
                rd.kvect_state = 1;
                rd.current = Reader::Kvect;
            }
        } else if (Starts(s, "magdom")) {
            // When the caller asks for no domains, these lines are ignored, errors in them
            // included.
            if (domains && rd.magdom_state < 2) {
                ok = rd.Magdom_Line(s);
                rd.magdom_state = 1;
                rd.current = Reader::Magdom;
            }
        } else if (Starts(s, "irreps")) {
            ok = rd.Irreps_Line(s);
        } else if (Starts(s, "icomp")) {
            if (rd.icomp_state == 1) {
                ok = rd.Icomp_Line(s);
                rd.current = Reader::Icomp;
            }
        } else if (Starts(s, "shubnikov")) {
            // The symbol is cut from the raw line to keep its case, so the columns count from the
            // true start of the line. At most 30 characters are kept.
            std::string sym = raw.size() > 9 ? raw.substr(9) : std::string();
            const auto p = sym.find_first_not_of(' ');
            sym = p == std::string::npos ? std::string() : sym.substr(p, 30);
            Build_Shubnikov_Group(sym, rd.local_shub, ms);
            if (Mag_Error) return;
            if (symmetry::Symmetry_Error) {
                ok = rd.Fail(" Error reading symmetry: " + std::string(symmetry::Symmetry_Error_Message.trimmed()));
            }
            // From here on symm, msym and basr lines are ignored, since the group supplies the
            // symmetry.
            rd.shubnikov_read = true;
        } else if (Starts(s, "symm")) {
            if (!rd.shubnikov_read) {
                ++rd.nops;
                ms.Op_Symbols[static_cast<std::size_t>(rd.nops - 1)] = Forty(s, 5);
                // Restarting both counts makes the next msym line number 1 and the next basr line
                // belong to the first representation.
                rd.nmops = 0;
                rd.nreps = 0;
                rd.msym_state = 1;
                rd.basr_state = 1;
            }
        } else if (Starts(s, "msym")) {
            if (rd.msym_state == 1 && !rd.shubnikov_read) {
                ++rd.nmops;
                if (rd.nmops > Max_MOps_Per_Op) {
                    ok = rd.Fail(" Too many magnetic operators per operator, the maximum allowed is 8! ");
                } else {
                    // The count before the loop sees only msym lines right after their symm line.
                    const auto m = static_cast<std::size_t>(rd.nmops);
                    ms.MOps.resize(ms.Ops.size());
                    ms.MOp_Symbols.resize(ms.Ops.size());
                    // The lists of all operators grow together, because the parsing below runs
                    // over one common number of moment operators.
                    for (std::size_t k = 0; k < ms.Ops.size(); ++k) {
                        if (ms.MOps[k].size() < m) ms.MOps[k].resize(m);
                        if (ms.MOp_Symbols[k].size() < m) ms.MOp_Symbols[k].resize(m);
                    }
                    ms.MOp_Symbols[static_cast<std::size_t>(rd.nops - 1)][m - 1] = Forty(s, 5);
                }
                rd.current = Reader::Msym;
            }
        } else if (Starts(s, "basr")) {
            if (rd.basr_state == 1 && !rd.shubnikov_read) {
                ok = rd.Basis_Line(s, static_cast<std::size_t>(i));
                rd.current = Reader::Basr;
            }
        } else if (Starts(s, "matom")) {
            ok = rd.Matom_Line(raw);
        } else if (Starts(s, "skp")) {
            if (rd.skp_state == 1) {
                ok = rd.Skp_Line(s);
                rd.current = Reader::Skp;
            }
        } else if (Starts(s, "chi")) {
            ok = rd.Chi_Line(s);
        } else if (Starts(s, "bfcoef")) {
            if (rd.bfcoef_state == 1) {
                ok = rd.Bfcoef_Line(s);
                rd.current = Reader::Bfcoef;
            }
        }
        if (!ok) return;
    }

    // An applied field: the operators are those of the space group of the file.
    if (atom_list.Field_Applied) {
        // The whole file is searched, not just the magnetic block, and the first space group line
        // is used. If there is none, the operators read from the block stay in force.
        for (const auto& line : file.Lines) {
            const std::string s = Normalise(line);
            if (!Starts(s, "spaceg") && !Starts(s, "spgr") && !Starts(s, "spg")) continue;
            std::string t(line);
            const auto p = t.find_first_not_of(' ');
            t = p == std::string::npos ? std::string() : t.substr(p);
            const auto b = t.find(' ');
            // Drops the keyword up to the first blank; the rest of the line is the symbol.
            t = b == std::string::npos ? std::string() : t.substr(b + 1);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            symmetry::Space_Group_Type spg;
            symmetry::Set_SpaceGroup(t, spg);
            if (symmetry::Symmetry_Error) {
                Set_Magnetic_Error(" Error reading symmetry: " + std::string(symmetry::Symmetry_Error_Message.trimmed()));
                return;
            }
            ms.Centring_Kind = spg.Centring_Kind;
            ms.Mag_Centring_Kind = 1;
            ms.Lattice_Letter = spg.HM_Symbol.value.substr(0, 1);
            const int n = spg.Num_Reduced_Ops;
            // Replaces the arrays sized from the block: n operators, or 2n when the inversion is
            // to be added, with one moment operator each.
            size_ops((ms.Centring_Kind == 2 ? 2 : 1) * n, 1);
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                ms.Op_Symbols[k] = spg.Op_Symbols[k].value.substr(0, 40);
                std::string xyz(40, ' ');
                // The translation is passed as zero because the moment operator takes only the
                // rotation part. "x,y,-z" becomes "u,v,-w, 0.0", the form with a phase that
                // Read_Msym_Operator gets below.
                symmetry::Build_Xyz_String(spg.Ops[k].Rot, math3d::Vec3_SP{}, xyz);
                std::string uvw = std::string(text::Trimmed(xyz));
                for (auto& c : uvw) c = c == 'x' ? 'u' : c == 'y' ? 'v' : c == 'z' ? 'w' : c;
                ms.MOp_Symbols[k][0] = uvw + ", 0.0";
            }
            // Overwriting the counters sends these operators through the same parsing and
            // inversion steps as operators read from the block.
            rd.nops = n;
            rd.nmops = 1;
            rd.nk = 1;
            break;
        }
    }

    // The tables have to be set before the lookup. The symbol is put in upper case for it, as
    // matom keeps the case of the file; a symbol without a row leaves Ind as it was.
    scattering::Set_Magnetic_Form_Factor_Tables();
    for (auto& a : atom_list.Atoms) {
        const auto row = scattering::Find_Magnetic_J0_Row(strings::U_Case(a.Sfac_Symbol.value));
        if (row > 0) a.Ind[1] = static_cast<std::int32_t>(row);
    }

    // The count left by the last symm line is used for all operators, so each symm line needs the
    // same number of msym lines.
    ms.Num_MOps_Per_Op = rd.nmops;
    ms.Num_Reduced_Ops = rd.nops;
    ms.Num_Kvec = rd.nk;
    for (int i = 0; i < ms.Num_Reduced_Ops; ++i) {
        const auto k = static_cast<std::size_t>(i);
        symmetry::Read_Xyz_Operator(ms.Op_Symbols[k].value, 1, ms.Ops[k].Rot, &ms.Ops[k].Tr);
        if (symmetry::Symmetry_Error) {
            Set_Magnetic_Error(" Error reading symmetry: " + std::string(symmetry::Symmetry_Error_Message.trimmed()));
            return;
        }
        for (int j = 0; j < ms.Num_MOps_Per_Op; ++j) {
            const auto jj = static_cast<std::size_t>(j);
            symmetry::Read_Msym_Operator(ms.MOp_Symbols[k][jj].value, ms.MOps[k][jj].Rot, ms.MOps[k][jj].Phase);
            if (symmetry::Symmetry_Error) {
                Set_Magnetic_Error(" Error reading symmetry: " + std::string(symmetry::Symmetry_Error_Message.trimmed()));
                return;
            }
        }
    }
    const int n = ms.Num_Reduced_Ops;
    if (ms.Centring_Kind == 2 && n > 0) {
        if (ms.Ops.size() < static_cast<std::size_t>(2 * n)) {
            ms.Ops.resize(static_cast<std::size_t>(2 * n));
            ms.Op_Symbols.resize(static_cast<std::size_t>(2 * n));
            ms.Basis_Functions.resize(static_cast<std::size_t>(2 * n));
            if (!ms.MOps.empty()) {
                ms.MOps.resize(static_cast<std::size_t>(2 * n), ms.MOps[0]);
                ms.MOp_Symbols.resize(static_cast<std::size_t>(2 * n), std::vector<text::Fixed_Text<40>>(ms.MOp_Symbols[0].size()));
            }
        }
        for (int i = 0; i < n; ++i) {
            // The image of operator i goes to n + i: with n = 4, the images of entries 0 to 3 are
            // entries 4 to 7.
            const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(n + i);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) ms.Ops[b].Rot[r][c] = -ms.Ops[a].Rot[r][c];
            // Negated translations are brought back into the cell: (0, 0.5, 0.25) becomes (0, 0.5,
            // 0.75).
            ms.Ops[b].Tr = mathgen::Reduce_Into_Unit_Cell(
                std::array<float, 3>{-ms.Ops[a].Tr[0], -ms.Ops[a].Tr[1], -ms.Ops[a].Tr[2]});
            std::string xyz(40, ' ');
            symmetry::Build_Xyz_String(ms.Ops[b].Rot, ms.Ops[b].Tr, xyz);
            ms.Op_Symbols[b] = xyz;
            for (int j = 0; j < ms.Num_MOps_Per_Op; ++j) {
                const auto jj = static_cast<std::size_t>(j);
                ms.MOps[b][jj] = ms.MOps[a][jj];
                // With kind 1 the image gets the negated moment matrix and phase; after a magcent
                // line (kind 2) it keeps those of its source operator.
                if (ms.Mag_Centring_Kind == 1) {
                    for (auto& row : ms.MOps[b][jj].Rot)
                        for (auto& e : row) e = -e;
                    ms.MOps[b][jj].Phase = -ms.MOps[a][jj].Phase;
                }
            }
        }
    }
    const char L = ms.Lattice_Letter.value[0];
    const float h = 0.5f, t1 = 1.0f / 3.0f, t2 = 2.0f / 3.0f;
    ms.Centring_Vectors = {};
    // The count starts at 1 so that entry 0 remains the zero vector and add appends after it. A
    // letter without a case, such as P, keeps that single vector.
    ms.Num_Centring = 1;
    auto add = [&](float x, float y, float z) { ms.Centring_Vectors[static_cast<std::size_t>(ms.Num_Centring++)] = {x, y, z}; };
    switch (L) {
    case 'A': add(0, h, h); break;
    case 'B': add(h, 0, h); break;
    case 'C': add(h, h, 0); break;
    case 'I': add(h, h, h); break;
    case 'R': add(t2, t1, t1); add(t1, t2, t2); break;
    case 'F': add(0, h, h); add(h, 0, h); add(h, h, 0); break;
    default: break;
    }
    // Four operators with C centring give 4 * 2 = 8, or 16 when the inversion doubles them.
    if (ms.Centring_Kind == 1) ms.Multiplicity = n * ms.Num_Centring;
    else if (ms.Centring_Kind == 2) ms.Multiplicity = 2 * n * ms.Num_Centring;
    // This is checked last, so when a Shubnikov group is asked for but the block has none, the
    // symmetry and the atoms are already filled although the error is set.
    if (shub) {
        if (!rd.shubnikov_read) {
            Set_Magnetic_Error(" Shubnikov Group has not been provided ");
            return;
        }
        *shub = rd.local_shub;
    }
}

}  // namespace halvane::magnetic

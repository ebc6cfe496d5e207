// Parsing of Fortran format texts into node lists, and the per-thread cache that keeps them.
#include "halvane/base/format_parse.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "halvane/base/format.h"

namespace halvane::io::detail {

namespace {

// A number no format may hold: one past the largest repeat count.
constexpr std::int64_t Too_Big = Max_Repeat + 1;

// Reads the text in one left-to-right pass. Groups stay flat in nodes, with an Open and its Close
// holding each other's index in n. For (I5,2(F8.3)) the nodes are Open, I, Open, F, Close, Close:
// the inner pair is 2 and 4, and reversion ends at 2.
struct Parser {
    std::string_view s;
    std::size_t i = 0;
    Parsed out;
    std::vector<int> open;  // indices of the Open nodes not yet closed
    std::vector<bool> unlimited_open;  // ... and which of them are "*("
    std::vector<Node> nodes;  // the format as written; compiled below into one program per direction
    int reversion = 1;        // an Open at depth 1, or 1 after the outer Open

    static char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

    void Skip()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    // Leaves i on the character it returns, so a caller consumes it with ++i. The end of the text
    // gives a null character, which Run treats as an unclosed format.
    char Peek()
    {
        Skip();
        return i < s.size() ? Up(s[i]) : '\0';
    }
    bool Digit() { return Peek() >= '0' && Peek() <= '9'; }
    // An unsigned number (blanks inside allowed, as Fortran allows them anywhere); -1 when
    // absent, Too_Big beyond any repeat count.
    std::int64_t Number()
    {
        if (!Digit()) return -1;
        // Digit skips blanks before it looks, so s[i++] is on a digit and "1 2" reads as 12.
        // Capping v at each step keeps v * 10 from overflowing, however many digits follow.
        std::int64_t v = 0;
        while (Digit()) v = std::min(v * 10 + (s[i++] - '0'), Too_Big);
        return v;
    }
    // A width, digit count, tab or X count: no record holds more columns. -2 when too large.
    int Columns(std::int64_t v) const { return v > Max_Record_Length ? -2 : static_cast<int>(v); }
    bool Fail()
    {
        out.error = Iostat_Bad_Format;
        return false;
    }
    // What n holds depends on the op: a column count, a scale, a mode number, or the index of the
    // matching parenthesis.
    void Add(Op op, int n = 0, int rep = 1)
    {
        Node nd;
        nd.op = op;
        nd.n = n;
        nd.rep = rep;
        nodes.push_back(nd);
    }

    // Entered with i on the opening quote. Characters are taken from s directly, not through Peek,
    // so blanks and case are kept. A doubled quote stands for one: 'it''s' stores it's with a
    // length of 4.
    bool Literal(char q)
    {
        ++i;
        const int at = static_cast<int>(out.lits.size());
        for (;;) {
            if (i >= s.size()) return Fail();
            if (s[i] == q) {
                if (i + 1 < s.size() && s[i + 1] == q) {
                    out.lits.push_back(q);
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            out.lits.push_back(s[i++]);
        }
        Node nd;
        nd.op = Op::Literal;
        // An offset, not a pointer: lits may move in memory as later literals are appended.
        nd.n = at;
        nd.len = static_cast<int>(out.lits.size()) - at;
        nodes.push_back(nd);
        return true;
    }

    bool Data(char kind, int rep)
    {
        Node nd;
        nd.op = Op::Data;
        nd.kind = kind;
        nd.rep = rep;
        nd.w = Columns(Number());
        // Too large fails at once, but an absent width (-1) goes on to the switch, since A and L
        // may stand without one.
        if (nd.w == -2) return Fail();
        if (Peek() == '.') {
            ++i;
            nd.d = Columns(Number());
            // Catches both a point with no digits after it (-1) and a count that is too large
            // (-2).
            if (nd.d < 0) return Fail();
        }
        if ((kind == 'E' || kind == 'S' || kind == 'N' || kind == 'G') && Peek() == 'E') {
            ++i;
            nd.e = Columns(Number());
            // Here zero is refused as well as absent and too large: E12.4E0 is an error.
            if (nd.e <= 0) return Fail();
        }
        switch (kind) {
        case 'I': case 'B': case 'O': case 'Z':
            if (nd.w < 0) return Fail();
            // The minimum digit count must fit the width, so I3.5 fails; I0.5 passes because width
            // 0 sets no limit.
            if (nd.d > nd.w && nd.w > 0) return Fail();
            break;
        case 'A': case 'L':
            if (nd.d >= 0 || nd.w == 0) return Fail();
            break;
        case 'G':
            if (nd.w < 0 || (nd.d < 0 && nd.w > 0)) return Fail();  // Gw.d, or G0
            break;
        default:
            if (nd.w < 0 || nd.d < 0) return Fail();
        }
        out.has_data = true;
        nodes.push_back(nd);
        return true;
    }

    bool Open_Group(int rep, bool unlimited)
    {
        if (static_cast<int>(open.size()) >= Max_Group_Depth) return Fail();
        // With one parenthesis open, this group sits directly inside the outer one. A later such
        // group overwrites the index, so the last one wins, and its repeat count goes with it
        // because the index is that of the Open.
        if (open.size() == 1) reversion = static_cast<int>(nodes.size());
        open.push_back(static_cast<int>(nodes.size()));
        unlimited_open.push_back(unlimited);
        Add(Op::Open, 0, rep);
        return true;
    }

    bool Run()
    {
        if (Peek() != '(') return Fail();
        ++i;
        Add(Op::Open);
        open.push_back(0);
        unlimited_open.push_back(false);
        for (;;) {
            const char c = Peek();
            if (c == '\0') return Fail();
            // Commas are skipped wherever an edit could start, so they are optional between edits
            // and may be doubled.
            if (c == ',') { ++i; continue; }
            if (c == ')') {
                ++i;
                const int o = open.back();
                open.pop_back();
                const bool unlimited = unlimited_open.back();
                unlimited_open.pop_back();
                if (unlimited) {
                    // Unlimited repetition of a group that takes no item would never end.
                    bool data = false;
                    for (std::size_t k = static_cast<std::size_t>(o) + 1; k < nodes.size(); ++k)
                        data = data || nodes[k].op == Op::Data;
                    if (!data) return Fail();
                }
                // Taken before Add, so it is the index the Close is about to get.
                nodes[static_cast<std::size_t>(o)].n = static_cast<int>(nodes.size());
                Add(Op::Close, o);
                if (open.empty()) return true;  // text after the closing parenthesis is ignored
                continue;
            }
            if (c == '\'' || c == '"') {
                if (!Literal(s[i])) return false;
                continue;
            }
            if (c == '/') { ++i; Add(Op::Slash); continue; }
            if (c == ':') { ++i; Add(Op::Colon); continue; }
            if (c == '$' || c == '\\') { ++i; continue; }  // no-advance marks: records always end here
            if (c == '(' || c == '*') {
                // "*(": a group repeated as often as items remain.
                ++i;
                if (c == '*') {
                    if (Peek() != '(') return Fail();
                    ++i;
                }
                // Unlimited repetition is stored as the largest repeat count; the flag in
                // unlimited_open makes the closing parenthesis check that the group holds a data
                // edit.
                if (!Open_Group(c == '*' ? static_cast<int>(Max_Repeat) : 1, c == '*')) return false;
                continue;
            }
            std::int64_t rep = -1;
            bool neg = false, sign = false;
            if (c == '+' || c == '-') {
                neg = c == '-';
                sign = true;
                ++i;
                if (!Digit()) return Fail();
            }
            if (Digit()) rep = Number();
            const char k = Peek();
            if (k == '\0') return Fail();
            // A signed number can only be a scale factor: -2P is accepted, -2X is not.
            if (sign && k != 'P') return Fail();
            if (rep >= 0) {
                // Cases that use the number in their own way finish with continue and skip the
                // range check below the switch, which lets 0P and 0X through.
                ++i;
                switch (k) {
                case 'P': {
                    const int scale = Columns(rep);
                    if (scale < 0) return Fail();
                    Add(Op::Scale, neg ? -scale : scale);
                    continue;
                }
                case 'X': {
                    const int n = Columns(rep);
                    if (n < 0) return Fail();
                    Add(Op::X, n);
                    continue;
                }
                case '/': if (rep < 1 || rep > Max_Repeat) return Fail(); Add(Op::Slash, 0, static_cast<int>(rep)); continue;
                case '(':
                    if (rep < 1 || rep > Max_Repeat) return Fail();
                    if (!Open_Group(static_cast<int>(rep), false)) return false;
                    continue;
                case 'H': {
                    // Hollerith: the next rep characters as they are.
                    if (rep < 1 || rep > static_cast<std::int64_t>(s.size() - i)) return Fail();
                    Node nd;
                    nd.op = Op::Literal;
                    nd.n = static_cast<int>(out.lits.size());
                    nd.len = static_cast<int>(rep);
                    out.lits.append(s.substr(i, static_cast<std::size_t>(rep)));
                    // i was already past the H, so the text starts right after it, blanks
                    // included, and parsing resumes after exactly rep characters: 3Ha b gives "a
                    // b".
                    i += static_cast<std::size_t>(rep);
                    nodes.push_back(nd);
                    continue;
                }
                // Steps back onto the letter, because the code below consumes it again for counted
                // and uncounted edits alike.
                default: --i; break;
                }
                // For the remaining edits the number is a repeat count, so 0I5 fails. The upper
                // bound also rejects the capped value from Number and makes the cast to int below
                // exact.
                if (rep < 1 || rep > Max_Repeat) return Fail();
            }
            const int r = rep < 0 ? 1 : static_cast<int>(rep);
            ++i;
            switch (k) {
            case 'I': case 'F': case 'G': case 'A': case 'L': case 'O': case 'Z':
                if (!Data(k, r)) return false;
                break;
            case 'E': {
                const char k2 = Peek();
                // ES and EN are stored as kinds S and N, the letters Real_Edit uses for them.
                if (k2 == 'S' || k2 == 'N') { ++i; if (!Data(k2, r)) return false; }
                else if (!Data('E', r)) return false;
                break;
            }
            case 'D': {
                const char k2 = Peek();
                if (k2 == 'P' && rep < 0) { ++i; break; }  // decimal point mode: the only one
                // DC ends up here too and fails in Data, as no width follows the D.
                if (!Data('D', r)) return false;
                break;
            }
            case 'B': {
                const char k2 = Peek();
                // BN and BZ take no count; with one, the B can only be the binary edit. The
                // comparison stores 0 for BN and 1 for BZ.
                if (rep < 0 && (k2 == 'N' || k2 == 'Z')) { ++i; Add(Op::Blank, k2 == 'Z'); break; }
                if (!Data('B', r)) return false;
                break;
            }
            case 'X':
                if (rep >= 0) return Fail();
                Add(Op::X, 1);
                break;
            case 'T': {
                if (rep >= 0) return Fail();
                const char k2 = Peek();
                Op op = Op::T;
                if (k2 == 'L' || k2 == 'R') { ++i; op = k2 == 'L' ? Op::TL : Op::TR; }
                const int n = Columns(Number());
                // Columns count from 1, so T0 is refused, while TL0 and TR0 are accepted as moves
                // of nothing. A missing number arrives as -1 and fails as well.
                if (n < 0 || (op == Op::T && n < 1)) return Fail();
                Add(op, n);
                break;
            }
            case 'S': {
                if (rep >= 0) return Fail();
                const char k2 = Peek();
                // S, SP and SS give 0, 1 and 2, the order of Sign_Mode.
                int m = 0;
                if (k2 == 'P') { ++i; m = 1; }
                else if (k2 == 'S') { ++i; m = 2; }
                Add(Op::Sign, m);
                break;
            }
            case 'R': {
                if (rep >= 0) return Fail();
                const char k2 = Peek();
                if (k2 != 'C' && k2 != 'N') return Fail();  // directed roundings are not offered
                ++i;
                // RC gives 0 and RN gives 1, the order of Rounding.
                Add(Op::Round, k2 == 'N');
                break;
            }
            default:
                return Fail();
            }
        }
    }
};

// --- folding runs of position and mode edits into single moves ---

constexpr std::int64_t Far = std::int64_t{1} << 62;

// The arguments are summed or multiplied in 128 bits, as two values near 2^62 could already
// overflow 64.
std::int64_t Sat(__int128 v) { return v > Far ? Far : (v < -Far ? -Far : static_cast<std::int64_t>(v)); }

// g after f.
Line_Map Then(Line_Map f, Line_Map g)
{
    // A Line_Map takes column x to max(x + shift, floor). Composing two gives that form again: 5X
    // is {5, 5} and TL3 is {-3, 0}, so 5X,TL3 is {2, 2}, which takes column 0 to 2.
    return {Sat(static_cast<__int128>(f.shift) + g.shift), std::max(Sat(static_cast<__int128>(f.floor) + g.shift), g.floor)};
}

// The larger of two such maps at any column is again a map of this form, so taking the larger
// shift and the larger floor loses nothing.
Line_Map Higher(Line_Map f, Line_Map g) { return {std::max(f.shift, g.shift), std::max(f.floor, g.floor)}; }

std::optional<Line_Map> Then(Line_Map f, const std::optional<Line_Map>& g)
{
    // An empty map means that there is no such position, and moving the start does not create one.
    return g ? std::optional<Line_Map>(Then(f, *g)) : std::nullopt;
}

std::optional<Line_Map> Higher(const std::optional<Line_Map>& f, const std::optional<Line_Map>& g)
{
    if (!f) return g;
    if (!g) return f;
    return Higher(*f, *g);
}

// f applied k >= 0 times.
Line_Map Power(Line_Map f, std::int64_t k)
{
    if (k == 0) return {};
    const std::int64_t total = Sat(static_cast<__int128>(f.shift) * k);
    // Moving left, the floor of the last pass is the highest, so it stays as it is. Otherwise the
    // floor hit in the first pass is carried on by the other k - 1 shifts: 2X three times is {6, 2
    // + 4}.
    if (f.shift < 0) return {total, f.floor};
    return {total, Sat(static_cast<__int128>(f.floor) + static_cast<__int128>(f.shift) * (k - 1))};
}

// b after a.
Move Sequence(const Move& a, const Move& b)
{
    Move m;
    m.to = Then(a.to, b.to);
    // The reach of b is measured from where a ends, hence the composition with a.to before the two
    // are compared.
    m.reach = Higher(a.reach, Then(a.to, b.reach));
    m.fill = Higher(a.fill, Then(a.to, b.fill));
    m.colon = a.colon || b.colon;
    // The first colon counts: if a has one, nothing in b comes before it. Otherwise all of a lies
    // before the colon of b, so a.reach enters whole. For 3X,:,2X from column 0 the reach to the
    // colon is 3 and the full reach 5.
    if (a.colon) {
        m.reach_to_colon = a.reach_to_colon;
        m.fill_to_colon = a.fill_to_colon;
    } else {
        m.reach_to_colon = Higher(a.reach, Then(a.to, b.reach_to_colon));
        m.fill_to_colon = Higher(a.fill, Then(a.to, b.fill_to_colon));
    }
    // Scale needs a flag of its own because negative scales are valid; the other modes use a
    // negative value for not set. The later setting wins.
    m.scale_set = a.scale_set || b.scale_set;
    m.scale = b.scale_set ? b.scale : a.scale;
    m.sign = b.sign >= 0 ? b.sign : a.sign;
    m.blank = b.blank >= 0 ? b.blank : a.blank;
    m.round = b.round >= 0 ? b.round : a.round;
    return m;
}

// A run repeated k >= 1 times. The positions it starts from form a monotone sequence (the map
// is monotone), so the farthest point is reached in the first pass or in the last.
Move Repeat(const Move& a, std::int64_t k)
{
    // The copy keeps the values up to the colon and the modes: the first colon is met in the first
    // pass, and later passes set the same modes again.
    Move m = a;
    const Line_Map before_last = Power(a.to, k - 1);
    m.to = Power(a.to, k);
    // For 3(5X,TL2) one pass moves by 3 and reaches 5. The last pass starts at 6, so from column 0
    // the farthest point is 11, though the run ends at 9.
    m.reach = Higher(a.reach, Then(before_last, a.reach));
    m.fill = Higher(a.fill, Then(before_last, a.fill));
    return m;
}

// The move of one edit, or false when the edit takes an item or makes output in this direction.
bool Leaf_Move(const Node& nd, bool input, Move& m)
{
    m = Move{};
    const std::int64_t n = nd.n;
    switch (nd.op) {
    case Op::X:
    case Op::TR: m.to = m.reach = {n, n}; return true;
    // The floor 0 stops the move at the left edge. No reach is set, since going left passes no new
    // column.
    case Op::TL: m.to = {-n, 0}; return true;
    // Columns are held from 0, so T5 goes to 4. The shift of -Far puts x + shift below the floor
    // for any real column, which makes the result independent of the start.
    case Op::T: m.to = {-Far, n - 1}; m.reach = {0, n - 1}; return true;
    case Op::Colon: m.colon = true; return true;
    case Op::Scale: m.scale_set = true; m.scale = nd.n; return true;
    case Op::Sign: m.sign = static_cast<signed char>(nd.n); return true;
    case Op::Blank: m.blank = static_cast<signed char>(nd.n); return true;
    case Op::Round: m.round = static_cast<signed char>(nd.n); return true;
    case Op::Literal:
        if (input) {
            m.to = m.reach = {nd.len, nd.len};  // an input literal is skipped
            return true;
        }
        // Text to be written cannot be folded into a move. An empty literal writes nothing but
        // records the current column in fill.
        if (nd.len > 0) return false;
        m.fill = Line_Map{};
        return true;
    default: return false;
    }
}

// Turns the raw nodes into the program of one direction. Input and output are compiled apart
// because a literal is a move on input and text on output. Summary decides whether a node folds,
// Group emits what does not, and Flush stores the run gathered so far.
struct Compiler {
    const std::vector<Node>& raw;
    bool input;
    Program out;

    // The move of the node or group at k (a group as a whole, all its passes), or false.
    bool Summary(std::size_t k, Move& m) const
    {
        const Node& nd = raw[k];
        if (nd.op != Op::Open) return Leaf_Move(nd, input, m);
        Move pass;
        const std::size_t close = static_cast<std::size_t>(nd.n);
        // One child that does not fold makes the whole group unfoldable; otherwise the pass is
        // built child by child and then repeated.
        for (std::size_t c = k + 1; c < close; c = Next(c)) {
            Move one;
            if (!Summary(c, one)) return false;
            pass = Sequence(pass, one);
        }
        m = Repeat(pass, nd.rep);
        return true;
    }
    // Steps over a whole group, from its Open to the node after its Close.
    std::size_t Next(std::size_t k) const { return raw[k].op == Op::Open ? static_cast<std::size_t>(raw[k].n) + 1 : k + 1; }

    void Flush(bool& pending, Move& run)
    {
        // Must run before any other node is emitted, or the moves would take effect after the edit
        // they precede.
        if (!pending) return;
        Node nd;
        nd.op = Op::Move;
        nd.n = static_cast<int>(out.moves.size());
        out.moves.push_back(run);
        out.nodes.push_back(nd);
        pending = false;
        run = Move{};
    }

    // Emits the group opened at k with runs of moves folded; true when it takes no item and
    // makes no record (output).
    bool Group(std::size_t k, int reversion)
    {
        const std::size_t open = out.nodes.size();
        out.nodes.push_back(raw[k]);
        bool settles = true;
        bool pending = false;
        Move run;
        const std::size_t close = static_cast<std::size_t>(raw[k].n);
        for (std::size_t c = k + 1; c < close; c = Next(c)) {
            // Splits the run here, so that reversion lands on a node boundary and does not repeat
            // moves that stand before the reversion point.
            if (static_cast<int>(c) == reversion) {
                Flush(pending, run);
                out.reversion = static_cast<int>(out.nodes.size());
            }
            Move one;
            // Tried on groups too: 3(5X,TL2) becomes part of one move and leaves no Open or Close
            // behind.
            if (Summary(c, one)) {
                run = pending ? Sequence(run, one) : one;
                pending = true;
                continue;
            }
            Flush(pending, run);
            const Node& nd = raw[c];
            if (nd.op == Op::Open) {
                // Group is called first on purpose: with settles on the left, a false value would
                // skip the call and the nested group would never be emitted. The -1 matches no
                // node, as reversion is handled at the outer level.
                settles = Group(c, -1) && settles;
            } else {
                settles = settles && nd.op == Op::Literal;
                out.nodes.push_back(nd);
            }
        }
        Flush(pending, run);
        // The empty format () has its Close at index 1, where reversion starts out, and the loop
        // above never visits it.
        if (static_cast<int>(close) == reversion) out.reversion = static_cast<int>(out.nodes.size());
        Node cl = raw[close];
        // Folding changes the node count, so the raw partner indices no longer hold and both ends
        // are set again.
        cl.n = static_cast<int>(open);
        out.nodes[open].n = static_cast<int>(out.nodes.size());
        out.nodes[open].settles = settles;
        out.nodes.push_back(cl);
        return settles;
    }
};

Program Compile(const std::vector<Node>& raw, int reversion, bool input)
{
    Compiler c{raw, input, {}};
    c.Group(0, reversion);
    // c.out is a member, so without std::move it would be copied.
    return std::move(c.out);
}

// --- the plan of a format of fields written left to right ---

constexpr std::size_t Max_Plan_Steps = 128;
// Also the limit for the shift of a single move in a plan.
constexpr int Max_Plan_Literal = 4096;

// Writes the nodes from (inclusive) to to (exclusive) out as flat steps, repeating groups by
// recursion. On false the plan may be half filled, so the caller must drop it. 65(I5,1X) needs 130
// steps and is refused.
bool Unroll(const Program& prog, std::size_t from, std::size_t to, Plan& plan)
{
    using K = Plan_Step::Kind;
    auto push = [&](const Plan_Step& st) {
        if (plan.steps.size() == Max_Plan_Steps) return false;
        plan.steps.push_back(st);
        return true;
    };
    for (std::size_t k = from; k < to; ++k) {
        const Node& nd = prog.nodes[k];
        if (nd.rep < 0 || static_cast<std::size_t>(nd.rep) > Max_Plan_Steps) return false;
        switch (nd.op) {
        case Op::Data: {
            Plan_Step st;
            st.node = static_cast<int>(k);
            st.w = nd.w;
            st.d = nd.d;
            // These ranges match the short routes of the field writers: up to 64 columns, and up
            // to 19 decimals for F. Data outside them still gets a step, but without one of these
            // kinds.
            if (nd.kind == 'I' && nd.w >= 1 && nd.w <= 64 && nd.d < 0) st.kind = K::Integer;
            else if (nd.kind == 'F' && nd.w >= 1 && nd.w <= 64 && nd.d >= 0 && nd.d <= 19) st.kind = K::Fixed;
            else if (nd.kind == 'A') st.kind = K::Text;
            for (int r = 0; r < nd.rep; ++r) {
                if (!push(st)) return false;
                ++plan.data_steps;
            }
            break;
        }
        case Op::Literal: {
            if (nd.len > Max_Plan_Literal) return false;
            Plan_Step st;
            st.kind = K::Literal;
            st.n = nd.n;
            st.len = nd.len;
            if (!push(st)) return false;
            break;
        }
        case Op::Move: {
            // Only a move right from any column: X and TR.
            const Move& mv = prog.moves[static_cast<std::size_t>(nd.n)];
            // The floor must never take hold and the farthest point must be the end point. TL2,5X
            // is {3, 5} and fails the first test; 5X,TL2 ends at 3 but reaches 5 and fails the
            // last.
            const bool right = mv.to.shift >= 0 && mv.to.floor <= mv.to.shift && mv.to.shift <= Max_Plan_Literal &&
                               mv.reach.shift == mv.to.shift && mv.reach.floor <= mv.reach.shift;
            if (!right || mv.fill || mv.colon || mv.scale_set || mv.sign >= 0 || mv.round >= 0) return false;
            Plan_Step st;
            st.kind = K::Skip;
            st.n = static_cast<int>(mv.to.shift);
            if (!push(st)) return false;
            break;
        }
        case Op::Slash: {
            Plan_Step st;
            st.kind = K::Slash;
            for (int r = 0; r < nd.rep; ++r)
                if (!push(st)) return false;
            break;
        }
        case Op::Open: {
            const std::size_t close = static_cast<std::size_t>(nd.n);
            for (int r = 0; r < nd.rep; ++r)
                if (!Unroll(prog, k + 1, close, plan)) return false;
            // The loop's ++k then passes the Close.
            k = close;
            break;
        }
        default: return false;
        }
    }
    return true;
}

Plan Make_Plan(const Program& prog)
{
    Plan plan;
    // The outer Open and Close are left out of the range. A failed Unroll is answered with a fresh
    // Plan, so no partial steps get out.
    if (prog.nodes.size() < 2 || !Unroll(prog, 1, prog.nodes.size() - 1, plan)) return Plan{};
    plan.usable = true;
    return plan;
}

Parsed Parse(std::string_view text)
{
    Parser p;
    p.s = text;
    if (!p.Run()) {
        // A new object, so that literals and flags gathered before the error are not handed on.
        Parsed bad;
        bad.error = Iostat_Bad_Format;
        return bad;
    }
    p.out.output = Compile(p.nodes, p.reversion, false);
    p.out.input = Compile(p.nodes, p.reversion, true);
    // Needs the output program, so it comes after that Compile.
    p.out.plan = Make_Plan(p.out.output);
    return std::move(p.out);
}

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// std::string for the lookup.
struct Text_Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Most formats are literals, each at an address of its own: a small table by the text's address
// finds one without hashing it (the text is still compared, as the address may be reused).
struct Recent {
    // Compared as an address, never read through: the caller's text may be gone by the next call.
    const char* data = nullptr;
    // key and parsed point into the map of Cache. Elements of an unordered_map stay in place when
    // it rehashes, so these pointers hold until the map is cleared.
    const std::string* key = nullptr;
    const Parsed* parsed = nullptr;
};
constexpr std::size_t Recent_Slots = 64;

struct Cache {
    std::unordered_map<std::string, Parsed, Text_Hash, std::equal_to<>> map;
    std::array<Recent, Recent_Slots> recent{};
};

}  // namespace

// The cache belongs to the calling thread, so no lock is needed. The reference holds until a later
// call on that thread clears the map, or the thread ends. Texts that fail to parse are kept as
// well, with their error set.
const Parsed& Get_Format(std::string_view text)
{
    thread_local Cache c;
    // Dropping three bits puts addresses within the same 8 bytes in one slot, and texts 512 bytes
    // apart share one too. A clash only costs a map lookup.
    Recent& slot = c.recent[(reinterpret_cast<std::uintptr_t>(text.data()) >> 3) % Recent_Slots];
    // The test of parsed guards an empty slot, whose null data would match a text with a null
    // address.
    if (slot.data == text.data() && slot.parsed && *slot.key == text) return *slot.parsed;
    auto it = c.map.find(text);
    if (it == c.map.end()) {
        // Formats built on the fly with numbers in them could grow the table without end.
        if (c.map.size() >= 4096) {
            c.map.clear();
            // Clearing the map leaves the pointers in recent dangling, so the two must be emptied
            // together.
            c.recent.fill(Recent{});
        }
        it = c.map.emplace(std::string(text), Parse(text)).first;
    }
    // Set after the possible clear, which would have wiped the slot again.
    slot = {text.data(), &it->first, &it->second};
    return it->second;
}

}  // namespace halvane::io::detail

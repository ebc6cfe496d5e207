// The formatted-I/O engine: applies parsed formats to output and input lists, records by record.
#include "halvane/base/format.h"

#include <cmath>
#include <cstring>

#include "halvane/base/format_fields.h"
#include "halvane/base/format_numbers.h"
#include "halvane/base/format_parse.h"
#include "halvane/base/units.h"

namespace halvane::io {

using detail::Node;
using detail::Op;
using detail::Parsed;

namespace {

// The record being written: characters at base.. of *s. Tabs may move the position back
// (later fields overwrite) or past the end (the gap is blank once something is written there).
struct Out_Record {
    std::string* s = nullptr;
    std::size_t base = 0;
    std::size_t pos = 0;     // relative to base; never beyond Max_Record_Length
    std::int64_t moved = 0;  // characters the statement has put, blanks of gaps included

    // Whether n more characters at pos (and the blanks of a gap before them) stay inside the
    // bounds; counts the n when they do (At_End counts the gap).
    bool Room(std::size_t n)
    {
        const std::size_t abs = base + pos;
        const std::size_t gap = abs > s->size() ? abs - s->size() : 0;
        if (static_cast<std::int64_t>(pos + n) > Max_Record_Length) return false;
        if (moved + static_cast<std::int64_t>(n + gap) > Max_Transfer) return false;
        moved += static_cast<std::int64_t>(n);
        return true;
    }
    // Makes the record end at pos, so that a field can be appended in place.
    bool At_End()
    {
        const std::size_t abs = base + pos;
        if (abs > s->size()) {
            moved += static_cast<std::int64_t>(abs - s->size());
            s->append(abs - s->size(), ' ');
        }
        return abs == s->size();
    }
    bool Put(const char* p, std::size_t n)
    {
        if (!Room(n)) return false;
        if (At_End()) {
            s->append(p, n);
        } else {
            const std::size_t abs = base + pos;
            const std::size_t over = std::min(n, s->size() - abs);
            std::memcpy(s->data() + abs, p, over);
            s->append(p + over, n - over);
        }
        pos += n;
        return true;
    }

    // Blanks up to position p (an empty literal there), within the bounds.
    bool Fill(std::int64_t p)
    {
        if (static_cast<std::int64_t>(base) + p <= static_cast<std::int64_t>(s->size())) return true;
        const std::size_t keep = pos;
        pos = static_cast<std::size_t>(p);
        const bool ok = Room(0);
        if (ok) At_End();
        pos = keep;
        return ok;
    }
};

// Runs a folded run of edits from pos; false when it goes past a bound. to_colon: only the
// edits before its colon, where the statement ends. rec: the output record, for the fills.
bool Apply_Move(const detail::Move& mv, std::size_t& pos, bool to_colon, Out_Record* rec)
{
    const auto p = static_cast<std::int64_t>(pos);
    if ((to_colon ? mv.reach_to_colon : mv.reach)(p) > Max_Record_Length) return false;
    const std::optional<detail::Line_Map>& fill = to_colon ? mv.fill_to_colon : mv.fill;
    if (rec && fill && !rec->Fill((*fill)(p))) return false;
    if (to_colon) return true;
    const std::int64_t to = mv.to(p);
    if (to > Max_Record_Length) return false;  // never past the reach; checked as gaps up to pos get written
    pos = static_cast<std::size_t>(to);
    return true;
}

thread_local std::string g_scratch;

struct State {
    int scale = 0;
    detail::Sign_Mode sign = detail::Sign_Mode::Processor;
    detail::Rounding round = detail::Rounding::Compatible;
    bool blank_zero = false;
};

bool Is_Real_Kind(char k) { return k == 'F' || k == 'E' || k == 'D' || k == 'S' || k == 'N' || k == 'G'; }

// B, O and Z: the bits of the value (two's complement in 32 bits when it fits, else 64).
bool Put_Based(std::string& out, std::int64_t v, char kind, int w, int m)
{
    std::uint64_t a = static_cast<std::uint64_t>(v);
    if (v >= INT32_MIN && v <= INT32_MAX) a &= 0xffffffffu;
    const unsigned shift = kind == 'B' ? 1 : (kind == 'O' ? 3 : 4);
    char buf[70];
    char* p = buf + sizeof buf;
    if (!(a == 0 && m == 0)) {
        do {
            *--p = "0123456789ABCDEF"[a & ((1u << shift) - 1)];
            a >>= shift;
        } while (a != 0);
    }
    const int nd = static_cast<int>(buf + sizeof buf - p);
    const int zeros = m > nd ? m - nd : 0;
    const int len = nd + zeros;
    if (w > 0 && len > w) {
        out.append(static_cast<std::size_t>(w), '*');
        return false;
    }
    if (w > len) out.append(static_cast<std::size_t>(w - len), ' ');
    out.append(static_cast<std::size_t>(zeros), '0');
    out.append(p, static_cast<std::size_t>(nd));
    return true;
}

// Writes one item with one data edit descriptor; returns 0 or a status.
int Put_Item(std::string& out, const Node& nd, const Out_Item& it, const State& st)
{
    using K = Out_Item::Kind;
    const char k = nd.kind;
    auto wrong = [&](int status) {
        out.append(static_cast<std::size_t>(nd.w > 0 ? nd.w : 1), '*');
        return status;
    };
    auto put_text = [&](int w) {
        const std::size_t len = it.t.size();
        if (w < 0 || static_cast<std::size_t>(w) == len) {
            out.append(it.t);
        } else if (static_cast<std::size_t>(w) < len) {
            out.append(it.t.substr(0, static_cast<std::size_t>(w)));
        } else {
            out.append(static_cast<std::size_t>(w) - len, ' ');
            out.append(it.t);
        }
    };
    auto put_logical = [&](int w) {
        if (w > 1) out.append(static_cast<std::size_t>(w - 1), ' ');
        out.push_back(it.l ? 'T' : 'F');
    };
    if (Is_Real_Kind(k) && (it.kind == K::Real_SP || it.kind == K::Real_DP || (it.kind == K::Integer && k != 'G'))) {
        if (k == 'G' && nd.d < 0 && nd.w != 0) return wrong(Iostat_Bad_Format);
        // kPEw.d needs -d < k <= d + 1 (so E10.0 is refused, as gfortran refuses it).
        if ((k == 'E' || k == 'D') && (st.scale <= -nd.d || st.scale > nd.d + 1)) return wrong(Iostat_Bad_Format);
        detail::Real_Edit ed;
        ed.kind = k;
        ed.w = nd.w;
        ed.d = nd.d;
        ed.e = nd.e;
        ed.scale = st.scale;
        ed.sign = st.sign;
        ed.round = st.round;
        ed.single = it.kind == K::Real_SP;
        const double x = it.kind == K::Integer ? static_cast<double>(it.i) : it.x;
        if (k == 'G' && nd.d == 0 && nd.w > 0) return wrong(Iostat_Bad_Format);
        if (k == 'G' && nd.w == 0 && nd.d < 0 && std::isfinite(x)) {
            // G0: the list-directed digits; the F form without its blanks, the E form as E0.d.
            ed.d = ed.single ? 9 : 17;
            if (detail::G_Is_E_Form(x, ed.d, ed.single)) {
                ed.kind = 'E';
                ed.w = 0;
                detail::Put_Real(out, x, ed);
                return 0;
            }
            const std::size_t at = out.size();
            detail::Put_List_Real(out, x, ed.single, st.round);
            std::size_t b = at;
            while (b < out.size() && out[b] == ' ') ++b;
            out.erase(at, b - at);
            while (out.size() > at && out.back() == ' ') out.pop_back();
            return 0;
        }
        detail::Put_Real(out, x, ed);
        return 0;
    }
    switch (k) {
    case 'I':
        if (it.kind != K::Integer) return wrong(Iostat_Wrong_Type);
        detail::Put_Integer(out, it.i, nd.w, nd.d, st.sign);
        return 0;
    case 'B': case 'O': case 'Z':
        if (it.kind != K::Integer) return wrong(Iostat_Wrong_Type);
        Put_Based(out, it.i, k, nd.w, nd.d);
        return 0;
    case 'A':
        if (it.kind != K::Text) return wrong(Iostat_Wrong_Type);
        put_text(nd.w);
        return 0;
    case 'L':
        if (it.kind != K::Logical) return wrong(Iostat_Wrong_Type);
        put_logical(nd.w < 0 ? 1 : nd.w);
        return 0;
    case 'G':
        switch (it.kind) {
        case K::Integer: detail::Put_Integer(out, it.i, nd.w, -1, st.sign); return 0;
        case K::Logical: put_logical(nd.w == 0 ? 1 : nd.w); return 0;
        case K::Text: put_text(nd.w == 0 ? -1 : nd.w); return 0;
        default: break;
        }
        return wrong(Iostat_Wrong_Type);
    default:
        return wrong(Iostat_Wrong_Type);
    }
}

// Writes a format through its plan: the record is composed in a local buffer and appended to
// the target a stretch at a time; fields the plan's own writers do not take (another type, a
// value off the short route, long texts) go through Put_Item. The record starts at the end of
// its text. Returns 0 or a status, as Run_Output.
template <class Emit>
int Run_Plan(const Parsed& f, std::span<const Out_Item> items, Out_Record& rec, Emit&& emit)
{
    using K = detail::Plan_Step::Kind;
    using I = Out_Item::Kind;
    constexpr std::size_t Buffer = 512;
    char buf[Buffer];
    char* p = buf;
    std::string& s = *rec.s;
    const auto flush = [&] {
        s.append(buf, static_cast<std::size_t>(p - buf));
        p = buf;
    };
    // Room for n more characters in the buffer, or false (the buffer then flushed).
    const auto room = [&](std::size_t n) {
        if (static_cast<std::size_t>(buf + Buffer - p) >= n) return true;
        flush();
        return n <= Buffer;
    };
    const auto put = [&](const char* c, std::size_t n) {
        if (n <= 32 && room(32)) {
            // Two overlapping fixed-size copies in place of a call.
            if (n >= 16) {
                std::memcpy(p, c, 16);
                std::memcpy(p + n - 16, c + n - 16, 16);
            } else if (n >= 8) {
                std::memcpy(p, c, 8);
                std::memcpy(p + n - 8, c + n - 8, 8);
            } else if (n >= 4) {
                std::memcpy(p, c, 4);
                std::memcpy(p + n - 4, c + n - 4, 4);
            } else {
                for (std::size_t k = 0; k < n; ++k) p[k] = c[k];
            }
            p += n;
        } else if (room(n)) {
            std::memcpy(p, c, n);
            p += n;
        } else {
            s.append(c, n);
        }
    };
    const auto blanks = [&](std::size_t n) {
        if (n == 0) return;
        if (n <= detail::Field_Room && room(detail::Field_Room)) {
            std::memset(p, ' ', detail::Field_Room);
            p += n;
        } else if (room(n)) {
            std::memset(p, ' ', n);
            p += n;
        } else {
            s.append(n, ' ');
        }
    };
    const State st;
    int status = 0;
    std::size_t item = 0;
    std::size_t gap = 0;  // columns skipped: blanks once something is written after them
    for (const detail::Plan_Step& step : f.plan.steps) {
        switch (step.kind) {
        case K::Skip: gap += static_cast<std::size_t>(step.n); continue;
        case K::Slash:
            flush();
            gap = 0;
            emit(rec);
            continue;
        case K::Literal:
            blanks(gap);
            gap = 0;
            put(f.lits.data() + step.n, static_cast<std::size_t>(step.len));
            continue;
        default: break;
        }
        if (item == items.size()) break;
        const Out_Item& it = items[item++];
        blanks(gap);
        gap = 0;
        const std::size_t w = static_cast<std::size_t>(step.w);
        if (step.kind == K::Integer && it.kind == I::Integer && room(detail::Field_Room)) {
            detail::Put_I_Field(p, it.i, step.w);
            p += w;
            continue;
        }
        if (step.kind == K::Fixed && room(detail::Field_Room)) {
            const double x = it.kind == I::Integer ? static_cast<double>(it.i) : it.x;
            if ((it.kind == I::Real_SP || it.kind == I::Real_DP || it.kind == I::Integer) && std::isfinite(x) &&
                detail::Put_F_Field(p, x, step.w, step.d)) {
                p += w;
                continue;
            }
        }
        if (step.kind == K::Text && it.kind == I::Text) {
            const std::size_t len = it.t.size();
            if (step.w < 0 || w == len) {
                put(it.t.data(), len);
            } else if (w < len) {
                put(it.t.data(), w);
            } else {
                blanks(w - len);
                put(it.t.data(), len);
            }
            continue;
        }
        flush();
        if (const int r = Put_Item(s, f.output.nodes[static_cast<std::size_t>(step.node)], it, st); r != 0 && status == 0)
            status = r;
    }
    flush();
    rec.pos = s.size() - rec.base;
    return status;
}

// Whether the plan writes this list: no more items than its data steps (no reversion), the
// record at the end of its text, and texts short enough to stay far inside the bounds.
bool Plan_Takes(const Parsed& f, std::span<const Out_Item> items, const Out_Record& rec)
{
    if (!f.plan.usable || items.size() > static_cast<std::size_t>(f.plan.data_steps) || rec.base + rec.pos != rec.s->size())
        return false;
    std::size_t text = 0;
    for (const Out_Item& it : items)
        if (it.kind == Out_Item::Kind::Text) text += it.t.size();
    return text <= (std::size_t{1} << 20);
}

// Group repetition: the Open and the passes left, and (output) where the pass began.
struct Frame {
    int open;
    int left;
    std::size_t start;
};

// Runs a format over an output list. Emit(rec) is called when a record ends (not for the last
// one, which the caller takes from rec). Returns 0 or a status.
template <class Emit>
int Run_Output(const Parsed& f, std::span<const Out_Item> items, Out_Record& rec, Emit&& emit)
{
    if (f.error) return f.error;
    if (Plan_Takes(f, items, rec)) return Run_Plan(f, items, rec, emit);
    State st;
    int status = 0;
    std::size_t item = 0;
    bool used = false;  // an item was written since the last reversion
    std::int64_t records = 1;
    std::int64_t passes = 0;  // of groups inside the outer parentheses
    auto new_record = [&] {
        if (records == Max_Records) return false;
        ++records;
        emit(rec);
        return true;
    };
    Frame stack[Max_Group_Depth];
    int depth = 0;
    stack[depth++] = {0, 1, rec.pos};
    std::size_t pc = 1;
    const detail::Program& prog = f.output;
    const std::vector<Node>& nodes = prog.nodes;
    for (;;) {
        const Node& nd = nodes[pc];
        switch (nd.op) {
        case Op::Data:
            for (int r = 0; r < nd.rep; ++r) {
                if (item == items.size()) return status;
                int s;
                if (rec.At_End()) {
                    const std::size_t before = rec.s->size();
                    s = Put_Item(*rec.s, nd, items[item], st);
                    const std::size_t n = rec.s->size() - before;
                    if (!rec.Room(n)) {
                        rec.s->resize(before);
                        return Iostat_Record_Overflow;
                    }
                    rec.pos += n;
                } else {
                    g_scratch.clear();
                    s = Put_Item(g_scratch, nd, items[item], st);
                    if (!rec.Put(g_scratch.data(), g_scratch.size())) return Iostat_Record_Overflow;
                }
                if (s != 0 && status == 0) status = s;
                ++item;
                used = true;
            }
            ++pc;
            break;
        case Op::Literal:
            if (!rec.Put(f.lits.data() + nd.n, static_cast<std::size_t>(nd.len))) return Iostat_Record_Overflow;
            ++pc;
            break;
        case Op::Move: {
            const detail::Move& mv = prog.moves[static_cast<std::size_t>(nd.n)];
            const bool stop = mv.colon && item == items.size();
            if (!Apply_Move(mv, rec.pos, stop, &rec)) return Iostat_Record_Overflow;
            if (stop) return status;
            if (mv.scale_set) st.scale = mv.scale;
            if (mv.sign >= 0)
                st.sign = mv.sign == 1 ? detail::Sign_Mode::Plus : (mv.sign == 2 ? detail::Sign_Mode::Suppress : detail::Sign_Mode::Processor);
            if (mv.round >= 0) st.round = mv.round ? detail::Rounding::Nearest_Even : detail::Rounding::Compatible;
            ++pc;
            break;
        }
        case Op::Slash:
            for (int r = 0; r < nd.rep; ++r) {
                if (!new_record()) return Iostat_Record_Overflow;
            }
            ++pc;
            break;
        case Op::Open:
            if (depth == Max_Group_Depth) return Iostat_Bad_Format;
            stack[depth++] = {static_cast<int>(pc), nd.rep, rec.pos};
            ++pc;
            break;
        case Op::Close: {
            if (depth > 1 && ++passes > Max_Passes) return Iostat_Record_Overflow;
            Frame& fr = stack[depth - 1];
            // A pass that took no item, made no record and ended where it began: every later
            // pass would write the same characters at the same places.
            if (nodes[static_cast<std::size_t>(fr.open)].settles && rec.pos == fr.start) fr.left = 1;
            if (--fr.left > 0) {
                fr.start = rec.pos;
                pc = static_cast<std::size_t>(fr.open) + 1;
                break;
            }
            --depth;
            if (depth > 0) {
                ++pc;
                break;
            }
            // The end of the format: done, or a new record and reversion.
            if (item == items.size()) return status;
            if (!used) return Iostat_Bad_Format;
            used = false;
            if (!new_record()) return Iostat_Record_Overflow;
            stack[depth++] = {0, 1, rec.pos};
            pc = static_cast<std::size_t>(prog.reversion);
            break;
        }
        default:
            return Iostat_Bad_Format;  // folded into moves: never met
        }
    }
}

// Output targets: each record ends up in a string of its own or in one text with '\n' between.
struct Joined {
    std::string out;
    Out_Record rec;
    Joined() { rec.s = &out; }
    void operator()(Out_Record& r)
    {
        out.push_back('\n');
        r.base = out.size();
        r.pos = 0;
    }
};

thread_local std::string g_record;

template <class Sink>
int Run_To_Records(std::string_view format, std::span<const Out_Item> items, Sink&& sink)
{
    const Parsed& f = detail::Get_Format(format);
    std::string& buf = g_record;
    buf.clear();
    Out_Record rec;
    rec.s = &buf;
    auto emit = [&](Out_Record& r) {
        sink(std::string_view(buf));
        buf.clear();
        r.pos = 0;
    };
    const int status = Run_Output(f, items, rec, emit);
    sink(std::string_view(buf));
    return status;
}

// --- input ---

thread_local std::string g_field_text;

int Read_Logical(std::string_view field, bool& v)
{
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    if (i < field.size() && field[i] == '.') ++i;
    if (i >= field.size()) return Iostat_Bad_Value;
    const char c = field[i];
    if (c == 'T' || c == 't') v = true;
    else if (c == 'F' || c == 'f') v = false;
    else return Iostat_Bad_Value;
    return 0;
}

void Assign_Text(std::string& target, std::string_view field)
{
    const std::size_t len = target.size();
    if (len == 0) {
        target.assign(field);  // a text without a declared length takes the whole field
    } else if (field.size() >= len) {
        target.assign(field.substr(field.size() - len));
    } else {
        target.assign(field);
        target.append(len - field.size(), ' ');
    }
}

// field: the w characters of the edit; the last pad of them are the padding of a short record,
// which stay blanks under BZ.
int Get_Item(std::string_view field, std::size_t pad, const Node& nd, const In_Item& it, const State& st)
{
    using K = In_Item::Kind;
    const char k = nd.kind;
    if (it.kind == K::Text) {
        if (k != 'A' && k != 'G') return Iostat_Wrong_Type;
        Assign_Text(*static_cast<std::string*>(it.target), field);
        return 0;
    }
    if (it.kind == K::Logical) {
        if (k != 'L' && k != 'G') return Iostat_Wrong_Type;
        bool v = false;
        const int s = Read_Logical(field, v);
        if (s == 0) *static_cast<bool*>(it.target) = v;
        return s;
    }
    // Numbers: blanks are dropped (BN) or read as zeros (BZ).
    std::string& t = g_field_text;
    t.clear();
    const std::size_t real = field.size() - pad;
    for (std::size_t k = 0; k < real; ++k) {
        const char c = field[k];
        if (c == ' ') {
            if (st.blank_zero) t.push_back('0');
        } else {
            t.push_back(c);
        }
    }
    if (it.kind == K::Integer) {
        if (k != 'I' && k != 'G') return Iostat_Wrong_Type;
        std::int64_t v = 0;
        const int s = detail::Parse_Integer(t, INT32_MIN, INT32_MAX, v);
        if (s == 0) *static_cast<int*>(it.target) = static_cast<int>(v);
        return s;
    }
    if (!Is_Real_Kind(k)) return Iostat_Wrong_Type;
    const bool single = it.kind == K::Real_SP;
    double v = 0;
    const int s = detail::Parse_Real(t, nd.d < 0 ? 0 : nd.d, st.scale, single, v);
    if (s != 0) return s;
    if (single) *static_cast<float*>(it.target) = static_cast<float>(v);
    else *static_cast<double*>(it.target) = v;
    return 0;
}

// Runs a format over an input list; next(rec) supplies records (0, Iostat_End or a status).
template <class Next>
int Run_Input(const Parsed& f, std::span<const In_Item> items, Next&& next)
{
    if (f.error) return f.error;
    std::string_view rec;
    if (const int s = next(rec); s != 0) return s;
    std::int64_t records = 1;
    std::int64_t moved = 0;   // characters of the fields read
    std::int64_t passes = 0;  // of groups inside the outer parentheses
    auto next_record = [&] {
        if (records == Max_Records) return Iostat_Record_Overflow;
        ++records;
        return next(rec);
    };
    std::size_t pos = 0;
    State st;
    std::size_t item = 0;
    bool used = false;
    Frame stack[Max_Group_Depth];
    int depth = 0;
    stack[depth++] = {0, 1, 0};
    std::size_t pc = 1;
    const detail::Program& prog = f.input;
    const std::vector<Node>& nodes = prog.nodes;
    std::string pad;
    for (;;) {
        const Node& nd = nodes[pc];
        switch (nd.op) {
        case Op::Data:
            for (int r = 0; r < nd.rep; ++r) {
                if (item == items.size()) return 0;
                const In_Item& it = items[item];
                std::size_t wz = nd.w < 0 ? 0 : static_cast<std::size_t>(nd.w);
                if (nd.kind == 'A' && nd.w < 0) {
                    if (it.kind == In_Item::Kind::Text) wz = static_cast<std::string*>(it.target)->size();
                } else if (nd.w <= 0 && nd.kind != 'A') {
                    return Iostat_Bad_Format;
                }
                moved += static_cast<std::int64_t>(wz);
                if (static_cast<std::int64_t>(pos + wz) > Max_Record_Length || moved > Max_Transfer)
                    return Iostat_Record_Overflow;
                std::string_view field;
                std::size_t padding = 0;
                if (pos + wz <= rec.size()) {
                    field = rec.substr(pos, wz);
                } else {
                    // Short records read as if padded with blanks.
                    pad.assign(pos < rec.size() ? rec.substr(pos) : std::string_view());
                    padding = wz - pad.size();
                    pad.resize(wz, ' ');
                    field = pad;
                }
                pos += wz;
                if (const int s = Get_Item(field, padding, nd, it, st); s != 0) return s;
                ++item;
                used = true;
            }
            ++pc;
            break;
        case Op::Move: {
            const detail::Move& mv = prog.moves[static_cast<std::size_t>(nd.n)];
            const bool stop = mv.colon && item == items.size();
            if (!Apply_Move(mv, pos, stop, nullptr)) return Iostat_Record_Overflow;
            if (stop) return 0;
            if (mv.scale_set) st.scale = mv.scale;
            if (mv.blank >= 0) st.blank_zero = mv.blank != 0;
            ++pc;
            break;
        }
        case Op::Slash:
            for (int r = 0; r < nd.rep; ++r) {
                if (const int s = next_record(); s != 0) return s;
            }
            pos = 0;
            ++pc;
            break;
        case Op::Open:
            if (depth == Max_Group_Depth) return Iostat_Bad_Format;
            stack[depth++] = {static_cast<int>(pc), nd.rep, 0};
            ++pc;
            break;
        case Op::Close: {
            if (depth > 1 && ++passes > Max_Passes) return Iostat_Record_Overflow;
            Frame& fr = stack[depth - 1];
            if (--fr.left > 0) {
                pc = static_cast<std::size_t>(fr.open) + 1;
                break;
            }
            --depth;
            if (depth > 0) {
                ++pc;
                break;
            }
            if (item == items.size()) return 0;
            if (!used) return Iostat_Bad_Format;
            used = false;
            if (const int s = next_record(); s != 0) return s;
            pos = 0;
            stack[depth++] = {0, 1, 0};
            pc = static_cast<std::size_t>(prog.reversion);
            break;
        }
        default:
            return Iostat_Bad_Format;  // folded into moves: never met
        }
    }
}

}  // namespace

std::vector<std::string> Format_Records(std::string_view format, std::span<const Out_Item> items, int* iostat)
{
    std::vector<std::string> records;
    const int s = Run_To_Records(format, items, [&](std::string_view r) { records.emplace_back(r); });
    if (iostat) *iostat = s;
    return records;
}

std::vector<std::string> Format_Records(std::string_view format, std::initializer_list<Out_Item> items, int* iostat)
{
    return Format_Records(format, std::span<const Out_Item>(items.begin(), items.size()), iostat);
}

std::string Format(std::string_view format, std::span<const Out_Item> items)
{
    Joined j;
    Run_Output(detail::Get_Format(format), items, j.rec, j);
    return std::move(j.out);
}

std::string Format(std::string_view format, std::initializer_list<Out_Item> items)
{
    return Format(format, std::span<const Out_Item>(items.begin(), items.size()));
}

void Format_Append(std::string& out, std::string_view format, std::span<const Out_Item> items)
{
    Out_Record rec;
    rec.s = &out;
    rec.base = out.size();
    auto emit = [&](Out_Record& r) {
        out.push_back('\n');
        r.base = out.size();
        r.pos = 0;
    };
    Run_Output(detail::Get_Format(format), items, rec, emit);
}

void Format_Append(std::string& out, std::string_view format, std::initializer_list<Out_Item> items)
{
    Format_Append(out, format, std::span<const Out_Item>(items.begin(), items.size()));
}

int Write_Internal(std::string& text, std::string_view format, std::span<const Out_Item> items)
{
    const std::size_t len = text.size();
    int records = 0;
    bool overflow = false;
    const int s = Run_To_Records(format, items, [&](std::string_view r) {
        if (records++ > 0) {
            overflow = true;
            return;
        }
        if (r.size() > len) overflow = true;
        const std::size_t n = std::min(len, r.size());
        text.replace(0, n, r.substr(0, n));
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(n), text.end(), ' ');
    });
    if (s != 0) return s;
    return overflow ? Iostat_Record_Overflow : 0;
}

int Write_Internal(std::string& text, std::string_view format, std::initializer_list<Out_Item> items)
{
    return Write_Internal(text, format, std::span<const Out_Item>(items.begin(), items.size()));
}

int Write_Formatted(int unit, std::string_view format, std::span<const Out_Item> items)
{
    int ws = 0;
    const int s = Run_To_Records(format, items, [&](std::string_view r) {
        if (ws == 0) ws = Write_Record(unit, r);
    });
    return ws != 0 ? ws : s;
}

int Write_Formatted(int unit, std::string_view format, std::initializer_list<Out_Item> items)
{
    return Write_Formatted(unit, format, std::span<const Out_Item>(items.begin(), items.size()));
}

int Read_Real_Field(std::string_view field, float& value)
{
    std::string& t = g_field_text;
    t.clear();
    for (const char c : field)
        if (c != ' ') t.push_back(c);
    double v = 0;
    const int s = detail::Parse_Real(t, 0, 0, true, v);
    if (s == 0) value = static_cast<float>(v);
    return s;
}

int Read_Internal(std::string_view record, std::string_view format, std::span<const In_Item> items)
{
    bool given = false;
    return Run_Input(detail::Get_Format(format), items, [&](std::string_view& rec) {
        if (given) return Iostat_End;
        given = true;
        rec = record;
        return 0;
    });
}

int Read_Internal(std::string_view record, std::string_view format, std::initializer_list<In_Item> items)
{
    return Read_Internal(record, format, std::span<const In_Item>(items.begin(), items.size()));
}

int Read_Internal_Records(std::span<const std::string> records, std::string_view format,
                          std::span<const In_Item> items)
{
    std::size_t next = 0;
    return Run_Input(detail::Get_Format(format), items, [&](std::string_view& rec) {
        if (next == records.size()) return Iostat_End;
        rec = records[next++];
        return 0;
    });
}

int Read_Formatted(int unit, std::string_view format, std::span<const In_Item> items)
{
    std::string buf;
    return Run_Input(detail::Get_Format(format), items, [&](std::string_view& rec) {
        const int s = Read_Record(unit, buf);
        rec = buf;
        return s;
    });
}

int Read_Formatted(int unit, std::string_view format, std::initializer_list<In_Item> items)
{
    return Read_Formatted(unit, format, std::span<const In_Item>(items.begin(), items.size()));
}

}  // namespace halvane::io

// List-directed ("*") input and output: free-form values with separators, repeats and nulls.
#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/format_numbers.h"
#include "halvane/base/units.h"

namespace halvane::io {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool Ends_Value(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

// Reads values from records supplied by next(rec) (0, Iostat_End or a status); a record end
// counts as a blank, and records are only taken when a value is still wanted.
template <class Next>
struct List_Reader {
    explicit List_Reader(Next& n) : next(n) {}
    Next& next;
    std::string_view rec;
    std::size_t pos = 0;
    bool pending = false;  // a value was read and its separator not yet seen
    std::string quoted;    // the text of a quoted value, quotes resolved (it may span records)
    std::string_view value;  // the text of the value last read: in rec, or quoted; valid until the next Get

    // Skips blanks and record ends; 0 with a character at pos, or the status of the record read.
    int Skip()
    {
        for (;;) {
            while (pos < rec.size() && Blank(rec[pos])) ++pos;
            if (pos < rec.size()) return 0;
            if (const int s = next(rec); s != 0) return s;
            pos = 0;
        }
    }

    // The next value. kind: 0 a value (in value), 1 a null, 2 the end of the read ("/").
    int Get(int& kind, long& repeat, bool text)
    {
        repeat = 1;
        for (;;) {
            if (const int s = Skip(); s != 0) return s;
            const char c = rec[pos];
            if (c == ',') {
                ++pos;
                if (pending) {
                    pending = false;
                    continue;
                }
                kind = 1;
                return 0;
            }
            if (c == '/') {
                kind = 2;
                return 0;
            }
            break;
        }
        // r*c and r*: a repeat count is digits directly followed by '*'.
        std::size_t q = pos;
        while (q < rec.size() && rec[q] >= '0' && rec[q] <= '9') ++q;
        if (q > pos && q < rec.size() && rec[q] == '*') {
            long r = 0;
            for (std::size_t k = pos; k < q; ++k) r = std::min(r * 10 + (rec[k] - '0'), 100000000L);
            if (r == 0) return Iostat_Bad_Value;
            repeat = r;
            pos = q + 1;
            if (pos >= rec.size() || Ends_Value(rec[pos])) {
                kind = 1;
                pending = true;
                return 0;
            }
        }
        kind = 0;
        pending = true;
        const char c = rec[pos];
        if (c == '\'' || c == '"') {
            if (!text) return Iostat_Bad_Value;
            quoted.clear();
            ++pos;
            for (;;) {
                if (pos >= rec.size()) {
                    // The text goes on in the next record; the record end adds nothing.
                    if (const int s = next(rec); s != 0) return s;
                    pos = 0;
                    continue;
                }
                const char ch = rec[pos++];
                if (ch == c) {
                    if (pos < rec.size() && rec[pos] == c) {
                        quoted.push_back(c);
                        ++pos;
                        continue;
                    }
                    break;
                }
                quoted.push_back(ch);
            }
            value = quoted;
            return 0;
        }
        const std::size_t start = pos;
        while (pos < rec.size() && !Ends_Value(rec[pos])) ++pos;
        value = rec.substr(start, pos - start);
        return 0;
    }
};

int Store(const In_Item& it, std::string_view v)
{
    using K = In_Item::Kind;
    switch (it.kind) {
    case K::Integer: {
        std::int64_t n = 0;
        if (const int s = detail::Parse_Integer(v, INT32_MIN, INT32_MAX, n); s != 0 || v.empty())
            return Iostat_Bad_Value;
        *static_cast<int*>(it.target) = static_cast<int>(n);
        return 0;
    }
    case K::Real_SP:
    case K::Real_DP: {
        double x = 0;
        if (v.empty() || detail::Parse_Real(v, 0, 0, it.kind == K::Real_SP, x) != 0) return Iostat_Bad_Value;
        if (it.kind == K::Real_SP) *static_cast<float*>(it.target) = static_cast<float>(x);
        else *static_cast<double*>(it.target) = x;
        return 0;
    }
    case K::Logical: {
        std::size_t i = 0;
        if (i < v.size() && v[i] == '.') ++i;
        if (i >= v.size()) return Iostat_Bad_Value;
        const char c = v[i];
        if (c == 'T' || c == 't') *static_cast<bool*>(it.target) = true;
        else if (c == 'F' || c == 'f') *static_cast<bool*>(it.target) = false;
        else return Iostat_Bad_Value;
        return 0;
    }
    case K::Text: {
        // Character assignment: cut or blank-padded on the right to the declared length.
        std::string& t = *static_cast<std::string*>(it.target);
        if (t.empty()) t.assign(v);
        else halvane::text::Assign(t, v);
        return 0;
    }
    }
    return Iostat_Bad_Value;
}

template <class Next>
int Run_List_Input(std::span<const In_Item> items, Next&& next)
{
    List_Reader<Next> rd(next);
    if (const int s = next(rd.rec); s != 0) return s;
    long left = 0;          // repeats still to hand out
    bool null = false;      // ... of a null value
    std::string_view held;  // ... of this value (the record stays until the next value is read)
    for (const In_Item& it : items) {
        if (left == 0) {
            int kind = 0;
            long r = 1;
            if (const int s = rd.Get(kind, r, it.kind == In_Item::Kind::Text); s != 0) return s;
            if (kind == 2) return 0;
            left = r;
            null = kind == 1;
            if (!null) held = rd.value;
        }
        --left;
        if (null) continue;
        if (const int s = Store(it, held); s != 0) return s;
    }
    return 0;
}

}  // namespace

int Read_List_Internal(std::string_view record, std::span<const In_Item> items)
{
    bool given = false;
    return Run_List_Input(items, [&](std::string_view& rec) {
        if (given) return Iostat_End;
        given = true;
        rec = record;
        return 0;
    });
}

int Read_List_Internal(std::string_view record, std::initializer_list<In_Item> items)
{
    return Read_List_Internal(record, std::span<const In_Item>(items.begin(), items.size()));
}

int Read_List(int unit, std::span<const In_Item> items)
{
    std::string buf;
    return Run_List_Input(items, [&](std::string_view& rec) {
        const int s = Read_Record(unit, buf);
        rec = buf;
        return s;
    });
}

int Read_List(int unit, std::initializer_list<In_Item> items)
{
    return Read_List(unit, std::span<const In_Item>(items.begin(), items.size()));
}

void List_Append(std::string& out, std::span<const Out_Item> items)
{
    using K = Out_Item::Kind;
    bool first = true, prev_text = false;
    for (const Out_Item& it : items) {
        // A blank before every item, except between two texts.
        if (first || !(it.kind == K::Text && prev_text)) out.push_back(' ');
        first = false;
        switch (it.kind) {
        case K::Integer: {
            const bool wide = it.wide || it.i < INT32_MIN || it.i > INT32_MAX;
            detail::Put_Integer(out, it.i, wide ? 20 : 11, -1, detail::Sign_Mode::Processor);
            break;
        }
        case K::Real_SP: detail::Put_List_Real(out, it.x, true, detail::Rounding::Compatible); break;
        case K::Real_DP: detail::Put_List_Real(out, it.x, false, detail::Rounding::Compatible); break;
        case K::Logical: out.push_back(it.l ? 'T' : 'F'); break;
        case K::Text: out.append(it.t); break;
        }
        prev_text = it.kind == K::Text;
    }
    if (first) out.clear();
}

std::string List_Record(std::span<const Out_Item> items)
{
    std::string out;
    List_Append(out, items);
    return out;
}

std::string List_Record(std::initializer_list<Out_Item> items)
{
    return List_Record(std::span<const Out_Item>(items.begin(), items.size()));
}

int Write_List(int unit, std::span<const Out_Item> items)
{
    return Write_Record(unit, List_Record(items));
}

int Write_List(int unit, std::initializer_list<Out_Item> items)
{
    return Write_List(unit, std::span<const Out_Item>(items.begin(), items.size()));
}

}  // namespace halvane::io

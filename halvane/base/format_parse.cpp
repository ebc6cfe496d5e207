// Parsing of Fortran format texts into node lists, and the per-thread cache that keeps them.
#include "halvane/base/format_parse.h"

#include <unordered_map>

#include "halvane/base/format.h"

namespace halvane::io::detail {

namespace {

constexpr int Unlimited = 1 << 30;

struct Parser {
    std::string_view s;
    std::size_t i = 0;
    Parsed out;
    std::vector<int> open;  // indices of the Open nodes not yet closed

    static char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

    void Skip()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    char Peek()
    {
        Skip();
        return i < s.size() ? Up(s[i]) : '\0';
    }
    bool Digit() { return Peek() >= '0' && Peek() <= '9'; }
    // An unsigned number (blanks inside allowed, as Fortran allows them anywhere); -1 when absent.
    int Number()
    {
        if (!Digit()) return -1;
        long v = 0;
        while (Digit()) {
            v = v * 10 + (s[i++] - '0');
            if (v > 1000000) v = 1000000;  // no field is that wide; keeps the arithmetic bounded
        }
        return static_cast<int>(v);
    }
    bool Fail()
    {
        out.error = Iostat_Bad_Format;
        return false;
    }
    void Add(Op op, int n = 0, int rep = 1)
    {
        Node nd;
        nd.op = op;
        nd.n = n;
        nd.rep = rep;
        out.nodes.push_back(nd);
    }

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
        nd.n = at;
        nd.len = static_cast<int>(out.lits.size()) - at;
        out.nodes.push_back(nd);
        return true;
    }

    bool Data(char kind, int rep)
    {
        Node nd;
        nd.op = Op::Data;
        nd.kind = kind;
        nd.rep = rep;
        nd.w = Number();
        if (Peek() == '.') {
            ++i;
            nd.d = Number();
            if (nd.d < 0) return Fail();
        }
        if ((kind == 'E' || kind == 'S' || kind == 'N' || kind == 'G') && Peek() == 'E') {
            ++i;
            nd.e = Number();
            if (nd.e <= 0) return Fail();
        }
        switch (kind) {
        case 'I': case 'B': case 'O': case 'Z':
            if (nd.w < 0) return Fail();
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
        out.nodes.push_back(nd);
        return true;
    }

    bool Run()
    {
        if (Peek() != '(') return Fail();
        ++i;
        Add(Op::Open);
        open.push_back(0);
        for (;;) {
            const char c = Peek();
            if (c == '\0') return Fail();
            if (c == ',') { ++i; continue; }
            if (c == ')') {
                ++i;
                const int o = open.back();
                open.pop_back();
                if (out.nodes[static_cast<std::size_t>(o)].rep == Unlimited) {
                    // Unlimited repetition of a group that takes no item would never end.
                    bool data = false;
                    for (std::size_t k = static_cast<std::size_t>(o) + 1; k < out.nodes.size(); ++k)
                        data = data || out.nodes[k].op == Op::Data;
                    if (!data) return Fail();
                }
                out.nodes[static_cast<std::size_t>(o)].n = static_cast<int>(out.nodes.size());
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
                int rep = 1;
                if (c == '*') {
                    if (Peek() != '(') return Fail();
                    ++i;
                    rep = Unlimited;
                }
                if (open.size() == 1) out.reversion = static_cast<int>(out.nodes.size());
                open.push_back(static_cast<int>(out.nodes.size()));
                Add(Op::Open, 0, rep);
                continue;
            }
            int rep = -1;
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
            if (sign && k != 'P') return Fail();
            if (rep >= 0) {
                ++i;
                switch (k) {
                case 'P': Add(Op::Scale, neg ? -rep : rep); continue;
                case 'X': Add(Op::X, rep); continue;
                case '/': if (rep < 1) return Fail(); Add(Op::Slash, 0, rep); continue;
                case '(': {
                    if (rep < 1) return Fail();
                    if (open.size() == 1) out.reversion = static_cast<int>(out.nodes.size());
                    open.push_back(static_cast<int>(out.nodes.size()));
                    Add(Op::Open, 0, rep);
                    continue;
                }
                case 'H': {
                    // Hollerith: the next rep characters as they are.
                    if (rep < 1 || i + static_cast<std::size_t>(rep) > s.size()) return Fail();
                    Node nd;
                    nd.op = Op::Literal;
                    nd.n = static_cast<int>(out.lits.size());
                    nd.len = rep;
                    out.lits.append(s.substr(i, static_cast<std::size_t>(rep)));
                    i += static_cast<std::size_t>(rep);
                    out.nodes.push_back(nd);
                    continue;
                }
                default: --i; break;
                }
                if (rep < 1) return Fail();
            }
            const int r = rep < 0 ? 1 : rep;
            ++i;
            switch (k) {
            case 'I': case 'F': case 'G': case 'A': case 'L': case 'O': case 'Z':
                if (!Data(k, r)) return false;
                break;
            case 'E': {
                const char k2 = Peek();
                if (k2 == 'S' || k2 == 'N') { ++i; if (!Data(k2, r)) return false; }
                else if (!Data('E', r)) return false;
                break;
            }
            case 'D': {
                const char k2 = Peek();
                if (k2 == 'P' && rep < 0) { ++i; break; }  // decimal point mode: the only one
                if (!Data('D', r)) return false;
                break;
            }
            case 'B': {
                const char k2 = Peek();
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
                const int n = Number();
                if (n < 0 || (op == Op::T && n < 1)) return Fail();
                Add(op, n);
                break;
            }
            case 'S': {
                if (rep >= 0) return Fail();
                const char k2 = Peek();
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
                Add(Op::Round, k2 == 'N');
                break;
            }
            default:
                return Fail();
            }
        }
    }
};

Parsed Parse(std::string_view text)
{
    Parser p;
    p.s = text;
    if (!p.Run()) {
        Parsed bad;
        bad.error = Iostat_Bad_Format;
        return bad;
    }
    return std::move(p.out);
}

struct Text_Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Cache {
    std::unordered_map<std::string, Parsed, Text_Hash, std::equal_to<>> map;
    std::string last_text;
    const Parsed* last = nullptr;
};

}  // namespace

const Parsed& Get_Format(std::string_view text)
{
    thread_local Cache c;
    if (c.last && text == c.last_text) return *c.last;
    auto it = c.map.find(text);
    if (it == c.map.end()) {
        // Formats built on the fly with numbers in them could grow the table without end.
        if (c.map.size() >= 4096) c.map.clear();
        it = c.map.emplace(std::string(text), Parse(text)).first;
    }
    c.last_text.assign(text);
    c.last = &it->second;
    return it->second;
}

}  // namespace halvane::io::detail

// Parsed form of a Fortran format text, shared by the formatted-output and -input engines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halvane::io::detail {

enum class Op : unsigned char {
    Data,     // kind: I F E D S(ES) N(EN) G A L B O Z; w, d (m for I/B/O/Z), e
    X,        // n columns right
    T,        // to column n
    TL,       // n columns left
    TR,       // n columns right
    Slash,    // rep new records
    Colon,    // stop when no items are left
    Literal,  // lits[n, n + len)
    Scale,    // kP: n
    Sign,     // n: 0 S, 1 SP, 2 SS
    Blank,    // n: 0 BN, 1 BZ
    Round,    // n: 0 RC, 1 RN
    Open,     // group with rep; n: index of its Close
    Close     // n: index of its Open
};

struct Node {
    Op op = Op::Data;
    char kind = 0;
    int rep = 1;
    int w = -1;  // -1 when not given
    int d = -1;
    int e = -1;
    int n = 0;
    int len = 0;
};

struct Parsed {
    std::vector<Node> nodes;  // nodes[0] is the outer Open, nodes.back() its Close
    std::string lits;
    int reversion = 1;   // where format reversion starts (an Open at depth 1, or 1 after the outer Open)
    bool has_data = false;
    int error = 0;       // 0 or Iostat_Bad_Format
};

// The parsed format for a text; formats are parsed once and kept (per thread).
const Parsed& Get_Format(std::string_view text);

}  // namespace halvane::io::detail

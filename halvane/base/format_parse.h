// Parsed form of a Fortran format text, shared by the formatted-output and -input engines.
#pragma once

#include <cstdint>
#include <optional>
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
    Close,    // n: index of its Open
    Move      // a folded run of the position and mode edits above: moves[n]
};

struct Node {
    Op op = Op::Data;
    char kind = 0;
    bool settles = false;  // Open: takes no item and makes no record, so a pass that ends where
                           // it began leaves every later pass nothing to change
    int rep = 1;
    int w = -1;  // -1 when not given
    int d = -1;
    int e = -1;
    int n = 0;
    int len = 0;
};

// Positions p >= 0 (0 is column 1) map as p -> max(p + shift, floor), in arithmetic saturated
// at +-2^62; this family holds X, T, TL, TR and every sequence and repetition of them.
struct Line_Map {
    std::int64_t shift = 0;
    std::int64_t floor = 0;
    std::int64_t operator()(std::int64_t p) const { return p + shift > floor ? p + shift : floor; }
};

// A run of edits that takes no item and writes no character, as one step: where it leaves
// the position, the farthest position it reaches on the way, how far its empty literals fill
// the record with blanks (an empty literal on output writes out the gap before it), and the
// modes it sets.
struct Move {
    Line_Map to;
    Line_Map reach;
    std::optional<Line_Map> fill;
    bool colon = false;  // the run holds a ':' (items never change inside it, so it stops there
                         // at once or not at all); the reach and the fill before the first one:
    Line_Map reach_to_colon;
    std::optional<Line_Map> fill_to_colon;
    bool scale_set = false;
    int scale = 0;
    signed char sign = -1, blank = -1, round = -1;  // -1: not set by the run
};

// The steps one direction runs. Literals are written on output; on input they only move.
struct Program {
    std::vector<Node> nodes;  // nodes[0] is the outer Open, nodes.back() its Close
    std::vector<Move> moves;
    int reversion = 1;        // where format reversion starts
};

// An output format of fields written left to right (data edits, literals, X and TR, records
// ended by "/", groups unrolled) as a flat list of steps: the listings' formats. The modes
// stay the defaults, no tab moves back, and every step is met at most once, so a list of no
// more items than it has data steps is written by running the steps in order.
struct Plan_Step {
    enum class Kind : unsigned char {
        Integer,  // Iw, w in 1..64
        Fixed,    // Fw.d, w in 1..64, d in 0..19
        Text,     // A or Aw
        Other,    // any other data edit: the general writer
        Literal,  // lits[n, n + len)
        Skip,     // n columns right
        Slash     // a new record
    };
    Kind kind = Kind::Other;
    int node = 0;  // data edits: their node of the output program
    int w = -1, d = -1;
    int n = 0, len = 0;
};

struct Plan {
    bool usable = false;
    int data_steps = 0;
    std::vector<Plan_Step> steps;
};

struct Parsed {
    Program output, input;
    std::string lits;
    bool has_data = false;
    int error = 0;  // 0 or Iostat_Bad_Format
    Plan plan;      // of the output program
};

// The parsed format for a text; formats are parsed once and kept (per thread).
const Parsed& Get_Format(std::string_view text);

}  // namespace halvane::io::detail

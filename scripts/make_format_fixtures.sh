#!/bin/sh
# Writes tests/base/fixtures/format_reference.txt: gfortran's records for the cases of
# scripts/format_cases.txt and the sweeps of scripts/format_reference.f90.
#
# Case table lines (fields separated by one tab; "#" starts a comment line):
#   W  format  item...          formatted write; format "*" is list-directed
#   R  format  types  record... formatted read from a file of those records ("*": list-directed)
# Items: i:n (INTEGER), k:n (INTEGER(8)), f:x (REAL(4)), d:x (REAL(8)), l:T, a:text; x may be
# nan, -nan, inf, -inf, denorm (the smallest subnormal). Types: i, f, d, l, aN (CHARACTER(N)). In texts and records "\t" is a tab.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$root/tests/base/fixtures/format_reference.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -F '\t' '
function flit(s,   r) {            # a Fortran character constant
    r = s
    gsub(/\047/, "\047\047", r)
    r = "\047" r "\047"
    gsub(/\\t/, "\047//achar(9)//\047", r)
    return r
}
function real_lit(v, kind) {
    if (v == "nan") return "nan" kind
    if (v == "inf" || v == "+inf") return "pinf" kind
    if (v == "-inf") return "ninf" kind
    if (v == "-nan") return "(-nan" kind ")"
    if (v == "denorm") return "nearest(0.0_" kind ", 1.0_" kind ")"
    if (v !~ /[.eE]/) v = v "."
    return v "_" kind
}
function item(s,   t, v) {
    t = substr(s, 1, 1); v = substr(s, 3)
    if (t == "i") { if (v == "-2147483648") v = "(-2147483647-1)"; return v }
    if (t == "k") { if (v == "-9223372036854775808") return "(-9223372036854775807_8-1_8)"; return v "_8" }
    if (t == "f") return real_lit(v, 4)
    if (t == "d") return real_lit(v, 8)
    if (t == "l") return (v == "T" ? ".true." : ".false.")
    if (t == "a") return flit(v)
    print "bad item " s > "/dev/stderr"; exit 1
}
function describe(s,   t) {
    t = substr(s, 1, 1)
    if (t == "a") return "call it_a(" item(s) ")"
    return "call it_" t "(" item(s) ")"
}
/^#/ || NF == 0 { next }
$1 == "W" {
    print "call head(\"W\", " flit($2) ")"
    list = ""
    for (n = 3; n <= NF; n++) { print describe($n); list = list (n > 3 ? ", " : "") item($n) }
    if ($2 == "*") print "write(u, *, iostat=ios) " list
    else { print "fmt = " flit($2); print "write(u, fmt, iostat=ios) " list }
    print "call stat(ios)"
    next
}
$1 == "R" {
    nt = split($3, ty, " ")
    print "block"
    for (n = 1; n <= nt; n++) {
        t = ty[n]
        if (t == "i") print "integer :: t" n
        else if (t == "d") print "real(8) :: t" n
        else if (t == "f") print "real(4) :: t" n
        else if (t == "l") print "logical :: t" n
        else print "character(len=" substr(t, 2) ") :: t" n
    }
    list = ""
    for (n = 1; n <= nt; n++) {
        t = ty[n]
        if (t == "i") print "t" n " = -999"
        else if (t == "d" || t == "f") print "t" n " = -999"
        else if (t == "l") print "t" n " = .false."
        else print "t" n " = repeat(\047~\047, len(t" n "))"
        list = list (n > 1 ? ", " : "") "t" n
    }
    print "open(newunit=v, file=\047read.tmp\047, status=\047replace\047)"
    for (n = 4; n <= NF; n++) print "call put_record(v, " flit($n) ")"
    print "close(v)"
    print "open(newunit=v, file=\047read.tmp\047, status=\047old\047)"
    if ($2 == "*") print "read(v, *, iostat=ios) " list
    else { print "fmt = " flit($2); print "read(v, fmt, iostat=ios) " list }
    print "close(v, status=\047delete\047)"
    print "call head(\"R\", " flit($2) ")"
    print "call types(" flit($3) ")"
    for (n = 4; n <= NF; n++) print "call rec(" flit($n) ")"
    print "call stat(ios)"
    for (n = 1; n <= nt; n++) {
        t = ty[n]
        if (t == "i" || t == "d" || t == "f" || t == "l") print "call val_" t "(t" n ")"
        else print "call val_a(t" n ")"
    }
    print "end block"
    next
}
{ print "bad line: " $0 > "/dev/stderr"; exit 1 }
' "$here/format_cases.txt" > "$work/format_cases.inc"

cp "$here/format_reference.f90" "$work/"
(cd "$work" && gfortran -O0 -fwrapv -ffree-line-length-none -Wno-line-truncation -Wno-underflow -o format_reference format_reference.f90 && ./format_reference)

# Records are framed as >record< so that their trailing blanks survive.
{
    echo "# gfortran $(gfortran -dumpfullversion) records for the formatted-I/O engine; made by scripts/make_format_fixtures.sh"
    awk '/^@/ { print; next } { print ">" $0 "<" }' "$work/format_reference.out"
} > "$out"
echo "wrote $out ($(grep -c '^@[WR]' "$out") cases)"

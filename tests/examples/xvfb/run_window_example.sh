#!/usr/bin/env bash
# One window program on its shipped example, as the row of examples/README.md starts it: under
# openbox on Xvfb, started from the build's program folder with a PATH that holds none of the
# suite's programs and BREMTOK unset, so that each program it starts (brk2k, fourier, Normix,
# Linkval, Pendrake) is found beside its own executable; the row's windows and what they show
# (colours of a picture, files a run wrote), then the main window's close box ends it with
# status 0.
#   run_window_example.sh PROGRAM_DIR EXAMPLES CASE
set -euo pipefail
bin="$1"
examples="$2"
case_name="$3"
source "$(dirname "$0")/../../kit/xvfb/under_xvfb.sh" 1280x1024x24 "$0" "$@"
mkdir -p "$work/home"
export HOME="$work/home" PATH="/usr/bin:/bin"
unset BREMTOK
start_window_manager

fail() { { echo "$case_name: $*"; cat "$work/err.txt" 2> /dev/null || true; } >&2; exit 1; }
# A copy of an example folder, writable, as the README's "cp -r" makes it.
copy_example() {
  cp -r "$examples/$1" "$work/$1"
  chmod -R u+w "$work/$1"
  cd "$work/$1"
}
# Starts the program of the build in the current folder; its id in $pid.
start() {
  "$bin/$1" "${@:2}" < /dev/null > "$work/out.txt" 2> "$work/err.txt" &
  pid=$!
}
# The window of that title; a search fails when a window it walks (a menu that closes) goes away
# under it, so it is asked again.
window() {
  local id=""
  for _ in 1 2 3 4 5; do
    id="$(find_window "$1" 2> /dev/null || true)"
    [[ -z "$id" ]] || break
    sleep 0.3
  done
  [[ -n "$id" ]] || fail "no window \"$1\""
  echo "$id"
}
# Answers the box of that title with its default button.
answer_box() {
  activate_window "$(window "$1")"
  xdotool key Return
  timeout 5 bash -c "while xdotool search --onlyvisible --name '^$1\$' > /dev/null 2>&1; do sleep 0.05; done" ||
    fail "the box \"$1\" stays"
}
# A window of the program besides those named (a box without a title of its own), waited for.
other_window() {
  local id
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | grep -vxF -e "${1:-0}" -e "${2:-0}" | head -1 || true)"
    [[ -z "$id" ]] || { echo "$id"; return; }
    sleep 0.1
  done
  fail "no other window"
}
# The pixels of window $1 within the fuzz $3 of colour $2.
colour_count() {
  import -window "$1" "PNG24:$work/shot.png"
  convert "$work/shot.png" -alpha off -fuzz "$3" -transparent "$2" -alpha extract -negate -format "%[fx:round(mean*w*h)]" info:
}
# At least $4 pixels of the colour $2 (fuzz $3) in window $1.
expect_colour() {
  local n
  n="$(colour_count "$1" "$2" "$3")"
  echo "$case_name: $n pixels of $2"
  [[ $n -ge $4 ]] || fail "$n pixels of $2 in the window, fewer than $4"
}
# Waits up to $2 s for file $1 to hold the line pattern $3.
expect_file_line() {
  timeout "$2" bash -c "until grep -q -- '$3' '$1' 2> /dev/null; do sleep 0.1; done" ||
    fail "$1 holds no line \"$3\""
}
# A menu bar entry of window $1, $2 pixels from its left edge, then the keys.
menu() {
  activate_window "$1"
  xdotool mousemove --window "$1" "$2" 8 click 1
  sleep 0.4
  [[ $# -le 2 ]] || xdotool key --delay 120 "${@:3}"
}
# Closes window $1 alone by its close box.
close_window() {
  local name
  name="$(xdotool getwindowname "$1")"
  click_close_box "$1"
  timeout 3 bash -c "while xdotool search --onlyvisible --name '^$name\$' > /dev/null 2>&1; do sleep 0.1; done" ||
    fail "the window \"$name\" stays after its close box"
}
end_by_close_box() {
  click_close_box "$1"
  timeout 3 tail -s 0.1 --pid="$pid" -f /dev/null || fail "still running 3 s after its close box"
  local status=0
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "the close box ended it with status $status"
}

grep -q "^| \`$case_name\` |" "$examples/README.md" || fail "examples/README.md has no row for $case_name"

case "$case_name" in
  Pendrake)
    copy_example pbso4
    "$bin/brk2k" pbso4 > /dev/null
    start Pendrake pbso4.prf
    answer_box "Loading preferences file"
    main="$(window "Pendrake-2006 Version: 0.50-2012")"
    sleep 1
    expect_colour "$main" "#ff0000" 10% 2000   # the observed points
    expect_colour "$main" "#008000" 10% 1000   # the reflections' ticks
    expect_colour "$main" "#0000ff" 10% 500    # the difference
    end_by_close_box "$main"
    ;;
  Lodsen)
    copy_example pbso4
    start Lodsen pbso4.pcr
    main="$(window "Editor of PCR Files")"
    sleep 0.5
    # Tools, Bremtok: the refinement of the job by brk2k, beside Lodsen.
    activate_window "$main"
    xdotool key alt+o
    sleep 0.5
    xdotool key Down Down Return
    expect_file_line pbso4.sum 20 "Run finished at"
    # The refined control file replaced the one shown: the editor asks to read it again.
    box="$(other_window "$main")"
    xdotool windowfocus --sync "$box" key Return
    sleep 0.5
    end_by_close_box "$main"
    ;;
  wbrk2k)
    copy_example pbso4
    start wbrk2k pbso4.pcr
    main="$(window "Bremtok Program")"
    # The job runs as brk2k's: its summary ends, the refined control file replaces the shipped one.
    expect_file_line pbso4.sum 60 "Run finished at"
    cmp -s pbso4.pcr "$examples/pbso4/pbso4.pcr" && fail "pbso4.pcr was not refined"
    sleep 0.5
    expect_colour "$main" "#ff0000" 10% 300   # the observed points of the plot
    end_by_close_box "$main"
    [[ "$(cat "$HOME/.bks/bremtok.dir")" == "$PWD/"$'\n'"pbso4" ]] || fail "bremtok.dir: $(cat "$HOME/.bks/bremtok.dir")"
    ;;
  Vistrom)
    copy_example pbso4
    "$bin/brk2k" pbso4 > /dev/null
    [[ -s pbso41.vsr ]] || fail "brk2k wrote no pbso41.vsr"
    start Vistrom pbso41.vsr
    main="$(window "Vistrom Ver-2.0 - pbso41.vsr")"  # titled with its file
    sleep 3  # the splash picture, then the view panel beside the main window
    expect_colour root "#ff0000" 30% 1500   # the oxygen atoms (spheres of its atomic radius, 0.60 A)
    expect_colour root "#ffff00" 30% 700   # the sulphur atoms (spheres of its atomic radius, 1.00 A)
    end_by_close_box "$main"
    ;;
  Quenmap)
    copy_example fourier
    # fourier, beside Quenmap, runs on the command file and writes the map its file bin line names.
    start Quenmap pbso4.inp
    main="$(window "Quenmap Program: PbSO4 anglesite, Fobs map")"
    [[ -s pbso4.bin && -s pbso4.fout ]] || fail "fourier wrote no pbso4.bin and pbso4.fout"
    sleep 1
    expect_colour "$main" "#00ffff" 35% 1500   # the section's contour lines
    # One click of the graphics window's close box ends the program.
    end_by_close_box "$main"
    ;;
  Symview)
    mkdir -p "$work/run" && cd "$work/run"
    start Symview
    main="$(window "Symmetry Calculator")"
    dialog="$main"  # the form is the main window's content
    sleep 1
    # The group field has the focus, Go! is the next field.
    before="$(colour_count "$dialog" "#000000" 30%)"
    activate_window "$dialog"
    xdotool type --window "$dialog" --delay 30 "P n m a"
    xdotool key --window "$dialog" --delay 30 Tab space
    sleep 0.8
    after="$(colour_count "$dialog" "#000000" 30%)"
    echo "$case_name: $before dark pixels before Go!, $after after it"
    # The group's information fills the empty fields.
    [[ $after -ge $((before + 500)) ]] || fail "Go! filled no information"
    end_by_close_box "$main"
    ;;
  Spintab)
    mkdir -p "$work/run" && cd "$work/run"
    start Spintab
    main="$(window "Magnetic Symmetry Calculator")"
    dialog="$main"  # the form is the main window's content
    sleep 1
    activate_window "$dialog"
    # 62 in the group field and Go! beside it; fourteen fields on, the Shubdex.txt box; two on, Symbol Operators.
    keys() { xdotool key --window "$dialog" --delay 30 "$@"; sleep 0.3; }
    xdotool type --window "$dialog" --delay 30 62
    keys Tab space
    keys $(printf 'Tab %.0s' {1..14}) space
    keys Tab Tab space
    expect_file_line Shubdex.txt 5 " Full List of Symmetry Operators and Symbols of Group: "
    expect_file_line Shubdex.txt 5 "Symbols of Group: P_a2_1/m"
    [[ $(grep -c "^SymmOp" Shubdex.txt) -eq 8 ]] || fail "Shubdex.txt does not list 8 operators"
    end_by_close_box "$main"
    ;;
  Sgprobe)
    copy_example sgprobe
    start Sgprobe p21c.kvf
    main="$(window "Sgprobe")"
    dialog="$main"  # the form is the main window's content
    sleep 0.5
    # Run: eleven fields after the code in the focus order.
    activate_window "$dialog"
    for _ in $(seq 11); do xdotool key --window "$dialog" Tab; sleep 0.05; done
    xdotool key --window "$dialog" space
    window "Info Window" > /dev/null
    # The possible groups, the structure's own first with the absences cctbx counts.
    expect_file_line p21c.spg 5 "a total of   8 groups are possible"
    grep -A 2 "Number(IT)" p21c.spg | tail -1 | grep -q "14 *P 1 21/c 1 *-P 2ybc *41$" ||
      fail "P 1 21/c 1 with its 41 absences is not the first possible group"
    end_by_close_box "$main"
    ;;
  gnormix)
    copy_example normix
    start gnormix rutile.red
    main="$(window "GUI Normix Program")"
    sleep 0.5
    # Run > Run Normix, the menu bar's second entry: Normix, beside gnormix, and its report in a text window.
    menu "$main" 56 Down Return
    report="$(window "Normix Text Editor")"
    expect_file_line rutile_merged.out 5 "Number of valid independent   reflections: *61"
    [[ -s rutile_merged.int ]] || fail "no rutile_merged.int"
    close_window "$report"
    end_by_close_box "$main"
    ;;
  glinkval)
    copy_example linkval
    start glinkval rutile
    main="$(window "Linkval GUI-Interface")"
    sleep 1
    # Run > Run Linkval, the menu bar's second item: Linkval, beside glinkval, and its listing in the viewer.
    activate_window "$main"
    xdotool key alt
    sleep 0.3
    xdotool key Right Return
    sleep 0.3
    xdotool key Return
    viewer="$(window "Linkval Text Editor")"
    expect_file_line rutile_sum.bvs 5 "^    Ti .* 4\.068("
    expect_file_line rutile_sum.bvs 5 "^    O  .* 2\.034("
    close_window "$viewer"
    # The kit puts the window at the screen's corner with its frame's left edge a pixel past the
    # screen (kit/qt's placement at 0, 0): moved that pixel in, as a user would drag it.
    xdotool windowmove --sync "$main" 1 0
    end_by_close_box "$main"
    ;;
  Gransim)
    mkdir -p "$work/run" && cd "$work/run"
    start Gransim
    main="$(window "Powder Pattern Calculator")"
    sleep 1
    # Template, the File menu's second item, named in its chooser.
    menu "$main" 14 Down Down Return
    chooser="$(window "Saving Template for Powder Pattern Calculation")"
    activate_window "$chooser"
    xdotool key --delay 30 ctrl+a
    xdotool type --delay 30 "$work/run/srtio3.kvf"
    xdotool key Return
    expect_file_line srtio3.kvf 5 "SrTiO3"
    sleep 0.5
    # Pattern Calculation, the menu bar's second item: the pattern opens in Pendrake, beside Gransim.
    menu "$main" 90
    answer_box "Loading preferences file"
    # Its format named by Gransim: no format box is asked.
    plot="$(window "Pendrake-2006 Version: 0.50-2012")"
    if xdotool search --onlyvisible --name '^Format of the data file$' > /dev/null 2>&1; then
      fail "Pendrake asked the format of Gransim's pattern"
    fi
    [[ -s srtio3_gransim.dat && -s srtio3.powder ]] || fail "no pattern or report"
    sleep 1
    expect_colour "$plot" "#ff0000" 10% 500   # the calculated pattern
    close_window "$plot"
    end_by_close_box "$main"
    ;;
  Latview)
    copy_example latview
    start Latview
    main="$(window "Latview Program")"
    sleep 1
    # Open, the File menu's first item, with the file named in its selector.
    menu "$main" 14 Down Return
    selector="$(window "Latview Files")"
    activate_window "$selector"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 20 "$work/latview/rutile.kvf"
    xdotool key Return
    sleep 1.5
    # The layer L = 0 along c*: the three strongest reflections of the list, 200, -200 and 0-20,
    # are its red discs.
    expect_colour "$main" "#ff3e3e" 10% 3000
    end_by_close_box "$main"
    ;;
  tvk)
    copy_example pbso4
    # The console refinement program, started behind a prefix that runs it in place (no terminal here).
    mkdir -p "$HOME/.bks"
    printf 'r_brk2k\n  Prefix = env\n' > "$HOME/.bks/tvk.set"
    start tvk pbso4.pcr
    main="$(window "Bremtok Suite ToolBar")"
    sleep 1
    # Run Bremtok, the third of the red buttons: brk2k beside tvk refines the job.
    import -window "$main" "PNG24:$work/bar.png"
    read -r bx by <<< "$(convert "$work/bar.png" txt:- | awk -F'[,: ]+' 'toupper($0) ~ /#8F2F1F/ { print $1, $2 }' |
      sort -n -k1,1 -k2,2 | awk 'NR == 1 || $1 > last + 3 { n++ } { last = $1 } n == 3 { print $1 + 2, $2 + 4; exit }')"
    [[ -n "${by:-}" ]] || fail "no Run Bremtok button"
    xdotool mousemove --window "$main" "$bx" "$by" click 1
    expect_file_line pbso4.sum 20 "Run finished at"
    sleep 0.5
    click_close_box "$main"
    box="$(window "Exit")"
    xdotool windowfocus --sync "$box" key Return
    timeout 3 tail -s 0.1 --pid="$pid" -f /dev/null || fail "still running 3 s after Yes"
    status=0
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || fail "ended with status $status"
    ;;
  *)
    fail "no such case"
    ;;
esac
echo "$case_name: its example's row holds"

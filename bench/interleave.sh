# The rounds of a companion script, sourced by it: round r runs our benchmark, then the peer's,
# each a function of the calling script that gets r, so that both meet the machine in the same
# state.   source bench/interleave.sh; interleave ROUNDS OURS PEER
interleave() {
  local rounds="$1" ours="$2" peer="$3" r
  for ((r = 1; r <= rounds; ++r)); do
    echo "round $r"
    "$ours" "$r"
    "$peer" "$r"
  done
}

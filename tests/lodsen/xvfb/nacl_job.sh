# Sourced inside a case under Xvfb: a home of its own and the NaCl example, writable, in
# $work/job (from the examples' folder $examples).
mkdir -p "$work/home" "$work/job"
export HOME="$work/home"
cp "$examples/nacl/nacl.pcr" "$examples/nacl/nacl.dat" "$work/job"
chmod u+w "$work/job"/*

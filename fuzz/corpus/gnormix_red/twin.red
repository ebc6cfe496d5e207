TITLE twin
INPFIL t.hkl
OUTFIL t
HKL_T 3
WAVE 1.2
TWIN
# block
TWIN_nam  Law ! with a bang
TWIN_typ 2 ! type
TWIN_trf 1 0 0 0 1 0 0 0 1
TWIN_mat 1 0 0 0 1 0 0 0 1
TWIN_rot 0 0 1 120
TWIN_mat -1 0 0 0 -1 0 0 0 1
TWIN_ubm 0.1 0 0 0 0.1 0 0 0 0.1
TWIN_mac D19 ! machine
TWIN_spg P -1
TWIN_end
SCALE 0.01234

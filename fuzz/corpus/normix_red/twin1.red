Seed control file
INPUT  data.hkl
OUTPT  res
CELL 5.1 6.3 7.2 90 101.5 90
TWIN
TWIN_nam law
TWIN_typ 1
TWIN_mat 0.5 0 0 0 1 0 0 0 1
TWIN_mat 1 0 0 0 0.5 0 0 0 1
TWIN_spg P 1 21/c 1
TWIN_end
POWDE

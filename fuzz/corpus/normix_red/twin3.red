Seed control file
INPUT  data.hkl
OUTPT  res
CELL 5.1 6.3 7.2 90 101.5 90
TWIN
TWIN_typ 3
# comment
TWIN_mat 1 0 0 0 1 0 -0.2 0 0.98
TWIN_rot 0 0 1 90
TWIN_mat 0 1 0 1 0 0 0 0 1
TWIN_end

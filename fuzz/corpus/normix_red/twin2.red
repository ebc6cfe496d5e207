Seed control file
INPUT  data.hkl
OUTPT  res
WAVE 1.2
TWIN
TWIN_typ 2
TWIN_mat 2 0 0 0 1 0 0 0 1
TWIN_mat 0 2 0 1 0 0 0 0 1
TWIN_ubm 0.2 0 0 0 0.16 0 0 0 0.14
TWIN_trf 1 0 0 0 1 0 0 0 1
TWIN_end
WARN 0.3

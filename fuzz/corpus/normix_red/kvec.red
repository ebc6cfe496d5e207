Seed control file
INPUT  data.hkl
OUTPT  res
  kvec 0.5 0 0.5
TRANSF 0 1 0 1 0 0 0 0 -1
SPGR P 1 2/m 1
DOMAI
NFRDL
EPSIL 0.02

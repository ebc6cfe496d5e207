TITLE Rutile TiO2, neutron intensities of equivalent reflections
INPFIL rutile.hkl
OUTFIL rutile_merged
SPGR P 42/m n m
CELL 4.5937 4.5937 2.9587 90 90 90
WAVE 1.0
HKL_T 1

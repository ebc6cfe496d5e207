TITLE inf
EPSIL inf
TWIN
TWIN_typ 1
TWIN_ubm 1 0 0 0 nan 0 0 0 1

   title lower case keys
   inpfil   x.hkl
outfil x
kvec 0.5 0 0.5
domain
transform 0 1 0 1 0 0 0 0 -1
STATI
WARN  0.3
KVECTOR 1 1 1
! comment

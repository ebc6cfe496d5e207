! Fixed-column reads of pattern data records as gfortran makes them: one line per record and
! layout, the values read (written list-directed at full precision).
program pattern_fixed_fields
  implicit none
  character(len=80) :: rec(6)
  integer :: n(10), i
  real :: y(10), t(12)
  rec(1) = '12999999 3   -12  0   5.5'
  rec(2) = '      -7'
  rec(3) = '     179     147  1234.5      -3'
  rec(4) = '  7808.0   29880  2988'
  rec(5) = ' 1 12'
  rec(6) = '12345678'
  n = 0; y = 0
  read(rec(1), '(10(i2,f6.0))') (n(i), y(i), i = 1, 4)
  write(*, '(a,4(i4,1x,es16.8))') '(10(i2,f6.0)) 1 ', (n(i), y(i), i = 1, 4)
  y = 0
  read(rec(2), '(f8.3)') y(1)
  write(*, '(a,es16.8)') '(f8.3) 2 ', y(1)
  y = 0
  read(rec(3), '(10f8.0)') (y(i), i = 1, 4)
  write(*, '(a,4es16.8)') '(10f8.0) 3 ', (y(i), i = 1, 4)
  t = 0
  read(rec(4), '(4(f8.0,f7.4,f5.4))') (t(i), i = 1, 3)
  write(*, '(a,3es16.8)') '(4(f8.0,f7.4,f5.4)) 4 ', (t(i), i = 1, 3)
  n = 0; y = 0
  read(rec(5), '(10(i2,f6.0))') (n(i), y(i), i = 1, 2)
  write(*, '(a,2(i4,1x,es16.8))') '(10(i2,f6.0)) 5 ', (n(i), y(i), i = 1, 2)
  y = 0
  read(rec(6), '(f8.2)') y(1)
  write(*, '(a,es16.8)') '(f8.2) 6 ', y(1)
end program pattern_fixed_fields

! Reference records for the formatted-I/O engine: gfortran writes and reads every case of the
! table (format_cases.inc, made from format_cases.txt) plus the generated sweeps below.
! Each case is printed with its items as exact bit patterns, so the C++ test needs no Fortran.
module ref_out
  use, intrinsic :: ieee_arithmetic
  implicit none
  integer :: u
  real(8) :: pinf8, ninf8, nan8
  real(4) :: pinf4, ninf4, nan4
contains
  subroutine head(kind, fmt)
    character(*), intent(in) :: kind, fmt
    write(u, '(a)') '@' // kind // ' ' // fmt
  end subroutine
  subroutine it_d(x)
    real(8), intent(in) :: x
    write(u, '(a,z16.16)') '@I d:', transfer(x, 0_8)
  end subroutine
  subroutine it_f(x)
    real(4), intent(in) :: x
    write(u, '(a,z8.8)') '@I f:', transfer(x, 0)
  end subroutine
  subroutine it_i(n)
    integer, intent(in) :: n
    write(u, '(a,i0)') '@I i:', n
  end subroutine
  subroutine it_k(n)
    integer(8), intent(in) :: n
    write(u, '(a,i0)') '@I k:', n
  end subroutine
  subroutine it_l(b)
    logical, intent(in) :: b
    write(u, '(a,l1)') '@I l:', b
  end subroutine
  subroutine it_a(s)
    character(*), intent(in) :: s
    write(u, '(a)') '@I a:' // s // '<'
  end subroutine
  subroutine stat(ios)
    integer, intent(in) :: ios
    if (ios /= 0) write(u, '(a)') ''   ! ends a record the failed statement left open
    write(u, '(a,i0)') '@S ', merge(0, merge(-1, 1, ios < 0), ios == 0)
  end subroutine
  subroutine types(t)
    character(*), intent(in) :: t
    write(u, '(a)') '@T ' // t
  end subroutine
  subroutine rec(s)
    character(*), intent(in) :: s
    write(u, '(a)') '@D ' // s // '<'
  end subroutine
  subroutine put_record(v, s)
    integer, intent(in) :: v
    character(*), intent(in) :: s
    write(v, '(a)') s
  end subroutine
  subroutine val_i(n)
    integer, intent(in) :: n
    write(u, '(a,i0)') '@V i:', n
  end subroutine
  subroutine val_d(x)
    real(8), intent(in) :: x
    write(u, '(a,z16.16)') '@V d:', transfer(x, 0_8)
  end subroutine
  subroutine val_f(x)
    real(4), intent(in) :: x
    write(u, '(a,z8.8)') '@V f:', transfer(x, 0)
  end subroutine
  subroutine val_l(b)
    logical, intent(in) :: b
    write(u, '(a,l1)') '@V l:', b
  end subroutine
  subroutine val_a(s)
    character(*), intent(in) :: s
    write(u, '(a)') '@V a:' // s // '<'
  end subroutine

  ! One real item under one format, as a write case.
  subroutine case_d(fmt, x)
    character(*), intent(in) :: fmt
    real(8), intent(in) :: x
    integer :: ios
    call head('W', fmt)
    call it_d(x)
    write(u, fmt, iostat=ios) x
    call stat(ios)
  end subroutine
  subroutine case_f(fmt, x)
    character(*), intent(in) :: fmt
    real(4), intent(in) :: x
    integer :: ios
    call head('W', fmt)
    call it_f(x)
    write(u, fmt, iostat=ios) x
    call stat(ios)
  end subroutine
  subroutine list_d(x)
    real(8), intent(in) :: x
    integer :: ios
    call head('W', '*')
    call it_d(x)
    write(u, *, iostat=ios) x
    call stat(ios)
  end subroutine
  subroutine list_f(x)
    real(4), intent(in) :: x
    integer :: ios
    call head('W', '*')
    call it_f(x)
    write(u, *, iostat=ios) x
    call stat(ios)
  end subroutine
end module

program format_reference
  use ref_out
  implicit none
  integer :: ios, v, d, k, j, m
  character(len=:), allocatable :: fmt
  character(len=32) :: g
  real(8) :: x, b8
  real(4) :: y, b4
  integer(8) :: seed

  ! Exact halves go away from zero: the engine's stated rounding, gfortran's ROUND='COMPATIBLE'.
  open(newunit=u, file='format_reference.out', status='replace', round='compatible')
  pinf8 = ieee_value(1.0_8, ieee_positive_inf)
  ninf8 = -pinf8
  nan8 = ieee_value(1.0_8, ieee_quiet_nan)
  pinf4 = ieee_value(1.0_4, ieee_positive_inf)
  ninf4 = -pinf4
  nan4 = ieee_value(1.0_4, ieee_quiet_nan)

  include 'format_cases.inc'

  ! G at every decade boundary 10^k (1 - 0.5 10^-d), with the neighbouring numbers, in both kinds.
  do d = 1, 8
    write(g, '(a,i0,a,i0,a)') '(g', d + 8, '.', d, ')'
    do k = -2, d + 1
      b8 = 10.0_8**k * (1.0_8 - 0.5_8 * 10.0_8**(-d))
      b4 = real(10.0_8**k * (1.0_8 - 0.5_8 * 10.0_8**(-d)), 4)
      do j = -2, 2
        x = b8
        y = b4
        do m = 1, abs(j)
          x = nearest(x, real(j, 8))
          y = nearest(y, real(j, 4))
        end do
        call case_d(trim(g), x)
        call case_f(trim(g), y)
      end do
    end do
  end do

  ! List-directed reals at the decades where the F and E forms meet, and powers of two.
  do k = -40, 40
    x = 10.0_8**k
    call list_d(x)
    call list_d(nearest(x, -1.0_8))
    call list_d(-nearest(x, 1.0_8))
  end do
  do k = -40, 40
    y = 10.0_4**(k / 2)
    if (mod(k, 2) /= 0) y = nearest(y, -1.0_4)
    call list_f(y)
    call list_f(-nearest(y, 1.0_4))
  end do
  do k = -30, 60, 7
    call list_d(2.0_8**k)
    call list_f(2.0_4**k)
    call list_d(1.0_8 / 3.0_8 * 2.0_8**k)
    call list_f(1.0_4 / 3.0_4 * 2.0_4**k)
  end do

  ! Exact halves at many positions: 2^-n has its last digit 5.
  do k = 1, 30
    x = 2.0_8**(-k)
    write(g, '(a,i0,a,i0,a)') '(f', k + 3, '.', k - 1, ')'
    call case_d(trim(g), x)
    call case_d(trim(g), -x)
    write(g, '(a,i0,a,i0,a)') '(e', k + 8, '.', k, ')'
    call case_d(trim(g), 3.0_8 * x)
    write(g, '(a,i0,a,i0,a)') '(es', k + 8, '.', k - 1, ')'
    call case_d(trim(g), 3.0_8 * x)
  end do

  ! Pseudo-random values over 25 decades (a fixed 64-bit LCG, so the fixture is reproducible).
  seed = 20240607_8
  do k = 1, 400
    seed = seed * 6364136223846793005_8 + 1442695040888963407_8
    x = real(ishft(seed, -11), 8) / 2.0_8**53 + 0.05_8
    j = int(mod(ishft(seed, -3), 25_8)) - 12
    x = x * 10.0_8**j
    if (btest(seed, 7)) x = -x
    y = real(x, 4)
    call case_d('(f12.5)', x)
    call case_d('(f8.0)', x)
    call case_d('(e15.7)', x)
    call case_d('(es14.6)', x)
    call case_d('(g14.6)', x)
    call case_d('(en13.4)', x)
    call case_d('(1pd24.16)', x)
    call list_d(x)
    call case_f('(f12.5)', y)
    call case_f('(g14.6)', y)
    call case_f('(e13.6)', y)
    call list_f(y)
  end do

  close(u)
end program

! Records of the least-squares result listings as gfortran writes them, for
! tests/fitting/fixtures/lsq_listings.txt (scripts/make_lsq_listing_fixture.sh). The inputs are
! those set up by tests/fitting/lsq_listings_test.cpp; the correlations are computed here in
! single precision with the listings' own loops, so the records test the layouts and rounding.
program lsq_listing_layouts
  implicit none
  call fit_results()
  call lm_results_one()
  call lm_results_scaled()
  call lm_regularized()
  call many_pairs()
contains

  subroutine correlation_lines(n, c, t, names, l)
    integer, intent(in) :: n, t, l
    real, intent(in) :: c(n, n)
    character(len=l), intent(in) :: names(n)
    integer :: i, j, count
    count = 0
    do i = 1, n - 1
      do j = i + 1, n
        if (c(i, j) > real(t)) then
          write(*, '(a,i4,a,i2,4a)') "    Correlation:", nint(min(c(i, j), 100.0)), " > ", t, &
            "% for parameters:   ", adjustr(names(i)), " & ", names(j)
          count = count + 1
        end if
      end do
    end do
    if (count > 0) then
      write(*, '(/,a,i3,a,i2,a)') " => There are ", count, " values of Correlation > ", t, "%"
    else
      write(*, '(/,a,i2,a)') " => There is no correlations greater than ", t, "% "
    end if
  end subroutine

  subroutine percent(n, a, c)
    integer, intent(in) :: n
    real, intent(in) :: a(n)
    real, intent(inout) :: c(n, n)
    integer :: i, j
    real :: s
    do i = 1, n
      do j = i, n
        c(i, j) = c(i, j) / sqrt(a(i) * a(j))
        c(j, i) = c(i, j)
      end do
    end do
    do i = 1, n
      s = sqrt(c(i, i))
      do j = i, n
        c(i, j) = 100.0 * c(i, j) / (s * sqrt(c(j, j)))
        c(j, i) = c(i, j)
      end do
    end do
  end subroutine

  subroutine final_list(np, code, pname, value, sd)
    integer, intent(in) :: np, code(np)
    character(len=40), intent(in) :: pname(np)
    real, intent(in) :: value(np), sd(np)
    integer :: l, k
    write(*, '(/,/,a,/,a,/)') "      FINAL LIST OF REFINED PARAMETERS AND STANDARD DEVIATIONS", &
      "      --------------------------------------------------------"
    write(*, '(/,a,/)') "    #   Parameter name                       No.(Model)         Final-Value   Standard Deviation"
    k = 0
    do l = 1, np
      if (code(l) == 0) cycle
      k = k + 1
      write(*, '(i5,a,i6,2f20.5)') k, "    "//pname(l), l, value(l), sd(l)
    end do
  end subroutine

  subroutine fit_results()
    integer, parameter :: n = 4, np = 5, nobs = 6
    real :: x(nobs) = [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]
    real :: y(nobs) = [10.0, 20.0, 30.0, 25.0, 15.0, 12.5]
    real :: yc(nobs) = [11.0, 19.0, 30.5, 24.0, 15.25, 12.0]
    real :: w(nobs) = [0.1, 0.05, 0.04, 0.04, 0.0625, 0.08]
    real :: c(n, n), a(n)
    integer :: code(np) = [1, 0, 2, 3, 4], i
    character(len=40) :: pname(np), names(n)
    real :: value(np) = [1.5, 99.0, -0.25, 1234.5678, 0.001]
    real :: sd(np) = [0.01, 0.0, 0.125, 3.25, 0.0001]
    double precision :: sy, sa, sw
    pname = [character(len=40) :: "Scale", "Fixed", "Zero_Shift", "Lattice_a", "Eta"]
    names = [character(len=40) :: "Scale", "Zero_Shift", "Lattice_a", "Eta"]
    a = 1.0
    c = reshape([1.0, 0.5, -0.95, 1.02, 0.5, 1.0, 0.8, 0.625, -0.95, 0.8, 1.0, 0.1, 1.02, 0.625, 0.1, 1.0], [n, n])
    sy = 0; sa = 0; sw = 0
    do i = 1, nobs
      sy = sy + y(i)
      sa = sa + abs(dble(y(i)) - dble(yc(i)))
      sw = sw + dble(w(i)) * (dble(y(i)) - dble(yc(i)))**2
    end do
    write(*, '(a)') "== fit_results"
    write(*, '(/,3(a,f8.3))') "  Rfact= ", 100.0d0 * sa / sy, "   Rwfact= ", 100.0d0 * sqrt(sw / sy), &
      "   Rex= ", 100.0d0 * sqrt(dble(nobs - n) / sy)
    write(*, '(/,a,f16.3)') "  Final value of Marquardt F-Lambda = ", 0.0001
    write(*, '(/,a,/)') " => Correlation Matrix: "
    call percent(n, a, c)
    call correlation_lines(n, c, 50, names, 40)
    call final_list(np, code, pname, value, sd)
    write(*, '(/,a,g13.5)') " => Final value of Chi2: ", 1.23456
    write(*, '(a)') "== lm_fit_xy"
    write(*, '(a)') "!        X             Y-obs          Y-calc           Sigma"
    do i = 1, nobs
      write(*, '(4f16.4)') x(i), y(i), yc(i), sqrt(1.0 / w(i))
    end do
  end subroutine

  subroutine lm_results_one()
    integer :: code(2) = [0, 1]
    character(len=40) :: pname(2), names(1)
    real :: c(1, 1) = 0.5, a(1) = 2.0
    real :: value(2) = [3.0, -7.5], sd(2) = [0.0, 0.5]
    pname = [character(len=40) :: "Fixed", "Only"]
    names = [character(len=40) :: "Only"]
    write(*, '(a)') "== lm_results_one"
    write(*, '(/,a,/)') " => Correlation Matrix: "
    call percent(1, a, c)
    call correlation_lines(1, c, 100, names, 40)
    call final_list(2, code, pname, value, sd)
    write(*, '(/,a,g13.5)') " => Final value of Chi2: ", 1.0e-3
  end subroutine

  subroutine lm_results_scaled()
    integer :: code(3) = [1, 2, 3]
    character(len=40) :: pname(3)
    real :: c(3, 3), a(3) = [4.0, 9.0, 16.0]
    real :: value(3) = [1.0, 2.0, 3.0], sd(3) = [0.1, 0.2, 0.3]
    pname = [character(len=40) :: "A", "B", "C"]
    c = reshape([1.2, 0.9, -0.3, 0.9, 1.1, 0.2, -0.3, 0.2, 1.05], [3, 3])
    write(*, '(a)') "== lm_results_scaled"
    write(*, '(/,a,/)') " => Correlation Matrix: "
    call percent(3, a, c)
    call correlation_lines(3, c, 70, pname, 40)
    call final_list(3, code, pname, value, sd)
    write(*, '(/,a,g13.5)') " => Final value of Chi2: ", 12345.6
  end subroutine

  subroutine lm_regularized()
    integer :: i, j
    real :: c(3, 3), v(3) = [0.5, -1.5, 2.25], sv(3) = [0.01, 0.02, 0.03]
    character(len=10) :: names(3)
    names = [character(len=10) :: "alpha", "beta", "gamma"]
    c = reshape([1.0, 1.0, 0.3, 1.0, 1.0, 0.2, 0.3, 0.2, 1.0], [3, 3])
    write(*, '(a)') "== lm_regularized"
    write(*, '(/,a,/)') " => Correlation Matrix: "
    do i = 1, 3
      do j = i, 3
        c(i, j) = 100.0 * c(i, j)
        c(j, i) = c(i, j)
      end do
    end do
    call correlation_lines(3, c, 100, names, 10)
    write(*, '(/,/,a,/,a,/)') "      FINAL LIST OF REFINED PARAMETERS AND STANDARD DEVIATIONS", &
      "      --------------------------------------------------------"
    write(*, '(/,a,/)') "    Parameter name     No.(LSQ)         Final-Value   Standard Deviation"
    do i = 1, 3
      write(*, '(a,i6,2f20.5)') "    "//names(i), i, v(i), sv(i)
    end do
    write(*, '(/,a,g13.5)') " => Final value of Chi2: ", 2.5
    write(*, '(a)') " => Well-behaved LSQ-problems give Tikhonov regularization equal to zero (convergence status above)"
    write(*, '(a)') " => In ill-behaved LSQ-problems Tikhonov regularization is selected equal to 10^-6*Maximum(Singular Value) in SVDecomposition"
    write(*, '(a)') " => The LSQ-standard deviations have been mutiplied by SQRT(Chi2)"
  end subroutine

  subroutine many_pairs()
    write(*, '(a)') "== many_pairs"
    write(*, '(/,a,i3,a,i2,a)') " => There are ", 1035, " values of Correlation > ", 80, "%"
  end subroutine
end program

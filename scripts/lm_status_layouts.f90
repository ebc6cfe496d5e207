! Reference records for the status texts of the Levenberg-Marquardt drivers: each layout written
! by gfortran into a 256-character text, trimmed and framed as >text<. Made into
! tests/fitting/fixtures/lm_status_texts.txt by scripts/make_lm_status_fixture.sh.
program lm_status_layouts
  implicit none
  character(len=256) :: line
  character(len=24) :: label
  character(len=21) :: xend
  character(len=3), dimension(3) :: drivers = ['der', 'reg', 'dif']
  real, dimension(4) :: heads = [24.2, 0.0, 1.5e20, 3.0e-6]
  real, dimension(4) :: tols = [1.0e-5, 1.0e-12, 0.5, 1.0e-5]
  integer, dimension(4) :: budgets = [400, 1234567, 3, 800]
  integer :: d, info, k, nb

  do d = 1, 3
    if (drivers(d) == 'reg') then
      label = 'Tikhonov regularization:'
      xend = ' seems to be possible'
    else
      label = 'Initial Chi2:'
      xend = ' is possible'
    end if
    ! blanks before the texts of statuses 3, 4 and 8
    nb = 5
    if (drivers(d) == 'dif') nb = 4
    do info = 1, 8
      do k = 1, 4
        line = ' '
        select case (info)
        case (1)
          write(line, '(A,G12.5,A,E12.5)') trim(label), heads(k), &
            '     Convergence reached: The relative error in the sum of squares is at most ', tols(k)
        case (2)
          write(line, '(A,G12.5,A,E12.5)') trim(label), heads(k), &
            '     Convergence reached: The relative error between x and the solution is at most ', tols(k)
        case (3)
          write(line, '(A,G12.5,A,E12.5)') trim(label), heads(k), repeat(' ', nb) // &
            'Convergence reached: The relative error in the sum of squares and the difference between x and the solution are both at most ', tols(k)
        case (4, 8)
          write(line, '(A,G12.5,A)') trim(label), heads(k), repeat(' ', nb) // &
            'Convergence reached: Residuals vector is orthogonal to the columns of the Jacobian to machine precision'
        case (5)
          write(line, '(A,I6)') 'Convergence NOT reached: Number of calls to model function with iflag=1 has reached ', budgets(k)
        case (6)
          write(line, '(A,E12.5,A)') 'Convergence NOT reached: Provided tolerance ', tols(k), &
            ' is too small! No further reduction in the sum of squares is possible'
        case (7)
          write(line, '(A,E12.5,A)') 'Convergence NOT reached: Provided tolerance ', tols(k), &
            ' is too small! No further improvement in the approximate solution x' // trim(xend)
        end select
        write(*, '(a,1x,i0,1x,g0,1x,g0,1x,i0)') 'status ' // drivers(d), info, heads(k), tols(k), budgets(k)
        write(*, '(a)') '>' // trim(line) // '<'
      end do
    end do
  end do

  call improper(3, 2, 1.0e-5)
  call improper(0, 5, 1.0e-5)
  call improper(2, 5, -1.0)
  call improper(12345, 3, 123.0)
  call codes(3, 5)
  call codes(3001, 3001)
  call codes(2, 123456)
  call singular(2)
  call singular(1234)
contains
  subroutine improper(n, m, tol)
    integer, intent(in) :: n, m
    real, intent(in) :: tol
    line = ' '
    write(line, '(2A,I5,A,I5,A,F10.7)') 'Improper input parameters in LM-optimization (n,m,tol):', &
      ' nb of free (refined) parameters: ', n, ', number of observations: ', m, ', tolerance: ', tol
    write(*, '(a,1x,i0,1x,i0,1x,g0)') 'improper', n, m, tol
    write(*, '(a)') '>' // trim(line) // '<'
  end subroutine
  subroutine codes(n, np)
    integer, intent(in) :: n, np
    line = ' '
    write(line, '(A,I5,A,I5)') 'Improper refinement codes in LM-optimization (n,np):', n, ',', np
    write(*, '(a,1x,i0,1x,i0)') 'codes', n, np
    write(*, '(a)') '>' // trim(line) // '<'
  end subroutine
  subroutine singular(i)
    integer, intent(in) :: i
    line = ' '
    write(line, '(A,I3)') 'Final Singular Matrix!, problem with parameter #', i
    write(*, '(a,1x,i0)') 'singular', i
    write(*, '(a)') '>' // trim(line) // '<'
  end subroutine
end program

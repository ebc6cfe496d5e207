! Records of the refinable-parameter listing of one atom list and of the parameter vector as
! gfortran writes them, for tests/codes/fixtures/parameter_listing_gfortran.txt
! (scripts/make_parameter_listing_fixture.sh). The values are those that
! tests/codes/parameter_listings_test.cpp puts in the code tables (Layout_Tables); the operator
! texts are given here as written, so the records test the formats, the columns and the
! overwriting of long names.
program parameter_listing_layouts
  implicit none
  character(len=*), parameter :: pf = "(t5,a,t16,i3,t27,a,t33,4(tr6,f8.4),tr8,i2,tr6,f8.3,i9)"
  character(len=*), parameter :: cf = "(t10,i3,t21,a,t31,a,t39,f8.4)"
  character(len=20) :: names(3)
  real :: values(3), limits(3, 3)
  integer :: conditions(3), atoms(3), i

  names = [character(len=20) :: "X_Pb", "X_Oxygen_Long_Label_", "Occ_Pb"]
  values = [0.1882, -1.0e9, 12345.678]
  limits = reshape([0.0, 1.0, 0.01, -100.0, 100.0, 0.5, -1234.5, 0.0, 0.001], [3, 3])
  conditions = [0, 1, 123]
  atoms = [1, 123, 1234567890]

  call block_header(" => Refinable Parameters: ", 3, "    Name      N.Param   Code-Name       Value        L.Bound       " // &
    "U.Bound         Step    Condition   Multiplier    N.Atom", " ", 123)
  call parameter_line("X_Pb", 1, 1.0)
  call parameter_line("Y_Pb", 1, -1.0)
  call parameter_line("Occ_Pb", 3, 99999.0)
  call parameter_line("X_Oxygen_Long_Label_", 2, -1.0)
  call parameter_line("B23_Oxygen_Long_Labe", 1, 12345.0)

  call block_header(" => Constraints relations: ", 7, "       N.Constr     Name      Father    Factor", "    ", 45)
  write(*, cf) 1, "Y_Pb", trim(names(1)), -1.0
  write(*, cf) 2, "B23_Oxygen_Long_Labe", trim(names(1)), 12345.0

  call block_header(" => Distance Restraints relations: ", 1, "   N.Rest  Distance    Sigma    Atom1     Atom2: Symmetry_Op", " ", 63)
  write(*, "(i7,tr3,f8.4,tr4,f6.3,t34,a,t43,a)") 1, 2.5, 0.01, "Oxygen_Long_Label_ab", "Pb: -x+1/2,-y,z+3/2"

  call block_header(" => Angle Restraints relations: ", 1, "   N.Rest   Atom1        Atom2: Symmetry_Op      Atom3: Symmetry_Op              Angle   Sigma", " ", 94)
  write(*, "(i7,tr5,a,t22,a,t50,a,t75,f12.4,tr3,f7.4)") 1, "Oxygen_Long_Label_ab", "Pb: -x,y+1/2,-z", "O3:", &
    109.5, 1.5

  call block_header(" => Torsion Angle Restraints relations: ", 1, "   N.Rest   Atom1        Atom2: Symmetry_Op      Atom3: Symmetry_Op      Atom4: Symmetry_Op" // &
    "              Angle   Sigma", " ", 118)
  write(*, "(i7,t13,a,t26,a,t50,a,t74,a,t99,f12.4,tr3,f7.4)") 1, "Oxygen_Long_Label_ab", "Pb:", &
    "O3: x-1/2,-y+1/2,-z+1/2", "Oxygen_Long_Label_ab: x,-y+3/2,z", -60.0, 12345.0

  write(*, "(a)") " "
  write(*, "(a,i5)") " => Number of Refinable Parameters: ", 3
  write(*, "(a)") " "
  do i = 1, 3
    write(*, "(i6,5x,a20,4f14.5,i4,i6)") i, names(i), values(i), limits(:, i), conditions(i), atoms(i)
  end do

contains

  subroutine block_header(title, count, header, indent, rule_length)
    character(len=*), intent(in) :: title, header, indent
    integer, intent(in) :: count, rule_length
    write(*, "(a)") " "
    write(*, "(a,i5)") title, count
    write(*, "(a)") " "
    write(*, "(a)") header
    write(*, "(a)") indent // repeat("=", rule_length)
  end subroutine block_header

  subroutine parameter_line(name, c, mult)
    character(len=*), intent(in) :: name
    integer, intent(in) :: c
    real, intent(in) :: mult
    write(*, pf) name, c, trim(names(c)), values(c), limits(:, c), conditions(c), mult, atoms(c)
  end subroutine parameter_line

end program parameter_listing_layouts

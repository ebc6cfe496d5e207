! Records of the numor listings as gfortran writes them, for tests/patterns/fixtures/numor_listings.txt
! (scripts/make_numor_listing_fixture.sh). The records are those that
! tests/patterns/numor_listings_test.cpp builds; each listing follows a line "== <listing>".
program numor_listing_layouts
  implicit none
  character(len=*), parameter :: rule = " ---------------------------------------------------------------------------"
  ! Exact halves go away from zero, as the suite's formatter rounds them.
  open(6, round='compatible')
  call powder_listings()
  call sxtal_listings()
  call group_listings()
  call instrument_forms()
contains

  subroutine opening(title, numor, inst, header, ntitle, scan_type)
    character(len=*), intent(in) :: title, inst, header, ntitle, scan_type
    integer, intent(in) :: numor
    write(*, '(a)') rule
    write(*, '(a,i6,a)') title, numor, " of instrument "//trim(inst)
    write(*, '(a)') rule
    write(*, '(a)') " "
    write(*, '(a)') "         HEADER: "//trim(header)
    write(*, '(a)') "          TITLE: "//trim(ntitle)
    write(*, '(a)') "      INTRUMENT: "//trim(inst)
    write(*, '(a)') "      SCAN_TYPE: "//trim(scan_type)
  end subroutine

  subroutine temperatures(env)
    real, intent(in) :: env(5)
    write(*, '(a,f14.3,a)') "    Temp-SETPNT: ", env(1), " Kelvin"
    write(*, '(a,f14.3,a)') "    Temp-REGUL.: ", env(2), " Kelvin"
    write(*, '(a,f14.3,a)') "    Temp-SAMPLE: ", env(3), " Kelvin"
  end subroutine

  subroutine sizes(calc, principal, frames, angles, pixels)
    integer, intent(in) :: calc, principal, frames, angles, pixels
    write(*, '(a,i6)') "  Calc. angl. type: ", calc
    write(*, '(a,i6)') "  Principal  angle: ", principal
    write(*, '(a,i6)') "  Number of frames: ", frames
    write(*, '(a,i6)') "  Number of angles: ", angles
    write(*, '(a,i6)') "  Number of pixels: ", pixels
    write(*, '(a)') " "
  end subroutine

  subroutine powder_listings()
    character(len=32) :: header = "exp-alpha    12-Mar-08 10:11:12", ntitle = " "
    real :: angles(5) = [1.5, -2.25, 0.0, 1.0e12, 45.0], scan(3) = [10.0, 0.05, 140.0]
    real :: env(5) = [1.5, 2.25, 300.0, -0.125, 5.0], monitor = 100000.0, time = 60.5
    real :: counts(25, 2)
    character(len=8) :: field
    character(len=80) :: line
    integer :: j, f, first
    do f = 1, 2
      do j = 1, 25
        counts(j, f) = real((j - 1) * 7 * f)
      end do
    end do
    counts(25, 2) = -3.0
    write(*, '(a)') "== powder info"
    call opening(" ---  Header Information about the NUMOR: ", 7, "M73", header, ntitle, "2theta")
    write(*, '(a,f14.3)') "     SCAN_START: ", scan(1)
    write(*, '(a,f14.3)') "     SCAN_STEP : ", scan(2)
    write(*, '(a,f14.3)') "      MONITOR: ", monitor
    write(*, '(a,f14.3)') "    TIME(seg): ", time
    call temperatures(env)
    write(*, '(a,f14.3)') " Magnetic Field: ", env(5)
    write(*, '(a)') " "
    write(*, '(a)') "== powder full info"
    call opening(" ---  Information about the NUMOR: ", 7, "M73", header, ntitle, "2theta")
    write(*, '(a,f14.3)') "      ANGLE_PHI: ", angles(1)
    write(*, '(a,f14.3)') "      ANGLE_CHI: ", angles(2)
    write(*, '(a,f14.3)') "    ANGLE_OMEGA: ", angles(3)
    write(*, '(a,f14.3)') "    ANGLE_GAMMA: ", angles(4)
    write(*, '(a,f14.3)') "      ANGLE_PSI: ", angles(5)
    write(*, '(a,f14.3)') "     SCAN_START: ", scan(1)
    write(*, '(a,f14.3)') "     SCAN_STEP : ", scan(2)
    write(*, '(a,f14.3)') "     SCAN_WIDTH: ", scan(3)
    write(*, '(a,f14.3)') "      MONITOR: ", monitor
    write(*, '(a,f14.3)') "    TIME(min): ", time
    call temperatures(env)
    write(*, '(a,f14.3)') "      VOLTMETER: ", env(4)
    write(*, '(a,f14.3)') " Magnetic Field: ", env(5)
    write(*, '(a)') " "
    call sizes(1, 2, 2, 3, 25)
    write(*, '(a)') "  Profile with all counts in detector: "
    do f = 1, 2
      do first = 1, 25, 10
        line = " "
        do j = first, min(25, first + 9)
          if (counts(j, f) > 0.0) then
            write(field, '(i8)') int(log(counts(j, f)))
          else
            field = "********"
          end if
          line(8 * (j - first) + 1:8 * (j - first) + 8) = field
        end do
        write(*, '(a)') trim(line)
      end do
    end do
  end subroutine

  subroutine sxtal_opening_lines(scan_type, full)
    character(len=*), intent(in) :: scan_type
    logical, intent(in) :: full
    character(len=32) :: header = "exp-beta     01-Jan-09 00:00:01"
    real :: hmin(3) = [-1.0, -2.5, 0.0], hmax(3) = [1.0, 2.5, 3.0], delta(3) = [0.01, 0.02, 0.03]
    real :: angles(5) = [10.0, 20.0, 30.0, 40.0, -50.0], scan(3) = [-1.5, 0.1, 3.0]
    real :: env(5) = [10.0, 10.5, 11.0, 0.0, -1.0], ub(3, 3)
    character(len=:), allocatable :: unit_text
    integer :: i
    ub(1, :) = [-0.0989455, 0.0045075, -0.1588914]
    ub(2, :) = [0.0671905, -0.1487497, -0.0460609]
    ub(3, :) = [-0.1005396, -0.0642365, 0.0607861]
    call opening(" ---  Information about the NUMOR: ", 123456, "V24", header, "A crystal", scan_type)
    if (full) write(*, '(a,f8.3)') "  COUPLING_FACT: ", 1.25
    write(*, '(a,3f8.3)') "      HKL(Min.): ", hmin
    write(*, '(a,3f8.3)') "      HKL(Max.): ", hmax
    if (full) then
      write(*, '(a,3f8.3)') "      DELTA-hkl: ", delta
      write(*, '(a,f14.3,a)') "      ANGLE_PHI: ", angles(1), " deg "
      write(*, '(a,f14.3,a)') "      ANGLE_CHI: ", angles(2), " deg "
      write(*, '(a,f14.3,a)') "    ANGLE_OMEGA: ", angles(3), " deg "
      write(*, '(a,f14.3,a)') "    ANGLE_GAMMA: ", angles(4), " deg "
      write(*, '(a,f14.3,a)') "      ANGLE_PSI: ", angles(5), " deg "
    end if
    unit_text = " deg "
    if (scan_type == "phi") unit_text = " r.l.u."
    write(*, '(a,f14.3,a)') "     SCAN_START: ", scan(1), unit_text
    write(*, '(a,f14.3,a)') "     SCAN_STEP : ", scan(2), unit_text
    write(*, '(a,f14.3,a)') "     SCAN_WIDTH: ", scan(3), unit_text
    if (full) write(*, '(a,f14.3)') "         PRESET: ", 1000.0
    call temperatures(env)
    write(*, '(a,f14.3)') "      VOLTMETER: ", env(4)
    write(*, '(a,f14.3)') " Magnetic Field: ", env(5)
    write(*, '(a)') " "
    write(*, '(a)') "       ORIENTATION MATRIX  UB"
    write(*, '(a)') " --------------------------------------"
    write(*, '(a)') " "
    do i = 1, 3
      write(*, '(2x,3f12.7)') ub(i, :)
    end do
    write(*, '(a)') " "
  end subroutine

  subroutine sxtal_listings()
    real :: fv(5, 3), counts(4, 3)
    integer :: k
    do k = 1, 3
      fv(:, k) = [0.5 * k, 1000.0 + k, 0.0, 10.0 * k + 0.005, -1.125 * k]
    end do
    fv(3, :) = [2.5, -2.5, 1.0e9]
    counts(:, 1) = [0.5, 1.0, 1.0, 0.0]
    counts(:, 2) = [-0.5, -1.0, -1.0, 0.0]
    counts(:, 3) = [100.0, 200.0, 300.0, 400.0]
    write(*, '(a)') "== sxtal info phi"
    call sxtal_opening_lines("phi", .false.)
    write(*, '(a)') "== sxtal info omega"
    call sxtal_opening_lines("omega", .false.)
    write(*, '(a)') "== sxtal full info"
    call sxtal_opening_lines("omega", .true.)
    call sizes(2, 3, 3, 2, 4)
    write(*, '(a)') "  Profile with all counts in detector: "
    do k = 1, 3
      write(*, '(4f12.2,2i8)') fv(1, k), fv(2, k), fv(4, k), fv(5, k), nint(fv(3, k)), nint(sum(counts(:, k)))
    end do
  end subroutine

  subroutine group_listings()
    write(*, '(a)') "== m73 groups"
    write(*, '(a)') "#### Numor Information ####"
    write(*, '(a,i6.6)') "Numor: ", 1234
    write(*, '(a,t50,a)') "Instrument: M73", "Date: 12-Mar-08 10:11:12"
    write(*, '(a)') "Experimental Name: exp-alpha"
    write(*, '(a)') " "
    write(*, '(a)') "#---- Sample Information ----#"
    write(*, '(a)') "Sample: LaMnO3"
    write(*, '(a)') ": no name"
    write(*, '(a)') " "
    write(*, '(a)') "#---- Diffractometer Optics and Reactor Parameters ----#"
    write(*, '(a,g15.8)') "Wavelength: ", 2.52
    write(*, '(a,g15.8)') "Flux: ", 0.0
    write(*, '(a)') " "
    write(*, '(a)') "#---- Monochromator Motor Parameters ----#"
    write(*, '(a,g15.8)') "Omega: ", 1.0e-3
    write(*, '(a)') " "
    write(*, '(a)') "#---- Diffractometer Motor Parameters ----#"
    write(*, '(a,g15.8)') "2theta: ", 123456.78
    write(*, '(a)') " "
    write(*, '(a)') "#---- Detector and DAS Parameters ----#"
    write(*, '(a,g15.8)') "Dead time: ", -5.5e10
    write(*, '(a)') " "
    write(*, '(a)') "#---- Data Acquisition Parameters ----#"
    write(*, '(a,g15.8)') "Preset: ", 1.0e8
    write(*, '(a)') " "
    write(*, '(a)') "#---- Sample Status ----#"
    write(*, '(a,g15.8)') "Temp: ", 300.0
    write(*, '(a)') " "
    write(*, '(a)') "#---- Counts Information ----#"
    write(*, '(a,i8)') "Counts: ", 5
    write(*, '(a)') " "
    write(*, '(a)') "== r7m groups"
    write(*, '(a)') "#### Numor Information ####"
    write(*, '(a,i6.6)') "Numor: ", 7
    write(*, '(a,t50,a)') "Instrument: R7M", "Date: "
    write(*, '(a)') "Experimental Name: "
    write(*, '(a)') " "
    write(*, '(a)') "#---- Sample Information ----#"
    write(*, '(a)') " "
    write(*, '(a)') "#---- Data Acquisition Flags ----#"
    write(*, '(a,i6)') "Flag: ", 3
    write(*, '(a)') " "
    write(*, '(a)') "#---- Data Acquisition Parameters ----#"
    write(*, '(a,g15.4)') "Time: ", 0.5
    write(*, '(a)') " "
    write(*, '(a)') "#---- Counts Information ----#"
    write(*, '(a,g15.4)') "a: ", real(12345678)
    write(*, '(a,g15.4)') "b: ", real(2)
    write(*, '(a,g15.4)') "c: ", real(-3)
    write(*, '(a)') " "
  end subroutine
  ! The instrument of tests/patterns/numor_instrument_writer_test.cpp, with UB = diag(0.1, 0.2, 0.25).
  subroutine instrument_forms()
    character(len=12) :: names(3) = ["2Theta      ", "Omega       ", "X           "]
    real :: limits(3, 3), ub(3, 3), inv(3, 3), alphas(4, 2)
    character(len=80) :: info = "Test camera"
    character(len=:), allocatable :: line
    character(len=8) :: field
    integer :: i, k
    limits(1, :) = [-10.0, 130.0, 0.25]
    limits(2, :) = [1.0, 49.0, -0.125]
    limits(3, :) = [-5.0, 5.0, 0.0]
    ub = 0.0
    ub(1, 1) = 0.1
    ub(2, 2) = 0.2
    ub(3, 3) = 0.25
    inv = 0.0
    do i = 1, 3
      inv(i, i) = 1.0 / ub(i, i)
    end do
    do k = 1, 4
      do i = 1, 2
        alphas(k, i) = 1.0 + 0.1 * k + 0.01 * i
      end do
    end do
    write(*, '(a)') "== instrument file"
    write(*, '(a)') "INFO "//info
    write(*, '(a)') "NAME "//"D19X        "
    write(*, '(a,i3,2x,a)') "GEOM ", 2, "Eulerian cradle"
    write(*, '(a)') "BLFR "//"z-up  "
    write(*, '(a)') "DIST_UNITS "//"mm  "
    write(*, '(a)') "ANGL_UNITS "//"deg "
    write(*, '(a,i3)') "DET_TYPE "//"Flat_rect"//" ipsd ", 3
    write(*, '(a,f8.3)') "DIST_DET ", 488.125
    write(*, '(a,2f8.3,2i5)') "DIM_XY ", 64.0, 32.0, 4, 2
    write(*, '(a,2f8.4)') "GAPS_DET ", 2.0, 1.5
    write(*, '(a,f8.5)') "WAVE ", 1.25
    write(*, '(a)') "UBMAT"
    do i = 1, 3
      write(*, '(3f14.9)') ub(i, :)
    end do
    write(*, '(a,9f6.1)') "SETTING ", 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0
    write(*, '(a,i4)') "NUM_ANG  ", 2
    write(*, '(a,i4)') "NUM_DISP ", 1
    write(*, '(a)') "ANG_LIMITS"
    do i = 1, 2
      write(*, '(6x,a,2f8.2,f10.4)') names(i), limits(i, :)
    end do
    write(*, '(a)') "DISP_LIMITS"
    write(*, '(6x,a,2f8.2,f10.4)') names(3), limits(3, :)
    write(*, '(a,3f10.4)') "DET_OFF ", 0.5, -0.25, 0.0
    write(*, '(a)') "DET_ALPHAS"
    ! Not square: line i holds the second index i, as the reader places it.
    do i = 1, 2
      line = ""
      do k = 1, 4
        write(field, '(f8.4)') alphas(k, i)
        line = line//field
      end do
      write(*, '(a)') line
    end do
    write(*, '(a)') "== instrument listing"
    write(*, '(a)') rule
    write(*, '(a)') " ---   INFORMATION ABOUT THE CURRENT INSTRUMENT AND ORIENTATION MATRIX   ---"
    write(*, '(a)') rule
    write(*, '(a)') " "
    write(*, '(a)') "        INFO: "//info
    write(*, '(a)') "        NAME: "//"D19X        "
    write(*, '(a)') "        GEOM: "//"Eulerian cradle"
    write(*, '(a)') "    BL_FRAME: "//"z-up  "
    write(*, '(a)') "  DIST_UNITS: "//"mm  "
    write(*, '(a)') "  ANGL_UNITS: "//"deg "
    write(*, '(a)') "    DET_TYPE: "//"Flat_rect                     "
    write(*, '(a,f8.3,1x,a)') "  DIST_SDETR: ", 488.125, "mm  "
    write(*, '(a,f8.3,1x,a)') "  HORIZ_SIZE: ", 64.0, "mm  "
    write(*, '(a,f8.3,1x,a)') "   VERT_SIZE: ", 32.0, "mm  "
    write(*, '(a,f8.3,1x,a)') "   ANODE_GAP: ", 2.0, "mm  "
    write(*, '(a,f8.3,1x,a)') " CATHODE_GAP: ", 1.5, "mm  "
    write(*, '(a,i5)') "  HORIZ_PXEL: ", 4
    write(*, '(a,i5)') "   VERT_PXEL: ", 2
    write(*, '(a,i5)') "  NUMBER_ANG: ", 2
    write(*, '(a)') "  Names of Angular Motors, Limits (Min-Max) and Offsets:   "
    do i = 1, 2
      write(*, '(9x,a,3f9.3)') names(i), limits(i, :)
    end do
    write(*, '(a,i5)') "  NUMBER_DISP: ", 1
    write(*, '(a)') "  Names of Displacement Motors, Limits (Min-Max) and Offsets:   "
    write(*, '(9x,a,3f9.3)') names(3), limits(3, :)
    write(*, '(a,3f8.2)') "  DET_OFFSET: ", 0.5, -0.25, 0.0
    write(*, '(a,3f8.3)') "   e1_COMPNT: ", 1.0, 0.0, 0.0
    write(*, '(a,3f8.3)') "   e2_COMPNT: ", 0.0, 1.0, 0.0
    write(*, '(a,3f8.3)') "   e3_COMPNT: ", 0.0, 0.0, 1.0
    write(*, '(a)') " "
    write(*, '(a)') "       ORIENTATION MATRIX  UB                       INVERSE OF UB-MATRIX"
    write(*, '(a)') rule
    write(*, '(a)') " "
    do i = 1, 3
      write(*, '(2x,3f11.6,8x,3f11.5)') ub(i, :), inv(i, :)
    end do
    write(*, '(a)') " "
    write(*, '(a,f8.4,a)') "  WAVELENGTH:", 1.25, " angstroms"
  end subroutine
end program

! The writer layouts of the pattern module as gfortran prints them (the expected lines of
! tests/patterns/pattern_writers_test.cpp): gfortran pattern_writer_layouts.f90 && ./a.out
program wl
write(*,'(3(1x,f14.6),2x,a)') 10.0, 0.5, 22.0, 'ramp'
write(*,'(10i8)') 100,200,300,nint(2.5),100000000,600
write(*,'(i6,1x,2f10.3,i5,2f18.1)') 25, 295.5, 300.0, 1, 10000.0, 12345.0
write(*,'(a,f16.1)') '!  Warning! Maximum number of counts above the allowed format ', 2.0e9
write(*,'(a,2f8.4,i3,f8.5,a)') 'INTER ', 1.0, 1.0, 2, 0.5, ' <- internal multipliers for X, Y-Sigma, Interpol, StepIn'
write(*,'(a,f12.2,i8)') '! MONITOR & N POINTS ', 12345.0, 12
write(*,'(a,2f10.3)') 'TEMP', 295.5, 300.0
write(*,'(a,3f9.5)') 'FILE: x.dat   Wavelengths: ', 1.5406, 1.5444, 0.5
write(*,'(8f14.2)') sqrt(4.0), sqrt(8.0)
end program

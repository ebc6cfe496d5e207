#!/bin/sh
# Writes tests/codes/fixtures/parameter_listing_gfortran.txt: gfortran's records of the
# refinable-parameter listing and the parameter vector for the values of
# tests/codes/parameter_listings_test.cpp (scripts/parameter_listing_layouts.f90).
exec sh "$(dirname "$0")/gfortran_fixture.sh" parameter_listing_layouts.f90 parameter_listing_gfortran.txt \
    "the refinable-parameter listing" make_parameter_listing_fixture.sh codes

#!/bin/sh
# Writes tests/patterns/fixtures/numor_listings.txt: gfortran's records of the numor listings for
# the records of tests/patterns/numor_listings_test.cpp (scripts/numor_listing_layouts.f90).
exec sh "$(dirname "$0")/gfortran_fixture.sh" numor_listing_layouts.f90 numor_listings.txt "the numor listings" \
    make_numor_listing_fixture.sh patterns

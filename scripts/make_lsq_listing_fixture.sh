#!/bin/sh
# Writes tests/fitting/fixtures/lsq_listings.txt: gfortran's records of the least-squares result
# listings for the inputs of tests/fitting/lsq_listings_test.cpp (scripts/lsq_listing_layouts.f90).
exec sh "$(dirname "$0")/gfortran_fixture.sh" lsq_listing_layouts.f90 lsq_listings.txt "the result listings" \
    make_lsq_listing_fixture.sh

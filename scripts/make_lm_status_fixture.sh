#!/bin/sh
# Writes tests/fitting/fixtures/lm_status_texts.txt: gfortran's records of the status, improper-input,
# refused-codes and singular-matrix layouts of the Levenberg-Marquardt drivers (scripts/lm_status_layouts.f90).
exec sh "$(dirname "$0")/gfortran_fixture.sh" lm_status_layouts.f90 lm_status_texts.txt "the driver texts" \
    make_lm_status_fixture.sh

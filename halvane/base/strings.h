// The string utilities: one include for the error pair and every text routine of the module.
#pragma once

#include "halvane/base/string_error.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/base/keywords.h"
#include "halvane/base/findfmt.h"
#include "halvane/base/value_sigma.h"
#include "halvane/base/fractions.h"

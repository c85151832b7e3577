#pragma once

#include "QuorifyCoreException.h"

// Defines an exception class's ToResults: the Results its constructor built. Out of line, so that each class's type
// information and virtual table live in the module.
#define QUORIFY_DEFINE_TO_RESULTS(ClassName)                                                                           \
    Results ClassName::ToResults() const                                                                               \
    {                                                                                                                  \
        return Result;                                                                                                 \
    }

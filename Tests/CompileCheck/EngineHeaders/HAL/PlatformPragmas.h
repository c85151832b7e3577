#pragma once

// Stand-in for the engine's compiler pragmas, which the core header reaches: warnings turned off around a stretch of
// code, each as a "_Pragma" operator, so that a macro can stand alone on its line inside a class body.

#define PRAGMA_PUSH_SHADOW_WARNINGS_OFF                                                                              \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wshadow\"")
#define PRAGMA_POP_SHADOW_WARNINGS_OFF _Pragma("GCC diagnostic pop")
#define PRAGMA_DISABLE_DEPRECATION_WARNINGS                                                                          \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")
#define PRAGMA_ENABLE_DEPRECATION_WARNINGS _Pragma("GCC diagnostic pop")

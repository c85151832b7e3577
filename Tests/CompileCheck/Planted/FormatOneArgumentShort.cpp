// A code builder's line with its format checked when compiled. Built with QRFY_PLANT_SHORT_FORMAT, the format has
// one argument fewer than its conversions and must not compile (CompileCheck.PlantedFormatMismatchFails); without
// it, the same line compiles (CompileCheck.PlantedFormatControlCompiles).

#include "QRFY_FString.h"

Quorify::QRFY_FString Declaration(const Quorify::QRFY_FString& Indent, const Quorify::QRFY_FString& Type,
                                  const Quorify::QRFY_FString& Name)
{
#ifdef QRFY_PLANT_SHORT_FORMAT
    return Quorify::QRFY_FString::Printf(L"%s%s %s;\n", *Indent, *Type);
#else
    return Quorify::QRFY_FString::Printf(L"%s%s %s;\n", *Indent, *Type, *Name);
#endif
}

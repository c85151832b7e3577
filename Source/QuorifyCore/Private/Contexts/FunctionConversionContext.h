#pragma once

#include "Contexts/BaseConversionContext.h"
#include "Contexts/FieldConversionContext.h"
#include "Foundation/BoxedOptional.h"
#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
// One function or event of a converted Blueprint or interface, declared as a UFUNCTION.
struct FunctionConversionContext : BaseConversionContext
{
    FunctionConversionContext();
    FunctionConversionContext(const FunctionConversionContext& Other);
    FunctionConversionContext(FunctionConversionContext&& Other) noexcept;
    FunctionConversionContext& operator=(const FunctionConversionContext& Other);
    FunctionConversionContext& operator=(FunctionConversionContext&& Other) noexcept;
    ~FunctionConversionContext() override;

    // Fills the context from the function; Manager must be set. KeepParameterPassing keeps every parameter and
    // the return value passed as the host declares them (no const references are introduced).
    void FillFromFunction(std::shared_ptr<IQCW_UFunction> InFunction, bool KeepParameterPassing);
    // Renames the first parameter called OldName, the return value when it is called so, and the first entry of
    // ConstRefParameterNames that equals it (FunctionConversionContext_Rename.cpp).
    void RenameParameter(QRFY_FString OldName, const QRFY_FString& NewName);
    // The pins of a call or terminator of the function whose names its C++ signature changes: each parameter's host
    // name and display name (when they differ from it) to its C++ name, in parameter order.
    std::vector<std::pair<std::wstring, std::wstring>> RenamedParameterPins() const;
    // The same for any list of parameters (a delegate signature's too).
    static std::vector<std::pair<std::wstring, std::wstring>> RenamedParameterPins(
        const QRFY_TArray<FunctionParameterConversionContext>& InParameters);

    // The name the native class gives the function: its C++ name, without "_Implementation" for an interface
    // implementation (FunctionConversionContext_Rename.cpp).
    QRFY_FString NativeName() const;

    // The function's C++ name.
    QRFY_FString TypeName;
    // One context per parameter that is not the return value, in the host's property order.
    QRFY_TArray<FunctionParameterConversionContext> Parameters;
    // On the heap: most functions and events return nothing, and a parameter's context is large.
    BoxedOptional<FunctionParameterConversionContext> ReturnValue;
    QRFY_TArray<QRFY_FString> Specifiers;
    QRFY_TArray<QRFY_FString> MetaSpecifiers;
    // C++ names of the parameters passed as const references, in parameter order.
    QRFY_TArray<QRFY_FString> ConstRefParameterNames;
    std::shared_ptr<IQCW_UFunction> Function;
    // 0 ordinary, 1 function of an interface, 2 implementation of an interface function, 3 bound to a component
    // delegate.
    int32_t Kind = 0;
    // The specifiers hold "Server", "Client" or "NetMulticast".
    bool IsNetFunction = false;
    // The specifiers hold "WithValidation".
    bool HasValidation = false;
    // The function's host name.
    std::wstring OriginalName;
};
} // namespace Quorify

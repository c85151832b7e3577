#pragma once

#include "Host/QCW_Fwd.h"
#include "NodeErrorStatus.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Quorify
{
// Kinds of generated members whose C++ name can clash with the name of the type that holds them.
enum class EConflictingMemberType : uint8_t
{
    None = 0,
    Component = 1,
    DelegateBind = 2,
    Enumerator = 3,
    Function = 4,
    FunctionParameter = 5,
    ImplementedInterface = 6,
    OtherType = 7,
    Property = 8
};

// Name clashes found per member kind, in ascending kind order.
using FMemberNameConflicts = std::map<EConflictingMemberType, QRFY_TArray<QRFY_FString>>;

// What the dependency nodes and the host ask of the conversion contexts of the current tree.
class IConversionContextManager
{
public:
    virtual ~IConversionContextManager();

    // Appends the clashes between TypeName and the generated members of the asset's context to NameConflicts;
    // Error when NameConflicts holds any entry afterwards, else Ready.
    virtual NodeErrorStatus FindMemberNameConflicts(const IQCW_UObject& Asset, const std::wstring& TypeName,
                                                    FMemberNameConflicts& NameConflicts) const = 0;
    // The first resolved type the asset depends on whose header is HeaderPath; empty when none.
    virtual std::shared_ptr<IQCW_UObject> FindConflictingDependency(const std::wstring& HeaderPath,
                                                                    const IQCW_UObject& Asset) const = 0;
    // The noun of a member kind ("property" / "properties").
    virtual std::wstring GetConflictingMemberTypeName(EConflictingMemberType Type, bool Plural) const = 0;
    // Why the asset (a Blueprint, a user-defined struct or a Blueprint interface's class) cannot be converted, as the
    // fill of its context found; empty when it can, or when it has no such context.
    virtual std::wstring GetConversionError(const IQCW_UObject& Asset) const = 0;
};
} // namespace Quorify

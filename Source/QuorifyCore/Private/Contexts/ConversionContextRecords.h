#pragma once

// Small records that the conversion contexts and their users exchange.

#include "Dependencies/TypeDependencyInfo.h"
#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Quorify
{
// One enumerator of an enum context.
struct EnumValueInfo
{
    // The enumerator's name as the host gives it, cut after its last ':'.
    std::wstring EnumName;
    // The enumerator's C++ identifier, or "MAX" for the last entry.
    std::wstring QuorifiedEnumName;
    int64_t Value = 0;
    // The display text, or "MAX" for the last entry; line feeds removed and escaped for a C++ string literal.
    std::wstring EnumDisplayText;
    // The enumerator's tooltip metadata, kept like the display text; empty when none.
    std::wstring EnumToolTip;
};

// One graph node that becomes a function of the Blueprint fill.
struct FNodeToQuorify
{
    explicit FNodeToQuorify(std::wstring InName) : Name(std::move(InName)) {}
    FNodeToQuorify(std::wstring InName, int32_t InKind) : Name(std::move(InName)), Kind(InKind) {}
    FNodeToQuorify(std::wstring InName, const std::wstring& InCppName, int32_t InKind)
        : Name(std::move(InName)), CppName(InCppName), Kind(InKind)
    {
    }
    FNodeToQuorify(const FNodeToQuorify&) = default;
    FNodeToQuorify(FNodeToQuorify&&) noexcept = default;

    // Name of the generated class's function that the node stands for.
    std::wstring Name;
    // C++ name the function context takes instead of its own; empty keeps its own.
    std::wstring CppName;
    // 0 ordinary event or function, 2 implementation of an interface function or event, 3 event bound to a
    // component delegate.
    int32_t Kind = 0;
    // The node comment; becomes the function's "Tooltip" metadata.
    std::wstring Comment;
};

// A delegate property bound to a function.
struct DelegateBind
{
    // The delegate (event) property's name.
    std::wstring DelegateName;
    // The bound function's C++ name.
    std::wstring FunctionName;
    // The add-delegate node the binding was read from; once the native class binds it, the Blueprint's node goes.
    std::shared_ptr<IQCW_UEdGraphNode> Node;
};

// One interface a Blueprint class implements.
struct ImplementedInterfaceConversionContext
{
    // The interface's native C++ name.
    QRFY_FString Name;
    TypeDependencyInfo Dependency;
};
} // namespace Quorify

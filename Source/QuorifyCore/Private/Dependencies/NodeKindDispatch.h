// The one dispatch over a dependency node's kind: the node's object, as the type its kind stands for, handed to the
// visitor's overload for that type.
#pragma once

#include "DependencyNode.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Objects.h"

#include <memory>

namespace Quorify
{
namespace NodeKindDetail
{
template <typename ExceptionType>
[[noreturn]] void ThrowUnsupported(const wchar_t* Message)
{
    ReportAndThrow<ExceptionType>(L"%s", Message);
}

template <typename ObjectType, typename ExceptionType, typename Visitor>
decltype(auto) VisitAs(const DependencyNode& Node, const wchar_t* UnsupportedMessage, Visitor& Visit)
{
    const std::shared_ptr<ObjectType> Object = std::dynamic_pointer_cast<ObjectType>(Node.Object);
    if (!Object)
    {
        ThrowUnsupported<ExceptionType>(UnsupportedMessage);
    }
    return Visit(Object);
}
} // namespace NodeKindDetail

// Calls Visit with the node's object as a shared IQCW_UBlueprint, IQCW_UUserDefinedStruct, IQCW_UUserDefinedEnum or
// IQCW_UClass (a Blueprint interface), by the node's kind, and returns what it returns; the handle is never null.
// A node of an unknown kind, or whose object is missing or not of its kind's type, raises the caller's ExceptionType
// with UnsupportedMessage. The visitor must take all four types, so no kind can be left out.
template <typename ExceptionType, typename Visitor>
decltype(auto) VisitByKind(const DependencyNode& Node, const wchar_t* UnsupportedMessage, Visitor&& Visit)
{
    switch (Node.DependencyType)
    {
    case EDependencyType::Blueprint:
        return NodeKindDetail::VisitAs<IQCW_UBlueprint, ExceptionType>(Node, UnsupportedMessage, Visit);
    case EDependencyType::UserDefinedStruct:
        return NodeKindDetail::VisitAs<IQCW_UUserDefinedStruct, ExceptionType>(Node, UnsupportedMessage, Visit);
    case EDependencyType::UserDefinedEnum:
        return NodeKindDetail::VisitAs<IQCW_UUserDefinedEnum, ExceptionType>(Node, UnsupportedMessage, Visit);
    case EDependencyType::Class:
        return NodeKindDetail::VisitAs<IQCW_UClass, ExceptionType>(Node, UnsupportedMessage, Visit);
    }
    NodeKindDetail::ThrowUnsupported<ExceptionType>(UnsupportedMessage);
}

// Lets a set of lambdas, one per kind, serve as one visitor.
template <typename... Handlers>
struct KindHandlers : Handlers...
{
    using Handlers::operator()...;
};
template <typename... Handlers>
KindHandlers(Handlers...) -> KindHandlers<Handlers...>;
} // namespace Quorify

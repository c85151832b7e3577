#pragma once

// Re-pointing values of converted types in the engine's value text, walked by the type of the property that holds
// them: a data table's cells, a user-defined struct's member defaults, a property bag's entries, and a Blueprint's
// class-default and instance values, variable defaults and pin defaults. An enum value is renamed by value; an array,
// a set and a map are walked element by element, key and value; a struct value "(Name=Value,...)" has a converted
// struct's member names replaced by the native names and every member's value walked by its type, to any depth; an
// instanced struct "<struct path>(Name=Value,...)" is walked as a value of the struct it names, a converted one naming
// the native struct instead. A value with nothing to re-point comes back byte-identical.

#include "Host/QCW_Fwd.h"
#include "Host/QCW_Properties.h"
#include "ValuePass/ValueTypeRewrite.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
class ConversionContextManager;

// What a converted enum or struct asks of the values that hold it; nothing for another referenced type (a class).
std::optional<FValueTypeRewrite> ValueRewriteOf(const std::shared_ptr<const IQCW_UObject>& Referenced,
                                                const std::shared_ptr<IQCW_UField>& Replacement,
                                                const ConversionContextManager& Manager);

// The enum and struct rewrites of a list by the path of the converted type and by that of its native type, with each
// converted struct's member names that the native struct names otherwise: what a rewriter looks its types up in.
// Made once for a list and shared by every rewriter of it, so that a rewriter made per object costs nothing per type.
struct FValueRewriteTypes
{
    explicit FValueRewriteTypes(const std::vector<FValueTypeRewrite>& Rewrites);

    struct FEnumRewrite
    {
        std::shared_ptr<const IQCW_UEnum> Referenced;
        std::shared_ptr<IQCW_UEnum> Replacement;
        std::size_t Index;
    };
    struct FStructRewrite
    {
        std::wstring OldPath;
        std::wstring NewPath;
        std::shared_ptr<IQCW_UScriptStruct> Native;
        // The converted struct's member names (property names) that the native struct names otherwise.
        std::map<std::wstring, std::wstring> MemberNames;
        std::size_t Index;
    };
    std::map<std::wstring, FEnumRewrite> Enums;
    std::map<std::wstring, FStructRewrite> Structs;
    // The length of the list.
    std::size_t Count = 0;
};

// Walks values for the enum and struct rewrites of a list (row-struct rewrites are passed over). A type is known both
// as the converted type and as its native replacement, so a value is walked alike by a property of either: a table's
// row struct compiled for the native types, or a user-defined struct whose members still have their old types. A
// struct's members are asked of the host once.
class FValueTextRewriter
{
public:
    FValueTextRewriter(IQCW_OstrelEngine& InEngine, const std::vector<FValueTypeRewrite>& Rewrites);
    FValueTextRewriter(IQCW_OstrelEngine& InEngine, std::shared_ptr<const FValueRewriteTypes> InTypes);

    // True when the property's type holds the type of the rewrite at that index: as itself, an element, a key, a
    // value or a member of a struct, at any depth.
    bool Holds(const IQCW_FProperty& Property, std::size_t RewriteIndex);

    // True when a value of the property may hold a type of the list: one of them, or an instanced struct, is part of
    // its type.
    bool MayChange(const IQCW_FProperty& Property);

    // True when the rewrite at that index changed a value.
    bool Changed(std::size_t RewriteIndex) const { return bChanged[RewriteIndex]; }

    // The value text of the property with every type of the list re-pointed.
    std::wstring Rewrite(const IQCW_FProperty& Property, const std::wstring& Text);

    // The same for a property bag's entry, which is typed by its value type (an enum or a struct) and its container.
    bool MayChange(const std::shared_ptr<IQCW_UObject>& ValueType);
    std::wstring Rewrite(EPropertyBagContainerType Container, const std::shared_ptr<IQCW_UObject>& ValueType,
                         const std::wstring& Text);

    // The same for a pin's or a Blueprint variable's default, typed by its pin type: the object it carries, its
    // container (an array, a set or a map) and a map's value type.
    bool MayChange(const IQCW_FEdGraphPinType& PinType);
    std::wstring Rewrite(const IQCW_FEdGraphPinType& PinType, const std::wstring& Text);

private:
    using FEnumRewrite = FValueRewriteTypes::FEnumRewrite;
    using FStructRewrite = FValueRewriteTypes::FStructRewrite;

    const std::vector<std::shared_ptr<IQCW_FProperty>>& MembersOf(const std::shared_ptr<IQCW_UScriptStruct>& Struct);
    // The struct an instanced-struct value names by its path, or empty; asked of the host once per path.
    std::shared_ptr<IQCW_UScriptStruct> StructAt(const std::wstring& Path);
    bool IsRewritten(const IQCW_FProperty& Property) const;
    template <typename FTest>
    bool AnyPart(const IQCW_FProperty& Property, std::set<std::wstring>& Visited, const FTest& Test);
    template <typename FTest>
    bool AnyMember(const std::shared_ptr<IQCW_UScriptStruct>& Struct, std::set<std::wstring>& Visited,
                   const FTest& Test);
    std::wstring RewriteEnum(const IQCW_UEnum& Enum, const std::wstring& Text);
    std::wstring RewriteStructValue(const std::shared_ptr<IQCW_UScriptStruct>& Struct, const std::wstring& Text);
    // A value typed by an enum or a struct object; any other object's value stays.
    std::wstring RewriteTypedValue(const std::shared_ptr<IQCW_UObject>& ValueType, const std::wstring& Text);
    template <typename FRewriteElement>
    std::wstring RewriteElements(const std::wstring& Text, const FRewriteElement& RewriteElement);
    template <typename FRewriteKey, typename FRewriteValue>
    std::wstring RewritePairs(const std::wstring& Text, const FRewriteKey& RewriteKey,
                              const FRewriteValue& RewriteValue);
    std::wstring RewriteStruct(const std::shared_ptr<IQCW_UScriptStruct>& Struct, const std::wstring& Text);
    std::wstring RewriteInstancedStruct(const std::wstring& Text);

    IQCW_OstrelEngine& Engine;
    std::shared_ptr<const FValueRewriteTypes> Types;
    // By the path of the converted type and by that of its native type.
    const std::map<std::wstring, FEnumRewrite>& Enums;
    const std::map<std::wstring, FStructRewrite>& Structs;
    std::map<std::wstring, std::vector<std::shared_ptr<IQCW_FProperty>>> Members;
    std::map<std::wstring, std::shared_ptr<IQCW_UScriptStruct>> StructsByPath;
    std::vector<bool> bChanged;
};
} // namespace Quorify

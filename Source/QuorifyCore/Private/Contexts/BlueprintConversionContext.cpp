// Filling a Blueprint's conversion context: tooltip, native parent and its constructor, interfaces, specifiers.

#include "Contexts/BlueprintConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Contexts/MemberClashRenames.h"
#include "Contexts/MemberDefaults.h"
#include "Contexts/MemberTypeHeaders.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/NativeHeaderLocation.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "Parsing/NativeClassModel.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StringUtilities.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Access of a constructor behind "private:".
constexpr int32_t PrivateAccess = 2;
// No access label before the constructor, or no constructor found.
constexpr int32_t UnknownAccess = 3;
// The most parameters the engine's delegate declaration macros take ("..._NineParams").
constexpr int32_t MaxDelegateParameters = 9;

// The Blueprint's generated class as the host has it now, or empty.
std::shared_ptr<IQCW_UBlueprintGeneratedClass> AuthoritativeGeneratedClass(const IQCW_UBlueprint& Blueprint)
{
    const std::shared_ptr<IQCW_UClass> Generated = Blueprint.GetGeneratedClass();
    if (!Generated)
    {
        return nullptr;
    }
    // The cast gives null when the authoritative class is not a Blueprint generated class.
    // FillFromBlueprint treats that the same as having no class at all.
    return std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Generated->GetAuthoritativeClass());
}

// The hash the set of a context's inherited variable names keeps of a name.
uint64_t NameHash(std::wstring_view Name)
{
    // Different names can hash alike, so the inherited-name set only narrows the candidates.
    // InheritsVariableWithNativeName confirms each candidate by its real name.
    return std::hash<std::wstring_view>{}(Name);
}

bool ByHash(const BlueprintConversionContext::FInheritedName& Left,
            const BlueprintConversionContext::FInheritedName& Right)
{
    // Only hashes are compared, so entries with equal hashes but different owners are equivalent.
    // sort, equal_range and inplace_merge all rely on this single ordering.
    return Left.Hash < Right.Hash;
}

// The first member of List (in list order) whose name (NameOf) is Name, by a binary search of Index: the positions
// ordered by name, made first when the list changed length since it was made.
template <typename TMember, typename TNameOf>
const TMember* FindByName(const QRFY_TArray<TMember>& List, std::vector<int32_t>& Positions, int64_t& Indexed,
                          std::wstring_view Name, const TNameOf& NameOf)
{
    // The index is rebuilt only when the list's length differs from the length recorded at the
    // last build.
    if (Indexed != List.Num())
    {
        Positions.resize(static_cast<std::size_t>(List.Num()));
        for (int32_t Position = 0; Position < static_cast<int32_t>(List.Num()); ++Position)
        {
            Positions[static_cast<std::size_t>(Position)] = Position;
        }
        // The sort is stable, so members with the same name keep their list order, and the lower
        // bound finds the earliest one. For example, the list [B, A, A] gives Positions [1, 2, 0],
        // and "A" resolves to position 1.
        std::stable_sort(Positions.begin(), Positions.end(), [&](int32_t Left, int32_t Right) {
            return std::wstring_view(NameOf(List[Left])) < std::wstring_view(NameOf(List[Right]));
        });
        // The resize may leave spare capacity from a longer earlier list; this releases it.
        Positions.shrink_to_fit();
        Indexed = List.Num();
    }
    // The search runs over positions, but it compares the names of the members at those positions,
    // using NameOf.
    const auto First =
        std::lower_bound(Positions.begin(), Positions.end(), Name, [&](int32_t Position, std::wstring_view Wanted) {
            return std::wstring_view(NameOf(List[Position])) < Wanted;
        });
    // The name is absent either when every name sorts below it or when the first name not below it
    // is a different name.
    if (First == Positions.end() || std::wstring_view(NameOf(List[*First])) != Name)
    {
        return nullptr;
    }
    return &List[*First];
}
} // namespace

const FunctionConversionContext* BlueprintConversionContext::FunctionNamed(const std::wstring& Name) const
{
    // The method is const, yet on first use it builds or rebuilds FunctionsByName, which is keyed
    // by OriginalName.
    return FindByName(
        Functions, FunctionsByName.Positions, FunctionsByName.Indexed, Name,
        [](const FunctionConversionContext& Function) -> const std::wstring& { return Function.OriginalName; });
}

const FieldConversionContext* BlueprintConversionContext::VariableNamed(const std::wstring& Name) const
{
    // Variables are looked up here by PropertyName. VariableWithNativeName keeps a separate index
    // over QuorifiedName.
    return FindByName(
        Variables, VariablesByName.Positions, VariablesByName.Indexed, Name,
        [](const FieldConversionContext& Variable) -> const std::wstring& { return Variable.PropertyName.GetData(); });
}

const FieldConversionContext* BlueprintConversionContext::VariableWithNativeName(const std::wstring& Name) const
{
    return FindByName(
        Variables, VariablesByNativeName.Positions, VariablesByNativeName.Indexed, Name,
        [](const FieldConversionContext& Variable) -> const std::wstring& { return Variable.QuorifiedName.GetData(); });
}

bool BlueprintConversionContext::InheritsVariableWithNativeName(const std::wstring& Name) const
{
    // The hashed set is used when it can be made. It is null while some ancestor's fill is
    // unfinished, and then the chain is walked instead.
    if (const std::vector<FInheritedName>* Inherited = InheritedVariableNames())
    {
        // The ancestors that have a variable whose name hashes alike tell.
        const auto [First, Last] =
            std::equal_range(Inherited->begin(), Inherited->end(), FInheritedName{NameHash(Name), nullptr}, ByHash);
        // Equal hashes may belong to different names, so each owner found is asked for the exact
        // native name. This drops false matches.
        return std::any_of(First, Last, [&Name](const FInheritedName& Each) {
            return Each.Owner->VariableWithNativeName(Name) != nullptr;
        });
    }
    // This fallback asks each parent context in turn, nearest first, without caching anything.
    for (const BlueprintConversionContext* Parent = Manager->GetContextForParent(*this); Parent != nullptr;
         Parent = Manager->GetContextForParent(*Parent))
    {
        if (Parent->VariableWithNativeName(Name) != nullptr)
        {
            return true;
        }
    }
    return false;
}

const std::vector<BlueprintConversionContext::FInheritedName>* BlueprintConversionContext::InheritedVariableNames()
    const
{
    // A set, once made, is kept until the next FillFromBlueprint resets it.
    if (InheritedNames)
    {
        return &*InheritedNames;
    }
    // This context and the ancestors above it whose sets are not made yet, each with its parent's context (null at
    // the top of the converted chain), nearest first; the chain is walked on a list, as deep as it is. A parent whose
    // fill is not done yet (it sets Blueprint last) may not name all its variables: then no set is made.
    std::vector<std::pair<const BlueprintConversionContext*, const BlueprintConversionContext*>> Unmade;
    // The walk stops at the first context that already has a set, or at the top of the converted
    // chain. So the last entry's parent either has a set or is null.
    for (const BlueprintConversionContext* Context = this; Context != nullptr && !Context->InheritedNames;)
    {
        const BlueprintConversionContext* Parent = Manager->GetContextForParent(*Context);
        // FillFromBlueprint sets Blueprint only after everything else, so a parent without it is
        // still being filled. Returning here leaves every context on the list without a set.
        if (Parent != nullptr && !Parent->Blueprint)
        {
            return nullptr;
        }
        // This context is always the first entry, because a context that already had a set
        // returned earlier.
        Unmade.emplace_back(Context, Parent);
        Context = Parent;
    }
    // From the farthest down: each set is its parent's with the parent's own names.
    for (auto Step = Unmade.rbegin(); Step != Unmade.rend(); ++Step)
    {
        // The topmost context, which has no converted parent, gets an empty set.
        std::vector<FInheritedName> Names;
        if (const BlueprintConversionContext* Parent = Step->second)
        {
            // The parent already has a set. It either had one when the walk stopped, or it was
            // made on the previous step, since the list is processed from its far end.
            const std::vector<FInheritedName>& Above = *Parent->InheritedNames;
            Names.reserve(Above.size() + static_cast<std::size_t>(Parent->Variables.Num()));
            Names = Above;
            for (const FieldConversionContext& Variable : Parent->Variables)
            {
                Names.push_back(FInheritedName{NameHash(Variable.QuorifiedName.GetData()), Parent});
            }
            // Own marks the parent's own entries. They are sorted and reduced to one per hash,
            // which is safe because they all share one owner. They are then merged with the sorted
            // names inherited from above.
            const auto Own = Names.begin() + static_cast<std::ptrdiff_t>(Above.size());
            std::sort(Own, Names.end(), ByHash);
            Names.erase(std::unique(Own, Names.end(),
                                    [](const FInheritedName& Left, const FInheritedName& Right) {
                                        return Left.Hash == Right.Hash;
                                    }),
                        Names.end());
            // The merge is stable, so for an equal hash the farther ancestors come first. If a
            // grandparent and a parent both have "Health", both entries stay, and equal_range
            // returns both owners.
            std::inplace_merge(Names.begin(), Own, Names.end(), ByHash);
        }
        // The method is const but stores the set in InheritedNames. Later calls on this context or
        // its descendants reuse it.
        Step->first->InheritedNames = std::move(Names);
    }
    // This context was the first entry of Unmade, so its set now exists.
    return &*InheritedNames;
}

BlueprintConversionContext::BlueprintConversionContext() = default;
BlueprintConversionContext::~BlueprintConversionContext() = default;

void BlueprintConversionContext::FillFromBlueprint(const IQCW_UBlueprint& InBlueprint)
{
    // The member indexes are made again on the first question after this fill.
    FunctionsByName = FMembersByName();
    VariablesByName = FMembersByName();
    VariablesByNativeName = FMembersByName();
    InheritedNames.reset();
    // If this throws, Blueprint stays as it was before the fill. Any earlier fill's generated
    // class is no longer consulted.
    const std::shared_ptr<IQCW_UBlueprintGeneratedClass> GeneratedClass = AuthoritativeGeneratedClass(InBlueprint);
    if (!GeneratedClass)
    {
        ReportAndThrow<BlueprintConversionContextException>(L"Could not retrieve generated class from BP, %s",
                                                            InBlueprint.GetName().c_str());
    }

    // The type name comes from the manager's name maps, which is why Manager must be set before
    // the fill.
    TypeName = Manager->GetQuorifiedTypeName(GeneratedClass->AsSharedConst());
    if (TypeName.IsEmpty())
    {
        ReportAndThrow<BlueprintConversionContextException>(
            L"Received empty Quorified type name for BP generated class, %s", GeneratedClass->GetName().c_str());
    }

    // The class's tooltip as the Blueprint's package keeps it.
    if (const std::shared_ptr<IQCW_UPackage> Package = InBlueprint.GetPackage())
    {
        if (const std::shared_ptr<IQCW_UMetaData> Store = Package->GetMetaData())
        {
            // The tooltip is kept only when both the package and its metadata store exist.
            // Otherwise ToolTip keeps its previous value.
            ToolTip = QRFY_FString(Store->GetValue(GeneratedClass->AsSharedConst(), L"ToolTip"));
        }
    }

    // FillParent may record a ConversionError and still return normally, so the fill continues.
    FillParent(*GeneratedClass);
    FillImplementedInterfaces(*GeneratedClass);
    FillSpecifiers(InBlueprint, *GeneratedClass);

    // This list is passed to FillComponents and then to FillVariables, so the two calls must stay
    // in this order.
    QRFY_TArray<QRFY_FString> PropertyIgnoreList;
    FillComponents(*GeneratedClass, PropertyIgnoreList);
    FillVariables(InBlueprint, GeneratedClass, PropertyIgnoreList);
    // Both checks read Variables, so they must run after FillVariables. They append to
    // ConversionError.
    CheckDispatcherParameterCounts();
    CheckVariableDefaults(InBlueprint);
    // Before the functions are named: bindings and clash checks of functions see the variables' final names.
    RenameVariablesOnHandWrittenMember(*this, *GeneratedClass);
    RenameVariablesOnDescendantMember(*this, InBlueprint);
    FillFunctions(InBlueprint, *GeneratedClass);
    // This runs after FillFunctions because the header check also covers the function types.
    CheckMemberTypeHeaders(InBlueprint);
    // The context lives as long as the run: its member lists keep no room they do not use.
    Components.Shrink();
    Variables.Shrink();
    Functions.Shrink();

    // This assignment must stay last, because InheritedVariableNames treats a set Blueprint as the
    // sign of a finished fill.
    Blueprint = std::const_pointer_cast<IQCW_UBlueprint>(InBlueprint.AsShared());
}

namespace
{
void ForgetEmittedFieldText(FieldConversionContext& Field)
{
    // Fresh empty arrays are assigned to each text. The names are left untouched, so lookups by
    // name and inherited-name sets keep answering.
    Field.PropertySpecifiers = QRFY_TArray<QRFY_FString>();
    Field.MetaSpecifiers = QRFY_TArray<QRFY_FString>();
    Field.SignatureMetaSpecifiers = QRFY_TArray<QRFY_FString>();
    Field.TypeDependencies = QRFY_TArray<TypeDependencyInfo>();
    // Swapped out, as an empty text assigned would keep the buffer.
    std::wstring().swap(Field.DefaultValue.GetData());
}

void ForgetEmittedParameterText(FunctionParameterConversionContext& Parameter)
{
    // A parameter carries the field text plus its own parameter specifiers.
    ForgetEmittedFieldText(Parameter);
    Parameter.ParamSpecifiers = QRFY_TArray<QRFY_FString>();
}
} // namespace

void BlueprintConversionContext::ForgetEmittedText()
{
    // Only generated text is dropped. The member lists keep their lengths, so the name indexes
    // stay valid.
    ClassSpecifiers = QRFY_TArray<QRFY_FString>();
    MetaSpecifiers = QRFY_TArray<QRFY_FString>();
    for (FieldConversionContext& Variable : Variables)
    {
        ForgetEmittedFieldText(Variable);
        for (FunctionParameterConversionContext& Parameter : Variable.SignatureParameters)
        {
            ForgetEmittedParameterText(Parameter);
        }
    }
    for (FunctionConversionContext& Function : Functions)
    {
        Function.Specifiers = QRFY_TArray<QRFY_FString>();
        Function.MetaSpecifiers = QRFY_TArray<QRFY_FString>();
        Function.ConstRefParameterNames = QRFY_TArray<QRFY_FString>();
        for (FunctionParameterConversionContext& Parameter : Function.Parameters)
        {
            ForgetEmittedParameterText(Parameter);
        }
        // Functions without a return value have no ReturnValue to clear.
        if (Function.ReturnValue)
        {
            ForgetEmittedParameterText(*Function.ReturnValue);
        }
    }
}

void BlueprintConversionContext::FillParent(const IQCW_UBlueprintGeneratedClass& GeneratedClass)
{
    const std::shared_ptr<IQCW_UClass> Parent = GeneratedClass.GetSuperClass();
    // An empty parent name is fatal, whereas an unreadable parent header is only recorded.
    ParentTypeName = Manager->GetQuorifiedTypeName(Parent);
    if (ParentTypeName.IsEmpty())
    {
        ReportAndThrow<BlueprintConversionContextException>(
            L"Received empty type name for parent of BP generated class, %s", GeneratedClass.GetName().c_str());
    }
    // Only a native parent has a header to read. One that cannot be read leaves the Blueprint in the tree, not ready,
    // with what was looked for where: the user can put the header right.
    NativeClassModels* Classes = Parent->IsNative() ? Manager->GetNativeClasses() : nullptr;
    const NativeClassModel* ParentModel = Classes != nullptr ? Classes->ModelOf(*Parent) : nullptr;
    // Only a native parent is checked for a header. A Blueprint parent passes through with no
    // model.
    if (Parent->IsNative() && (ParentModel == nullptr || !ParentModel->HasHeader()))
    {
        // The dependency is filled first because the message built next reads
        // ParentDependency.HeaderPath.
        ParentDependency.FillFrom(Parent, 0, true);
        ConversionError = UnreadableParentHeaderMessage(*Parent, GeneratedClass);
        // Returning here skips CheckParentConstructor, so ParentConstructorInfo and ParentMacros
        // are not taken from this parent.
        return;
    }
    ParentDependency.FillFrom(Parent, 0);
    // A non-native parent has no model, so its constructor goes unchecked.
    if (ParentModel != nullptr)
    {
        CheckParentConstructor(*Parent, *ParentModel);
    }
}

std::wstring BlueprintConversionContext::UnreadableParentHeaderMessage(const IQCW_UClass& Parent,
                                                                       const IQCW_UBlueprintGeneratedClass& Class) const
{
    const std::shared_ptr<IQCW_UObject> GeneratedBy = Class.GetClassGeneratedBy();
    // When the class has no generating object, its own name stands in the message.
    const std::wstring BlueprintName = GeneratedBy ? GeneratedBy->GetName() : Class.GetName();
    // A known header path means the header was located but was unreadable or empty. With no path,
    // the message lists where it was sought.
    if (!ParentDependency.HeaderPath.IsEmpty())
    {
        return StringUtilities::Printf(L"Unable to load contents from: %s: the header of %s (%s), the parent class of "
                                       L"%s, cannot be read or is empty. Make it readable, then run Quorify again.",
                                       ParentDependency.HeaderPath.Get().c_str(), *ParentTypeName,
                                       Parent.GetPathName().c_str(), BlueprintName.c_str());
    }
    return StringUtilities::Printf(
        L"Unable to load contents from: the header of %s (%s), the parent class of %s, is not found: %s. Put the "
        L"header where its module keeps its headers, or correct the class's include path, then compile and run "
        L"Quorify again.",
        *ParentTypeName, Parent.GetPathName().c_str(), BlueprintName.c_str(),
        WhereNativeHeaderIsSought(Parent, *GetHostEngine()).c_str());
}

void BlueprintConversionContext::CheckParentConstructor(const IQCW_UClass& Parent, const NativeClassModel& ParentModel)
{
    NativeClassModels* Classes = Manager->GetNativeClasses();
    // Both are copied from the parent's model. The loop below only ever changes Access.
    ParentConstructorInfo = ParentModel.Constructor();
    ParentMacros = ParentModel.Macros();

    // A constructor that neither a label nor a class-body macro places takes the access of the nearest native ancestor
    // whose header gives one; its kind stays the parent's.
    if (ParentConstructorInfo.Access == UnknownAccess && ParentConstructorInfo.Kind != 0)
    {
        // The loop stops at the first ancestor that gives an access, at the first non-native
        // ancestor, or at the top. If the parent and grandparent give none and the next ancestor
        // is protected, the parent's access becomes protected.
        for (std::shared_ptr<IQCW_UClass> AncestorClass = Parent.GetSuperClass();
             AncestorClass && AncestorClass->IsNative() && ParentConstructorInfo.Access == UnknownAccess;
             AncestorClass = AncestorClass->GetSuperClass())
        {
            const NativeClassModel* Ancestor = Classes->ModelOf(*AncestorClass);
            if (Ancestor != nullptr && Ancestor->HasHeader() && Ancestor->Constructor().Access != UnknownAccess)
            {
                ParentConstructorInfo.Access = Ancestor->Constructor().Access;
            }
        }
    }

    // A class an earlier run generated may take a constructor from a merge, which calls its parent's.
    const bool bGenerated = Parent.GetBoolMetaData(GetQuorifiedTagSpecifier(false).GetData()) ||
                            std::any_of(GetQuorifiedTagList().begin(), GetQuorifiedTagList().end(),
                                        [&](const std::wstring& Tag) { return Parent.GetBoolMetaData(Tag); });
    const std::shared_ptr<IQCW_UClass> Base = Parent.GetSuperClass();
    // ParentBaseConstructorKind is set only when the parent is generated and its own parent is
    // native with a readable header. Otherwise it keeps its previous value.
    if (bGenerated && Base && Base->IsNative())
    {
        if (const NativeClassModel* BaseModel = Classes->ModelOf(*Base); BaseModel != nullptr && BaseModel->HasHeader())
        {
            ParentBaseConstructorKind = BaseModel->Constructor().Kind;
        }
    }

    // Only a private constructor is refused. An access that stays unknown after the ancestor walk
    // is accepted.
    if (ParentConstructorInfo.Access == PrivateAccess)
    {
        ConversionError =
            QRFY_FString::Printf(L"Parent class '%s' has a private constructor. Child classes cannot call the "
                                 L"parent constructor, which will result in compilation errors. Make the "
                                 L"constructor public or protected in: %s",
                                 *ParentTypeName, ParentDependency.HeaderPath.Get().c_str())
                .GetData();
    }
}

void BlueprintConversionContext::CheckDispatcherParameterCounts()
{
    for (const FieldConversionContext& Variable : Variables)
    {
        const int32_t Count = Variable.SignatureParameters.Num();
        // Only multicast dispatchers are limited. For example, one with 10 parameters adds a
        // message saying 10 against the limit of 9.
        if (!Variable.IsMulticastDelegate || Count <= MaxDelegateParameters)
        {
            continue;
        }
        // Each message is separated from any earlier one by a line feed, so one fill can report
        // several problems.
        if (!ConversionError.empty())
        {
            ConversionError += L"\n";
        }
        ConversionError +=
            QRFY_FString::Printf(L"Event dispatcher '%s' has %d parameters, and a native delegate takes "
                                 L"at most %d. Pass some of them together in a struct before converting.",
                                 *Variable.AuthoredName, Count, MaxDelegateParameters)
                .GetData();
    }
}

void BlueprintConversionContext::CheckVariableDefaults(const IQCW_UBlueprint& InBlueprint)
{
    const std::wstring Name = InBlueprint.GetName();
    for (const FieldConversionContext& Variable : Variables)
    {
        if (!HasUnreadableDefault(Variable))
        {
            continue;
        }
        // Each variable with an unreadable default adds its own entry, named as "the variable
        // <authored name> of <Blueprint>".
        AddUnreadableDefault(Variable, L"the variable " + Variable.AuthoredName.GetData() + L" of " + Name,
                             ConversionError);
    }
}

void BlueprintConversionContext::CheckMemberTypeHeaders(const IQCW_UBlueprint& InBlueprint)
{
    const std::wstring Name = InBlueprint.GetName();
    for (const ImplementedInterfaceConversionContext& Interface : ImplementedInterfaces)
    {
        // Interfaces are reported first, then variables and their dispatcher parameters, then
        // functions. The messages appear in that order.
        AddMissingTypeHeader(Interface.Dependency, L"an interface " + Name + L" implements", ConversionError);
    }
    // Each member is described only when a message names it.
    for (const FieldConversionContext& Variable : Variables)
    {
        // A variable is skipped unless its own type or one of its signature parameters lacks a
        // header.
        if (!HasMissingTypeHeader(Variable) && !Variable.SignatureParameters.ContainsByPredicate(HasMissingTypeHeader))
        {
            continue;
        }
        // A component is recognised by a component whose OriginalName matches the variable's
        // PropertyName. The message then speaks of the component's class.
        const bool bComponent = Components.ContainsByPredicate([&](const ComponentConversionContext& Component) {
            return Component.OriginalName == Variable.PropertyName;
        });
        const std::wstring Member = Variable.AuthoredName.GetData();
        AddMissingTypeHeaders(Variable,
                              bComponent ? L"the class of the component " + Member + L" of " + Name
                                         : L"the type of the variable " + Member + L" of " + Name,
                              ConversionError);
        for (const FunctionParameterConversionContext& Parameter : Variable.SignatureParameters)
        {
            AddMissingTypeHeaders(Parameter,
                                  L"the type of the parameter " + Parameter.AuthoredName.GetData() +
                                      L" of the event dispatcher " + Member + L" of " + Name,
                                  ConversionError);
        }
    }
    AddMissingFunctionTypeHeaders(Functions, Name, ConversionError);
}

void BlueprintConversionContext::FillImplementedInterfaces(const IQCW_UBlueprintGeneratedClass& GeneratedClass)
{
    for (const std::shared_ptr<IQCW_FImplementedInterface>& Entry : GeneratedClass.GetInterfaces())
    {
        const std::shared_ptr<IQCW_UClass> InterfaceClass = Entry->GetInterfaceClass();
        // 'UMyInterface' is implemented as 'IMyInterface'.
        QRFY_FString InterfaceStr = Manager->GetQuorifiedTypeName(InterfaceClass);
        // Exactly one leading character is dropped, whatever it is, before "I" is put in its
        // place.
        InterfaceStr.RightChopInline(1);
        InterfaceStr.InsertAt(0, L"I");

        ImplementedInterfaceConversionContext& Implemented = ImplementedInterfaces.AddDefaulted_GetRef();
        Implemented.Name = InterfaceStr;
        // Each interface gets a dependency so that CheckMemberTypeHeaders can report a missing
        // header for it.
        Implemented.Dependency.FillFrom(InterfaceClass, 0, true);
    }
}

void BlueprintConversionContext::FillSpecifiers(const IQCW_UBlueprint& InBlueprint,
                                                const IQCW_UBlueprintGeneratedClass& GeneratedClass)
{
    // The metadata comes first, then the two fixed specifiers, then the Blueprint's own. Category
    // and DisplayName are handed last to MoveMetadataSpecifiers, out of the metadata and into the
    // class specifiers.
    MetaSpecifiers = ContextHelpers::GetMetaDataSpecifiers(GeneratedClass.AsSharedConst());
    ClassSpecifiers.Add(QRFY_FString(L"BlueprintType"));
    ClassSpecifiers.Add(QRFY_FString(L"Blueprintable"));
    AddClassSpecifiers(InBlueprint.AsShared(), ClassSpecifiers);

    QRFY_TArray<QRFY_FString> MovedKeys;
    MovedKeys.Add(QRFY_FString(L"Category"));
    MovedKeys.Add(QRFY_FString(L"DisplayName"));
    ContextHelpers::MoveMetadataSpecifiers(MovedKeys, MetaSpecifiers, ClassSpecifiers);
}

void BlueprintConversionContext::AddClassSpecifiers(std::shared_ptr<const IQCW_UBlueprint> InBlueprint,
                                                    QRFY_TArray<QRFY_FString>& Specifiers)
{
    if (InBlueprint->GetGenerateConstClass())
    {
        Specifiers.Add(QRFY_FString(L"Const"));
    }
    if (InBlueprint->GetGenerateAbstractClass())
    {
        Specifiers.Add(QRFY_FString(L"Abstract"));
    }

    QRFY_TArray<QRFY_FString> HideCategories;
    InBlueprint->GetHideCategories(HideCategories);
    // With no hidden categories, no HideCategories specifier is written.
    if (HideCategories.Num() == 0)
    {
        return;
    }
    // Category names are asset text: escaped, so that a quote cannot end the literal early.
    QRFY_FString HideCategoriesString(L"HideCategories=(");
    for (int32_t Index = 0; Index < HideCategories.Num(); ++Index)
    {
        const QRFY_FString Escaped = ContextHelpers::ReplaceCharsWithEscapes(HideCategories[Index]);
        // Commas go only between entries, so the categories A and B give HideCategories=("A",
        // "B").
        HideCategoriesString.Appendf(L"%s\"%s\"", Index == 0 ? L"" : L", ", *Escaped);
    }
    HideCategoriesString.Append(L")");
    Specifiers.Add(HideCategoriesString);
}
} // namespace Quorify

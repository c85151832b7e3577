#pragma once

// Where a value of an object goes once the run has converted Blueprints of its class's family: a variable's value to
// the member it became (found through the class that declares the property), a construction-script component's to the
// subobject it became. Worked out once per run, for every converted Blueprint at once: each converted Blueprint's place
// in the tree of converted Blueprints (its nearest converted ancestor, through Blueprints the run does not convert), and
// each family's components by name. A question then costs the same however deep the family is: no walk of ancestors
// per value.

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorify
{
class ConversionContextManager;
struct BlueprintConversionContext;
struct ComponentConversionContext;
struct FieldConversionContext;

class FFamilyMembers
{
public:
    // Indexes every Blueprint context of the manager; the contexts must stay as they are while it is used.
    explicit FFamilyMembers(const ConversionContextManager& InManager);
    FFamilyMembers(const FFamilyMembers&) = delete;
    FFamilyMembers& operator=(const FFamilyMembers&) = delete;

    // The context of the nearest Blueprint the run converts at or above Class (the classes as they are before the run
    // changes any), through Blueprints it does not convert; null when there is none. Remembered per class.
    const BlueprintConversionContext* NearestConverted(const std::shared_ptr<IQCW_UClass>& Class);
    // The context of the converted Blueprint that generated Class, or null.
    const BlueprintConversionContext* ContextOf(const std::shared_ptr<IQCW_UClass>& Class) const;
    // The variable of that property name that Context's Blueprint declares itself, or null: a value's variable is
    // found through the class that declares its property, whose Blueprint's context this is.
    static const FieldConversionContext* VariableOf(const BlueprintConversionContext* Context,
                                                    const QRFY_FString& PropertyName);
    // The construction-script component of that name that Context's Blueprint or a converted ancestor of it declares,
    // or null; Owner (when given) is set to the context of the Blueprint that declares it.
    const ComponentConversionContext* ComponentOf(const BlueprintConversionContext* Context,
                                                  const QRFY_FString& ComponentName,
                                                  const BlueprintConversionContext** Owner = nullptr) const;

private:
    // A converted Blueprint's place: its interval in a walk of the tree of converted Blueprints (an ancestor's
    // interval holds its descendants'), and the root of its tree.
    struct FPlace
    {
        int32_t In = 0;
        int32_t Out = 0;
        int32_t Root = 0;
    };
    struct FDeclared
    {
        const BlueprintConversionContext* Owner = nullptr;
        const void* Member = nullptr;
    };
    // A member's name in one tree of converted Blueprints; Name points at the context's text, or at the text asked
    // about while a question is answered.
    struct FKey
    {
        int32_t Root = 0;
        const QRFY_FString* Name = nullptr;
        bool operator==(const FKey& Other) const { return Root == Other.Root && *Name == *Other.Name; }
    };
    struct FKeyHash
    {
        std::size_t operator()(const FKey& Key) const;
    };
    using FByName = std::unordered_map<FKey, std::vector<FDeclared>, FKeyHash>;

    // The declaration of the name nearest Context among its ancestors (Context included), or null.
    FDeclared Nearest(const FByName& Members, const BlueprintConversionContext* Context,
                      const QRFY_FString& Name) const;
    // The converted Blueprint whose context this is; the class the walk of classes goes up from.
    const BlueprintConversionContext* ContextOfClass(const std::shared_ptr<IQCW_UClass>& Class) const;

    const ConversionContextManager& Manager;
    std::unordered_map<const BlueprintConversionContext*, FPlace> Places;
    FByName Components;
    // Classes already answered, by the host's identity.
    std::map<std::shared_ptr<const IQCW_UObject>, const BlueprintConversionContext*> NearestByClass;
};
} // namespace Quorify

#pragma once

#include "Contexts/ConversionContextRecords.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"
#include "QRFY_Values.h"

#include <string>

namespace Quorify
{
// One component that the generated class creates in its constructor, from one node of the Blueprint's
// construction script. A plain record without virtual operations.
struct ComponentConversionContext
{
    ComponentConversionContext();
    ComponentConversionContext(const ComponentConversionContext& Other);
    ComponentConversionContext(ComponentConversionContext&& Other) noexcept;
    ComponentConversionContext& operator=(const ComponentConversionContext& Other);
    ComponentConversionContext& operator=(ComponentConversionContext&& Other) noexcept;
    ~ComponentConversionContext();

    // C++ identifier of the component's member variable.
    QRFY_FString VariableName;
    // The node's variable name as the host gives it.
    QRFY_FString OriginalName;
    // The name of the default subobject the native constructor creates for it: OriginalName, or the name the run gave
    // it apart from a subobject of that name that the constructor of the class it is merged into creates already (the
    // run's rename record). What names the component after the run (recorded values, placed actors) follows it here.
    QRFY_FString SubobjectName;
    // C++ type name of the component class.
    std::wstring ClassName;
    bool IsSceneComponent = false;
    // C++ expression of the attach parent; "None" makes the component a root.
    std::wstring ParentExpression;
    // The socket to attach to; "None" for none.
    std::wstring AttachSocketName;
    QRFY_FTransform RelativeTransform;
    // Delegates of this component bound to functions of the class.
    QRFY_TArray<DelegateBind> DelegateBinds;
};
} // namespace Quorify

#pragma once

// Stand-in for the attribute sets of the engine's gameplay abilities (module GameplayAbilities): an attribute's value,
// and the four macros that give a class the getter of an attribute, of its value, and the setter and initialiser of
// its value, which a project usually joins into one macro of its own ("ATTRIBUTE_ACCESSORS(UHealthSet, Health)").

#include "CoreMinimal.h"

struct FGameplayAttributeData
{
    FGameplayAttributeData();
    FGameplayAttributeData(float DefaultValue);
    float GetBaseValue() const;
    void SetBaseValue(float NewValue);
    float GetCurrentValue() const;
    void SetCurrentValue(float NewValue);
};

struct FGameplayAttribute
{
    FGameplayAttribute();
    explicit FGameplayAttribute(const TCHAR* PropertyName);
};

#define GAMEPLAYATTRIBUTE_PROPERTY_GETTER(ClassName, PropertyName)                                                   \
    static FGameplayAttribute Get##PropertyName##Attribute()                                                         \
    {                                                                                                                \
        return FGameplayAttribute(TEXT(#PropertyName));                                                              \
    }
#define GAMEPLAYATTRIBUTE_VALUE_GETTER(PropertyName)                                                                 \
    float Get##PropertyName() const                                                                                  \
    {                                                                                                                \
        return PropertyName.GetCurrentValue();                                                                       \
    }
#define GAMEPLAYATTRIBUTE_VALUE_SETTER(PropertyName)                                                                 \
    void Set##PropertyName(float NewVal)                                                                             \
    {                                                                                                                \
        PropertyName.SetCurrentValue(NewVal);                                                                        \
    }
#define GAMEPLAYATTRIBUTE_VALUE_INITTER(PropertyName)                                                                \
    void Init##PropertyName(float NewVal)                                                                            \
    {                                                                                                                \
        PropertyName.SetBaseValue(NewVal);                                                                           \
        PropertyName.SetCurrentValue(NewVal);                                                                        \
    }

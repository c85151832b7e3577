#pragma once

#include <cstdint>

namespace Quorify
{
// What the source parser found about a class's constructor.
struct ConstructorInfo
{
    // 0: no constructor found; 1: a constructor without an FObjectInitializer reference
    // parameter; 2: one with such a parameter ("const FObjectInitializer& ObjectInitializer"
    // however it is spelled).
    int32_t Kind = 0;
    // 0: after "public:" (or declared by "GENERATED_UCLASS_BODY()"); 1: after "protected:"; 2: after
    // "private:". "GENERATED_BODY()" keeps the access in effect before it: a label's, else private in a class and
    // public in a struct. 3: no access label or class-body macro before it (also when nothing was found, and
    // always for a source file).
    int32_t Access = 3;
};

using FConstructorInfo = ConstructorInfo;
} // namespace Quorify

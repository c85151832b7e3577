#pragma once

// Hand-written code of the sample module "Sample" that the run tests put beside what a run merges into.

#include <string>

// The header of the module's actor component class "U<Name>".
inline std::string ComponentClassHeader(const std::string& Name)
{
    return "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Components/ActorComponent.h\"\n#include \"" + Name +
           ".generated.h\"\n\nUCLASS()\nclass SAMPLE_API U" + Name + " : public UActorComponent\n{\n\tGENERATED_BODY()\n};\n";
}

// A class Name of a source that makes a UHealthComponent "HealthComp" in its own constructor.
inline std::string ClassMakingHealth(const std::string& Name)
{
    return "class " + Name + " : public AActor\n{\npublic:\n\t" + Name +
           "();\n\tTObjectPtr<UHealthComponent> HealthComp;\n};\n\n" + Name + "::" + Name +
           "()\n{\n\tHealthComp = CreateDefaultSubobject<UHealthComponent>(TEXT(\"HealthComp\"));\n}\n";
}

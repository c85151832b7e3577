#pragma once

// The editor's build of a native class from its code: what the compiled class and its default object hold once the
// code of its module is compiled, read from the files on disk as the compiler reads them.
//   StandIn::CompileNativeClass(Scene, Door, Scene.Project.SourceDir() / "Sample");

#include <filesystem>

namespace StandIn
{
class ClassRef;
class Scenario;

// Reads the class's constructor wherever the module's headers and sources define it (out of the class as
// "ADoor::ADoor(...)", or inside its body), with the class's functions it calls ("CreateHinge();", defined out of the
// class), and the class body in the header that declares it. The class gets:
// - a default subobject per "Member = CreateDefaultSubobject<UType>(TEXT("Name"))" (also the object initializer's
//   "CreateDefaultSubobject<UType>(this, TEXT("Name"))", a name an FName constant of the module holds:
//   "const FName ADoor::HingeName(TEXT("Name"));", or a class's name: "UType::StaticClass()->GetFName()"), named as
//   the literal names it, of the class whose C++ name
//   is UType, and held by the default object in the object member Member (declared when the class lacks it);
// - the attach parent each "Member->AttachToComponent(Parent, ...)" names (a member that holds a subobject, or
//   "GetRootComponent()"), and the root "SetRootComponent(Member)" names;
// - a function per UFUNCTION its body declares, read as the header tool reads it ("static UPARAM(...) float Name(...)",
//   a parameter "UPARAM(ref) float& Speed").
// What the class has already is kept: compiling again adds nothing. The editor then re-instances the actors of the
// class and its descendants (unless EditorScript::bCompileReinstancesActors is off): each gets a component, made from
// it, for every default subobject it has none of.
// Branches "#if 0" disables are no code; anything else the code holds is left unread.
void CompileNativeClass(Scenario& Scene, const ClassRef& Class, const std::filesystem::path& ModuleFolder);
} // namespace StandIn

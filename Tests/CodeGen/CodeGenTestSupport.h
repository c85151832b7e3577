#pragma once

#include "CodeGen/CodeBuilder.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StandInHost/GeneratedCodeKeeper.h"
#include "Support/TestFiles.h"
#include "TextConversion.h"

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CodeGenTest
{
using Quorify::QRFY_FString;
using Quorify::QRFY_TArray;

// The line a forwarding definition writes above its call.
inline const std::wstring NewImplementationComment =
    L"\t// New implementation goes here. Comment out the call below when it's ready.\n";

inline QRFY_TArray<QRFY_FString> Strings(std::initializer_list<const wchar_t*> Items)
{
    QRFY_TArray<QRFY_FString> Out;
    for (const wchar_t* Item : Items)
    {
        Out.Add(QRFY_FString(Item));
    }
    return Out;
}

inline std::vector<std::wstring> Elements(const std::set<QRFY_FString>& Set)
{
    std::vector<std::wstring> Out;
    for (const QRFY_FString& Element : Set)
    {
        Out.push_back(Element.GetData());
    }
    return Out;
}

// A resolved dependency on a type of another header.
inline Quorify::ParameterDependency Dependency(const wchar_t* Module, const wchar_t* Include, const wchar_t* TypeName,
                                               Quorify::ETypeDependencyKind Kind)
{
    Quorify::ParameterDependency Out;
    Out.ModuleName = QRFY_FString(Module);
    Out.IncludePath = QRFY_FString(Include);
    Out.TypeInfo.ModuleName = QRFY_FString(Module);
    Out.TypeInfo.IncludePath = Include;
    Out.TypeInfo.CPPTypeName = TypeName;
    Out.TypeInfo.Kind = Kind;
    return Out;
}

inline Quorify::CodeBuilder::FunctionParameterArgs Parameter(const wchar_t* Name, const wchar_t* CppType,
                                                             bool IsConst = false, bool IsReference = false)
{
    Quorify::CodeBuilder::FunctionParameterArgs Out;
    Out.Name = QRFY_FString(Name);
    Out.CppType = QRFY_FString(CppType);
    Out.IsConst = IsConst;
    Out.IsReference = IsReference;
    return Out;
}

inline Quorify::CodeBuilder::PropertyArgs Property(const wchar_t* Name, const wchar_t* CppType,
                                                   const wchar_t* DefaultValue = L"")
{
    Quorify::CodeBuilder::PropertyArgs Out;
    Out.Name = QRFY_FString(Name);
    Out.CppType = QRFY_FString(CppType);
    Out.DefaultValue = QRFY_FString(DefaultValue);
    return Out;
}

inline Quorify::CodeBuilder::FunctionArgs Function(const wchar_t* Name,
                                                   std::initializer_list<const wchar_t*> Specifiers = {})
{
    Quorify::CodeBuilder::FunctionArgs Out;
    Out.Name = QRFY_FString(Name);
    Out.Specifiers = Strings(Specifiers);
    return Out;
}

// A Blueprint class on AActor in Module, with the specifiers every converted class has.
inline Quorify::CodeBuilder::ClassArgs ActorClass(const wchar_t* Name, const wchar_t* Module)
{
    Quorify::CodeBuilder::ClassArgs Args;
    Args.ClassName = QRFY_FString(Name);
    Args.ParentClassName = QRFY_FString(L"AActor");
    Args.ParentDependency =
        Dependency(L"Engine", L"GameFramework/Actor.h", L"AActor", Quorify::ETypeDependencyKind::Class);
    Args.ModuleName = QRFY_FString(Module);
    Args.Specifiers = Strings({L"BlueprintType", L"Blueprintable"});
    return Args;
}

// The boilerplate record of a file without notice.
inline Quorify::HeaderBoilerplateArgs BoilerplateOf(const wchar_t* FileName, const wchar_t* IncludePath)
{
    Quorify::HeaderBoilerplateArgs Args;
    Args.FileName = QRFY_FString(FileName);
    Args.IncludePath = QRFY_FString(IncludePath);
    return Args;
}

// Both texts of the builder.
struct Texts
{
    std::wstring Header;
    std::wstring Source;
};
inline Texts CodeTextOf(Quorify::CodeBuilder& Builder)
{
    QRFY_FString Header;
    QRFY_FString Source;
    Builder.GetCodeText(Header, Source);
    return Texts{Header.GetData(), Source.GetData()};
}

inline Quorify::QuorifyCoreSettings& Settings()
{
    return *Quorify::GetCoreSettings();
}

// Keeps the files (path below a project folder, text) for the compile check, each one checked.
inline void KeepForCompileCheck(const std::string& Name, const std::vector<std::pair<std::string, std::wstring>>& Files)
{
    std::map<std::string, std::string> Kept;
    std::vector<std::string> Checked;
    for (const auto& [Path, Text] : Files)
    {
        Kept[Path] = Quorify::WideToUtf8(Text);
        Checked.push_back(Path);
    }
    StandIn::KeepGeneratedFiles(Name, Kept, Checked);
}

// An expected text kept in Tests/CodeGen/Expected (named with a ".txt" ending, so that no build picks it up),
// read as UTF-8.
inline std::wstring ExpectedFile(const std::string& Name)
{
    return Quorify::Utf8ToWide(ReadTestFile("CodeGen/Expected/" + Name));
}

// A generated text against its expected file in Tests/CodeGen/Expected, as UTF-8, through MatchesExpectedFile: a
// line diff on a difference, rewritten with QUORIFY_UPDATE_EXPECTED=1.
inline testing::AssertionResult MatchesExpectedCode(const std::wstring& Text, const std::string& Name)
{
    return MatchesExpectedFile(Quorify::WideToUtf8(Text), "CodeGen/Expected/" + Name);
}
} // namespace CodeGenTest

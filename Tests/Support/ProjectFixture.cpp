/*
 * Implements ProjectFixture. Its file helpers write below the Scenario's project root and return
 * wide paths, as the host reports them. NativeClassWithHeader registers a native class with the
 * builder and writes a matching header for it. Every header path comes from HeaderRelativePath,
 * which throws when the fixture has no code module.
 */
#include "Support/ProjectFixture.h"

#include "TextConversion.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

ProjectFixture::ProjectFixture(const std::string& InModule) : Module(InModule)
{
    if (!Module.empty())
    {
        Scene.Project.AddModule(Module);
    }
}

std::wstring ProjectFixture::ProjectPath(const std::string& Relative) const
{
    return Quorify::Utf8ToWide((Scene.Project.Root() / Relative).string());
}

std::wstring ProjectFixture::Write(const std::string& Relative, const std::string& Content) const
{
    return Quorify::Utf8ToWide(Scene.Project.WriteFile(Relative, Content).string());
}

std::wstring ProjectFixture::MakeFolder(const std::string& Relative) const
{
    std::filesystem::create_directories(Scene.Project.Root() / Relative);
    return ProjectPath(Relative);
}

StandIn::ClassRef ProjectFixture::NativeClassWithHeader(const std::wstring& Name, const StandIn::ClassRef& Super,
                                                        const std::string& Body,
                                                        const std::vector<std::string>& Includes)
{
    // The path is built first, so a fixture without a module throws before the builder makes any
    // class.
    const std::string HeaderPath = HeaderRelativePath(Name);
    StandIn::ClassRef Made =
        Build.NativeClass(Name, Super, Quorify::Utf8ToWide(Module)).Meta(L"IncludePath", Name + L".h");
    // Both class names in the header carry the host's C++ prefix: one from the made class, one
    // from Super's record name.
    const std::string CppName = Quorify::WideToUtf8(std::wstring(Made.Get()->GetPrefixCPP()) + Name);
    const std::string SuperName =
        Quorify::WideToUtf8(std::wstring(Super.Get()->GetPrefixCPP()) + Super.Record()->Name);
    // The export macro is the module name upper-cased byte by byte, so module "Game" gives
    // "GAME_API". Each letter goes through unsigned char so that toupper gets a valid value.
    std::string ApiMacro;
    for (const char Letter : Module)
    {
        ApiMacro += static_cast<char>(std::toupper(static_cast<unsigned char>(Letter)));
    }
    std::string Text = "#pragma once\n";
    for (const std::string& Include : Includes)
    {
        Text += "#include \"" + Include + "\"\n";
    }
    Text += "#include \"" + Quorify::WideToUtf8(Name) + ".generated.h\"\n\nUCLASS()\nclass " + ApiMacro + "_API " +
            CppName + " : public " + SuperName + "\n{\n\tGENERATED_BODY()\n" + Body + "};\n";
    Write(HeaderPath, Text);
    return Made;
}

std::wstring ProjectFixture::WriteHeader(const std::wstring& Name, const std::string& Text) const
{
    return Write(HeaderRelativePath(Name), Text);
}

std::wstring ProjectFixture::HeaderPathOf(const std::wstring& Name) const
{
    return ProjectPath(HeaderRelativePath(Name));
}

std::string ProjectFixture::HeaderRelativePath(const std::wstring& Name) const
{
    if (Module.empty())
    {
        throw std::logic_error("the project has no code module for native headers");
    }
    // For Name L"Door" in module "Game" this gives "Source/Game/Public/Door.h".
    return "Source/" + Module + "/Public/" + Quorify::WideToUtf8(Name) + ".h";
}

// The engine install of the stand-in editor: engine module folders with the stand-in engine headers.

#include "StandInHost/Editor/EngineInstall.h"

#include "TextConversion.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#ifndef QUORIFY_STANDIN_ENGINE_HEADERS
#error "QUORIFY_STANDIN_ENGINE_HEADERS names the folder of the stand-in engine headers"
#endif

namespace StandIn
{
namespace
{
// Where one header goes: the engine module it belongs to and the folder inside that module, used
// both for its copy's path and for its module-relative path.
struct FPlace
{
    std::wstring Module;
    std::wstring Folder;
};

// The module and its folder ("Public" or "Classes") of an engine header, by the first folder of its include path.
FPlace PlaceOf(const std::wstring& IncludePath)
{
    // A path with no slash ("AttributeSet.h") has an empty first folder, so the exact match on
    // AttributeSet.h must come before the empty-folder rule, which would otherwise send it to
    // Core.
    const std::size_t Slash = IncludePath.find(L'/');
    const std::wstring First = Slash == std::wstring::npos ? std::wstring() : IncludePath.substr(0, Slash);
    if (IncludePath == L"AttributeSet.h")
    {
        return {L"GameplayAbilities", L"Public"};
    }
    if (First.empty() || First == L"HAL" || First == L"Misc")
    {
        return {L"Core", L"Public"};
    }
    if (First == L"UObject")
    {
        return {L"CoreUObject", L"Public"};
    }
    if (First == L"Blueprint")
    {
        return {L"UMG", L"Public"};
    }
    // Only these Engine headers go under Public; every other path, e.g. "GameFramework/Actor.h",
    // falls through to Engine/Classes.
    if (First == L"Net" || IncludePath == L"Engine/HitResult.h")
    {
        return {L"Engine", L"Public"};
    }
    return {L"Engine", L"Classes"};
}

// The install: made on first use, with every header in place, and removed at exit.
class FEngineInstall
{
public:
    FEngineInstall()
    {
        // mkdtemp replaces the trailing X characters in place, so Template becomes the path of the
        // folder it created.
        std::string Template = (std::filesystem::temp_directory_path() / "quorify-engine-XXXXXX").string();
        if (mkdtemp(Template.data()) == nullptr)
        {
            throw std::runtime_error("stand-in engine: no temporary folder for the engine install");
        }
        // Root mirrors an engine tree inside the temporary folder; Top keeps the temporary folder
        // itself so the destructor removes all of it.
        Root = std::filesystem::path(Template) / "Engine" / "Source" / "Runtime";
        const std::filesystem::path Headers(QUORIFY_STANDIN_ENGINE_HEADERS);
        for (const auto& Entry : std::filesystem::recursive_directory_iterator(Headers))
        {
            if (!Entry.is_regular_file())
            {
                continue;
            }
            const std::wstring IncludePath =
                Quorify::Utf8ToWide(std::filesystem::relative(Entry.path(), Headers).generic_string());
            const FPlace Place = PlaceOf(IncludePath);
            const std::filesystem::path Target = Root / Quorify::WideToUtf8(Place.Module) /
                                                 Quorify::WideToUtf8(Place.Folder) / Quorify::WideToUtf8(IncludePath);
            std::filesystem::create_directories(Target.parent_path());
            std::filesystem::copy_file(Entry.path(), Target, std::filesystem::copy_options::overwrite_existing);
        }
        Top = Template;
    }
    ~FEngineInstall()
    {
        // Removal errors are swallowed so the destructor, which runs at exit, never throws.
        std::error_code Ignored;
        std::filesystem::remove_all(Top, Ignored);
    }
    FEngineInstall(const FEngineInstall&) = delete;
    FEngineInstall& operator=(const FEngineInstall&) = delete;

    std::filesystem::path Root;

private:
    std::filesystem::path Top;
};

const FEngineInstall& Install()
{
    // A function-local static: the copy is made on the first call, once per process, and destroyed
    // at exit.
    static const FEngineInstall Made;
    return Made;
}
} // namespace

std::wstring EngineModuleFolder(const std::wstring& Module)
{
    // Only the five modules PlaceOf can answer have a folder; any other name answers empty without
    // making the install.
    if (Module != L"Core" && Module != L"CoreUObject" && Module != L"Engine" && Module != L"UMG" &&
        Module != L"GameplayAbilities")
    {
        return std::wstring();
    }
    const std::filesystem::path Folder = Install().Root / Quorify::WideToUtf8(Module);
    std::error_code Ignored;
    // Creating the folder covers a listed module that received no header, so the answered path
    // always exists; errors are ignored.
    std::filesystem::create_directories(Folder, Ignored);
    return Quorify::Utf8ToWide(Folder.string());
}

std::wstring EngineModuleRelativePath(const std::wstring& IncludePath)
{
    // E.g. "UObject/Interface.h" gives "Public/UObject/Interface.h"; the path is not checked
    // against the installed headers.
    return PlaceOf(IncludePath).Folder + L"/" + IncludePath;
}
} // namespace StandIn

// Object services of the stand-in engine: loading assets and checking names for new classes.
#include "StandInHost/NotModeled.h"
#include "StandInHost/Objects/Packages.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace StandIn
{
namespace
{
// Whether a native class's prefix and name joined are TypeText, by a walk of every class.
bool NativeClassNamedByWalk(const ObjectRegistry& Objects, const std::wstring& TypeText)
{
    for (const std::shared_ptr<ClassRecord>& Class : Objects.Classes())
    {
        // Prefix and name compared in place: no text is built for each class.
        const std::wstring_view Prefix = Class->EffectivePrefix();
        if (Class->bNative && TypeText.size() == Prefix.size() + Class->Name.size() && TypeText.starts_with(Prefix) &&
            TypeText.ends_with(Class->Name))
        {
            return true;
        }
    }
    return false;
}
} // namespace

std::shared_ptr<Quorify::IQCW_UObject> Engine::LoadObject(std::shared_ptr<const Quorify::IQCW_UClass> Class,
                                                          const std::wstring& Name)
{
    if (Class)
    {
        throw NotModeled("IQCW_OstrelEngine::LoadObject with a class filter");
    }
    if (Current == nullptr)
    {
        return nullptr;
    }
    std::shared_ptr<EngineObject> Found = Current->Objects.FindByPath(Name);
    if (std::dynamic_pointer_cast<PackageRecord>(Found))
    {
        // A package name loads the package's asset, which is named like the package.
        const std::wstring AssetName = Name.substr(Name.find_last_of(L'/') + 1);
        if (std::shared_ptr<EngineObject> Asset = Current->Objects.FindByPath(Name + L"." + AssetName))
        {
            Found = Asset;
        }
    }
    return Wrap(Found);
}

std::shared_ptr<Quorify::IQCW_UEnum> Engine::FindEnum(std::shared_ptr<Quorify::IQCW_UObject> Outer,
                                                      const std::wstring& PathName, int32_t)
{
    if (Outer)
    {
        throw NotModeled("IQCW_OstrelEngine::FindEnum inside an outer");
    }
    if (Current == nullptr)
    {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Quorify::IQCW_UEnum>(Wrap(Current->Objects.FindByPath(PathName)));
}

bool Engine::ValidateNewClassPath(const std::wstring& TypeText, const Quorify::FConversionSettings&,
                                  std::wstring& OutReason)
{
    if (Current == nullptr)
    {
        return true;
    }
    Current->ClassPathValidations.push_back(TypeText);
    const auto Rejected = Current->RejectedClassNames.find(TypeText);
    if (Rejected != Current->RejectedClassNames.end())
    {
        OutReason = Rejected->second;
        return false;
    }
    // The editor refuses the name of a class that exists in C++ already: a native class whose name ends TypeText
    // and whose prefix is the rest, looked up by each name TypeText may end with.
    bool bTaken = false;
    for (std::size_t Split = 0; Split <= TypeText.size() && !bTaken; ++Split)
    {
        for (const std::shared_ptr<ClassRecord>& Class : Current->Objects.ClassesNamed(TypeText.substr(Split)))
        {
            if (Class->bNative && std::wstring_view(TypeText).substr(0, Split) == Class->EffectivePrefix())
            {
                bTaken = true;
                break;
            }
        }
    }
    if (Current->Queries.bCheckAgainstWalk && bTaken != NativeClassNamedByWalk(Current->Objects, TypeText))
    {
        throw std::logic_error(
            Quorify::WideToUtf8(L"the index of class names answers otherwise than the walk for " + TypeText));
    }
    if (bTaken)
    {
        OutReason = L"A class named " + TypeText + L" already exists.";
        return false;
    }
    return true;
}
} // namespace StandIn

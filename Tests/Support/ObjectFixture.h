#pragma once

#include "Contexts/ContextHelpers.h"
#include "Foundation/ModuleGlobals.h"
#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A test with the stand-in engine as the module's host, a fresh project folder and a builder for its objects.
class ObjectFixture : public testing::Test
{
protected:
    ObjectFixture()
    {
        Quorify::GSharedHostEngine = StandIn::Engine::Get().GetSharedEngine();
        Quorify::ContextHelpers::ResetUniqueNames();
    }

    // A path below the project root, as the host reports paths.
    std::wstring ProjectPath(const std::string& Relative) const
    {
        return Quorify::Utf8ToWide((Scene.Project.Root() / Relative).string());
    }
    std::wstring Write(const std::string& Relative, const std::string& Content = "\n") const
    {
        return Quorify::Utf8ToWide(Scene.Project.WriteFile(Relative, Content).string());
    }
    std::wstring MakeFolder(const std::string& Relative) const
    {
        std::filesystem::create_directories(Scene.Project.Root() / Relative);
        return ProjectPath(Relative);
    }

    StandIn::Scenario Scene;
    StandIn::Builder Build{Scene};
};

#pragma once

#include "Foundation/ModuleGlobals.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A test with the stand-in engine as the module's host and a fresh project folder.
class HostFixture : public ::testing::Test
{
protected:
    HostFixture() { Quorify::GSharedHostEngine = StandIn::Engine::Get().GetSharedEngine(); }

    // A path below the project root, as the host reports paths.
    std::wstring ProjectPath(const std::string& Relative) const
    {
        return Quorify::Utf8ToWide((Scene.Project.Root() / Relative).string());
    }
    std::wstring Write(const std::string& Relative, const std::wstring& Content) const
    {
        return Quorify::Utf8ToWide(Scene.Project.WriteFile(Relative, Quorify::WideToUtf8(Content)).string());
    }
    std::wstring Read(const std::string& Relative) const
    {
        return Quorify::Utf8ToWide(Scene.Project.ReadFile(Relative));
    }

    StandIn::Scenario Scene;
};

#pragma once

#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A test over the stand-in editor: a fresh project folder (with a code module when one is named), a builder for the
// editor's objects, and the project's files and native headers. The module itself gets its engine and its
// module-wide state back from the test programs' environment (ModuleTestEnvironment.h), before every test.
class ProjectFixture : public testing::Test
{
protected:
    // Module "" makes no code module: NativeClassWithHeader then has nowhere to write.
    explicit ProjectFixture(const std::string& Module = "");

    // A path below the project root, as the host reports paths.
    std::wstring ProjectPath(const std::string& Relative) const;
    // Writes a file below the project root (its folders made); returns its path.
    std::wstring Write(const std::string& Relative, const std::string& Content = "\n") const;
    std::wstring MakeFolder(const std::string& Relative) const;

    // A native class "<Prefix><Name>" of the code module, included as "<Name>.h", whose header
    // "Source/<Module>/Public/<Name>.h" includes Includes, then its generated header, and declares the class with
    // Body inside its braces.
    StandIn::ClassRef NativeClassWithHeader(const std::wstring& Name, const StandIn::ClassRef& Super,
                                            const std::string& Body, const std::vector<std::string>& Includes = {});
    // Writes the header of a class made with NativeClassWithHeader; returns its path.
    std::wstring WriteHeader(const std::wstring& Name, const std::string& Text) const;
    std::wstring HeaderPathOf(const std::wstring& Name) const;

    StandIn::Scenario Scene;
    StandIn::Builder Build{Scene};

private:
    std::string HeaderRelativePath(const std::wstring& Name) const;

    std::string Module;
};

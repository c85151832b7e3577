#pragma once

#include "Support/ProjectFixture.h"

#include "TextConversion.h"

#include <string>

// The shared project fixture, with the project's files written and read as wide text.
class HostFixture : public ProjectFixture
{
protected:
    using ProjectFixture::Write;
    std::wstring Write(const std::string& Relative, const std::wstring& Content) const
    {
        return ProjectFixture::Write(Relative, Quorify::WideToUtf8(Content));
    }
    std::wstring Read(const std::string& Relative) const
    {
        return Quorify::Utf8ToWide(Scene.Project.ReadFile(Relative));
    }
};

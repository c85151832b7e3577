#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace StandIn
{
// Per-test script and record of the stand-in's file work: injected failures (CI runs as root,
// so permissions cannot make an operation fail), source-control calls and file reads.
struct FileSystemScript
{
    // Paths (as the core passes them) whose read or write fails.
    std::set<std::wstring> FailingReads;
    std::set<std::wstring> FailingWrites;
    // Every path LoadFileToString was asked for, in order.
    std::vector<std::wstring> Reads;
    // Every path SetReadOnly made writable, in order.
    std::vector<std::wstring> MadeWritable;
    // Every CheckOutOrAddFiles call with its paths, in order.
    std::vector<std::vector<std::wstring>> SourceControlCalls;
    // Called with the path (as the core passes it) before SaveStringToFile changes a file.
    std::function<void(const std::wstring&)> BeforeWrite;
    // Called with the path (as the core passes it) once SaveStringToFile has written a file.
    std::function<void(const std::wstring&)> AfterWrite;
    // The bytes SaveStringToFile last wrote, by path (as the core passes them), and the text it was given, which the
    // bytes (UTF-8) hold only where every character is a Unicode scalar value.
    std::map<std::wstring, std::string> Written;
    std::map<std::wstring, std::wstring> WrittenTexts;
    // Folders of modules outside the project (engine and plugin modules) for FindModulePath;
    // the project's own modules are found under its Source folder.
    std::map<std::wstring, std::wstring> ModuleFolders;
};
} // namespace StandIn

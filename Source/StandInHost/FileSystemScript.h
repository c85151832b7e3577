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
    // Called with the path (as the core passes it) before SaveStringToFile writes anything; true makes the write fail,
    // as for a path in FailingWrites, without reaching BeforeWrite or AfterWrite. A test that counts the writes of a
    // run makes its N-th fail here, whatever the path.
    std::function<bool(const std::wstring&)> FailWhen;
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
    // The bytes SaveStringToFile last wrote, by path (as the core passes them). The core writes a project file under a
    // temporary name beside it, which it then renames into place: Landed says where such bytes are now.
    std::map<std::wstring, std::string> Written;
    // The text SaveStringToFile was last given, by path, where the bytes (UTF-8) cannot hold it: it has a wide
    // character that is no Unicode scalar value (a lone surrogate, a value above U+10FFFF or below zero).
    std::map<std::wstring, std::wstring> WrittenBeyondUtf8;
    // Folders of modules outside the project (engine and plugin modules) for FindModulePath;
    // the project's own modules are found under its Source folder.
    std::map<std::wstring, std::wstring> ModuleFolders;

    // The files on disk now that hold what a write of SaveStringToFile wrote, by path: the file written, or one in its
    // folder it was renamed to (a file of that folder with the same bytes).
    std::map<std::wstring, std::string> Landed() const;
};
} // namespace StandIn

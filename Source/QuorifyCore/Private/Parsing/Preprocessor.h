#pragma once

// The C++ preprocessor the native code is read through: a header as one build compiles it, its includes followed and
// its macros expanded by the standard's rules (nested macros, "__VA_ARGS__", "#", "##", "#undef", conditional
// branches). A well-kept library does the work (Boost.Wave); this header keeps it out of every other source.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorify
{
// The build a text is read for, as the compile check type-checks generated code: the editor's ("WITH_EDITOR" and
// "WITH_EDITORONLY_DATA" 1) or the game's (both 0).
enum class EBuild : uint8_t
{
    Editor,
    Game
};
inline constexpr EBuild Builds[] = {EBuild::Editor, EBuild::Game};
const wchar_t* BuildName(EBuild Build);

// How the preprocessor reaches files: every file is read and every include found through the caller (the host's file
// operations, the project's lookup).
struct FPreprocessorFiles
{
    // The text of the file at a full path; null when it cannot be read.
    std::function<const std::wstring*(const std::wstring& Path)> Read;
    // The full path of the file an include names ("Door/DoorStats.h", bAngled for "<...>"), as the file that holds the
    // include (IncludingFile) reaches it; empty when it is not found.
    std::function<std::wstring(const std::wstring& Include, bool bAngled, const std::wstring& IncludingFile)> Locate;
    // The names of the macros that stay as they are written wherever they are used: no definition of them is looked
    // for (the reflection and class-body macros, which the engine's header tool reads).
    std::function<bool(std::wstring_view Name)> LeftAsWritten;
};

// A stretch of the region's expanded text and where it comes from in the main file: its own place, or, for text a
// macro's definition gave, the place of the macro's name where the region uses it.
struct FExpandedPiece
{
    std::size_t At = 0;
    std::size_t Origin = 0;
    // Text as the file writes it: its places in the file run on with the text. Otherwise the whole piece stands at
    // Origin.
    bool bAsWritten = false;
};

// A macro the region uses and the preprocessor expanded: its name and where the name stands in the main file.
struct FRegionMacroUse
{
    std::wstring Name;
    std::size_t Position = 0;
};

// What preprocessing a main file for one build gives: the region of it asked for as the compiler sees it, and what the
// reading met on the way.
struct FPreprocessed
{
    // The region's text once preprocessed: directives gone, macros expanded (those left as written kept with their
    // arguments), "_Pragma(...)" operators dropped, tokens apart as they were written or expanded.
    std::wstring Text;
    // In text order, each piece starting at At and running to the next one's At.
    std::vector<FExpandedPiece> Pieces;
    // The macros the region uses (also in the arguments of others), in text order.
    std::vector<FRegionMacroUse> Uses;
    // Every macro defined once the whole main file is read (the build's own two names aside), sorted.
    std::vector<std::wstring> Defined;
    // The includes no file was found for: the include as written ("\"DoorStats.h\"", "<vector>") and the file that
    // holds it.
    std::vector<std::pair<std::wstring, std::wstring>> Missed;
    // What the preprocessor could not read, each with the file and line ("error: ... at line 12 of ..."); Stopped when
    // the reading ended there (what follows is not read).
    std::vector<std::wstring> Problems;
    bool bStopped = false;
    // The region was read to its end.
    bool bRegionRead = false;

    // The piece that holds the text at Offset of Text; null before the first.
    const FExpandedPiece* PieceAt(std::size_t Offset) const;
    // Where the text at Offset of Text comes from in the main file.
    std::size_t OriginAt(std::size_t Offset) const;
};

// Preprocesses the file at MainPath (whose text is MainText) for Build, keeping what the region [RegionStart,
// RegionEnd) of it becomes. Never throws for anything the text holds: what the preprocessor refuses is a problem of the
// result, and the reading goes on past it where the preprocessor can.
FPreprocessed Preprocess(const std::wstring& MainPath, const std::wstring& MainText, std::size_t RegionStart,
                         std::size_t RegionEnd, EBuild Build, const FPreprocessorFiles& Files);
} // namespace Quorify

#pragma once

// Where the header of a native type lies: the one rule every step that looks for it follows.

#include "QRFY_FString.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace Quorify
{
class IQCW_OstrelEngine;
class IQCW_UField;

// The length of "/Script/", the start of a native type's path name.
inline constexpr std::size_t ScriptPrefixLength = 8;

// The module of a native type, from its path name "/Script/<Module>.<Type>"; empty for any other path name.
std::wstring NativeModuleOf(const IQCW_UField& Type, IQCW_OstrelEngine& Engine);

// The path of a native type's header below its module's folders: its "IncludePath" metadata, else its
// "ModuleRelativePath", without a leading "Classes/", "Public/" or "Private/".
QRFY_FString NativeIncludeTextOf(const IQCW_UField& Type);

// The full path of the header IncludeText names in the module ModuleName: under the module folder's "Public", under
// its "Classes", or in the folder itself, the first that exists. Folder and file names are matched ignoring case, as
// the file systems the editor runs on match them: a module's "public" folder is its "Public" (the exact name is taken
// first, then the first of a folder's entries, in sorted order, whose name folds alike). Empty when the module or the
// file is not found; bModuleFound (when given) tells which. While a listing scope is open (ModuleUtilities), a header
// found is looked up once per module and include text: the answer is kept until the outermost scope closes.
std::wstring NativeHeaderIn(IQCW_OstrelEngine& Engine, const std::wstring& ModuleName, const QRFY_FString& IncludeText,
                            bool* bModuleFound = nullptr);

// The full path of a header NativeHeaderIn found, held once however many records name it: the records of a run's
// member types name few headers many times. Empty when none was found.
class FSharedHeaderPath
{
public:
    FSharedHeaderPath() = default;
    explicit FSharedHeaderPath(std::shared_ptr<const std::wstring> InPath) : Path(std::move(InPath)) {}
    // A path of its own (none when empty).
    explicit FSharedHeaderPath(std::wstring InPath)
        : Path(InPath.empty() ? nullptr : std::make_shared<const std::wstring>(std::move(InPath)))
    {
    }

    const std::wstring& Get() const;
    bool IsEmpty() const { return !Path || Path->empty(); }

private:
    std::shared_ptr<const std::wstring> Path;
};

// NativeHeaderIn, the path shared with the answer kept while a listing scope is open.
FSharedHeaderPath SharedNativeHeaderIn(IQCW_OstrelEngine& Engine, const std::wstring& ModuleName,
                                       const QRFY_FString& IncludeText, bool* bModuleFound = nullptr);

// Lets go of the headers NativeHeaderIn found while a listing scope was open; the outermost scope calls it as it
// closes.
void ForgetFoundNativeHeaders();

// The full path of a native type's header (NativeHeaderIn of its module and include text); empty when not found.
std::wstring NativeHeaderPathOf(const IQCW_UField& Type, IQCW_OstrelEngine& Engine);

// Where the header of a native type was looked for, for a message that says why it was not found: the include text
// and the three folders of its module, or why there was nothing to look for (no module of that name, no include
// path in the type's metadata, a path name of no module).
std::wstring WhereNativeHeaderIsSought(const IQCW_UField& Type, IQCW_OstrelEngine& Engine);
} // namespace Quorify

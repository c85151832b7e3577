// A type's conversion settings: names taken from the class name, the output file paths, and the saved defaults.

#include "FConversionSettings.h"

#include "Foundation/ModuleUtilities.h"
#include "QRFY_FString.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StringUtilities.h"

namespace Quorify
{
bool FConversionSettings::IsDirectoryInAnyModule() const
{
    QRFY_FString Path(OutputDirectory);
    Path.PathAppend(OutputFileName.c_str());
    QRFY_FString ModuleName;
    QRFY_FString ModulePath;
    ModuleUtilities::GetModuleName(Path, ModuleName, ModulePath, false);
    return !ModuleName.IsEmpty();
}

void FConversionSettings::PopulateFromClassName(const std::wstring& ClassName)
{
    TypePrefix = StringUtilities::Left(ClassName, 1);
    QRFY_FString StringName(StringUtilities::RightChop(ClassName, 1));
    RemoveFirstMatchingPrefix(StringName, GetCoreSettings()->GetNamePrefixesToRemove());
    TypeName = StringName.GetData();
    OutputFileName = TypeName;
}

std::wstring FConversionSettings::GetFullFilePath(bool Source) const
{
    return OutputDirectory + L"/" + OutputFileName + (Source ? L".cpp" : L".h");
}

void FConversionSettings::SaveDefaults()
{
    DefaultOutputDirectory = OutputDirectory;
    DefaultOutputFileName = OutputFileName;
    DefaultTypeName = TypeName;
    DefaultTypePrefix = TypePrefix;
}

void FConversionSettings::CopyFrom(const FConversionSettings& Other, bool KeepDefaults)
{
    if (!KeepDefaults)
    {
        *this = Other;
        return;
    }
    OutputDirectory = Other.OutputDirectory;
    OutputFileName = Other.OutputFileName;
    TypeName = Other.TypeName;
    TypePrefix = Other.TypePrefix;
    StatusMessage = Other.StatusMessage;
    ParentIsQuorifiedClass = Other.ParentIsQuorifiedClass;
}
} // namespace Quorify

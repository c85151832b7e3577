// A type's conversion settings: names taken from the class name, whether the output lies in a module, and the saved
// defaults.

#include "FConversionSettings.h"

#include "Foundation/OutputLocation.h"
#include "QRFY_FString.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StringUtilities.h"

namespace Quorify
{
bool FConversionSettings::IsDirectoryInAnyModule() const
{
    // The output lies in a module only when the output files worked out for these settings name
    // one; an empty module name means none.
    return !OutputLocation::OutputFilesOf(*this).ModuleName.IsEmpty();
}

void FConversionSettings::PopulateFromClassName(const std::wstring& ClassName)
{
    // The first character is the prefix and the rest is the name. For example, "UMyActor" gives
    // "U" and "MyActor" before the configured prefixes are applied.
    TypePrefix = StringUtilities::Left(ClassName, 1);
    QRFY_FString StringName(StringUtilities::RightChop(ClassName, 1));
    RemoveFirstMatchingPrefix(StringName, GetCoreSettings()->GetNamePrefixesToRemove());
    TypeName = StringName.GetData();
    // The output file is named after the type name, after prefix removal.
    OutputFileName = TypeName;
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
    // Without KeepDefaults everything is copied, saved defaults included. With it, only the six
    // fields below are copied, and this object's defaults stay.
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

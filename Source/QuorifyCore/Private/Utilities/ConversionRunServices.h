#pragma once

// What the editor utilities need of the conversion run: the context manager its PreQuorify published and its
// search for a converted type's native class. The run installs both; until it does, no manager is published and
// no converted type is found.

#include "QRFY_FString.h"

#include <functional>
#include <memory>

namespace Quorify
{
class ConversionContextManager;
class IQCW_UClass;

class ConversionRunServices
{
public:
    using FFindQuorifiedType = std::function<std::shared_ptr<IQCW_UClass>(const QRFY_FString& TypeName)>;

    // The manager PreQuorify published, or null.
    static ConversionContextManager* GetPublishedContextManager();
    static void PublishContextManager(ConversionContextManager* Manager);

    // The host class of the converted type whose generated name is TypeName, or empty.
    static std::shared_ptr<IQCW_UClass> FindQuorifiedType(const QRFY_FString& TypeName);
    // An empty search finds nothing.
    static void SetFindQuorifiedType(FFindQuorifiedType Search);
};
} // namespace Quorify

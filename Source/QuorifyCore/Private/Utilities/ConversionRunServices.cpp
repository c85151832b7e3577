/*
 * Keeps two process-wide slots: a raw pointer to the published context manager, and a stored
 * type-search function. Publishing overwrites the pointer without taking ownership, and null
 * unpublishes it. Setting a search replaces the previous one.
 */
#include "Utilities/ConversionRunServices.h"

#include "Host/QCW_Objects.h"

namespace Quorify
{
namespace
{
ConversionContextManager* GPublishedContextManager = nullptr;

ConversionRunServices::FFindQuorifiedType& QuorifiedTypeSearch()
{
    // Function-local static, built on first use.
    static ConversionRunServices::FFindQuorifiedType Search;
    return Search;
}
} // namespace

ConversionContextManager* ConversionRunServices::GetPublishedContextManager()
{
    return GPublishedContextManager;
}

void ConversionRunServices::PublishContextManager(ConversionContextManager* Manager)
{
    GPublishedContextManager = Manager;
}

std::shared_ptr<IQCW_UClass> ConversionRunServices::FindQuorifiedType(const QRFY_FString& TypeName)
{
    const FFindQuorifiedType& Search = QuorifiedTypeSearch();
    // An empty search gives null instead of being called.
    return Search ? Search(TypeName) : nullptr;
}

void ConversionRunServices::SetFindQuorifiedType(FFindQuorifiedType Search)
{
    QuorifiedTypeSearch() = std::move(Search);
}
} // namespace Quorify

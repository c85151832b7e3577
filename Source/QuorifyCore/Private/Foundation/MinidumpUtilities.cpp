#include "Foundation/MinidumpUtilities.h"

namespace Quorify
{
// No dump is written yet: the report step of every throw goes through here and carries on.
bool MinidumpUtilities::GenerateMinidump(const wchar_t* /*ArchivePath*/, const wchar_t* /*Message*/)
{
    return false;
}
} // namespace Quorify

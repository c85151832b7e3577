// The run's log line for an exception it caught.
#include "Run/RunExceptionLog.h"

#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "TextConversion.h"

namespace Quorify
{
void LogRunException(const std::exception& Exception, const char* SourceFile, int32_t Line)
{
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->Log(1, 2, Utf8ToWide(Exception.what()), Utf8ToWide(SourceFile), Line);
    }
}
} // namespace Quorify

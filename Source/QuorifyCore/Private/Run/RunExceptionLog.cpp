// The run's log line for an exception it caught, and its results.
#include "Run/RunExceptionLog.h"

#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "QuorifyCoreException.h"
#include "TextConversion.h"

namespace Quorify
{
// The line names where the exception was caught, not where it was thrown.
void LogRunException(const std::exception& Exception, const char* SourceFile, int32_t Line)
{
    // With no host engine, the exception is dropped unlogged.
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->Log(1, 2, Utf8ToWide(Exception.what()), Utf8ToWide(SourceFile), Line);
    }
}

Results ResultsOfCurrentException()
{
    Results R;
    R.Code = 2;
    try
    {
        // Rethrows the exception now being handled so the clauses below can sort it by type;
        // called outside a handler, a bare throw ends the program.
        throw;
    }
    catch (const QuorifyCoreException& Exception)
    {
        // This assigns the whole of R, so the code comes from the exception's own results and not
        // from the 2 set above.
        R = Exception.ToResults();
    }
    catch (const std::exception& Exception)
    {
        R.Message = Utf8ToWide(Exception.what());
    }
    catch (...)
    {
        R.Message = L"Quorify Unknown exception";
    }
    return R;
}
} // namespace Quorify

#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Quorify
{
class IQCW_ProgressTask;

// The editor's service interface. The editor module implements it and hands it to
// QC::CreateCoreInstance; the core keeps a shared handle to it for its whole life.
class IQCW_OstrelEngine
{
public:
    virtual ~IQCW_OstrelEngine() = default;

    // Host allocator. Size is never 0; blocks are released with Free or resized with Realloc.
    virtual void* Malloc(uint64_t Size, uint32_t Alignment = 16) = 0;
    virtual void Free(void* Block) = 0;
    virtual void* Realloc(void* Block, uint64_t Size, uint32_t Alignment = 16) = 0;

    // Log a line: category 1; level 2 error, 3 warning, 4 success, 5 routine.
    virtual void Log(int32_t Category, int32_t Level, const std::wstring& Message, const std::wstring& SourceFile,
                     int32_t Line) = 0;

    // Category 0 asks a question, 1 shows an error notice; buttons 1 yes/no, 0 OK. Returns 1 for yes.
    virtual int32_t ShowMessageDialog(int32_t Category, int32_t Buttons, const std::wstring& Message,
                                      const std::wstring& Title) = 0;

    // A progress display of the given number of steps, showing the first message.
    virtual std::shared_ptr<IQCW_ProgressTask> CreateProgressTask(int32_t Steps, const std::wstring& Message,
                                                                  bool bShowDialog) = 0;

    // A shared handle to this engine wrapper.
    virtual std::shared_ptr<IQCW_OstrelEngine> GetSharedEngine() = 0;

    // The project's storage folder (parent of the backup roots), ending with a separator.
    virtual std::wstring GetProjectStorageDir() = 0;
    // In place; equal files give equal text.
    virtual void NormalizeFilename(std::wstring* InOutPath) = 0;
};

class IQCW_ProgressTask
{
public:
    virtual ~IQCW_ProgressTask() = default;
    virtual void Initialize() = 0;
    virtual void Finish() = 0;
    virtual void MakeDialog(bool bShowCancelButton, bool bAllowInPIE) = 0;
    virtual void EnterProgressFrame(float ExpectedWork, const std::wstring& Text) = 0;
};
} // namespace Quorify

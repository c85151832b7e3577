#include "StandInHost/StandInEngine.h"

#include "StandInHost/CrashReports.h"
#include "StandInHost/ProgressTask.h"
#include "StandInHost/Scenario.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace StandIn
{
Engine& Engine::Get()
{
    // Never destroyed: the module's globals are released at unload, after this would be.
    static Engine* Instance = new Engine();
    return *Instance;
}

Engine::Engine()
{
    // Crash reports of the core go into the current scenario's folder.
    InstallCrashReportPlatform();
}

void* Engine::Malloc(uint64_t Size, uint32_t Alignment)
{
    ++Allocator.MallocCalls;
    Allocator.LastMallocSize = Size;
    Allocator.LastMallocAlignment = Alignment;
    uint32_t Minimum = Allocator.MinMallocAlignment.load();
    while (Alignment < Minimum && !Allocator.MinMallocAlignment.compare_exchange_weak(Minimum, Alignment))
    {
    }
    for (uint64_t Failing = Allocator.FailingMallocs.load();
         Failing != 0 && Size >= Allocator.FailingMallocMinimumSize.load();)
    {
        if (Allocator.FailingMallocs.compare_exchange_weak(Failing, Failing - 1))
        {
            return nullptr;
        }
    }
    // The C heap's own alignment serves most requests; only a larger one needs an aligned allocation.
    void* Block = nullptr;
    if (Alignment <= alignof(std::max_align_t))
    {
        Block = std::malloc(Size == 0 ? 1 : Size);
    }
    else if (posix_memalign(&Block, Alignment, Size == 0 ? 1 : Size) != 0)
    {
        Block = nullptr;
    }
    Allocator.Heap.Took(Block);
    return Block;
}

void Engine::Free(void* Block)
{
    ++Allocator.FreeCalls;
    if (Block != nullptr && Block == Allocator.TrackedBlock.load())
    {
        ++Allocator.TrackedFreeCalls;
    }
    Allocator.Heap.Gives(Block);
    std::free(Block);
}

void* Engine::Realloc(void* Block, uint64_t Size, uint32_t Alignment)
{
    ++Allocator.ReallocCalls;
    if (Block == nullptr)
    {
        return Malloc(Size, Alignment);
    }
    // The block leaves the count before it moves, and what comes back enters it (the old block again on failure).
    const bool bCounted = Allocator.Heap.Gives(Block);
    void* Moved = nullptr;
    if (Alignment <= alignof(std::max_align_t))
    {
        Moved = std::realloc(Block, Size);
    }
    else if (posix_memalign(&Moved, Alignment, Size) == 0)
    {
        const std::size_t Old = malloc_usable_size(Block);
        std::memcpy(Moved, Block, Old < Size ? Old : Size);
        std::free(Block);
    }
    else
    {
        Moved = nullptr;
    }
    if (Moved != nullptr)
    {
        Allocator.Heap.Took(Moved);
    }
    else if (bCounted)
    {
        Allocator.Heap.Took(Block);
    }
    return Moved;
}

void Engine::Log(int32_t Category, int32_t Level, const std::wstring& Message, const std::wstring& SourceFile,
                 int32_t Line)
{
    if (Current != nullptr)
    {
        Current->Logs.push_back(LogLine{Category, Level, Message, SourceFile, Line});
    }
}

int32_t Engine::ShowMessageDialog(int32_t Category, int32_t Buttons, const std::wstring& Message,
                                  const std::wstring& Title)
{
    if (Current == nullptr)
    {
        return 0;
    }
    if (Current->DialogAnswers.WhileOpen)
    {
        Current->DialogAnswers.WhileOpen();
    }
    const int32_t Answer = Current->DialogAnswers.Next();
    Current->Dialogs.push_back(DialogRecord{Category, Buttons, Message, Title, Answer});
    return Answer;
}

std::shared_ptr<Quorify::IQCW_ProgressTask> Engine::CreateProgressTask(int32_t Steps, const std::wstring& Message,
                                                                       bool bShowDialog)
{
    std::shared_ptr<ProgressRecord> Record = std::make_shared<ProgressRecord>();
    Record->Steps = Steps;
    Record->FirstMessage = Message;
    Record->bShowDialog = bShowDialog;
    if (Current == nullptr)
    {
        return std::make_shared<ProgressTask>(Record, nullptr);
    }
    Current->ProgressTasks.push_back(Record);
    // The scenario's hooks, looked up at each event: a test may set them after the task began. A task that outlives
    // its scenario runs nothing.
    Scenario* Owner = Current;
    return std::make_shared<ProgressTask>(Record, [this, Owner](const ProgressRecord& Task, const std::wstring& Event) {
        if (Owner != Current)
        {
            return;
        }
        if (Owner->OnProgressEvent)
        {
            Owner->OnProgressEvent(Task, Event);
        }
        const std::wstring FramePrefix = L"Frame:";
        if (Owner->Editor.WhileProgressFrame && Event.rfind(FramePrefix, 0) == 0)
        {
            Owner->Editor.WhileProgressFrame(Event.substr(FramePrefix.size()));
        }
    });
}

std::shared_ptr<Quorify::IQCW_OstrelEngine> Engine::GetSharedEngine()
{
    // The engine lives for the whole process: the handle owns nothing.
    return std::shared_ptr<Quorify::IQCW_OstrelEngine>(this, [](Quorify::IQCW_OstrelEngine*) {});
}
} // namespace StandIn

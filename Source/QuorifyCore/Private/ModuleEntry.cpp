// The module's entry point, which creates the default module object for the host; null when memory runs out.

#include "IModuleInterface.h"

#include <new>

namespace
{
// The default module object. Its virtual table lives in the module, so the host's
// destruction of it releases the memory through the module's own release functions.
class FDefaultModule final : public Quorify::IModuleInterface
{
public:
    ~FDefaultModule() override;
};

FDefaultModule::~FDefaultModule() = default;
} // namespace

extern "C" __attribute__((visibility("default"))) Quorify::IModuleInterface* InitializeModule()
{
    // The plain allocation hook throws when neither the host nor the C heap has memory; the
    // host learns of that from a null object. A full early table still raises its own failure.
    try
    {
        return new FDefaultModule();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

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
    return new FDefaultModule();
}

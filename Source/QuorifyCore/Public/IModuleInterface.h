#pragma once

namespace Quorify
{
// The engine's module interface: the object a loaded module hands to the host.
// The slots keep the order the host relies on.
class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;
    virtual void OnStartup() {}
    virtual void OnShutdown() {}
    virtual void OnPreUnload() {}
    virtual void OnPostLoad() {}
    virtual bool CanReloadDynamically() const { return true; }
    virtual bool CanShutDownAutomatically() const { return true; }
    virtual bool IsGameplayModule() const { return false; }
};
} // namespace Quorify

// Exported with C linkage: returns a new default module object owned by the caller,
// or null when no memory could be obtained.
extern "C" Quorify::IModuleInterface* InitializeModule();

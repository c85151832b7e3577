#pragma once

// A Blueprint's event dispatcher becomes a delegate type named after it (FOnOpened for OnOpened). That name may be
// taken: by a dispatcher of another Blueprint of the run filled before, by a type the engine declares (a dispatcher
// "Transform"), or by a type that a header of the modules the run writes into declares (an earlier run's, or one its
// authors wrote), other than the header of the Blueprint's own class. A taken name is replaced by a numbered one and
// the rename is recorded, so that headers that include each other, and the engine's reflection, meet each type name
// once. A Blueprint converted before keeps the delegate type its class's header declares for the member, whatever it
// was named then, as long as no other dispatcher of the run has claimed it.

namespace Quorify
{
class ConversionContextManager;
struct BlueprintConversionContext;

void NameDelegateTypesApart(BlueprintConversionContext& Context, ConversionContextManager& Manager);
} // namespace Quorify

#pragma once

// A Blueprint's event dispatcher becomes a delegate type named after it (FOnOpened for OnOpened). Two Blueprints of one
// run may each have a dispatcher of that name: the type of the one filled later is named apart and the rename is
// recorded, so that headers that include each other, and the engine's reflection, meet each type name once.

namespace Quorify
{
class ConversionContextManager;
struct BlueprintConversionContext;

void NameDelegateTypesApart(BlueprintConversionContext& Context, ConversionContextManager& Manager);
} // namespace Quorify

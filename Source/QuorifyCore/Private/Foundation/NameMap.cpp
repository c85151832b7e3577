// A map from name to name over a pool of texts.
#include "Foundation/NameMap.h"

#include <stdexcept>

namespace Quorify
{
const QRFY_FString& NameMap::at(std::wstring_view Key) const
{
    const QRFY_FString* Value = Find(Key);
    if (Value == nullptr)
    {
        throw std::out_of_range("NameMap::at: no such name");
    }
    return *Value;
}

const QRFY_FString* NameMap::Find(std::wstring_view Key) const
{
    const uint32_t Id = Texts.Find(Key);
    // A text with no number was never interned; a number whose ValueOf entry is None belongs to a
    // text used only as a value.
    if (Id == NamePool::None || ValueOf[Id] == NamePool::None)
    {
        return nullptr;
    }
    return &Texts.Text(ValueOf[Id]);
}

uint32_t NameMap::Set(std::wstring_view Key, std::wstring_view Value, uint32_t* Replaced)
{
    const uint32_t KeyId = Texts.Intern(Key);
    const uint32_t ValueId = Texts.Intern(Value);
    // Either Intern may add a text, so ValueOf grows to cover the new numbers, with None for each.
    ValueOf.resize(Texts.Num(), NamePool::None);
    if (Replaced != nullptr)
    {
        *Replaced = ValueOf[KeyId];
    }
    // Only a key without a value adds to Count; mapping the same key again keeps the size.
    if (ValueOf[KeyId] == NamePool::None)
    {
        ++Count;
    }
    ValueOf[KeyId] = ValueId;
    return ValueId;
}

void NameMap::clear()
{
    Texts.Clear();
    std::vector<uint32_t>().swap(ValueOf);
    Count = 0;
}
} // namespace Quorify

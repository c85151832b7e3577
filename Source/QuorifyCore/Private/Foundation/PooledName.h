#pragma once

#include "QRFY_FString.h"

#include <string>
#include <string_view>

namespace Quorify
{
// A name kept once in a pool of the module's names and held by its address: records that hold many copies of few
// names (the pins of every graph: "execute", "then", a parameter's name) take no memory per copy, and two names
// compare by their address. The pool keeps every name it was given for the module's lifetime, so it holds what the
// project names its pins, not a copy per record. The core runs on one thread.
class PooledName
{
public:
    PooledName();
    explicit PooledName(std::wstring_view Text);
    explicit PooledName(const QRFY_FString& Text) : PooledName(std::wstring_view(Text.GetData())) {}

    PooledName& operator=(std::wstring_view Text) { return *this = PooledName(Text); }
    PooledName& operator=(const std::wstring& Text) { return *this = PooledName(std::wstring_view(Text)); }
    PooledName& operator=(const QRFY_FString& Text) { return *this = PooledName(Text); }
    PooledName& operator=(const wchar_t* Text) { return *this = PooledName(std::wstring_view(Text)); }

    const QRFY_FString& Get() const { return *Text; }
    const std::wstring& GetData() const { return Text->GetData(); }
    operator const QRFY_FString&() const { return *Text; }
    operator const std::wstring&() const { return Text->GetData(); }
    const wchar_t* operator*() const { return **Text; }
    bool IsEmpty() const { return Text->IsEmpty(); }

    friend bool operator==(const PooledName& Left, const PooledName& Right) { return Left.Text == Right.Text; }
    friend bool operator==(const PooledName& Left, const QRFY_FString& Right) { return Left.Get() == Right; }
    friend bool operator==(const QRFY_FString& Left, const PooledName& Right) { return Left == Right.Get(); }

private:
    const QRFY_FString* Text;
};
} // namespace Quorify

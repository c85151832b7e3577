#pragma once

#include "Results.h"

#include <exception>
#include <string>

namespace Quorify
{
// Base of the core's exceptions: carries a Results with code 2 and the message.
class QuorifyCoreException : public std::exception
{
public:
    QuorifyCoreException() = default;
    QuorifyCoreException(const QuorifyCoreException&) = default;
    QuorifyCoreException(QuorifyCoreException&&) noexcept = default;
    ~QuorifyCoreException() override = default;

    // The message in UTF-8, or "Quorify Unknown exception" when it is empty. Valid until
    // the next call on this object or its destruction.
    const char* what() const noexcept override;
    virtual Results ToResults() const = 0;

protected:
    explicit QuorifyCoreException(std::wstring Message);

    Results Result;
    mutable std::string WhatText;
};
} // namespace Quorify

namespace QCInternal
{
// Raised by the module's allocation hooks.
class QuorifyCoreInternalException : public Quorify::QuorifyCoreException
{
public:
    explicit QuorifyCoreInternalException(std::wstring Message) : QuorifyCoreException(std::move(Message)) {}
    QuorifyCoreInternalException(const QuorifyCoreInternalException&) = default;
    QuorifyCoreInternalException(QuorifyCoreInternalException&&) noexcept = default;
    Quorify::Results ToResults() const override;
};
} // namespace QCInternal

#pragma once

// Shared set-up of the editor-utility tests: the stand-in editor with its graphs, and a context manager that the
// tests publish as the run's when they need one.

#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Objects/GraphWrappers.h"
#include "Run/QuorifyCoreImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class UtilitiesFixture : public ProjectFixture
{
protected:
    using Texts = std::vector<std::wstring>;

    // The test programs' environment takes the published manager back after every test.
    void PublishManager()
    {
        Manager.Clear();
        // As PreQuorify publishes the run's manager.
        Quorify::GConversionContextManager = &Manager;
    }
    // The edits the stand-in editor logged that start with Prefix.
    Texts Edits(const std::wstring& Prefix = L"") const { return Scene.Editing.LogOf(Prefix); }
    // "Node.Pin" of every pin linked to Pin, in link order.
    static Texts LinksOf(const StandIn::PinRef& Pin) { return LinksOf(Pin.Record()); }
    static Texts LinksOf(const std::shared_ptr<StandIn::PinRecord>& Pin)
    {
        Texts Links;
        for (const std::weak_ptr<StandIn::PinRecord>& Linked : Pin->LinkedTo)
        {
            Links.push_back(Linked.lock()->Label());
        }
        return Links;
    }
    static std::shared_ptr<StandIn::PinRecord> PinOf(const StandIn::NodeRef& Node, const std::wstring& Name)
    {
        return Node.Record()->FindPin(Name);
    }

    // A variable (or function) member of that name.
    static std::shared_ptr<StandIn::MemberReferenceRecord> Member(const std::wstring& Name)
    {
        return StandIn::MakeMemberReference(Name);
    }

    Quorify::ConversionContextManager Manager;
};

// Finding the live pin that matches a recorded pin: by name distance, under filters for pin state, type and
// direction, with retries for "_DUPLICATE_" names.

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "RunState/PublishedContextManager.h"
#include "Utilities/BlueprintGraphUtilities.h"

#include <climits>

namespace Quorify
{
namespace
{
// Names longer than this are treated as carrying a GUID suffix and lose it before comparison, so a
// 20-character name passes through PinNameForMatching unchanged.
constexpr int32_t NameLengthWithGuid = 33;
// Looked for case-insensitively, both in the recorded name and in candidate names; the retries
// compare only the text before it.
const wchar_t* const DuplicateMarker = L"_DUPLICATE_";

void ChopGuidWhenLong(QRFY_FString& Name)
{
    if (Name.Len() > NameLengthWithGuid)
    {
        ContextHelpers::ChopGuidInline(Name);
    }
}

// Callers use this only after Contains found the marker, so the cut falls on a real position:
// "Speed_DUPLICATE_0" gives "Speed".
QRFY_FString BeforeDuplicateMarker(const QRFY_FString& Name)
{
    return Name.Left(Name.Find(DuplicateMarker, ESearchCase::IgnoreCase, 0, 0));
}

// The kind of node the candidate pins belong to, as the struct rule asks for it: found once per node, on the first
// candidate the rule is asked about.
class FStructNodeKind
{
public:
    // The node pointer is held by reference, so an instance must not outlive the pointer it was
    // built from, as with the two locals in FindMatchingPin.
    explicit FStructNodeKind(const std::shared_ptr<IQCW_UEdGraphNode>& InNode) : Node(InNode) {}

    bool IsBreakStruct()
    {
        Find();
        return bBreakStruct;
    }
    // A make-struct node that does not set fields in a struct.
    bool IsMakeStruct()
    {
        Find();
        return bMakeStruct;
    }

private:
    // The casts run at most once per node. A node whose candidates never reach the struct rule
    // pays for no cast at all.
    void Find()
    {
        if (bFound)
        {
            return;
        }
        bFound = true;
        bBreakStruct = CachedPointerCast<IQCW_UK2Node_BreakStruct>(Node) != nullptr;
        // Nodes that also pass the set-fields cast are excluded here even though they pass the
        // make-struct cast.
        bMakeStruct = CachedPointerCast<IQCW_UK2Node_MakeStruct>(Node) &&
                      !CachedPointerCast<IQCW_UK2Node_SetFieldsInStruct>(Node);
    }

    const std::shared_ptr<IQCW_UEdGraphNode>& Node;
    bool bFound = false;
    bool bBreakStruct = false;
    bool bMakeStruct = false;
};

// The struct rule of break- and make-struct nodes: a struct pin whose type is now a native struct is named after
// that struct. Gives the name to measure against, or nothing when the rule does not apply.
bool StructRuleName(FStructNodeKind& Node, const IQCW_UEdGraphPin& Candidate,
                    const std::shared_ptr<IQCW_FEdGraphPinType>& RecordedType, QRFY_FString& OutName)
{
    // Direction is tested before the node kind. Only break-struct candidates in direction 0 and
    // make-struct candidates in direction 1 can take the struct rule.
    const int32_t CandidateDirection = Candidate.GetDirection();
    const bool bBreakStruct = CandidateDirection == 0 && Node.IsBreakStruct();
    const bool bMakeStruct = CandidateDirection == 1 && Node.IsMakeStruct();
    if (!bBreakStruct && !bMakeStruct)
    {
        return false;
    }
    const std::shared_ptr<IQCW_UObject> CandidateObject = Candidate.GetPinType()->GetPinSubCategoryObject();
    if (!CandidateObject || !CandidateObject->IsNative() || !RecordedType)
    {
        return false;
    }
    const std::shared_ptr<IQCW_UObject> RecordedObject = RecordedType->GetPinSubCategoryObject();
    const ConversionContextManager* Manager = GConversionContextManager;
    // Without a published manager there is no native name to compare with: the plain name rule applies.
    if (!RecordedObject || Manager == nullptr)
    {
        return false;
    }
    // The candidate is then measured against the quorified type name minus its first character, in
    // place of the recorded pin name.
    OutName = Manager->GetQuorifiedTypeName(RecordedObject).RightChop(1);
    return true;
}
} // namespace

std::shared_ptr<IQCW_UEdGraphPin> BlueprintGraphUtilities::FindMatchingPin(std::shared_ptr<IQCW_UEdGraphNode> Node,
                                                                          const QRFY_FString& PinName,
                                                                          bool bIgnorePinType,
                                                                          std::shared_ptr<IQCW_FEdGraphPinType> PinType,
                                                                          int32_t Direction, FPinFilter Filter,
                                                                          bool bStripDuplicateSuffix)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    if (!Node || !Engine.IsValid(Node))
    {
        return nullptr;
    }
    // The recorded name goes through the same GUID chop as each candidate, so long struct-member
    // names compare by their stem.
    const QRFY_FString PinNameStr = PinNameForMatching(PinName);
    // INT_MAX means no candidate yet. If every pin is filtered out, it stays INT_MAX and fails the
    // threshold test below.
    int32_t BestDistance = INT_MAX;
    std::shared_ptr<IQCW_UEdGraphPin> BestMatchPin;
    // This records whether any accepted candidate carried the marker. It decides the last retry,
    // which strips candidate names.
    bool bSawDuplicate = false;

    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Node->GetAllPins(Pins);
    FStructNodeKind NodeKind(Node);
    // The first candidate at the smallest distance wins: after an exact match no later one can.
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Candidate : Pins)
    {
        if (BestDistance == 0)
        {
            break;
        }
        // The type check, the costliest, comes last.
        if (Candidate->WasTrashed() || Candidate->IsOrphanedPin() || (Filter && !Filter(*Candidate)) ||
            (Direction != 2 && Candidate->GetDirection() != Direction) ||
            (!bIgnorePinType && !IsPinTypeCompatible(PinType, Candidate)))
        {
            continue;
        }
        QRFY_FString OtherPinNameStr = PinNameForMatching(QRFY_FString(Candidate->GetPinName()));
        if (OtherPinNameStr.Contains(DuplicateMarker, ESearchCase::IgnoreCase))
        {
            bSawDuplicate = true;
            if (bStripDuplicateSuffix)
            {
                OtherPinNameStr = BeforeDuplicateMarker(OtherPinNameStr);
            }
        }
        QRFY_FString CppPinName;
        // The struct rule's name replaces the recorded name only for that candidate; others keep
        // PinNameStr.
        const QRFY_FString& Wanted = StructRuleName(NodeKind, *Candidate, PinType, CppPinName) ? CppPinName : PinNameStr;
        const int32_t Distance = Engine.GetStringDistance(Wanted.GetData(), OtherPinNameStr.GetData());
        if (Distance < BestDistance)
        {
            BestDistance = Distance;
            BestMatchPin = Candidate;
        }
    }

    // The threshold is half the recorded name's length, by integer division. "Health" (6) accepts
    // distance 3 or less, while a one-character name needs an exact match.
    if (BestDistance <= PinNameStr.Len() / 2)
    {
        return BestMatchPin;
    }
    // This retries with the recorded name cut before its marker and with stripping off. The cut
    // name has no marker, so this branch cannot repeat.
    if (PinNameStr.Contains(DuplicateMarker, ESearchCase::IgnoreCase))
    {
        return FindMatchingPin(Node, BeforeDuplicateMarker(PinNameStr), bIgnorePinType, PinType, Direction, Filter,
                               false);
    }
    // The last resort strips candidate markers once. With bStripDuplicateSuffix set, that call
    // returns here, so the recursion is at most three calls deep.
    if (!bSawDuplicate || bStripDuplicateSuffix)
    {
        return nullptr;
    }
    return FindMatchingPin(Node, PinNameStr, bIgnorePinType, PinType, Direction, Filter, true);
}

QRFY_FString BlueprintGraphUtilities::PinNameForMatching(const QRFY_FString& PinName)
{
    QRFY_FString Name = PinName;
    ChopGuidWhenLong(Name);
    return Name;
}

bool BlueprintGraphUtilities::IsPinTypeCompatible(std::shared_ptr<IQCW_FEdGraphPinType> PinType,
                                                  std::shared_ptr<IQCW_UEdGraphPin> OtherPin)
{
    // A null recorded type accepts every candidate.
    if (!PinType)
    {
        return true;
    }
    const std::shared_ptr<IQCW_FEdGraphPinType> OtherType = OtherPin->GetPinType();
    const std::wstring Category = PinType->GetPinCategory();
    // A wildcard on either side, or full equality, is enough. Past this point only object pins get
    // any leeway.
    if (OtherType->GetPinCategory() == L"wildcard" || Category == L"wildcard" || ArePinTypesEqual(*PinType, *OtherType))
    {
        return true;
    }
    if (Category != L"object")
    {
        return false;
    }
    const std::shared_ptr<IQCW_UClass> PinTypeClass =
        CachedPointerCast<IQCW_UClass>(PinType->GetPinSubCategoryObject());
    const std::shared_ptr<IQCW_UClass> OtherPinTypeClass =
        CachedPointerCast<IQCW_UClass>(OtherType->GetPinSubCategoryObject());
    if (!PinTypeClass || !OtherPinTypeClass)
    {
        return false;
    }
    if (PinTypeClass == OtherPinTypeClass)
    {
        return true;
    }
    // A direction-0 candidate may hold a subclass of the recorded class; a direction-1 candidate
    // may hold an ancestor of it. Any other direction value gives false.
    const int32_t OtherDirection = OtherPin->GetDirection();
    return (OtherDirection == 0 && OtherPinTypeClass->IsChildOf(PinTypeClass)) ||
           (OtherDirection == 1 && PinTypeClass->IsChildOf(OtherPinTypeClass));
}

bool BlueprintGraphUtilities::ArePinTypesEqual(const IQCW_FEdGraphPinType& First, const IQCW_FEdGraphPinType& Second)
{
    if (First.GetPinCategory() != Second.GetPinCategory() || First.GetPinSubCategory() != Second.GetPinSubCategory())
    {
        return false;
    }
    const std::shared_ptr<IQCW_UObject> FirstObject = First.GetPinSubCategoryObject();
    const std::shared_ptr<IQCW_UObject> SecondObject = Second.GetPinSubCategoryObject();
    // Both sub-category objects must be null, or the first must equal the second. A null first
    // with a non-null second counts as different.
    if (FirstObject ? !FirstObject->Equals(SecondObject) : static_cast<bool>(SecondObject))
    {
        return false;
    }
    // Category, sub-category and object match, so value type, flag, kind and member reference
    // settle equality.
    return First.GetPinValueType()->Equals(Second.GetPinValueType()) && First.GetFlag() == Second.GetFlag() &&
           First.GetKind() == Second.GetKind() && First.GetMemberReference()->Equals(Second.GetMemberReference());
}
} // namespace Quorify

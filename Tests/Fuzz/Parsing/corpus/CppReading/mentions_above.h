/*
 * Mentions AMyActor many times before its definition: a forward declaration, a delegate parameter,
 * a comment, a string, a template parameter name, an elaborated parameter type and a pointer
 * member of FLink; the definition itself comes last.
 */
#pragma once

#include "CoreMinimal.h"
#include "MyActor.generated.h"

class AMyActor;
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpened, AMyActor*, Actor);
// class AMyActor : public AActor { };
inline const TCHAR* ActorName() { return TEXT("class AMyActor {"); }
template <class AMyActor> struct TTraits { int32 Count = 0; };
inline void Touch(class AMyActor* Actor) { Touched = true; }
namespace Doors { struct FKey { int32 Id; }; }
USTRUCT()
struct FLink
{
	GENERATED_BODY()
	TObjectPtr<AMyActor> Actor;
	bool IsSet() const { return Actor != nullptr; }
};

UCLASS()
class MYGAME_API AMyActor final
	: public AActor
{
	GENERATED_BODY()

public:
	AMyActor();
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	int32 GetCount() const { return Count; }
};

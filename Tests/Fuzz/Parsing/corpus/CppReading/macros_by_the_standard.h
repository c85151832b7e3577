/*
 * Defines macros that produce members, then expands them inside the actor beside a conditional
 * Tick signature and a macro not defined here.
 */
#pragma once
#include "CoreMinimal.h"
#include "MyActor.generated.h"

#define STAT_INNER(Name, Default) float Name = Default; float Get##Name() const { return Name; }
/* Forwards through __VA_ARGS__, so STAT(Health, 100.f) becomes float Health = 100.f plus a
   GetHealth getter. */
#define STAT(...) STAT_INNER(__VA_ARGS__)
#define NAMED(Name) static const TCHAR* Name##Text() { return TEXT(#Name); }
#define EXTRA() float Old;
#undef EXTRA
/* EXTRA was undefined just above, so this Armor form is the one in effect. */
#define EXTRA() float Armor = 1.f;
#if !WITH_EDITOR
#define TOOLS()
#elif defined(WITH_DOORS) && WITH_DOORS > 1
#define TOOLS() float Doors;
#else
#define TOOLS() float Tools;
#endif
#define FRIEND_TEST(Suite, Name) friend class Suite##_##Name##_Test

UCLASS()
class MYGAME_API AMyActor : public AActor
{
	GENERATED_BODY()
public:
	AMyActor(const FObjectInitializer& ObjectInitializer);
	STAT(Health, 100.f)
	NAMED(Tick)
	EXTRA()
	TOOLS()
	FRIEND_TEST(ActorTests, Count);
	UE_DEPRECATED(5.1, "Use Count") UPROPERTY() int32 OldCount;
	static UPARAM(DisplayName = "Count") int32 Count(UPARAM(ref) int32& Times);
#if WITH_EDITOR
	void Tick(float Delta, bool bEditor)
#else
	void Tick(float Delta)
#endif
	{
	}
	UNKNOWN_NOTE
};

/*
 * Declares one actor whose members mix several declarators per line, attributes, bit-fields,
 * nested types, function-typed fields and a braced member initializer.
 */
#pragma once
#include "CoreMinimal.h"
#include "MyActor.generated.h"

UCLASS()
class MYGAME_API AMyActor : public AActor
{
public:
	GENERATED_BODY()
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnTick, int32, Count);

	/* Tick = 1; sits inside a metadata string, while the next line really declares Delay, Tick and
	   Count. */
	UPROPERTY(EditAnywhere, meta = (Units = "s", ToolTip = "Tick = 1;"))
	float Delay = Start * 2.f, Tick, Count;
	int32 Rows, *Columns = nullptr;
	[[deprecated("Use Delay")]] TMap<FName, int32> Weights;
	uint8 bOpen : 1;
	enum class EMode : uint8 { Calm, Tick };
	struct FSlot { int32 Count; } Slot;
	friend class AFriend;
	TFunction<void(int32 Tick)> Callback;
	UPROPERTY(meta = (QUORIFIED))
	int32 Generated, Handle;
	void Open(int32 Times = Start);
	int32 GetCount() const { int32 Tick = Rows; return Tick; }
	AMyActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), Bounds{0, 1} {}
	bool operator<(const AMyActor& Other) const;
	void Tick(float DeltaTime) override;
};

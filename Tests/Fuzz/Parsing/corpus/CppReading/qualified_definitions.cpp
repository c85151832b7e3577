#include "MyActor.h"

namespace Legacy
{
class AMyActor
{
public:
	AMyActor();
};

AMyActor::AMyActor()
{
	Legacy = CreateDefaultSubobject<USceneComponent>(TEXT("Legacy"));
}
} // namespace Legacy

template <typename T>
T AMyActor::Get() const noexcept
{
	return T();
}

AMyActor /* the actor */ ::
	AMyActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), Modes{1, 2}
{
	CreateHinge();
}

void ::AMyActor::CreateHinge()
{
	Hinge = CreateDefaultSubobject<UArrowComponent>(TEXT("Hinge"));
}

void FOther::Close(int32 Times) const -> void
{
}

#if 0
void AMyActor::Close()
{
}
#endif

extern "C++" {
void AMyActor::Knock() { UE_LOG(LogTemp, Log, TEXT("AMyActor::Knock() {")); }
}

namespace A::B { void AMyActor::Nested() {} }
void AMyActor::Unclosed() {

// #include "Old.h"
// AMyActor(const FObjectInitializer& ObjectInitializer);
#include "MyActor.generated.h"

UCLASS()
class AMyActor : public AActor
{
	GENERATED_BODY()
public:
// AMyActor(int32 Old);
/* protected: *//* AMyActor(float); */
	AMyActor();
};

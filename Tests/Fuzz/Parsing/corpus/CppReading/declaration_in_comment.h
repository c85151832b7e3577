#include "MyActor.generated.h"
// class AMyActor : public AActor
struct F { AMyActor(); };
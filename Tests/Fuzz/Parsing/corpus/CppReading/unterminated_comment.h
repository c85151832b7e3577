#include "MyActor.generated.h"
class AMyActor : public AActor
{
/* AMyActor() {
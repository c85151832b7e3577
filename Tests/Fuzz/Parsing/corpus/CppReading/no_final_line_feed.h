#include "A.h"
#include "MyActor.generated.h" // last
`include "MyActo€ÿÿÿÿÿÿÿr.generated.h"
class MYGAME_API AMyActor : A
{
	FString S = "{ AMyActor(
/*
 * Defines FName constants in four forms and passes them to CreateDefaultSubobject by plain,
 * class-qualified, ThisClass-qualified and other-class names, plus one built by a call.
 */
#include "MyActor.h"

const FName AMyActor::ItemName(TEXT("Item"));
FName AMyActor::OtherName = FName(TEXT("Other"));
static const FName LocalName{TEXT("Local")};
static const FName Made(MakeName());

AMyActor::AMyActor()
{
	Item = CreateDefaultSubobject<UItemComponent>(ItemName);
	Other = CreateDefaultSubobject<UItemComponent>(AMyActor :: OtherName);
	Local = CreateDefaultSubobject<UItemComponent>(ThisClass::LocalName);
	Odd = CreateDefaultSubobject<UItemComponent>(Made);
	Gone = CreateDefaultSubobject<UItemComponent>(AOther::ItemName);
}

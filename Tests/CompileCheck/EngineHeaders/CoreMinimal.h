#pragma once

// Stand-in for the engine's core header, as generated code uses it: integer and character types, text, containers,
// math types, object pointers, dynamic delegates, assertions and the reflection macros. The reflection macros expand
// to nothing; GENERATED_BODY expands to what the compile check's header tool writes into each header's ".generated.h"
// (ThisClass, Super, StaticClass or StaticStruct, and the declarations of native events). Engine classes are not
// declared here: each has a header of its own, so a generated file that lacks an include fails.

#include <initializer_list>

// The C library headers the engine's core header reaches: their macros are in scope in every generated file.
#include <cassert>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>

// int64 is long long rather than long, so it is at least 64 bits on both LP64 and LLP64 targets;
// int32 relies on int being 32 bits.
typedef signed char int8;
typedef short int16;
typedef int int32;
typedef long long int64;
typedef unsigned char uint8;
typedef unsigned short uint16;
typedef unsigned int uint32;
typedef unsigned long long uint64;
typedef char ANSICHAR;
// TCHAR is wchar_t, so TEXT literals match the TCHAR constructors of FString and FName, while
// plain literals pick the ANSICHAR ones.
typedef wchar_t TCHAR;

// Pastes the L prefix onto its argument, so that argument must be a literal: TEXT("Door") becomes
// L"Door", while TEXT(SomeVariable) becomes an undeclared name and fails.
#define TEXT(Literal) L##Literal

// Assertions: statements, as the engine's are.
#define check(Expression) do { (void)(Expression); } while (false)
// Each expands to one statement that evaluates Expression once and discards the result; the
// do-while(false) form takes the caller's semicolon and stays a single statement under an unbraced
// if, and checkf never evaluates its format arguments.
#define checkf(Expression, ...) do { (void)(Expression); } while (false)
#define verify(Expression) do { (void)(Expression); } while (false)
// An expression, not a statement, yielding the condition as bool so it can guard a branch: if
// (ensure(Mesh != nullptr)) enters only when Mesh is set.
#define ensure(Expression) (!!(Expression))

// Retiring code ("UE_DEPRECATED") and compiler pragmas ("PRAGMA_PUSH_SHADOW_WARNINGS_OFF"), as the engine's core header
// reaches them.
#include "HAL/PlatformPragmas.h"
#include "Misc/CoreMiscDefines.h"

// Because the arguments vanish unparsed, a misspelled specifier in any of these macros is not
// caught here.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UINTERFACE(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UPARAM(...)
#define UMETA(...)
#define UDELEGATE(...)

// "<file id>_<line>_GENERATED_BODY", defined by the header's ".generated.h".
#define QRFY_BODY_NAME_INNER(FileId, Line, Suffix) FileId##_##Line##Suffix
#define QRFY_BODY_NAME(FileId, Line, Suffix) QRFY_BODY_NAME_INNER(FileId, Line, Suffix)
// The name carries the line, so moving GENERATED_BODY to another line without regenerating the
// .generated.h yields a name nothing defines, and CURRENT_FILE_ID must already be defined when the
// class body is reached.
#define GENERATED_BODY(...) QRFY_BODY_NAME(CURRENT_FILE_ID, __LINE__, _GENERATED_BODY)
// The older class body: "<file id>_<line>_GENERATED_BODY_LEGACY", which also declares the class's constructor.
#define GENERATED_UCLASS_BODY(...) QRFY_BODY_NAME(CURRENT_FILE_ID, __LINE__, _GENERATED_BODY_LEGACY)

// --- Text -------------------------------------------------------------------------------------------------------

class FString
{
public:
    FString();
    FString(const ANSICHAR* Text);
    FString(const TCHAR* Text);
    bool IsEmpty() const;
    int32 Len() const;
    const TCHAR* operator*() const;
};

enum EName
{
    // Zero is the only name; FName's implicit constructor from EName lets NAME_None stand wherever
    // an FName is expected, as in the BoneName defaults of the component headers.
    NAME_None = 0
};

class FName
{
public:
    FName();
    FName(EName Name);
    FName(const ANSICHAR* Text);
    FName(const TCHAR* Text);
    // Explicit, so an FString never becomes an FName silently; the conversion has to be written as
    // FName(Text).
    explicit FName(const FString& Text);
    bool IsNone() const;
    FString ToString() const;
};

class FText
{
public:
    FText();
    static FText FromString(const FString& Text);
    static FText FromName(const FName& Name);
    static const FText& GetEmpty();
    static FText AsCultureInvariant(const FString& Text);
    static FText FromLocalised(const ANSICHAR* Namespace, const ANSICHAR* Key, const ANSICHAR* Source);
    static FText FromStringTable(const FName& Table, const FString& Key);
    bool IsEmpty() const;
    FString ToString() const;
};

#define NSLOCTEXT(Namespace, Key, Source) FText::FromLocalised(Namespace, Key, Source)
#define INVTEXT(Source) FText::AsCultureInvariant(TEXT(Source))
// Table becomes a TCHAR literal that converts to FName and Key one that converts to FString, one
// implicit conversion each.
#define LOCTABLE(Table, Key) FText::FromStringTable(TEXT(Table), TEXT(Key))

// --- Containers -------------------------------------------------------------------------------------------------

template <typename KeyType, typename ValueType>
struct TPair
{
    // TPair is an aggregate, so a TMap initializer list takes braces per entry, such as
    // {{TEXT("A"), 1}, {TEXT("B"), 2}}.
    KeyType Key;
    ValueType Value;
};

template <typename ElementType>
class TArray
{
public:
    TArray();
    TArray(std::initializer_list<ElementType> Elements);
    int32 Num() const;
    int32 Add(const ElementType& Element);
    void Empty();
    ElementType& operator[](int32 Index);
    const ElementType& operator[](int32 Index) const;
    ElementType* begin();
    ElementType* end();
    const ElementType* begin() const;
    const ElementType* end() const;
};

template <typename ElementType>
class TSet
{
public:
    TSet();
    TSet(std::initializer_list<ElementType> Elements);
    int32 Num() const;
    void Add(const ElementType& Element);
    bool Contains(const ElementType& Element) const;
};

template <typename KeyType, typename ValueType>
class TMap
{
public:
    TMap();
    TMap(std::initializer_list<TPair<KeyType, ValueType>> Pairs);
    int32 Num() const;
    ValueType& Add(const KeyType& Key, const ValueType& Value);
    ValueType* Find(const KeyType& Key);
    bool Contains(const KeyType& Key) const;
};

// --- Math -------------------------------------------------------------------------------------------------------

struct FVector
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    FVector();
    FVector(double InX, double InY, double InZ);
    static const FVector ZeroVector;
    static const FVector OneVector;
    static const FVector UpVector;
    static const FVector ForwardVector;
    static const FVector RightVector;
};

struct FVector2D
{
    double X = 0.0;
    double Y = 0.0;
    FVector2D();
    FVector2D(double InX, double InY);
    static const FVector2D ZeroVector;
    static const FVector2D UnitVector;
};

struct FVector4
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 0.0;
    FVector4();
    FVector4(double InX, double InY, double InZ, double InW);
};

struct FIntPoint
{
    int32 X = 0;
    int32 Y = 0;
    FIntPoint();
    FIntPoint(int32 InX, int32 InY);
    static const FIntPoint ZeroValue;
};

struct FIntVector
{
    int32 X = 0;
    int32 Y = 0;
    int32 Z = 0;
    FIntVector();
    FIntVector(int32 InX, int32 InY, int32 InZ);
    static const FIntVector ZeroValue;
};

struct FRotator
{
    double Pitch = 0.0;
    double Yaw = 0.0;
    double Roll = 0.0;
    FRotator();
    FRotator(double InPitch, double InYaw, double InRoll);
    static const FRotator ZeroRotator;
};

struct FQuat
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    // W defaults to 1 with X, Y and Z at 0, the components of the identity rotation.
    double W = 1.0;
    FQuat();
    FQuat(double InX, double InY, double InZ, double InW);
    explicit FQuat(const FRotator& Rotator);
    static const FQuat Identity;
};

struct FTransform
{
    FTransform();
    // The Scale default names FVector::OneVector, which is why FVector is declared first; a
    // two-argument call gets that scale.
    FTransform(const FQuat& Rotation, const FVector& Translation, const FVector& Scale = FVector::OneVector);
    FTransform(const FRotator& Rotation, const FVector& Translation, const FVector& Scale = FVector::OneVector);
    static const FTransform Identity;
};

struct FLinearColor
{
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float A = 1.f;
    FLinearColor();
    FLinearColor(float InR, float InG, float InB, float InA = 1.f);
    static const FLinearColor White;
    static const FLinearColor Black;
};

struct FColor
{
    uint8 R = 0;
    uint8 G = 0;
    uint8 B = 0;
    uint8 A = 255;
    FColor();
    FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255);
    static const FColor White;
    static const FColor Black;
};

struct FGuid
{
    uint32 A = 0;
    uint32 B = 0;
    uint32 C = 0;
    uint32 D = 0;
    FGuid();
    FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD);
};

struct FDateTime
{
    FDateTime();
    explicit FDateTime(int64 Ticks);
};

struct FTimespan
{
    FTimespan();
    explicit FTimespan(int64 Ticks);
};

// --- Object pointers and references -------------------------------------------------------------------------------

class UObject;
class UClass;
class UScriptStruct;

template <typename T>
class TObjectPtr
{
public:
    TObjectPtr();
    // An exact match for nullptr, so initializing or assigning from nullptr picks this overload
    // rather than converting through T*.
    TObjectPtr(decltype(nullptr));
    TObjectPtr(T* Object);
    TObjectPtr& operator=(T* Object);
    T* operator->() const;
    T& operator*() const;
    operator T*() const;
    T* Get() const;
};

template <typename T>
class TWeakObjectPtr
{
public:
    TWeakObjectPtr();
    TWeakObjectPtr(decltype(nullptr));
    TWeakObjectPtr(T* Object);
    T* Get() const;
    bool IsValid() const;
};

template <typename T>
class TSubclassOf
{
public:
    TSubclassOf();
    TSubclassOf(decltype(nullptr));
    TSubclassOf(UClass* Class);
    UClass* Get() const;
    operator UClass*() const;
};

template <typename InterfaceType>
class TScriptInterface
{
public:
    TScriptInterface();
    TScriptInterface(decltype(nullptr));
    InterfaceType* GetInterface() const;
    UObject* GetObject() const;
};

struct FSoftObjectPath
{
    FSoftObjectPath();
    FSoftObjectPath(const FString& Path);
    FSoftObjectPath(const TCHAR* Path);
};

// Derives from FSoftObjectPath, so it binds to the const FSoftObjectPath& constructors of both
// soft pointer templates.
struct FSoftClassPath : FSoftObjectPath
{
    FSoftClassPath();
    FSoftClassPath(const FString& Path);
    FSoftClassPath(const TCHAR* Path);
};

template <typename T>
class TSoftObjectPtr
{
public:
    TSoftObjectPtr();
    TSoftObjectPtr(decltype(nullptr));
    TSoftObjectPtr(const FSoftObjectPath& Path);
    T* Get() const;
};

template <typename T>
class TSoftClassPtr
{
public:
    TSoftClassPtr();
    TSoftClassPtr(decltype(nullptr));
    TSoftClassPtr(const FSoftObjectPath& Path);
    UClass* Get() const;
};

// --- Dynamic delegates --------------------------------------------------------------------------------------------

// A dynamic multicast delegate. Handlers are member functions whose parameters are exactly the delegate's; like the
// engine's, it keeps its parameters by value, so every parameter type must be complete where it is declared.
template <typename... ParamTypes>
class TQRFYDynamicMulticastDelegate
{
    // A left fold seeded with true: an empty pack gives true, and sizeof of an incomplete
    // parameter type fails as soon as a declaring macro instantiates the template; sizeof of a
    // reference measures the referred type, so const FHitResult& needs FHitResult complete.
    static_assert(((sizeof(ParamTypes) > 0) && ... && true), "delegate parameter types must be complete");

public:
    // UserClass is deduced from both arguments, so the object pointer and the member function must
    // name the same class, and the function's parameters must match ParamTypes exactly, not merely
    // convert.
    template <typename UserClass>
    void AddDynamic(UserClass* Object, void (UserClass::*Function)(ParamTypes...));
    template <typename UserClass>
    void AddUniqueDynamic(UserClass* Object, void (UserClass::*Function)(ParamTypes...));
    template <typename UserClass>
    void RemoveDynamic(UserClass* Object, void (UserClass::*Function)(ParamTypes...));
    void Broadcast(ParamTypes... Params) const;
    void Clear();
    bool IsBound() const;
};

// Each macro keeps only the types and drops the parameter names, and it defines a distinct class
// per name, so two delegates with the same parameter types are still different types.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name) \
    class Name : public TQRFYDynamicMulticastDelegate<> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1) \
    class Name : public TQRFYDynamicMulticastDelegate<T1> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2) \
    class Name : public TQRFYDynamicMulticastDelegate<T1, T2> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) \
    class Name : public TQRFYDynamicMulticastDelegate<T1, T2, T3> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4) \
    class Name : public TQRFYDynamicMulticastDelegate<T1, T2, T3, T4> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
    class Name : public TQRFYDynamicMulticastDelegate<T1, T2, T3, T4, T5> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) \
    class Name : public TQRFYDynamicMulticastDelegate<T1, T2, T3, T4, T5, T6> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SevenParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7) \
    class Name : public TQRFYDynamicMulticastDelegate<T1, T2, T3, T4, T5, T6, T7> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_EightParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, \
                                                       T8, N8)                                                         \
    class Name : public TQRFYDynamicMulticastDelegate<T1, T2, T3, T4, T5, T6, T7, T8> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_NineParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6, T7, N7, \
                                                      T8, N8, T9, N9)                                                 \
    class Name : public TQRFYDynamicMulticastDelegate<T1, T2, T3, T4, T5, T6, T7, T8, T9> {};

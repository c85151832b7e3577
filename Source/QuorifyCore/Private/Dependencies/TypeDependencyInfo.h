#pragma once

#include "Host/QCW_Fwd.h"
#include "Foundation/NativeHeaderLocation.h"
#include "QRFY_FString.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quorify
{
// Kind of a referenced type; decides its forward declaration.
enum class ETypeDependencyKind : int32_t
{
    Enum = 0,
    Struct = 1,
    Class = 2,
    Interface = 3
};

// One type a generated declaration refers to: where it is declared (module, include path, header) and how it is
// named in C++. A native type is known at once; a type the run converts itself stays unresolved until the run
// writes its generated names and paths.
struct TypeDependencyInfo
{
    // Fills the record from the type (a class, interface class, script struct or enum). ContainerArgumentIndex
    // is 1 for the value type of a map, else 0. A native type whose module is found without the header its include
    // path names is refused, unless bHeaderMayBeMissing: its HeaderPath then stays empty and HeaderNotFound is set, for
    // a caller that says why.
    void FillFrom(std::shared_ptr<IQCW_UField> InField, int32_t InContainerArgumentIndex,
                  bool bHeaderMayBeMissing = false);
    // "enum class E : uint8;", "struct F;", "class U;" or "class IName;".
    std::wstring GetForwardDeclaration() const;
    // The C++ type text of a member of this type.
    std::wstring GetFullTypeName() const;

    // The module that defines the type.
    QRFY_FString ModuleName;
    // Include path of the header relative to the module's include roots; empty for "NoExportTypes.h" types.
    std::wstring IncludePath;
    // Absolute path of the header, shared with every record of a type of that header.
    FSharedHeaderPath HeaderPath;
    // C++ name with its prefix.
    std::wstring CPPTypeName;
    // Nonzero while the type is one the run converts and the texts above are not filled in yet.
    int32_t Unresolved = 0;
    // The type's module is found, but not the header its include path names (only when the fill was told it may be);
    // beside the number above, in the room it leaves.
    bool HeaderNotFound = false;
    // The type, kept for a non-native type (also once resolved).
    std::shared_ptr<IQCW_UField> UnresolvedField;
    int32_t ContainerArgumentIndex = 0;
    ETypeDependencyKind Kind = ETypeDependencyKind::Enum;
    // The type the record describes.
    std::shared_ptr<IQCW_UField> Field;
};
} // namespace Quorify

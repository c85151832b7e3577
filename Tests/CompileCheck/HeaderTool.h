#pragma once

// What the engine's header tool gives a header, as far as a type check needs it: the ".generated.h" text that
// defines each GENERATED_BODY of the header. A body names the type's parent as Super and the type as ThisClass, and
// declares the "_Implementation" (and, with validation, "_Validate") functions of the type's native events and remote
// functions; like the engine's tool, it refuses a property whose "ReplicatedUsing" names no function of the class.
// The older GENERATED_UCLASS_BODY also declares the class's public constructor taking an
// FObjectInitializer, as the engine's does.

#include <string>

namespace CompileCheck
{
// Text with every comment, string literal and character literal blanked out (line feeds kept), so that the offsets
// of the code stay the same.
std::string MaskCommentsAndLiterals(const std::string& Text);

// The ".generated.h" text for the header text; FileId names the header's macros.
std::string MakeGeneratedHeader(const std::string& FileId, const std::string& HeaderText);
} // namespace CompileCheck

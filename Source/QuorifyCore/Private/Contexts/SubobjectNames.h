#pragma once

namespace Quorify
{
struct BlueprintConversionContext;
class NativeClassModels;

// Chooses, once and before any code is emitted, the name of the default subobject each component of a Blueprint
// becomes (ComponentConversionContext::SubobjectName), for a class converted anew and a merge alike: one object gets
// one default subobject of a name, compared ignoring case as the engine compares them. A component is named apart (a
// rename of the run, with the class, file and line of the subobject it met) from each subobject the code of the native
// class the Blueprint's class derives from, and of its parents in the project, creates under a string literal: read
// from their models (every definition of each class, its constructor and the functions it calls, its class body). A
// merged Blueprint's class is that native class itself: a component whose member the class declares already is not
// created again and keeps its name.
void NameSubobjects(BlueprintConversionContext& Context, NativeClassModels& Classes, bool bMerged);
} // namespace Quorify

// Merging newly generated types and members into an existing header and source instead of writing new files: the
// files as the run read them, the merge planned once as a value, and applied once.

#include "CodeGen/RequorifyCodeBuilder.h"

#include "Foundation/ReportAndThrow.h"
#include "Parsing/CppFileModel.h"

#include <utility>

namespace Quorify
{
namespace
{
// Index of the header in Files; the source follows at 1, and the module sources from 2 on, in the
// order of ModuleSources.
constexpr std::size_t HeaderFile = 0;
constexpr std::size_t SourceFile = 1;
} // namespace

RequorifyCodeBuilder::RequorifyCodeBuilder(const FReadFile& Header, const FReadFile& Source,
                                           const QRFY_FString& InModuleName)
    : ExistingHeaderPath(Header.Path), ExistingSourcePath(Source.Path), ModuleName(InModuleName),
      ExistingHeader(Header), ExistingSource(Source)
{
}

// The paths stay empty here, so Plan names the files "its header" and "its source" in refusals.
// Each text is copied and parsed into a model the builder owns.
RequorifyCodeBuilder::RequorifyCodeBuilder(const QRFY_FString& InExistingHeader, const QRFY_FString& InExistingSource,
                                           const QRFY_FString& InModuleName)
    : ModuleName(InModuleName)
{
    for (auto [Existing, Text] :
         {std::pair{&ExistingHeader, &InExistingHeader}, std::pair{&ExistingSource, &InExistingSource}})
    {
        // Held through unique_ptr so the string keeps its address when OwnTexts grows; the model
        // and the views point at it.
        OwnTexts.push_back(std::make_unique<std::wstring>(Text->GetData()));
        OwnModels.push_back(std::make_unique<CppFileModel>(*OwnTexts.back()));
        Existing->Text = OwnTexts.back().get();
        Existing->Model = OwnModels.back().get();
    }
}

RequorifyCodeBuilder::~RequorifyCodeBuilder() = default;

// With both files empty there is nothing to merge into: MergeRefusal reports no refusal and
// GetCodePieces writes the files as the base builder does.
bool RequorifyCodeBuilder::IsEmptyMerge() const
{
    return ExistingHeader.Text->empty() && ExistingSource.Text->empty();
}

// Like the text constructor, the text and its model live as long as the builder, and the returned
// file only points at them.
FMergeFile RequorifyCodeBuilder::Own(const QRFY_FString& Where, std::wstring Text)
{
    OwnTexts.push_back(std::make_unique<std::wstring>(std::move(Text)));
    OwnModels.push_back(std::make_unique<CppFileModel>(*OwnTexts.back()));
    return FMergeFile{Where, OwnTexts.back().get(), OwnModels.back().get()};
}

// Built on the first call only; later calls return the same list and ignore the names they pass.
const std::vector<FMergeFile>& RequorifyCodeBuilder::MergeFiles(const QRFY_FString& HeaderWhere,
                                                                const QRFY_FString& SourceWhere)
{
    if (!Files.empty())
    {
        return Files;
    }
    // An empty file is no place to merge into: it starts as a new file would.
    Files.push_back(ExistingHeader.Text->empty() && !HeaderBoilerplate.IsEmpty()
                        ? Own(HeaderWhere, FilledHeaderBoilerplate(false).GetData())
                        : FMergeFile{HeaderWhere, ExistingHeader.Text, ExistingHeader.Model});
    Files.push_back(ExistingSource.Text->empty() && !SourceBoilerplate.IsEmpty()
                        ? Own(SourceWhere, FilledSourceBoilerplate().GetData())
                        : FMergeFile{SourceWhere, ExistingSource.Text, ExistingSource.Model});
    // Module sources take index 2 onward; one already read keeps its model, otherwise its text is
    // parsed into an owned one.
    for (FModuleSource& Other : ModuleSources)
    {
        Files.push_back(Other.Read != nullptr ? FMergeFile{Other.Path, Other.Read, Other.Model}
                                              : Own(Other.Path, Other.Text.GetData()));
    }
    return Files;
}

// The plan is made once and cached in Planned, so the refusal check and the applied text use the
// same plan.
const FMergePlan& RequorifyCodeBuilder::Plan()
{
    if (!Planned)
    {
        const QRFY_FString HeaderWhere =
            ExistingHeaderPath.IsEmpty() ? QRFY_FString(L"its header") : ExistingHeaderPath;
        const QRFY_FString SourceWhere =
            ExistingSourcePath.IsEmpty() ? QRFY_FString(L"its source") : ExistingSourcePath;
        Planned = PlanMerge(*this, MergeFiles(HeaderWhere, SourceWhere));
    }
    return *Planned;
}

QRFY_FString RequorifyCodeBuilder::MergeRefusal(const QRFY_FString& HeaderPath, const QRFY_FString& SourcePath)
{
    if (IsEmptyMerge())
    {
        return QRFY_FString();
    }
    // Called before Plan, the paths given here become the names in the merge files, and Plan later
    // reuses them.
    if (!Planned)
    {
        Planned = PlanMerge(*this, MergeFiles(HeaderPath, SourcePath));
    }
    return Planned->Refusal;
}

bool RequorifyCodeBuilder::GetCodePieces(FTextPieces& Header, FTextPieces& Source)
{
    if (IsEmptyMerge())
    {
        return CodeBuilder::GetCodePieces(Header, Source);
    }
    const FMergePlan& Merge = Plan();
    // A refused merge throws, reporting against the header text.
    if (!Merge.Refusal.IsEmpty())
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(Merge.Refusal.GetData(), *Files[HeaderFile].Text,
                                                                std::wstring(L"GetCodeText"), 0);
    }
    Header.Take(AppliedText(Merge, Files, HeaderFile));
    Source.Take(AppliedText(Merge, Files, SourceFile));
    for (std::size_t Index = 0; Index < ModuleSources.size(); ++Index)
    {
        // A module source's text is replaced only when the plan changes its file; otherwise it is
        // left untouched.
        ModuleSources[Index].bChanged = Merge.Changes(Index + 2);
        if (ModuleSources[Index].bChanged)
        {
            ModuleSources[Index].Text = AppliedText(Merge, Files, Index + 2);
        }
    }
    return true;
}
} // namespace Quorify

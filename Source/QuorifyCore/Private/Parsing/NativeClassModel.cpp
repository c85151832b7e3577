// The native classes a run touches, each read once into one model that every step reads.

#include "Parsing/NativeClassModel.h"

#include "Foundation/NativeHeaderLocation.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "Parsing/CodeScan.h"
#include "Parsing/CppConstructorScan.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace Quorify
{
namespace
{
constexpr std::size_t NotFound = std::wstring::npos;

// Where the class's body lies for the questions of its constructor: its first definition with a closed body, or, when
// its head cannot be read, the braces that follow that head. False when the header has neither.
bool ConstructorBodyRange(const CppFileModel& Header, const FTypeDefinitions* Found, std::size_t& Open,
                          std::size_t& Close, bool& bStruct)
{
    if (Found == nullptr)
    {
        return false;
    }
    const std::wstring& Text = Header.Text();
    for (const FTypeDefinition& Definition : Found->Classes)
    {
        if (Definition.BodyClose != NotFound)
        {
            Open = Definition.BodyOpen;
            Close = Definition.BodyClose;
            bStruct = Text.compare(Definition.Keyword, 6, L"struct") == 0;
            return true;
        }
    }
    if (Found->UnreadableHead == NotFound)
    {
        return false;
    }
    Open = FindInCode(Text, L"{", ECodeLanguage::Cpp, Found->UnreadableHead, false);
    Close = Open == NotFound ? NotFound : FindMatchingBraceInCode(Text, Open, ECodeLanguage::Cpp, Text.size());
    bStruct = Text.compare(Found->UnreadableHead, 6, L"struct") == 0;
    return Close != NotFound;
}
} // namespace

ConstructorInfo ConstructorOfClass(const CppFileModel& Header, const std::wstring& ClassName)
{
    ConstructorInfo Info;
    std::size_t Open = NotFound;
    std::size_t Close = NotFound;
    bool bStruct = false;
    if (ConstructorBodyRange(Header, Header.TypeDefinitionsOf(ClassName), Open, Close, bStruct))
    {
        const std::vector<FConstructorSite> Constructors =
            FindConstructorsInClassBody(Header.Text(), Open, Close, ClassName, bStruct, 1);
        if (!Constructors.empty())
        {
            Info.Kind = ConstructorKindOf(Header.Text(), Constructors.front());
            Info.Access = Constructors.front().Access;
        }
    }
    return Info;
}

const FTypeDefinitions* NativeClassModel::Definitions() const
{
    return HasHeader() ? Header().TypeDefinitionsOf(CppName.GetData()) : nullptr;
}

const FCppClassBody* NativeClassModel::Body() const
{
    return HasHeader() ? Header().ClassBodyOf(CppName.GetData()) : nullptr;
}

const std::vector<std::wstring>& NativeClassModel::Namespaces() const
{
    static const std::vector<std::wstring> None;
    if (const FCppClassBody* Found = Body())
    {
        return Found->Definition.Namespaces;
    }
    const FTypeDefinitions* Found = Definitions();
    return Found != nullptr && !Found->Classes.empty() ? Found->Classes.front().Namespaces : None;
}

const std::vector<NativeClassModel::FFile>& NativeClassModel::Files() const
{
    if (!bModuleFilesRead && Store != nullptr)
    {
        bModuleFilesRead = true;
        Store->ReadModuleFiles(*this);
    }
    return FileList;
}

std::vector<FNativeDefinition> NativeClassModel::DefinitionsOf(const std::wstring& Member) const
{
    std::vector<FNativeDefinition> Found;
    const std::vector<FFile>& Files = this->Files();
    for (std::size_t Index = 0; Index < Files.size(); ++Index)
    {
        for (const FMemberDefinition* Definition :
             Files[Index].Model->DefinitionsOf(CppName.GetData(), Member, Namespaces()))
        {
            Found.push_back(FNativeDefinition{Index, Definition});
        }
    }
    return Found;
}

std::vector<FClassSubobject> NativeClassModel::Subobjects() const
{
    std::vector<const CppFileModel*> Models;
    for (const FFile& File : Files())
    {
        Models.push_back(File.Model);
    }
    return SubobjectsOfClass(Models, CppName.GetData(), Namespaces());
}

NativeClassModels::NativeClassModels(IQCW_OstrelEngine* InEngine, std::unique_ptr<NativeCodeFiles> Files)
    : Engine(InEngine), CodeFiles(Files ? std::move(Files) : std::make_unique<NativeCodeFiles>(InEngine))
{
    CodeFiles->OnLetGo = [this](const std::wstring& Path) { ForgetFile(Path); };
}

std::unique_ptr<NativeCodeFiles> NativeClassModels::TakeFiles()
{
    std::unique_ptr<NativeCodeFiles> Taken = std::move(CodeFiles);
    Taken->OnLetGo = nullptr;
    CodeFiles = std::make_unique<NativeCodeFiles>(Engine);
    CodeFiles->OnLetGo = [this](const std::wstring& Path) { ForgetFile(Path); };
    return Taken;
}

void NativeClassModels::NoteFile(const NativeClassModel& Model, const std::wstring& Path, CppFileModel* File)
{
    Model.FileList.push_back(NativeClassModel::FFile{Path, File});
    ModelsOfFile[Path].push_back(&Model);
}

void NativeClassModels::ForgetFile(const std::wstring& Path)
{
    const auto Found = ModelsOfFile.find(Path);
    if (Found == ModelsOfFile.end())
    {
        return;
    }
    for (const NativeClassModel* Model : Found->second)
    {
        Model->FileList.clear();
        Model->bModuleFilesRead = true;
    }
    ModelsOfFile.erase(Found);
}

NativeClassModels::~NativeClassModels() = default;

void NativeClassModels::SetProjectFolders(std::vector<std::wstring> InFolders)
{
    Folders = std::move(InFolders);
    bFoldersSet = true;
    CodeFiles->SetProjectTypeFolders(Folders);
}

const std::vector<std::wstring>& NativeClassModels::ProjectFolders()
{
    if (!bFoldersSet && Engine != nullptr)
    {
        // The project's own source and plugin folders.
        std::vector<std::wstring> Found;
        const std::wstring SourceFolder = Engine->ConvertRelativePathToFull(Engine->GetProjectSourceDir());
        const std::wstring PluginsFolder =
            Engine->ConvertRelativePathToFull(Engine->GetPath(Engine->GetProjectFilePath()) + L"/Plugins");
        for (std::wstring Folder : {SourceFolder, PluginsFolder})
        {
            while (Folder.size() > 1 && Folder.back() == L'/')
            {
                Folder.pop_back();
            }
            if (!Folder.empty() && Engine->DirectoryExists(Folder))
            {
                Found.push_back(Folder);
            }
        }
        Folders = std::move(Found);
        bFoldersSet = true;
    }
    return Folders;
}

NativeClassModel* NativeClassModels::ModelOf(const IQCW_UClass& Class)
{
    if (!Class.IsNative())
    {
        return nullptr;
    }
    const auto [Entry, bAdded] = Models.try_emplace(Class.GetPathName());
    if (bAdded)
    {
        Entry->second = std::make_unique<NativeClassModel>();
        Fill(*Entry->second, Class);
        if (Entry->second->bInProject)
        {
            CodeFiles->KeepFilesNaming(Entry->second->CppName.GetData());
        }
        ReadHeader(*Entry->second);
    }
    return Entry->second.get();
}

void NativeClassModels::MakeModels(const std::vector<std::shared_ptr<IQCW_UClass>>& Classes)
{
    // First every class's names and place, so that the module indexes keep the files of all of them; then their
    // headers, then the files of their modules: each file is read once.
    std::vector<NativeClassModel*> Made;
    // Each class's chain is climbed up to a class climbed already (whose chain above was climbed then): the Blueprints
    // of a chain share their ancestors.
    std::set<std::shared_ptr<const IQCW_UObject>> Climbed;
    for (const std::shared_ptr<IQCW_UClass>& Each : Classes)
    {
        for (std::shared_ptr<IQCW_UClass> Class = Each; Class; Class = Class->GetSuperClass())
        {
            if (!Climbed.insert(Class->AsSharedConst()).second)
            {
                break;
            }
            if (!Class->IsNative())
            {
                continue;
            }
            const auto [Entry, bAdded] = Models.try_emplace(Class->GetPathName());
            if (!bAdded)
            {
                continue;
            }
            Entry->second = std::make_unique<NativeClassModel>();
            Fill(*Entry->second, *Class);
            if (Entry->second->bInProject)
            {
                CodeFiles->KeepFilesNaming(Entry->second->CppName.GetData());
            }
            Made.push_back(Entry->second.get());
        }
    }
    for (NativeClassModel* Model : Made)
    {
        ReadHeader(*Model);
    }
    for (NativeClassModel* Model : Made)
    {
        Model->Files();
    }
}

void NativeClassModels::Fill(NativeClassModel& Model, const IQCW_UClass& Class)
{
    Model.Store = this;
    Model.PathName = Class.GetPathName();
    Model.CppName = QRFY_FString::Printf(L"%s%s", Class.GetPrefixCPP(), Class.GetName().c_str());
    if (Engine == nullptr)
    {
        return;
    }
    const std::wstring Module = NativeModuleOf(Class, *Engine);
    Model.ModuleName = QRFY_FString(Module);
    Model.HeaderPath = NativeHeaderIn(*Engine, Module, NativeIncludeTextOf(Class));
    std::wstring Folder;
    if (!Module.empty() && Engine->FindModulePath(Module, Folder))
    {
        Model.ModuleFolder = Engine->ConvertRelativePathToFull(Folder);
        while (Model.ModuleFolder.size() > 1 && Model.ModuleFolder.back() == L'/')
        {
            Model.ModuleFolder.pop_back();
        }
    }
    const std::vector<std::wstring>& Project = ProjectFolders();
    Model.bInProject = !Model.HeaderPath.empty() &&
                       std::any_of(Project.begin(), Project.end(),
                                   [&](const std::wstring& Each) { return Model.HeaderPath.starts_with(Each + L"/"); });
}

void NativeClassModels::ReadModuleFiles(const NativeClassModel& Model)
{
    if (!Model.bHeaderRead || !Model.bInProject || Model.ModuleFolder.empty())
    {
        return;
    }
    FCppFileQuestions Questions;
    Questions.Scopes.insert(Model.CppName.GetData());
    for (const std::wstring& Path : CodeFiles->FilesNaming(Model.ModuleFolder, Model.CppName.GetData()))
    {
        if (Path == Model.HeaderPath)
        {
            continue;
        }
        if (CppFileModel* File = CodeFiles->Model(Path, Questions))
        {
            NoteFile(Model, Path, File);
        }
    }
}

void NativeClassModels::ReadHeader(NativeClassModel& Model)
{
    FCppFileQuestions Questions;
    Questions.Types.insert(Model.CppName.GetData());
    Questions.Scopes.insert(Model.CppName.GetData());
    CppFileModel* Header = Model.HeaderPath.empty() ? nullptr : CodeFiles->Model(Model.HeaderPath, Questions);
    if (Header == nullptr)
    {
        Model.bModuleFilesRead = true;
        return;
    }
    Model.bHeaderRead = true;
    NoteFile(Model, Model.HeaderPath, Header);

    // The members its body declares, with those of the macros it uses.
    const std::wstring& Text = Header->Text();
    const FTypeDefinitions* Found = Header->TypeDefinitionsOf(Model.CppName.GetData());
    if (const FCppClassBody* Body = Header->ClassBodyOf(Model.CppName.GetData()))
    {
        Model.MemberIndex = Body->Members;
    }
    else if (Found != nullptr && !Found->Classes.empty() && Found->Classes.front().BodyClose != NotFound)
    {
        Model.MemberIndex = MemberNameIndex(Text, Found->Classes.front().BodyOpen, Found->Classes.front().BodyClose);
    }
    else
    {
        Model.MemberIndex = MemberNameIndex(QRFY_FString(Text), Model.CppName, Model.ModuleName);
    }
    // The constructor its body declares first.
    Model.FirstConstructor = ConstructorOfClass(*Header, Model.CppName.GetData());
    Model.bMacrosPending = !Model.MemberIndex.MacroUses().empty();
}

void NativeClassModel::ExpandMacros() const
{
    if (bMacrosPending && Store != nullptr)
    {
        Store->ExpandMacros(*this);
    }
}

void NativeClassModels::ExpandMacros(const NativeClassModel& Model)
{
    Model.bMacrosPending = false;
    // A header let go (after the merges) is asked nothing more.
    if (!Model.HasHeader())
    {
        return;
    }
    const CppFileModel& Header = Model.Header();
    const std::wstring& Text = Header.Text();
    // Each macro it uses as its header defines it, else its module, else a file the header includes, followed through
    // the project's modules: each looked up once.
    const std::vector<FMacroDefinition> Own = MacroDefinitions(Text);
    std::map<std::wstring, const FMacroDefinition*> Looked;
    const auto DefinitionOf = [&](const std::wstring& Name) -> const FMacroDefinition* {
        const auto [Entry, bNew] = Looked.try_emplace(Name, nullptr);
        if (!bNew)
        {
            return Entry->second;
        }
        const auto InHeader =
            std::find_if(Own.begin(), Own.end(), [&](const FMacroDefinition& Macro) { return Macro.Name == Name; });
        const FMacroDefinition* Found = InHeader != Own.end() ? &*InHeader : nullptr;
        if (Found == nullptr && Model.bInProject && !Model.ModuleFolder.empty())
        {
            Found = CodeFiles->MacroIn(Model.ModuleFolder, Name);
        }
        if (Found == nullptr && Model.bInProject)
        {
            Found = CodeFiles->MacroAlongIncludes(Model.HeaderPath, Name);
        }
        Entry->second = Found;
        return Found;
    };
    Model.MemberIndex.ExpandMacros(DefinitionOf);
    ReadMacroDeclarations(Model, Header, DefinitionOf);
}

void NativeClassModels::ReadMacroDeclarations(
    const NativeClassModel& Model, const CppFileModel& Header,
    const std::function<const FMacroDefinition*(const std::wstring&)>& DefinitionOf)
{
    const FCppClassBody* Body = Header.ClassBodyOf(Model.CppName.GetData());
    const std::wstring& Text = Header.Text();
    const std::wstring ClassName = Model.CppName.GetData();
    for (const FMacroUse& Use : Model.MemberIndex.MacroUses())
    {
        const FMacroDefinition* Definition = DefinitionOf(Use.Name);
        if (Definition == nullptr)
        {
            if (Use.bStandsAlone && !Use.bGivesNames)
            {
                Model.MacroDeclarations.Unknown.emplace_back(Use.Name, Header.LineAt(Use.Position));
            }
            continue;
        }
        if (Model.FirstConstructor.Kind != 0 || Body == nullptr || Use.Position <= Body->Definition.BodyOpen ||
            Use.Position >= Body->Definition.BodyClose)
        {
            continue;
        }
        // The body up to the macro, then its expansion: a constructor found past the macro's place is the macro's,
        // with the access in effect where the macro stands unless the expansion names one.
        const std::size_t Open = Body->Definition.BodyOpen;
        const std::size_t Place = Use.Position - Open;
        const std::wstring Expanded = Text.substr(Open, Place) + ExpandMacro(*Definition, Use.Arguments) + L"\n}";
        for (const FConstructorSite& Site :
             FindConstructorsInClassBody(Expanded, 0, Expanded.size() - 1, ClassName, Body->bStruct))
        {
            if (Site.ParametersOpen < Place || Site.bDeclaredByClassMacro)
            {
                continue;
            }
            Model.FirstConstructor.Kind = ConstructorKindOf(Expanded, Site);
            Model.FirstConstructor.Access = Site.Access;
            Model.MacroDeclarations.ConstructorMacro = Use.Name;
            Model.MacroDeclarations.ConstructorLine = Header.LineAt(Use.Position);
            Model.MacroDeclarations.ConstructorKind = Model.FirstConstructor.Kind;
            Model.MacroDeclarations.bConstructorBody =
                Site.BodyOpen != NotFound || BodilessFormOf(Expanded, Site) != EBodilessForm::Declared;
            break;
        }
    }
}
} // namespace Quorify

// The native classes a run touches, each read once into one model that every step reads.

#include "Parsing/NativeClassModel.h"

#include "Foundation/NativeHeaderLocation.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "Parsing/CodeScan.h"
#include "Parsing/CppConstructorScan.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Quorify
{
namespace
{
// Where the class's body lies for the questions of its constructor: its first definition with a closed body, or, when
// its head cannot be read, the braces that follow that head. False when the header has neither.
bool ConstructorBodyRange(const CppFileModel& Header, const FTypeDefinitions* Found, std::size_t& Open,
                          std::size_t& Close, bool& bStruct)
{
    // Found is null when the header holds no definition of the class; Open, Close and bStruct are
    // then left as the caller set them.
    if (Found == nullptr)
    {
        return false;
    }
    const std::wstring& Text = Header.Text();
    // A definition whose closing brace was never found, such as one cut off by the end of the
    // text, is passed over; the first closed one wins, whatever follows it.
    for (const FTypeDefinition& Definition : Found->Classes)
    {
        if (Definition.BodyClose != NotFound)
        {
            Open = Definition.BodyOpen;
            Close = Definition.BodyClose;
            // Compares the six characters at the keyword's offset, so "class" gives false. In C++
            // the two keywords differ only in the default access of members declared before any
            // access label, which the constructor scan needs.
            bStruct = Text.compare(Definition.Keyword, 6, L"struct") == 0;
            return true;
        }
    }
    // Reached only when no definition has a closed body; a head that could not be read is then the
    // last place to look.
    if (Found->UnreadableHead == NotFound)
    {
        return false;
    }
    // The body is taken as the first "{" in code after the head and its matching "}"; if either is
    // missing, the range is not found.
    Open = FindInCode(Text, L"{", ECodeLanguage::Cpp, Found->UnreadableHead, false);
    Close = Open == NotFound ? NotFound : FindMatchingBraceInCode(Text, Open, ECodeLanguage::Cpp, Text.size());
    bStruct = Text.compare(Found->UnreadableHead, 6, L"struct") == 0;
    return Close != NotFound;
}
} // namespace

ConstructorInfo ConstructorOfClass(const CppFileModel& Header, const std::wstring& ClassName)
{
    // Returned as it was built whenever there is no body range or the body declares no
    // constructor.
    ConstructorInfo Info;
    std::size_t Open = NotFound;
    std::size_t Close = NotFound;
    bool bStruct = false;
    if (ConstructorBodyRange(Header, Header.TypeDefinitionsOf(ClassName), Open, Close, bStruct))
    {
        const std::vector<FConstructorSite> Constructors =
            FindConstructorsInClassBody(Header.Text(), Open, Close, ClassName, bStruct, 1);
        // Only the first site found is used: its kind and access describe the class's constructor.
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
    // HasHeader guards Header(), which reads FileList.front(): after ForgetFile empties the list,
    // this gives null instead of reading past an empty vector.
    return HasHeader() ? Header().TypeDefinitionsOf(CppName.GetData()) : nullptr;
}

const FCppClassBody* NativeClassModel::Body() const
{
    return HasHeader() ? Header().ClassBodyOf(CppName.GetData()) : nullptr;
}

const std::vector<std::wstring>& NativeClassModel::Namespaces() const
{
    // A static empty vector, so the reference returned for a class without a definition stays
    // valid after the call.
    static const std::vector<std::wstring> None;
    // A single closed body is preferred; otherwise the first definition in the header gives the
    // namespaces.
    if (const FCppClassBody* Found = Body())
    {
        return Found->Definition.Namespaces;
    }
    const FTypeDefinitions* Found = Definitions();
    return Found != nullptr && !Found->Classes.empty() ? Found->Classes.front().Namespaces : None;
}

const std::vector<NativeClassModel::FFile>& NativeClassModel::Files() const
{
    // The flag is set before the read, so the module is read at most once even when it finds no
    // file. ReadHeader sets it when there is no header, and ForgetFile sets it after a let-go, so
    // Files() then reads nothing.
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
    // Index is the file's place in Files, which FNativeDefinition::File refers back to; only
    // definitions in the class's own namespaces are taken.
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
    // Every reading of the class takes part, the header first when it could be read.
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
    // When the reader lets a file go it drops that reading, so the models that listed the file
    // must stop pointing at it first: LetGo calls this before it resets the reading.
    CodeFiles->OnLetGo = [this](const std::wstring& Path) { ForgetFile(Path); };
}

std::unique_ptr<NativeCodeFiles> NativeClassModels::TakeFiles()
{
    std::unique_ptr<NativeCodeFiles> Taken = std::move(CodeFiles);
    // Unhooked before the handover, so the taken reader never calls back into models that may be
    // gone; a fresh reader keeps CodeFiles from ever being null.
    Taken->OnLetGo = nullptr;
    CodeFiles = std::make_unique<NativeCodeFiles>(Engine);
    CodeFiles->OnLetGo = [this](const std::wstring& Path) { ForgetFile(Path); };
    return Taken;
}

void NativeClassModels::NoteFile(const NativeClassModel& Model, const std::wstring& Path, CppFileModel* File)
{
    // Recorded both ways: the model's list for its own questions, and ModelsOfFile so ForgetFile
    // can find every model that read the path.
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
    // Every file of the model is forgotten, not only the one let go, so HasHeader turns false;
    // setting bModuleFilesRead keeps Files() from reading the module again.
    for (const NativeClassModel* Model : Found->second)
    {
        Model->FileList.clear();
        Model->bModuleFilesRead = true;
    }
    // Erased, so a second let-go of the same path finds nothing to do.
    ModelsOfFile.erase(Found);
}

NativeClassModels::~NativeClassModels() = default;

void NativeClassModels::SetProjectFolders(std::vector<std::wstring> InFolders)
{
    Folders = std::move(InFolders);
    // Marked set, so ProjectFolders never overwrites folders given here with the project's own.
    bFoldersSet = true;
    CodeFiles->SetProjectTypeFolders(Folders);
}

const std::vector<std::wstring>& NativeClassModels::ProjectFolders()
{
    // Worked out once; with no engine the list stays empty and is not marked set.
    if (!bFoldersSet && Engine != nullptr)
    {
        // The project's own source and plugin folders.
        std::vector<std::wstring> Found;
        const std::wstring SourceFolder = Engine->ConvertRelativePathToFull(Engine->GetProjectSourceDir());
        const std::wstring PluginsFolder =
            Engine->ConvertRelativePathToFull(Engine->GetPath(Engine->GetProjectFilePath()) + L"/Plugins");
        for (std::wstring Folder : {SourceFolder, PluginsFolder})
        {
            // Trailing slashes are cut ("C:/P/Source/" gives "C:/P/Source") so that Fill's test
            // with "/" appended matches; size above 1 keeps a lone "/".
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
    // Keyed by path name: a second question about the class finds the model made the first time.
    const auto [Entry, bAdded] = Models.try_emplace(Class.GetPathName());
    if (bAdded)
    {
        Entry->second = std::make_unique<NativeClassModel>();
        Fill(*Entry->second, Class);
        if (Entry->second->bInProject)
        {
            // Marked to be kept before any module index is built, so the index holds on to the
            // text of the files that name the class.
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
            // A chain stops at the first class already climbed. For two Blueprints of ADoor, the
            // first climbs itself, ADoor and every ancestor; the second stops at ADoor.
            if (!Climbed.insert(Class->AsSharedConst()).second)
            {
                break;
            }
            if (!Class->IsNative())
            {
                continue;
            }
            const auto [Entry, bAdded] = Models.try_emplace(Class->GetPathName());
            // An existing model skips only this class, not the climb, so its ancestors may still
            // get models here.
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
    // Headers only after every class is marked to be kept, and module files only after all
    // headers, so an index built for one class keeps the files of the others.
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
    Model.Class = static_cast<const IQCW_UObject&>(Class).AsSharedConst();
    Model.PathName = Class.GetPathName();
    // The prefix and the name joined: "A" and "Door" give "ADoor".
    Model.CppName = QRFY_FString::Printf(L"%s%s", Class.GetPrefixCPP(), Class.GetName().c_str());
    if (Engine == nullptr)
    {
        // Without an engine only the names are filled: HeaderPath stays empty, so ReadHeader reads
        // nothing.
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
    // "/" is appended so that a header in "C:/P/Source2" is not counted as lying in "C:/P/Source".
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
        // The header is already first in FileList; listing it again would make a second entry for
        // it.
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
        // No header reading: the module's files are never read either, and the model keeps no
        // files.
        Model.bModuleFilesRead = true;
        return;
    }
    Model.bHeaderRead = true;
    NoteFile(Model, Model.HeaderPath, Header);

    // The members its body declares, with those of the macros it uses.
    const std::wstring& Text = Header->Text();
    const FTypeDefinitions* Found = Header->TypeDefinitionsOf(Model.CppName.GetData());
    // The member index comes from the single closed body when there is one, else from the first
    // closed definition, else from the whole header text.
    if (const FCppClassBody* Body = Header->ClassBodyOf(Model.CppName.GetData()))
    {
        Model.MemberIndex = Body->Members;
    }
    else if (Found != nullptr && !Found->Classes.empty() && Found->Classes.front().BodyClose != NotFound)
    {
        Model.MemberIndex = MemberNameIndex(Text, Found->Classes.front().BodyOpen, Found->Classes.front().BodyClose,
                                            Model.CppName.GetData());
    }
    else
    {
        Model.MemberIndex = MemberNameIndex(QRFY_FString(Text), Model.CppName, Model.ModuleName);
    }
    // The constructor its body declares first.
    Model.FirstConstructor = ConstructorOfClass(*Header, Model.CppName.GetData());
    // What the macros it uses declare, read now: the files the preprocessor reads are held, so that an index of the
    // module that lists them later keeps them, and each is read once.
    Model.bMacrosPending = !Model.MemberIndex.MacroUses().empty();
    Model.ExpandMacros();
}

void NativeClassModel::ExpandMacros() const
{
    // Once the pending flag is cleared this does nothing, so Members, Constructor and Macros
    // expand at most once.
    if (bMacrosPending && Store != nullptr)
    {
        Store->ExpandMacros(*this);
    }
}

IncludeLookup& NativeClassModels::Includes()
{
    // Made on the reader and owned by it, so it moves with TakeFiles; the fresh reader left behind
    // starts without one.
    if (!CodeFiles->Includes)
    {
        CodeFiles->Includes = std::make_unique<IncludeLookup>(Engine, *CodeFiles, ProjectFolders());
    }
    return *CodeFiles->Includes;
}

const FIncludeSearch& NativeClassModels::SearchOf(const NativeClassModel& Model)
{
    // Cached as a pointer into the lookup, which owns the search.
    if (Model.IncludeSearch != nullptr)
    {
        return *Model.IncludeSearch;
    }
    // The modules of its native ancestors: their headers are reached from its own.
    std::vector<std::wstring> AncestorModules;
    const auto Class = std::dynamic_pointer_cast<const IQCW_UClass>(Model.Class);
    // Climbs from the parent while classes are native and stops at the first that is not; for
    // AMyDoor, ADoor, AActor it lists the modules of ADoor and AActor.
    for (std::shared_ptr<IQCW_UClass> Ancestor = Class && Engine != nullptr ? Class->GetSuperClass() : nullptr;
         Ancestor && Ancestor->IsNative(); Ancestor = Ancestor->GetSuperClass())
    {
        AncestorModules.push_back(NativeModuleOf(*Ancestor, *Engine));
    }
    Model.IncludeSearch = &Includes().SearchOf(Model.ModuleName.GetData(), AncestorModules);
    return *Model.IncludeSearch;
}

void NativeClassModels::ExpandMacros(const NativeClassModel& Model)
{
    // Both flags are set before any early return, so a header without a readable body is not
    // expanded a second time.
    Model.bMacrosPending = false;
    Model.bPreprocessed = true;
    // A header let go (after the merges) is asked nothing more.
    if (!Model.HasHeader() || Model.Header().ClassBodyOf(Model.CppName.GetData()) == nullptr)
    {
        // Without a body that can be read, a macro that stands alone declares what is not known.
        for (const FMacroUse& Use : Model.MemberIndex.MacroUses())
        {
            // Each such macro is recorded with the line where it is used, since nothing it
            // declares can be read.
            if (Use.bStandsAlone && Model.HasHeader())
            {
                Model.MacroDeclarations.Unknown.emplace_back(Use.Name, Model.Header().LineAt(Use.Position));
            }
        }
        return;
    }
    const FIncludeSearch& Search = SearchOf(Model);
    FClassMacroReading Reading =
        ReadClassMacros(Model.Header(), Model.HeaderPath, Model.CppName.GetData(), Includes().FilesFor(Search),
                        ModuleListText(Search), Model.FirstConstructor.Kind != 0);
    // Kept whether or not the body uses macros: DefinesMacro searches this list.
    Model.DefinedMacros = std::move(Reading.Defined);
    // A body that uses no macro is read as it is written; one that does, as the preprocessor gives it.
    if (Model.MemberIndex.MacroUses().empty())
    {
        return;
    }
    Model.MemberIndex = std::move(Reading.Members);
    Model.MacroDeclarations = std::move(Reading.Macros);
    // A constructor written in the text wins; the one the macros declare is used only when the
    // text has none.
    if (Model.FirstConstructor.Kind == 0)
    {
        Model.FirstConstructor = Reading.Constructor;
    }
}

bool NativeClassModel::DefinesMacro(const std::wstring& Name) const
{
    return Store != nullptr && Store->DefinesMacro(*this, Name);
}

bool NativeClassModels::DefinesMacro(const NativeClassModel& Model, const std::wstring& Name)
{
    if (!Model.HasHeader() || Name.empty())
    {
        return false;
    }
    // What the header's files define on their "#define" lines tells first whether the preprocessor may find it; only
    // then is the header read through it.
    if (!Model.bPreprocessed && !Includes().MayDefine(Model.HeaderPath, SearchOf(Model), Name))
    {
        return false;
    }
    if (!Model.bPreprocessed)
    {
        ExpandMacros(Model);
    }
    // binary_search relies on DefinedMacros being sorted.
    return std::binary_search(Model.DefinedMacros.begin(), Model.DefinedMacros.end(), Name);
}
} // namespace Quorify

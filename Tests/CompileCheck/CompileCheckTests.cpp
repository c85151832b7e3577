// The compile check: the code kept by the code-generation tests, the run tests and the main job is type-checked
// against the stand-in engine headers. The stand-in's own tests show that the check refuses what a compiler with the
// engine's headers would refuse.
#include "CompileCheck/HeaderTool.h"
#include "CompileCheck/TypeCheck.h"
#include "Foundation/EngineVirtuals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace CompileCheck;

namespace
{
// The part of the kept projects this run checks, from QUORIFY_COMPILE_CHECK_PART ("<part>/<parts>", counted from 1):
// the projects whose digest leaves that remainder. Every project when unset.
bool InThisPart(const std::filesystem::path& Project)
{
    const char* Part = std::getenv("QUORIFY_COMPILE_CHECK_PART");
    unsigned Index = 0;
    unsigned Count = 0;
    if (Part == nullptr || std::sscanf(Part, "%u/%u", &Index, &Count) != 2 || Count == 0 || Index == 0)
    {
        return true;
    }
    return ProjectDigest(Project) % Count == Index - 1;
}

// Compilers at once: QUORIFY_COMPILE_CHECK_JOBS (CTest gives each part the processors it asks for), else four.
std::size_t CompilerJobs()
{
    const char* Jobs = std::getenv("QUORIFY_COMPILE_CHECK_JOBS");
    const int Count = Jobs != nullptr ? std::atoi(Jobs) : 0;
    return Count > 0 ? static_cast<std::size_t>(Count) : 4;
}
} // namespace

TEST(KeptGeneratedCode, EveryKeptHeaderAndSourceTypeChecks)
{
    const char* Folder = std::getenv("QUORIFY_KEEP_GENERATED_CODE");
    if (Folder == nullptr || *Folder == '\0')
    {
        GTEST_SKIP() << "QUORIFY_KEEP_GENERATED_CODE names no folder: run through CTest";
    }
    std::vector<std::filesystem::path> Projects;
    if (std::filesystem::is_directory(Folder))
    {
        for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        {
            if (Entry.is_directory())
            {
                Projects.push_back(Entry.path());
            }
        }
    }
    // The tests that keep code ran before this one (CTest fixture); none kept anything means the wiring broke.
    ASSERT_FALSE(Projects.empty()) << "no generated code was kept in " << Folder;
    std::size_t ListedFiles = 0;
    std::vector<FKeptProject> Part;
    for (const std::filesystem::path& Project : Projects)
    {
        std::vector<std::string> Checked = ReadCheckList(Project);
        ListedFiles += Checked.size();
        if (InThisPart(Project))
        {
            Part.push_back(FKeptProject{Project, std::move(Checked)});
        }
    }
    EXPECT_GT(ListedFiles, 0u);
    for (const FProjectFailure& Failure : TypeCheckProjects(Part, CompilerJobs()))
    {
        ADD_FAILURE() << (Failure.Project / Failure.Failure.File).string() << " does not compile:\n"
                      << Failure.Failure.Message;
    }
}

namespace
{
// A project folder of its own for one case, removed afterwards.
class StandInHeaders : public testing::Test
{
protected:
    StandInHeaders()
    {
        std::string Template = (std::filesystem::temp_directory_path() / "quorify-check-XXXXXX").string();
        Root = mkdtemp(Template.data());
    }
    ~StandInHeaders() override { std::filesystem::remove_all(Root); }

    // Writes the files and type-checks the listed ones; the compiler messages of the failures, joined.
    std::string Check(const std::map<std::string, std::string>& Files, const std::vector<std::string>& Checked)
    {
        for (const auto& [Relative, Text] : Files)
        {
            std::filesystem::create_directories((Root / Relative).parent_path());
            std::ofstream(Root / Relative) << Text;
        }
        std::string Messages;
        for (const FFailure& Failure : TypeCheckProject(Root, Checked))
        {
            Messages += Failure.File + ": " + Failure.Message;
        }
        return Messages;
    }

    std::filesystem::path Root;
};

const std::string MeshHolder = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Holder.generated.h\"\n\n"
                               "class UStaticMesh;\n\nUCLASS()\nclass GAME_API UHolder : public UObject\n{\n"
                               "\tGENERATED_BODY()\npublic:\n\tUPROPERTY()\n\tTObjectPtr<UStaticMesh> Mesh;\n};\n";
} // namespace

TEST_F(StandInHeaders, AnEngineClassNeedsItsOwnHeader)
{
    // The core header declares no engine class: UObject needs its include, a member pointer a forward declaration.
    const std::string WithoutParent = Check({{"Source/Game/Public/Holder.h", MeshHolder}}, {"Source/Game/Public/Holder.h"});
    EXPECT_NE(WithoutParent.find("UObject"), std::string::npos) << WithoutParent;

    std::string Holder = MeshHolder;
    Holder.insert(Holder.find("#include \"Holder"), "#include \"UObject/Object.h\"\n");
    EXPECT_EQ(Check({{"Source/Game/Public/Holder.h", Holder}}, {"Source/Game/Public/Holder.h"}), "");

    // Using a member of the mesh needs the mesh's header too.
    const std::string Source = "#include \"Holder.h\"\n\nvoid Use(UHolder& Holder)\n{\n\tHolder.Mesh->GetName();\n}\n";
    const std::string Incomplete = Check({{"Source/Game/Private/Holder.cpp", Source}}, {"Source/Game/Private/Holder.cpp"});
    EXPECT_NE(Incomplete.find("UStaticMesh"), std::string::npos) << Incomplete;
    EXPECT_EQ(Check({{"Source/Game/Private/Holder.cpp", "#include \"Engine/StaticMesh.h\"\n" + Source}},
                    {"Source/Game/Private/Holder.cpp"}),
              "");
}

TEST_F(StandInHeaders, TheGeneratedBodyNamesSuperAndDeclaresEventImplementations)
{
    const std::string Header =
        "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n#include \"Door.generated.h\"\n\n"
        "UCLASS()\nclass GAME_API ADoor : public AActor\n{\n\tGENERATED_BODY()\n\npublic:\n\tADoor(const "
        "FObjectInitializer& ObjectInitializer);\n\tUFUNCTION(Server, Reliable, WithValidation)\n\tvoid Open(int32 "
        "Times);\n\tUFUNCTION(BlueprintNativeEvent)\n\tfloat Weight() const;\n};\n";
    const std::string Source = "#include \"Door.h\"\n\nADoor::ADoor(const FObjectInitializer& ObjectInitializer) : "
                               "Super(ObjectInitializer)\n{\n}\n\nvoid ADoor::Open_Implementation(int32 Times)\n{\n}\n\n"
                               "bool ADoor::Open_Validate(int32 Times)\n{\n\treturn true;\n}\n\nfloat "
                               "ADoor::Weight_Implementation() const\n{\n\treturn 1.f;\n}\n";
    EXPECT_EQ(Check({{"Source/Game/Public/Door.h", Header}, {"Source/Game/Private/Door.cpp", Source}},
                    {"Source/Game/Public/Door.h", "Source/Game/Private/Door.cpp"}),
              "");

    // A header without its generated include has no generated body.
    std::string Bare = Header;
    Bare.erase(Bare.find("#include \"Door.generated.h\"\n"), 28);
    EXPECT_NE(Check({{"Source/Game/Public/Door.h", Bare}}, {"Source/Game/Public/Door.h"}), "");
}

TEST_F(StandInHeaders, AReplicationNotificationNamesAFunctionOfTheClass)
{
    const auto Header = [](const std::string& Members) {
        return "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n#include "
               "\"Door.generated.h\"\n"
               "\nUCLASS()\nclass GAME_API ADoor : public AActor\n{\n\tGENERATED_BODY()\npublic:\n"
               "\tUPROPERTY(ReplicatedUsing=OnRep_Angle)\n\tfloat Angle = 0.f;\n\tUPROPERTY(Replicated, "
               "ReplicatedUsing = OnRep_Angle, meta = (QUORIFIED))\n\tfloat Swing = 0.f;\n" +
               Members + "};\n";
    };
    const std::vector<std::string> Checked = {"Source/Game/Public/Door.h"};
    EXPECT_EQ(Check({{"Source/Game/Public/Door.h", Header("\tUFUNCTION()\n\tvoid OnRep_Angle();\n")}}, Checked), "");
    const std::string Variable = Check({{"Source/Game/Public/Door.h", Header("\tint32 OnRep_Angle = 0;\n")}}, Checked);
    EXPECT_NE(Variable.find("ReplicatedUsing names no function: OnRep_Angle"), std::string::npos) << Variable;
    EXPECT_NE(Check({{"Source/Game/Public/Door.h", Header("")}}, Checked), "");
}

TEST_F(StandInHeaders, TheOlderClassBodyDeclaresTheObjectInitializerConstructor)
{
    const auto Header = [](const std::string& Body) {
        return "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n#include \"Door.generated.h\"\n"
               "\nUCLASS()\nclass GAME_API ADoor : public AActor\n{\n\t" +
               Body + "\n\tint32 Width = 0;\n};\n";
    };
    const std::string Source = "#include \"Door.h\"\n\nADoor::ADoor(const FObjectInitializer& ObjectInitializer) : "
                               "Super(ObjectInitializer)\n{\n\tWidth = 1;\n}\n\nvoid Use(ADoor& Door)\n{\n"
                               "\tDoor.Width = 2;\n}\n";
    const std::vector<std::string> Checked = {"Source/Game/Public/Door.h", "Source/Game/Private/Door.cpp"};
    // The constructor it declares is the one the source defines, and the members after it are public.
    EXPECT_EQ(Check({{"Source/Game/Public/Door.h", Header("GENERATED_UCLASS_BODY()")},
                     {"Source/Game/Private/Door.cpp", Source}},
                    Checked),
              "");
    // The newer body declares neither.
    EXPECT_NE(Check({{"Source/Game/Public/Door.h", Header("GENERATED_BODY()")}, {"Source/Game/Private/Door.cpp", Source}},
                    Checked),
              "");
}

TEST_F(StandInHeaders, TheClassBodyMacroKeepsTheAccessInEffectBeforeIt)
{
    // Another class reaches the member declared right after the macro only where that access is public.
    struct Row
    {
        const char* Head;
        const char* Label;
        bool bReachable;
    };
    const Row Rows[] = {
        {"class GAME_API ADoor : public AActor", "", false},
        {"class GAME_API ADoor : public AActor", "public:\n", true},
        {"class GAME_API ADoor : public AActor", "protected:\n", false},
        {"struct GAME_API FDoorRow", "", true},
        {"struct GAME_API FDoorRow", "private:\n", false},
    };
    for (const Row& Each : Rows)
    {
        const std::string Type = std::string(Each.Head).starts_with("struct") ? "FDoorRow" : "ADoor";
        const std::string Header = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n"
                                   "#include \"Door.generated.h\"\n\n" +
                                   std::string(Type == "ADoor" ? "UCLASS()\n" : "USTRUCT()\n") + Each.Head + "\n{\n" +
                                   Each.Label + "\tGENERATED_BODY()\n\tint32 Width = 0;\n};\n\ninline int32 WidthOf(const " +
                                   Type + "& Door)\n{\n\treturn Door.Width;\n}\n";
        const std::string Messages = Check({{"Source/Game/Public/Door.h", Header}}, {"Source/Game/Public/Door.h"});
        EXPECT_EQ(Messages.empty(), Each.bReachable) << Each.Head << " " << Each.Label << "\n" << Messages;
    }
}

TEST_F(StandInHeaders, AComponentEventTakesOnlyAHandlerOfItsSignature)
{
    const auto Binding = [](const std::string& Parameters) {
        return "#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n#include "
               "\"Components/PrimitiveComponent.h\"\n\nclass AGate : public AActor\n{\npublic:\n\tvoid OnHit(" +
               Parameters + ");\n\tvoid Bind(UPrimitiveComponent* Body)\n\t{\n\t\tBody->OnComponentHit.AddDynamic(this, "
               "&AGate::OnHit);\n\t}\n};\n";
    };
    EXPECT_EQ(Check({{"Source/Game/Private/Gate.cpp",
                      Binding("UPrimitiveComponent* HitComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, "
                              "FVector NormalImpulse, const FHitResult& Hit")}},
                    {"Source/Game/Private/Gate.cpp"}),
              "");
    EXPECT_NE(Check({{"Source/Game/Private/Gate.cpp", Binding("UPrimitiveComponent* Other")}},
                    {"Source/Game/Private/Gate.cpp"}),
              "");
}

TEST_F(StandInHeaders, ADelegateParameterMustBeACompleteType)
{
    const std::string Declared = "#include \"CoreMinimal.h\"\n\nstruct FHinge;\n\n"
                                 "DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnSwing, const FHinge&, Hinge);\n";
    EXPECT_NE(Check({{"Source/Game/Private/Swing.cpp", Declared}}, {"Source/Game/Private/Swing.cpp"}), "");
    std::string Defined = Declared;
    Defined.replace(Defined.find("struct FHinge;"), 14, "struct FHinge\n{\n\tint32 Angle;\n};");
    EXPECT_EQ(Check({{"Source/Game/Private/Swing.cpp", Defined}}, {"Source/Game/Private/Swing.cpp"}), "");
}

TEST_F(StandInHeaders, AnOverrideOfAnEngineVirtualMustSaySo)
{
    // A member function of a class that overrides a virtual of the engine without "override" is one by accident: the
    // engine would run it in place of its own. One named apart is no override; one that says so is meant.
    const auto Door = [](const std::string& Member) {
        return std::map<std::string, std::string>{
            {"Source/Game/Public/Door.h",
             "#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Pawn.h\"\n"
             "#include \"Door.generated.h\"\n\nUCLASS()\nclass GAME_API ADoor : public APawn\n{\n"
             "\tGENERATED_BODY()\npublic:\n\tUFUNCTION()\n\t" +
                 Member + "\n};\n"}};
    };
    const std::vector<std::string> Checked = {"Source/Game/Public/Door.h"};
    for (const char* Accidental : {"void Tick(float DeltaSeconds);", "void BeginPlay();",
                                   "void OnConstruction(const FTransform& Transform);", "void Restart();"})
    {
        const std::string Messages = Check(Door(Accidental), Checked);
        EXPECT_NE(Messages.find("suggest-override"), std::string::npos) << Accidental << "\n" << Messages;
    }
    EXPECT_EQ(Check(Door("void Tick_DUPLICATE_0(float DeltaSeconds);"), Checked), "");
    EXPECT_EQ(Check(Door("void Tick(float DeltaSeconds) override;"), Checked), "");
    // A virtual the engine declares for its editor alone is one in the editor's build only, which is checked too.
    const std::string Messages = Check(Door("void PostEditUndo();"), Checked);
    EXPECT_NE(Messages.find("Door.h (with WITH_EDITOR 1)"), std::string::npos) << Messages;
    EXPECT_EQ(Messages.find("Door.h: "), std::string::npos) << Messages;
}

// Projects that are the same are checked once and each is named with the failures; a batch of files that fails is
// checked file by file, so that only the file that does not compile is named, with its own messages.
TEST_F(StandInHeaders, EachFileThatDoesNotCompileIsNamedInEveryProjectThatKeepsIt)
{
    const auto Header = [](int Index, const std::string& Body) {
        const std::string Name = "Part" + std::to_string(Index);
        return "#pragma once\n#include \"CoreMinimal.h\"\n\ninline int32 " + Name + "()\n{\n\treturn " + Body +
               ";\n}\n";
    };
    // More files than one compiler takes at a time; the sixth, amid the first batch, names what nothing declares.
    std::vector<std::string> Checked;
    for (int Index = 0; Index < 10; ++Index)
    {
        Checked.push_back("Source/Game/Public/Part" + std::to_string(Index) + ".h");
    }
    std::vector<FKeptProject> Projects;
    for (const std::string Name : {"First", "Same", "Other"})
    {
        for (int Index = 0; Index < 10; ++Index)
        {
            const std::string Body = Name != "Other" && Index == 5 ? "Undeclared" : std::to_string(Index);
            std::filesystem::create_directories((Root / Name / Checked[Index]).parent_path());
            std::ofstream(Root / Name / Checked[Index]) << Header(Index, Body);
        }
        Projects.push_back(FKeptProject{Root / Name, Checked});
    }

    std::vector<std::string> Named;
    for (const FProjectFailure& Failure : TypeCheckProjects(Projects, 2))
    {
        Named.push_back(Failure.Project.filename().string() + ": " + Failure.Failure.File);
        EXPECT_NE(Failure.Failure.Message.find("Part5.h:6:"), std::string::npos) << Failure.Failure.Message;
        EXPECT_NE(Failure.Failure.Message.find("Undeclared"), std::string::npos) << Failure.Failure.Message;
    }
    EXPECT_EQ(Named, (std::vector<std::string>{
                         "First: Source/Game/Public/Part5.h", "First: Source/Game/Public/Part5.h (with WITH_EDITOR 1)",
                         "Same: Source/Game/Public/Part5.h", "Same: Source/Game/Public/Part5.h (with WITH_EDITOR 1)"}));
    EXPECT_EQ(ProjectDigest(Root / "First"), ProjectDigest(Root / "Same"));
    EXPECT_NE(ProjectDigest(Root / "First"), ProjectDigest(Root / "Other"));
}

TEST(EngineHeaders, EveryEngineVirtualTheCoreNamesApartIsDeclaredVirtualOnItsClass)
{
    // The compile check catches an override by accident only where the stand-in engine declares the virtual.
    const std::map<std::string, std::string> Headers = {
        {"UObject", "UObject/Object.h"},
        {"AActor", "GameFramework/Actor.h"},
        {"APawn", "GameFramework/Pawn.h"},
        {"UActorComponent", "Components/ActorComponent.h"},
        {"USceneComponent", "Components/SceneComponent.h"},
        {"UPrimitiveComponent", "Components/PrimitiveComponent.h"},
        {"UUserWidget", "Blueprint/UserWidget.h"},
    };
    for (const Quorify::FEngineClassVirtuals& Class : Quorify::EngineClassVirtuals)
    {
        const std::string ClassName(Class.ClassName.begin(), Class.ClassName.end());
        ASSERT_TRUE(Headers.contains(ClassName)) << ClassName;
        std::ifstream In(std::filesystem::path(QRFY_ENGINE_HEADERS) / Headers.at(ClassName));
        const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        // The class's definition (not a forward declaration), and the virtuals in it.
        std::smatch Definition;
        ASSERT_TRUE(std::regex_search(Text, Definition, std::regex("\\nclass " + ClassName + "\\b[^;{]*\\{")))
            << ClassName;
        const auto Body = Text.begin() + Definition.position(0);
        for (const std::wstring_view Name : Class.Names)
        {
            const std::string Narrow(Name.begin(), Name.end());
            const std::regex Virtual("\\n\\s*virtual [^;(]*\\b" + Narrow + "\\(");
            EXPECT_TRUE(std::regex_search(Body, Text.end(), Virtual))
                << ClassName << "::" << Narrow << " is not declared virtual in " << Headers.at(ClassName);
        }
    }
}

TEST(HeaderTool, CommentsAndLiteralsAreBlankedWithTheirLineFeedsKept)
{
    EXPECT_EQ(MaskCommentsAndLiterals("a // b\nc /* d\ne */ \"f\\\"g\" 'h' i"), "a     \nc     \n" + std::string(16, ' ') + "i");
}

#pragma once

// What a module's C++ code makes of its classes, read from the files on disk the way a reviewer reads them, apart from
// the core's own scans: the classes with their namespaces and parents, every definition of a member (out of its class
// or in its body) with its body, and the default subobjects each body creates. Branches "#if 0" disables and comments
// are no code. The checks say what the engine and the compiler would refuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class ModuleCode
{
public:
    explicit ModuleCode(const std::filesystem::path& ModuleFolder)
    {
        static const std::regex Disabled("#if 0\\r?\\n[\\s\\S]*?#endif\\r?\\n");
        for (const auto& Entry : std::filesystem::recursive_directory_iterator(ModuleFolder))
        {
            const std::string Extension = Entry.path().extension().string();
            if (Entry.is_regular_file() && (Extension == ".h" || Extension == ".cpp"))
            {
                std::ifstream In(Entry.path(), std::ios::binary);
                std::stringstream Text;
                Text << In.rdbuf();
                const std::string Code = std::regex_replace(WithoutComments(Text.str()), Disabled, "");
                Read(Entry.path().filename().string(), Code);
            }
        }
    }

    // Across the module: each member of each class is defined once in each branch of the conditions it stands in, for
    // each parameter list (the constructor counts where a class body defines it too).
    void ExpectOneDefinitionOfEachMember() const
    {
        std::map<std::string, int> Count;
        for (const FDefinition& Definition : Definitions)
        {
            ++Count[Definition.Class + "::" + Definition.Member + Compact(Definition.Parameters) + Definition.Branch];
        }
        for (const auto& [Name, Times] : Count)
        {
            EXPECT_EQ(Times, 1) << Name << " is defined " << Times << " times across the module";
        }
    }

    // No object of a class of the module gets two default subobjects of one name (the engine compares names ignoring
    // case): those the constructor that makes it creates, with those its class's other functions and the definitions
    // of its parents in the module create. Each constructor of the class makes an object of its own.
    void ExpectNoSubobjectNameTwice() const
    {
        for (const auto& [Class, Parent] : Parents)
        {
            const std::string Short = Class.substr(Class.rfind(':') == std::string::npos ? 0 : Class.rfind(':') + 1);
            std::vector<const FDefinition*> Constructors;
            std::map<std::string, int> Shared;
            for (std::string Each = Class; !Each.empty(); Each = ParentOf(Each))
            {
                for (const FDefinition& Definition : Definitions)
                {
                    if (Definition.Class != Each)
                    {
                        continue;
                    }
                    if (Each == Class && Definition.Member == Short)
                    {
                        Constructors.push_back(&Definition);
                        continue;
                    }
                    CountNames(Definition.Body, Shared);
                }
            }
            if (Constructors.empty())
            {
                Constructors.push_back(nullptr);
            }
            for (const FDefinition* Constructor : Constructors)
            {
                std::map<std::string, int> Names = Shared;
                if (Constructor != nullptr)
                {
                    CountNames(Constructor->Body, Names);
                }
                for (const auto& [Name, Times] : Names)
                {
                    EXPECT_EQ(Times, 1) << "an object of " << Class << " gets " << Times
                                        << " default subobjects named " << Name;
                }
            }
        }
    }

    // Every constructor of Class (a name with its namespaces, "Legacy::ADoor") that makes its object creates each
    // member as a default subobject: each definition, in each branch of a condition; one that delegates to another
    // constructor of the class, or copies or moves an object, makes none.
    void ExpectCreatedInTheConstructorOf(const std::string& Class, const std::vector<std::string>& Members) const
    {
        const std::string Short = Class.substr(Class.rfind(':') == std::string::npos ? 0 : Class.rfind(':') + 1);
        const std::regex Delegating("^\\s*:\\s*(" + Short + "|ThisClass)\\s*[({]");
        const std::regex CopyOrMove("^\\(\\s*(const\\s+)?" + Short + "\\s*&");
        int Made = 0;
        for (const FDefinition& Definition : Definitions)
        {
            if (Definition.Class != Class || Definition.Member != Short ||
                std::regex_search(Definition.Initializers, Delegating) ||
                std::regex_search(Definition.Parameters, CopyOrMove))
            {
                continue;
            }
            ++Made;
            for (const std::string& Member : Members)
            {
                const std::regex Creation("\\b" + Member +
                                          "\\s*=\\s*(ObjectInitializer\\s*\\.\\s*)?Create\\w*DefaultSubobject");
                EXPECT_TRUE(std::regex_search(Definition.Body, Creation))
                    << "a constructor of " << Class << " does not create " << Member << ":\n" << Definition.Body;
            }
        }
        EXPECT_TRUE(Members.empty() || Made > 0) << "no constructor of " << Class << " makes its object";
    }

    // Every file, by name.
    std::map<std::string, std::string> Texts;

private:
    struct FDefinition
    {
        // With its namespaces ("Legacy::ADoor").
        std::string Class;
        std::string Member;
        std::string Body;
        // Its parameter list and what stands between it and the body (a constructor's member initializers).
        std::string Parameters = {};
        std::string Initializers = {};
        // The conditional branches it stands in, outermost first ("#if WITH_EDITOR@3#else@7"); empty outside any.
        std::string Branch = {};
    };

    static std::string Compact(const std::string& Text)
    {
        static const std::regex Space("\\s+");
        return std::regex_replace(Text, Space, "");
    }

    void CountNames(const std::string& Body, std::map<std::string, int>& Names) const
    {
        for (std::string Name : SubobjectNames(Body))
        {
            std::transform(Name.begin(), Name.end(), Name.begin(),
                           [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
            ++Names[Name];
        }
    }

    // The branches of the conditions around Position: each "#if", "#ifdef", "#ifndef", "#elif" or "#else" line still
    // open there, with its line.
    static std::string BranchAt(const std::string& Text, std::size_t Position)
    {
        std::vector<std::string> Open;
        std::size_t Line = 0;
        static const std::regex Indent("^\\s+");
        for (std::size_t Start = 0; Start < Position && Start < Text.size(); ++Line)
        {
            const std::size_t End = std::min(Text.find('\n', Start), Text.size());
            const std::string Directive = std::regex_replace(Text.substr(Start, End - Start), Indent, "");
            if (Directive.starts_with("#if"))
            {
                Open.push_back(Directive + "@" + std::to_string(Line));
            }
            else if ((Directive.starts_with("#el")) && !Open.empty())
            {
                Open.back() = Directive + "@" + std::to_string(Line);
            }
            else if (Directive.starts_with("#endif") && !Open.empty())
            {
                Open.pop_back();
            }
            Start = End + 1;
        }
        std::string Joined;
        for (const std::string& Each : Open)
        {
            Joined += Each;
        }
        return Joined;
    }

    std::string ParentOf(const std::string& Class) const
    {
        const auto Found = Parents.find(Class);
        return Found == Parents.end() ? std::string() : Found->second;
    }

    // The names the subobjects a body creates get: a literal's, the engine's default scene root's, or that of an FName
    // constant of the module ("const FName AItemActor::ItemName(TEXT("Item"));") the call names.
    std::vector<std::string> SubobjectNames(const std::string& Body) const
    {
        static const std::regex Created(
            "Create\\w*DefaultSubobject\\s*<\\s*\\w+\\s*>\\s*\\(\\s*(this\\s*,\\s*)?(TEXT\\s*\\(\\s*\"([^\"]*)\"\\s*\\)|"
            "USceneComponent\\s*::\\s*GetDefaultSceneRootVariableName\\s*\\(\\s*\\)|(\\w+\\s*::\\s*)?(\\w+)\\s*\\))");
        std::vector<std::string> Names;
        for (auto It = std::sregex_iterator(Body.begin(), Body.end(), Created); It != std::sregex_iterator(); ++It)
        {
            const auto Constant = (*It)[5].matched ? NameConstants.find((*It)[5].str()) : NameConstants.end();
            Names.push_back((*It)[3].matched      ? (*It)[3].str()
                            : (*It)[5].matched    ? (Constant != NameConstants.end() ? Constant->second
                                                                                     : "(" + (*It)[5].str() + ")")
                                                  : std::string("DefaultSceneRoot"));
        }
        return Names;
    }
    // The FName constants the module defines with one literal, by name.
    std::map<std::string, std::string> NameConstants;

    // The text with its comments blanked (string literals kept), line breaks kept.
    static std::string WithoutComments(const std::string& Text)
    {
        std::string Out = Text;
        for (std::size_t At = 0; At < Out.size(); ++At)
        {
            if (Out[At] == '"')
            {
                for (++At; At < Out.size() && Out[At] != '"' && Out[At] != '\n'; ++At)
                {
                    At += Out[At] == '\\' ? 1 : 0;
                }
            }
            else if (Out.compare(At, 2, "//") == 0)
            {
                for (; At < Out.size() && Out[At] != '\n'; ++At)
                {
                    Out[At] = ' ';
                }
            }
            else if (Out.compare(At, 2, "/*") == 0)
            {
                for (; At < Out.size() && Out.compare(At, 2, "*/") != 0; ++At)
                {
                    Out[At] = Out[At] == '\n' ? '\n' : ' ';
                }
                if (At < Out.size())
                {
                    Out[At] = Out[At + 1] = ' ';
                    ++At;
                }
            }
        }
        return Out;
    }

    static std::size_t MatchingBrace(const std::string& Text, std::size_t Open)
    {
        int Depth = 0;
        for (std::size_t At = Open; At < Text.size(); ++At)
        {
            Depth += Text[At] == '{' ? 1 : Text[At] == '}' ? -1 : 0;
            if (Depth == 0)
            {
                return At;
            }
        }
        return Text.size();
    }

    // The namespaces around Position, outermost first, joined with "::" and ending in "::" (empty for none).
    static std::string NamespacesAt(const std::string& Text, std::size_t Position)
    {
        static const std::regex Namespace("\\bnamespace\\s+(\\w+)\\s*\\{");
        std::string Prefix;
        for (auto It = std::sregex_iterator(Text.begin(), Text.end(), Namespace); It != std::sregex_iterator(); ++It)
        {
            const std::size_t Open = static_cast<std::size_t>(It->position() + It->length() - 1);
            if (Open < Position && Position < MatchingBrace(Text, Open))
            {
                Prefix += (*It)[1].str() + "::";
            }
        }
        return Prefix;
    }

    void Read(const std::string& File, const std::string& Code)
    {
        Texts[File] = Code;
        static const std::regex Constant("\\bFName\\s+(\\w+\\s*::\\s*)?(\\w+)\\s*(\\(|=|\\{)\\s*(FName\\s*\\(\\s*)?"
                                         "TEXT\\s*\\(\\s*\"([^\"]*)\"");
        for (auto It = std::sregex_iterator(Code.begin(), Code.end(), Constant); It != std::sregex_iterator(); ++It)
        {
            NameConstants[(*It)[2].str()] = (*It)[5].str();
        }
        // Class bodies, with their parents and the constructors they define in place.
        static const std::regex Head("\\b(class|struct)\\s+(\\w+_API\\s+)?(\\w+)\\s*(final\\s*)?(:\\s*public\\s+(\\w+)[^;{]*)?\\{");
        for (auto It = std::sregex_iterator(Code.begin(), Code.end(), Head); It != std::sregex_iterator(); ++It)
        {
            const std::size_t Open = static_cast<std::size_t>(It->position() + It->length() - 1);
            const std::string Class = NamespacesAt(Code, Open) + (*It)[3].str();
            if ((*It)[6].matched)
            {
                Parents[Class] = NamespacesAt(Code, Open) + (*It)[6].str();
            }
            else
            {
                Parents.emplace(Class, std::string());
            }
            const std::string Body = Code.substr(Open, MatchingBrace(Code, Open) - Open + 1);
            // The constructor it defines in place.
            const std::regex InPlace("\\n\\s*(" + (*It)[3].str() +
                                     ")\\s*(\\((?:[^()]|\\([^()]*\\))*\\))[^;{}()=]*(:[^;{}]*)?\\{");
            for (auto Member = std::sregex_iterator(Body.begin(), Body.end(), InPlace); Member != std::sregex_iterator();
                 ++Member)
            {
                const std::size_t MemberOpen = static_cast<std::size_t>(Member->position() + Member->length() - 1);
                Definitions.push_back(FDefinition{Class, (*Member)[1].str(),
                                                  Body.substr(MemberOpen, MatchingBrace(Body, MemberOpen) - MemberOpen),
                                                  (*Member)[2].str(), (*Member)[3].str(),
                                                  BranchAt(Code, Open + MemberOpen)});
            }
        }
        // Members defined out of their class, with the scopes written before the class's name.
        static const std::regex OutOfClass(
            "\\b((\\w+\\s*::\\s*)*)(\\w+)\\s*::\\s*(\\w+)\\s*(\\((?:[^()]|\\([^()]*\\))*\\))[^;{}()]*(:[^;{}]*)?\\{");
        static const std::regex Space("\\s");
        for (auto It = std::sregex_iterator(Code.begin(), Code.end(), OutOfClass); It != std::sregex_iterator(); ++It)
        {
            const std::size_t Open = static_cast<std::size_t>(It->position() + It->length() - 1);
            std::string Scopes = std::regex_replace((*It)[1].str(), Space, "");
            Definitions.push_back(FDefinition{NamespacesAt(Code, static_cast<std::size_t>(It->position())) + Scopes +
                                                  (*It)[3].str(),
                                              (*It)[4].str(), Code.substr(Open, MatchingBrace(Code, Open) - Open),
                                              (*It)[5].str(), (*It)[6].str(), BranchAt(Code, Open)});
        }
    }

    std::map<std::string, std::string> Parents;
    std::vector<FDefinition> Definitions;
};

using System.IO;
using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicIncludePaths.Add(@"C:\Sdk\Include\");
		PublicDefinitions.Add(@"GREETING=""hi, PrivateDependencyModuleNames.Add(""Fake"")""");
		PrivateIncludePaths.AddRange(new string[] { "Third\\Party", @"Quoted""Dir" });
		PublicDefinitions.Add("DOCS=\"https://example.com\""); PrivateDependencyModuleNames.Add("Json");
		PublicDependencyModuleNames.AddRange(new string[] { $"{Name}Shared", "Core" });
	}
}

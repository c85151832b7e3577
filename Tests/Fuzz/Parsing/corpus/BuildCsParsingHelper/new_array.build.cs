using System.IO;
using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		string[] Shared = { "NotAListEntry" };
		PublicDependencyModuleNames.AddRange(Shared);
		PublicDependencyModuleNames.AddRange(new[] { "Core", "Engine" });
		PrivateDependencyModuleNames.AddRange(["Http", "Json"]);
		PrivateDependencyModuleNames.AddRange(new List<string> { "Slate" });
	}
}

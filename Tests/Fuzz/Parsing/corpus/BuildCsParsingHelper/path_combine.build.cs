using System.IO;
using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		PublicIncludePaths.AddRange(new string[] { Path.Combine(ModuleDirectory, "Public") });
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Json" });
		PrivateIncludePaths.Add(Path.Combine(ModuleDirectory, "Private"));
		PrivateIncludePaths.AddRange(new string[] { "MyGame/Private", Path.Combine(ModuleDirectory, "Shared", "Private"), });
	}
}

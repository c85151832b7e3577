using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		bLegacyPublicIncludePaths = false;
		var ExtraPrivateDependencyModuleNames = new string[] { "Json" };
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Engine" });
	}
}

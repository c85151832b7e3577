using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public /* plugin form */ MyGame(OstrelBuildTool.ReadOnlyTargetRules rules) : base(rules)
	{
		PrivateDependencyModuleNames.AddRange(new[] { "Core", "Engine" });
	}

	public MyGame(TargetInfo Target) => Setup();
}

using OstrelBuildTool;

public class MyGame : ModuleRules
{
	// public MyGame(ReadOnlyTargetRules Target) : base(Target)
	public MyGame(ReadOnlyTargetRules InTarget) : base(InTarget)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Engine" });
	}
}

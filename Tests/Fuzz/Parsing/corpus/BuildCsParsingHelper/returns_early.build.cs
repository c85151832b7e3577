using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.Add("Core");
		if (Target.Type == TargetType.Server)
			return;
		PublicDependencyModuleNames.Add("Json");
	}
}

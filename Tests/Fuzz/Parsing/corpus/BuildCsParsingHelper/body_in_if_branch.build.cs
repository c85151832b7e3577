using OstrelBuildTool;

public class MyGame : ModuleRules
{
#if OE_5_0_OR_LATER
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.Add("Json");
	}
#else
	public MyGame(TargetInfo Target)
	{
		PublicDependencyModuleNames.Add("Core");
		if (bJson) PublicDependencyModuleNames.Add("Json")
	}
#endif
}

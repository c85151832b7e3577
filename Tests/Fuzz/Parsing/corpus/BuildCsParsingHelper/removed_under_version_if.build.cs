using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Json",
#if WITH_TELEMETRY
			"Analytics",
#endif
		});
#if OE_5_0_OR_LATER
		PublicDependencyModuleNames.Remove("Json");
#else
		PrivateDependencyModuleNames.Add("Json");
#endif
	}
}

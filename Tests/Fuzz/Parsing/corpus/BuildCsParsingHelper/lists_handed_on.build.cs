using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine" });
		AddSharedModules(PrivateDependencyModuleNames);
		var Deps = PublicDependencyModuleNames;
		Deps.Add("UMG");
		(Target.bBuildEditor ? PublicDependencyModuleNames : PrivateDependencyModuleNames).Add("Slate");
		PrivateIncludePaths = new List<string>();
		PublicDependencyModuleNames /* spaced */ .AddUnique("Json");
		PublicDependencyModuleNames.Clear();
	}

	void AddSharedModules(List<string> List)
	{
		List.Add("Niagara");
	}
}

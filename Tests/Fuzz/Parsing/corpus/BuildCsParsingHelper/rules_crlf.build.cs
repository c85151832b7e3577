using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", /* "Old", */ "Engine", });
		PrivateDependencyModuleNames.Add("Slate");
		// PrivateDependencyModuleNames.Add("Commented");
		PublicIncludePaths.AddRange(new string[] {
			"MyGame/Public",
		});
		PrivateIncludePaths.Add( "MyGame/Private" );
		PublicDefinitions.Add("BRACE={"); // {
	}
}

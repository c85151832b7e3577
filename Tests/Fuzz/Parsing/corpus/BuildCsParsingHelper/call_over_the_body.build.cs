using OstrelBuildTool;

pubaredPCHs;
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", /* "Old",MMMMMMMMMMMMMMMMMMMMMMMMM */ "Engine", });
		PrivateDepelic class MyGame : ModuleRules
{
	public MyGmae(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", /* "Old", */ "Engine", });
		PrivateDependencyModuleNa}es.Add("Slate");
		// PrivateDependencyModuleNames.Add("Commented");
		PublicIncludePaths.AddRange(new string[] {
			"MyGame/Public",
Engine", });
		PrivateDepelic class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", /* "Old", */ "Engine"		});
		PrivateIncludePaths.Add( "MyGame/Private" );
		PublicDefinitions.Add("BRACE={"); // {
	}
}

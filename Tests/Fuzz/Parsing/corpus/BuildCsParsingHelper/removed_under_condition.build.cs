using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PrivateDependencyModuleNames.AddRange(new string[] { "Slate", "SlateCore" });
		if (Target.Version.MajorVersion >= 5)
		{
			PrivateDependencyModuleNames.Remove("SlateCore");
			PublicDependencyModuleNames.Remove(
		}
		PublicDependencyModuleNames.Remove /* old */ ("Legacy");
	}
}

using System.IO;
using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
#if WITH_NEW_INPUT
		PublicDependencyModuleNames.Add("InputSystem");
#else
		PublicDependencyModuleNames.Add("Input");
#endif // WITH_NEW_INPUT
#if LEGACY_RULES
		if (Target.Type == TargetType.Editor) {
#else
		if (Target.Type == TargetType.Editor && !bNoTools) {
#endif
			PrivateDependencyModuleNames.Add("Json");
		}
		#region Paths
		PublicIncludePaths.Add("MyGame/Public");
		#endregion
		PublicDependencyModuleNames.AddRange(new string[] {
			"Core",
#if WITH_TELEMETRY
			"Http",
#endif
		});
	}
}

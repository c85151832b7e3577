using System.IO;
using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Engine" });
		if (Target.Type == TargetType.Editor)
		{
			PrivateDependencyModuleNames.Add("EditorTools");
		}
		else if (bWithSockets) PrivateDependencyModuleNames.Add("Sockets");
		if (bWithTelemetry) { PublicDependencyModuleNames.Add("Json"); }
	}
}

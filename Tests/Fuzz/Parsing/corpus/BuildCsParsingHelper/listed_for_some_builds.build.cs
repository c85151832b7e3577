using System;
using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Engine" });
		PublicDependencyModuleNames.Remove("Slate");
		PublicDependencyModuleNames.Add("Slate");
		if (Target.bBuildEditor)
		{
			PublicDependencyModuleNames.Add("Json");
		}
		else PrivateDependencyModuleNames.Add("Http");
		switch (Target.Platform)
		{
			case TargetPlatform.Win64: { PrivateDependencyModuleNames.Add("Sockets"); break; }
			default: break;
		}
		PrivateDependencyModuleNames.AddRange(Target.bBuildEditor ? new string[] { "UMG" } : new[] { "Slate" });
		PrivateDependencyModuleNames.AddRange(new List<string>() { "SlateCore", "Analytics", });
		Action AddLater = () => PublicDependencyModuleNames.Add("Json");
		Func<bool> Check = () => { return PrivateDependencyModuleNames.Remove("SlateCore"); };
		PublicDependencyModuleNames.Add("Json");
		if (!Target.bBuildEditor) { PublicDependencyModuleNames.Remove("Json"); }
		PrivateIncludePaths.Remove(Path.Combine(ModuleDirectory, "Old"));
		DropWidgets();
	}

	void DropWidgets()
	{
		PrivateDependencyModuleNames.Remove("UMG");
		PublicDependencyModuleNames.Add("Json");
	}
}

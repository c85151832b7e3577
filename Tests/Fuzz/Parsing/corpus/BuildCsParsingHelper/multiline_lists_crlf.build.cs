using System.IO;
using OstrelBuildTool;

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"Engine", // rendering
				/* "Legacy", */
				"Json" /* parsing */ ,
			}
		);
		PrivateDependencyModuleNames.AddRange(new string[] { "Slate", "SlateCore", // ui
		});
	}
}

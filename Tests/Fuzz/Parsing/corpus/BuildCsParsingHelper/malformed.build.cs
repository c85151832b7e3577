public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target)
	{
		PublicDependencyModuleNames.Clear();
	}
}

public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target)
	{
		PrivateDependencyModuleNames.Add("Json");
	}
}

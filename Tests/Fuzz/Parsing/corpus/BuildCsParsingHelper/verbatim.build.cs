public class MyGame : ModuleRules
{
	public MyGame(ReadOnlyTargetRules Target)
	{
		var P = @"C:\x""}"""; char C = '}';
	}
}

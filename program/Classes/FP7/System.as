// Settings of the player and the computer; the sub-objects are the classes in the System folder.
intrinsic class System
{
	static var exactSettings:Boolean;
	static var useCodepage:Boolean;

	static function setClipboard(text:String):Void;
	static function showSettings(tabID:Number):Void;

	static function onStatus(infoObject:Object):Void;
}

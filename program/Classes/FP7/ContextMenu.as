// The menu shown on a right click over the movie, a clip, a button or a text field.
intrinsic class ContextMenu
{
	var builtInItems:Object;
	var customItems:Array;

	function ContextMenu(callbackFunction:Function);

	function copy():ContextMenu;
	function hideBuiltInItems():Void;

	function onSelect(item:Object, itemMenu:ContextMenu):Void;
}

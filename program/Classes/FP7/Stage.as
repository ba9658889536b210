// The stage of the movie: size, alignment, scaling and resize listeners; static members only.
intrinsic class Stage
{
	static var align:String;
	static function get height():Number;
	static var scaleMode:String;
	static var showMenu:Boolean;
	static function get width():Number;

	static function addListener(listener:Object):Void;
	static function removeListener(listener:Object):Boolean;
}

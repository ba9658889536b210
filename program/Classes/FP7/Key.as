// The keyboard: key codes, key state and keyboard listeners; static members only.
intrinsic class Key
{
	static function get BACKSPACE():Number;
	static function get CAPSLOCK():Number;
	static function get CONTROL():Number;
	static function get DELETEKEY():Number;
	static function get DOWN():Number;
	static function get END():Number;
	static function get ENTER():Number;
	static function get ESCAPE():Number;
	static function get HOME():Number;
	static function get INSERT():Number;
	static function get LEFT():Number;
	static function get PGDN():Number;
	static function get PGUP():Number;
	static function get RIGHT():Number;
	static function get SHIFT():Number;
	static function get SPACE():Number;
	static function get TAB():Number;
	static function get UP():Number;
	static function get _listeners():Array;

	static function addListener(listener:Object):Void;
	static function getAscii():Number;
	static function getCode():Number;
	static function isDown(code:Number):Boolean;
	static function isToggled(code:Number):Boolean;
	static function removeListener(listener:Object):Boolean;
}

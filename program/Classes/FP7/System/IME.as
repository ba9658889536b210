// The input method editor of the operating system; static members only.
intrinsic class System.IME
{
	static function get ALPHANUMERIC_FULL():String;
	static function get ALPHANUMERIC_HALF():String;
	static function get CHINESE():String;
	static function get JAPANESE_HIRAGANA():String;
	static function get JAPANESE_KATAKANA_FULL():String;
	static function get JAPANESE_KATAKANA_HALF():String;
	static function get KOREAN():String;
	static function get UNKNOWN():String;

	static function addListener(listener:Object):Void;
	static function doConversion():Boolean;
	static function getConversionMode():String;
	static function getEnabled():Boolean;
	static function removeListener(listener:Object):Boolean;
	static function setCompositionString(composition:String):Boolean;
	static function setConversionMode(mode:String):Boolean;
	static function setEnabled(enabled:Boolean):Boolean;
}

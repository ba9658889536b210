// Text values and the methods that inspect and cut them.
intrinsic class String
{
	function get length():Number;

	function String(value:String);

	static function fromCharCode(code:Number):String;

	function charAt(index:Number):String;
	function charCodeAt(index:Number):Number;
	function concat(value:Object):String;
	function indexOf(value:String, startIndex:Number):Number;
	function lastIndexOf(value:String, startIndex:Number):Number;
	function slice(start:Number, end:Number):String;
	function split(delimiter:String, limit:Number):Array;
	function substr(start:Number, length:Number):String;
	function substring(start:Number, end:Number):String;
	function toLowerCase():String;
	function toString():String;
	function toUpperCase():String;
	function valueOf():String;
}

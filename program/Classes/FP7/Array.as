// Indexed arrays; elements are stored as properties of the instance.
intrinsic dynamic class Array
{
	static function get CASEINSENSITIVE():Number;
	static function get DESCENDING():Number;
	static function get UNIQUESORT():Number;
	static function get RETURNINDEXEDARRAY():Number;
	static function get NUMERIC():Number;

	var length:Number;

	function Array(value:Object);

	function concat(value:Object):Array;
	function join(delimiter:String):String;
	function pop():Object;
	function push(value:Object):Number;
	function reverse():Void;
	function shift():Object;
	function slice(startIndex:Number, endIndex:Number):Array;
	function sort(compareFunction:Object, options:Number):Array;
	function sortOn(fieldName:Object, options:Object):Array;
	function splice(startIndex:Number, deleteCount:Number, value:Object):Array;
	function toString():String;
	function unshift(value:Object):Number;
}

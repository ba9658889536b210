// Numeric values and the limits of the number type.
intrinsic class Number
{
	static function get MAX_VALUE():Number;
	static function get MIN_VALUE():Number;
	static function get NaN():Number;
	static function get NEGATIVE_INFINITY():Number;
	static function get POSITIVE_INFINITY():Number;

	function Number(value:Object);

	function toString(radix:Number):String;
	function valueOf():Number;
}

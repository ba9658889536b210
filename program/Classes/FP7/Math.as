// Mathematical constants and functions; static members only.
intrinsic class Math
{
	static function get E():Number;
	static function get LN10():Number;
	static function get LN2():Number;
	static function get LOG10E():Number;
	static function get LOG2E():Number;
	static function get PI():Number;
	static function get SQRT1_2():Number;
	static function get SQRT2():Number;

	static function abs(x:Number):Number;
	static function acos(x:Number):Number;
	static function asin(x:Number):Number;
	static function atan(tangent:Number):Number;
	static function atan2(y:Number, x:Number):Number;
	static function ceil(x:Number):Number;
	static function cos(x:Number):Number;
	static function exp(x:Number):Number;
	static function floor(x:Number):Number;
	static function log(x:Number):Number;
	static function max(x:Number, y:Number):Number;
	static function min(x:Number, y:Number):Number;
	static function pow(x:Number, y:Number):Number;
	static function random():Number;
	static function round(x:Number):Number;
	static function sin(x:Number):Number;
	static function sqrt(x:Number):Number;
	static function tan(x:Number):Number;
}
